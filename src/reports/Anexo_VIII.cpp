/*
 * Produces the annex that compares budgeted revenue with revenue collected. AnexoVIII::calcula
 * reads each revenue item once and adds its budget, month and to-date amounts both into grand
 * totals and into rows for each of seven classification levels, keyed by code and name. It then
 * merges, sorts and deduplicates the rows. NivelComparativo and ComparativoReceita derive the over
 * and under differences from those sums. CriaRelatorioAnexoVIII turns the rows into a table and
 * prints the totals as fixed labels computed here, not summed by the report.
 */
#include "reports/Anexo_VIII.h"

#include "data/Conexao.h"

#include <QMap>
#include <algorithm>
#include <tuple>

namespace vivez {

// With a positive budget, only collecting above it counts: budget 100, collected 120 gives 20.
// Otherwise the test flips to a < p, so budget -100 and collected -150 give -50. Equal values give
// nothing.
std::optional<Dinheiro> NivelComparativo::difMais() const
{
    const Dinheiro p = previsto, a = atual;
    if (p > Dinheiro() ? a > p : a < p)
        return a - p;
    return std::nullopt;
}

// Mirrors difMais. Budget 100 with 80 collected gives 20, and budget -100 with -80 collected gives
// -20.
std::optional<Dinheiro> NivelComparativo::difMenos() const
{
    const Dinheiro p = previsto, a = atual;
    if (p > Dinheiro() ? p > a : a > p)
        return p - a;
    return std::nullopt;
}

namespace {

// This text is shown on the side where the total difference does not fall, and on both sides when
// the totals are equal.
const QString ZeroTexto = QStringLiteral("0.00");
const QString MascaraTotal = QStringLiteral(",0.00");

} // namespace

QString ComparativoReceita::sumDifMais() const
{
    // Unlike the row rules, the totals ignore the budget's sign. A budget of 1000 with 1200
    // collected gives d = -200, so this label shows 200 in the ",0.00" mask and sumDifMenos shows
    // "0.00".
    const Dinheiro d = totalPrevisto - totalAtual;
    return d < Dinheiro() ? TextoValor(-d, MascaraTotal) : ZeroTexto;
}

QString ComparativoReceita::sumDifMenos() const
{
    const Dinheiro d = totalPrevisto - totalAtual;
    return d > Dinheiro() ? TextoValor(d, MascaraTotal) : ZeroTexto;
}

ComparativoReceita AnexoVIII::calcula(Conexao* conexao, const QDate& inicio, const QDate& fim)
{
    // The revenue items are read once; each level's rows are summed here by
    // code and name, as the grouped statements per level would.
    Consulta q(conexao);
    q.Unidirecional = true;
    q.setSQL(QStringLiteral("SELECT N1, NOME1, N2, NOME2, N3, NOME3, N4, NOME4, N5, NOME5, N6, NOME6, N7, NOME7, "
                            "ORCADA_ATUAL, MES, ATUAL FROM RECEITA_NIVEL(:INI, :FIM)"));
    q.ParamByName(QStringLiteral("INI")).setAsDate(inicio);
    q.ParamByName(QStringLiteral("FIM")).setAsDate(fim);
    q.Open();
    ComparativoReceita c;
    using Chave = std::pair<QString, QString>;
    // There is one sorted map per level. The same code and name at one level accumulate into a
    // single row.
    QMap<Chave, NivelComparativo> porNivel[7];
    for (q.First(); !q.Eof(); q.Next()) {
        const Dinheiro previsto = q.Fields(14).AsDinheiro();
        const Dinheiro mes = q.Fields(15).AsDinheiro();
        const Dinheiro atual = q.Fields(16).AsDinheiro();
        c.totalPrevisto += previsto;
        c.totalMes += mes;
        c.totalAtual += atual;
        // Level n's code and name are fields 2n and 2n+1, which is why the three amounts sit at
        // fields 14, 15 and 16.
        for (int n = 0; n < 7; ++n) {
            // A level that does not apply to the item has no row of its own.
            if (q.Fields(2 * n).IsNull())
                continue;
            const Chave k{q.Fields(2 * n).AsString(), q.Fields(2 * n + 1).AsString()};
            NivelComparativo& l = porNivel[n][k];
            l.nivel = k.first;
            l.nome = k.second;
            l.previsto += previsto;
            l.mes += mes;
            l.atual += atual;
        }
    }
    // The levels together, without repeated rows, by code.
    for (const auto& nivel : porNivel)
        for (const NivelComparativo& l : nivel)
            c.niveis << l;
    // The key includes the amounts, so std::unique drops only rows equal in all five fields. The
    // stable sort keeps equal rows adjacent for it.
    auto chave = [](const NivelComparativo& l) { return std::tie(l.nivel, l.nome, l.previsto, l.mes, l.atual); };
    std::stable_sort(c.niveis.begin(), c.niveis.end(),
                     [&](const NivelComparativo& a, const NivelComparativo& b) { return chave(a) < chave(b); });
    c.niveis.erase(std::unique(c.niveis.begin(), c.niveis.end(),
                               [&](const NivelComparativo& a, const NivelComparativo& b) { return chave(a) == chave(b); }),
                   c.niveis.end());
    return c;
}

std::unique_ptr<Relatorio> CriaRelatorioAnexoVIII(const ComparativoReceita& c)
{
    auto r = NovoRelatorioAnexo(QStringLiteral("FrmAnexo_VIII"), QStringLiteral("ANEXO TC-08"),
                                QStringLiteral("COMPARATIVO DA RECEITA ORÇADA COM A ARRECADADA"), Orientacao::Paisagem);
    const double largura = r->larguraUtil();
    const double y = r->cabecalhoPagina.altura;
    const double w = 34;
    const double x0 = largura - 5 * w;
    MontaTitulosAnexo(
        *r, y,
        {{QStringLiteral("lblTitulos"), QStringLiteral("TÍTULOS"), 0, y + 3, x0 - 2, Alinhamento::Esquerda},
         {QStringLiteral("lblOrcada"), QStringLiteral("ORÇADA (R$)"), x0, y + 3, w, Alinhamento::Direita},
         {QStringLiteral("lblArrecadada"), QStringLiteral("ARRECADADA (R$)"), x0 + w, y + 1, 2 * w},
         {QStringLiteral("lblNoMes"), QStringLiteral("NO MÊS"), x0 + w, y + 5, w, Alinhamento::Direita},
         {QStringLiteral("lblAteMes"), QStringLiteral("ATÉ O MÊS"), x0 + 2 * w, y + 5, w, Alinhamento::Direita},
         {QStringLiteral("lblDiferencas"), QStringLiteral("DIFERENÇAS (R$)"), x0 + 3 * w, y + 1, 2 * w},
         {QStringLiteral("lblParaMais"), QStringLiteral("PARA (+)"), x0 + 3 * w, y + 5, w, Alinhamento::Direita},
         {QStringLiteral("lblParaMenos"), QStringLiteral("PARA (-)"), x0 + 4 * w, y + 5, w, Alinhamento::Direita}});

    auto tabela = std::make_shared<TabelaMemoria>(QStringList{QStringLiteral("NIVEL"), QStringLiteral("NOME"),
                                                              QStringLiteral("PREVISTO"), QStringLiteral("MES"),
                                                              QStringLiteral("ATUAL"), QStringLiteral("DIFMAIS"),
                                                              QStringLiteral("DIFMENOS")});
    // An absent difference becomes a null cell, so that column prints blank for the row.
    auto opcional = [](const std::optional<Dinheiro>& v) { return v ? ValorRelatorio(*v) : QVariant(); };
    for (const NivelComparativo& l : c.niveis)
        tabela->adicionaLinha({l.nivel, l.nome, ValorRelatorio(l.previsto), ValorRelatorio(l.mes),
                               ValorRelatorio(l.atual), opcional(l.difMais()), opcional(l.difMenos())});
    r->defineDados(tabela);

    Banda& d = r->detalhe;
    Componente& nome = d.adicionaCampo(QStringLiteral("dbNOME"), QStringLiteral("NOME"), 0, 0, x0 - 2, 4);
    nome.fonte.tamanho = 7;
    // The five value columns start at x0 and are w wide, the same grid the column titles use.
    const char* campos[] = {"PREVISTO", "MES", "ATUAL", "DIFMAIS", "DIFMENOS"};
    for (int i = 0; i < 5; ++i)
        CampoValor(d, QStringLiteral("db%1").arg(QLatin1String(campos[i])), QLatin1String(campos[i]), x0 + i * w, 0, w);
    d.altura = 4.2;

    Banda& s = r->sumario;
    s.adicionaLinha(QStringLiteral("linTotais"), 0, 0.5, largura);
    s.adicionaRotulo(QStringLiteral("lblTotais"), 0, 1.5, 40, 4, QStringLiteral("TOTAIS")).fonte.negrito = true;
    // Totals arrive as ready-made text, so changing the mask here does not affect the rows'
    // CampoValor formatting.
    const std::pair<const char*, QString> totais[] = {
        {"lblSumPrev", TextoValor(c.totalPrevisto, MascaraTotal)}, {"lblSumMes", TextoValor(c.totalMes, MascaraTotal)},
        {"lblSumAtu", TextoValor(c.totalAtual, MascaraTotal)},     {"lblSumDifMais", c.sumDifMais()},
        {"lblSumDifMenos", c.sumDifMenos()}};
    for (int i = 0; i < 5; ++i) {
        Componente& t = s.adicionaRotulo(QLatin1String(totais[i].first), x0 + i * w, 1.5, w, 4, totais[i].second);
        t.alinhamento = Alinhamento::Direita;
        t.fonte.tamanho = 7;
        t.fonte.negrito = true;
    }
    s.altura = 7;
    MontaAssinaturas(s, 7, largura);
    QuebraNomes(*r, {QStringLiteral("dbNOME")});
    return r;
}

TFrmAnexo_VIII::TFrmAnexo_VIII(const Sessao& sessao, QWidget* parent)
    : TFormExecucao(sessao, QStringLiteral("FrmAnexo_VIII"), parent)
{
}

void TFrmAnexo_VIII::SpeedButton1Click()
{
    const QDate inicio = DataDoPeriodoObrigatoria(DTAINICIO);
    const QDate fim = DataDoPeriodoObrigatoria(DTAFIM);
    auto r = CriaRelatorioAnexoVIII(AnexoVIII::calcula(conexao(), inicio, fim));
    VisualizaRelatorio(*r, objectName(), ClienteRelatorio::le(conexao()),
                       MesRefPeriodo(TextoDoPeriodo(inicio), TextoDoPeriodo(fim)));
}

} // namespace vivez
