/*
 * Builds in-memory tables that have a fixed number of value columns and lays a report out on them.
 * Each row of TabelaMeses carries its section, part, name, column headings H0..Hn, optional
 * over-headings S1..Sn and values V1..Vn, so the part header prints headings taken from the data.
 * MontaTabelaMeses binds the table, groups it by SECAO and then PARTE, and adds one value field
 * per column. GravaLinhaPorChave inserts or updates a ClientDataSet row, using the first field
 * given as the key.
 */
#include "reports/RelatorioLrf.h"

#include "platform/ClientDataSet.h"
#include "reports/RelatorioAnexo.h"

namespace vivez {

// `campos` must not be empty, and its first pair is the key. The first row matching that key is
// edited, otherwise a new row is appended. Every pair, the key included, is then written and
// posted.
void GravaLinhaPorChave(ClientDataSet& cds, const QList<std::pair<QString, QVariant>>& campos)
{
    if (cds.Locate(campos.first().first, campos.first().second))
        cds.Edit();
    else
        cds.Append();
    for (const auto& [campo, valor] : campos)
        cds.FieldByName(campo).SetValue(valor);
    cds.Post();
}

TabelaMeses::TabelaMeses(int colunas)
    : m_colunas(colunas)
{
    // With 3 columns the fields are SECAO, PARTE, NOME, H0..H3, S1..S3 and V1..V3. H has one more
    // field than S and V because H0 heads the name column.
    QStringList nomes{QStringLiteral("SECAO"), QStringLiteral("PARTE"), QStringLiteral("NOME")};
    for (int i = 0; i <= colunas; ++i)
        nomes << QStringLiteral("H%1").arg(i);
    for (int i = 1; i <= colunas; ++i)
        nomes << QStringLiteral("S%1").arg(i);
    for (int i = 1; i <= colunas; ++i)
        nomes << QStringLiteral("V%1").arg(i);
    m_tabela = std::make_shared<TabelaMemoria>(nomes);
}

void TabelaMeses::adiciona(int secao, int parte, const QStringList& cabecalhos, const QString& nome,
                           const QList<QVariant>& valores, const QStringList& sobreCabecalhos)
{
    // Values must be appended in the constructor's field order. A missing heading, over-heading or
    // value becomes an empty QVariant through value(i), and extra entries are ignored.
    QVariantList linha{secao, parte, nome};
    for (int i = 0; i <= m_colunas; ++i)
        linha << cabecalhos.value(i);
    for (int i = 0; i < m_colunas; ++i) {
        const QString sobre = sobreCabecalhos.value(i);
        // A single non-empty over-heading in any row switches the whole table to two-line part
        // headers.
        m_duasLinhas = m_duasLinhas || !sobre.isEmpty();
        linha << sobre;
    }
    for (int i = 0; i < m_colunas; ++i)
        linha << valores.value(i);
    m_tabela->adicionaLinha(linha);
}

void MontaTabelaMeses(Relatorio& r, const TabelaMeses& t, double larguraNome, bool paginaPorSecao)
{
    r.defineDados(t.tabela());
    const double largura = r.larguraUtil();
    // Each value column gets an equal share: a width of 277 with a name column of 97 and 12
    // columns gives 15.
    const double w = (largura - larguraNome) / t.colunas();
    // Rows of 3.8 mm: a personnel expense section prints both its parts on
    // one landscape page.
    constexpr double linha = 3.8;
    Grupo& secao = r.adicionaGrupo(QStringLiteral("grpSecao"), QStringLiteral("SECAO"));
    secao.novaPagina = paginaPorSecao;
    Grupo& parte = r.adicionaGrupo(QStringLiteral("grpParte"), QStringLiteral("PARTE"));
    // Asks the report to keep each part's header, rows and footer together.
    parte.mantemJunto = true;
    Banda& cab = parte.cabecalho;
    // With over-headings, the S line sits at 1 and the H line drops to 4.8. The header height is
    // yCabecalho + 4.5, giving 5.5 or 9.3.
    const double yCabecalho = t.duasLinhas() ? 1 + linha : 1;
    cab.adicionaLinha(QStringLiteral("linCabTopo"), 0, 0.5, largura);
    Componente& h0 = cab.adicionaCampo(QStringLiteral("dbH0"), QStringLiteral("H0"), 0, yCabecalho, larguraNome, 3.6);
    h0.fonte.negrito = true;
    for (int i = 1; i <= t.colunas(); ++i) {
        const double x = larguraNome + (i - 1) * w;
        if (t.duasLinhas()) {
            Componente& s = cab.adicionaCampo(QStringLiteral("dbS%1").arg(i), QStringLiteral("S%1").arg(i), x, 1, w, 3.6);
            s.alinhamento = Alinhamento::Direita;
            s.fonte.negrito = true;
        }
        Componente& h = cab.adicionaCampo(QStringLiteral("dbH%1").arg(i), QStringLiteral("H%1").arg(i), x, yCabecalho, w, 3.6);
        h.alinhamento = Alinhamento::Direita;
        h.fonte.negrito = true;
    }
    cab.adicionaLinha(QStringLiteral("linCabBase"), 0, yCabecalho + linha + 0.2, largura);
    cab.altura = yCabecalho + linha + 0.7;
    Banda& d = r.detalhe;
    d.altura = linha;
    d.adicionaCampo(QStringLiteral("dbNOME"), QStringLiteral("NOME"), 0, 0.1, larguraNome, 3.6);
    for (int i = 1; i <= t.colunas(); ++i) {
        Componente& v = d.adicionaCampo(QStringLiteral("dbV%1").arg(i), QStringLiteral("V%1").arg(i),
                                        larguraNome + (i - 1) * w, 0.1, w, 3.6, MascaraValor);
        v.alinhamento = Alinhamento::Direita;
    }
    parte.rodape.altura = 2;
    parte.rodape.adicionaLinha(QStringLiteral("linRodape"), 0, 0.5, largura);
}

} // namespace vivez
