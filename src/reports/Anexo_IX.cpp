/*
 * Builds annex TC-09, which compares authorized and realized expenditure up to a date.
 * AnexoIX::calcula reads one row per allocation that has a functional code, carrying its names,
 * initial allocation, commitments up to the date and credit changes split by sign.
 * CriaRelatorioAnexoIX puts the rows into an in-memory table and prints them under four nested
 * groups with totals. TFrmAnexo_IX supplies the period's end date and runs both.
 */
#include "reports/Anexo_IX.h"

#include "data/Conexao.h"

namespace vivez {

// Picks the title shown beside the functional code. When cfpro ends in "0000", the action name is
// used; otherwise, as for a code ending in 2001, the project/activity name is used.
QString LinhaComparativoDespesa::tituloFuncional() const
{
    return cfpro.right(4) == QLatin1String("0000") ? acao : projativ;
}

// Returns the rows ordered by unit, functional code and category.
QList<LinhaComparativoDespesa> AnexoIX::calcula(Conexao* conexao, const QDate& data)
{
    Consulta q(conexao);
    q.Unidirecional = true;
    // Every join is LEFT, so an allocation with no name rows, commitments or credit changes still
    // appears. Commitments and changes are summed per FICHA up to :DATA, with positive changes
    // going into MAIS and negative ones into MENOS. The outer IIFs send an allocation's changes to
    // the budget pair when its DOTAC is nonzero, and to the extra pair when DOTAC is 0. Example:
    // DOTAC 0 with a change of +1000 gives extraMais 1000 and orcaMais 0.
    q.setSQL(QStringLiteral(
        "SELECT DD.PODER, TP.NOME, DD.PODER || DD.ORGAO, TOR.NOME, DD.CODLO, TU.NOME, DD.CFPRO, TPA.NOME, DD.CATEC, "
        "TC.NOME, TA.NOME, DD.FICHA, DD.DOTAC, RE.REALIZADA, "
        "IIF(DD.DOTAC <> 0, AL.MAIS, 0), IIF(DD.DOTAC <> 0, AL.MENOS, 0), "
        "IIF(DD.DOTAC = 0, AL.MAIS, 0), IIF(DD.DOTAC = 0, AL.MENOS, 0) "
        "FROM DESDIS DD "
        "LEFT JOIN TABPODER TP ON TP.PODER = DD.PODER "
        "LEFT JOIN TABORGAO TOR ON TOR.PODER = DD.PODER AND TOR.ORGAO = DD.ORGAO "
        "LEFT JOIN TABUNIDADE TU ON TU.CODLO = DD.CODLO "
        "LEFT JOIN TABPROJATIV TPA ON TPA.PROJATIV = DD.PROJATIV "
        "LEFT JOIN TABCATEC TC ON TC.CATEC = DD.CATEC "
        "LEFT JOIN TABACAO TA ON TA.ACAO = DD.ACAO AND TA.PROJATIV = DD.PROJATIV "
        "LEFT JOIN (SELECT FICHA, SUM(IIF(DATAE <= :DATA, VADEM, 0)) REALIZADA FROM DESPES GROUP BY FICHA) RE "
        "  ON RE.FICHA = DD.FICHA "
        "LEFT JOIN (SELECT FICHA, SUM(IIF(VALOR > 0 AND DTLAN <= :DATA, VALOR, 0)) MAIS, "
        "  SUM(IIF(VALOR < 0 AND DTLAN <= :DATA, VALOR, 0)) MENOS FROM DESALD GROUP BY FICHA) AL "
        "  ON AL.FICHA = DD.FICHA "
        "WHERE DD.CFPRO IS NOT NULL "
        "ORDER BY DD.CODLO, DD.CFPRO, DD.CATEC"));
    q.ParamByName(QStringLiteral("DATA")).setAsDate(data);
    q.Open();
    QList<LinhaComparativoDespesa> linhas;
    for (q.First(); !q.Eof(); q.Next()) {
        LinhaComparativoDespesa l;
        // i walks the SELECT columns in order. The eleven texts take fields 0 to 10, so org gets
        // DD.PODER and unid gets the power and organ code. FICHA is field 11, and the six amounts
        // are fields 12 to 17. Reordering the SELECT needs the same change here.
        int i = 0;
        for (QString* t : {&l.org, &l.orgao, &l.unid, &l.unidade, &l.codlo, &l.local, &l.cfpro, &l.projativ, &l.catec,
                           &l.categoria, &l.acao})
            *t = q.Fields(i++).AsString();
        l.ficha = q.Fields(i++).AsInteger();
        for (Dinheiro* v : {&l.dotac, &l.realizada, &l.orcaMais, &l.orcaMenos, &l.extraMais, &l.extraMenos})
            *v = q.Fields(i++).AsDinheiro();
        linhas << l;
    }
    return linhas;
}

std::unique_ptr<Relatorio> CriaRelatorioAnexoIX(const QList<LinhaComparativoDespesa>& linhas)
{
    auto r =
        NovoRelatorioAnexo(QStringLiteral("FrmAnexo_IX"), QStringLiteral("ANEXO TC-09"),
                           QStringLiteral("COMPARATIVO DA DESPESA AUTORIZADA COM A REALIZADA"), Orientacao::Paisagem);
    const double largura = r->larguraUtil();
    const double y = r->cabecalhoPagina.altura;
    const double w = 34;
    // Five columns of width 34 at the right. The first three sit under the "Autorizada" heading,
    // which spans 3 * w.
    const double x0 = largura - 5 * w;
    // The code column holds the 21 characters of a functional code in bold.
    const double wCodigo = 33;
    const double xTitulo = wCodigo + 2;
    MontaTitulos(r->cabecalhoPagina,
                 {{QStringLiteral("lblCodigo"), QStringLiteral("Código"), 0, y + 5, wCodigo, Alinhamento::Esquerda},
                  {QStringLiteral("lblTitulo"), QStringLiteral("Título"), xTitulo, y + 5, x0 - xTitulo - 2,
                   Alinhamento::Esquerda},
                  {QStringLiteral("lblAutorizada"), QStringLiteral("Autorizada"), x0, y + 1, 3 * w},
                  {QStringLiteral("lblOrcamentario1"), QStringLiteral("Orçamentário e"), x0, y + 5, w, Alinhamento::Direita},
                  {QStringLiteral("lblOrcamentario2"), QStringLiteral("Suplementares"), x0, y + 9, w, Alinhamento::Direita},
                  {QStringLiteral("lblEspeciais1"), QStringLiteral("Especiais e"), x0 + w, y + 5, w, Alinhamento::Direita},
                  {QStringLiteral("lblEspeciais2"), QStringLiteral("Extraorçamentário"), x0 + w, y + 9, w,
                   Alinhamento::Direita},
                  {QStringLiteral("lblTotal"), QStringLiteral("Total"), x0 + 2 * w, y + 5, w, Alinhamento::Direita},
                  {QStringLiteral("lblRealizada"), QStringLiteral("Realizada"), x0 + 3 * w, y + 5, w, Alinhamento::Direita},
                  {QStringLiteral("lblDiferenca"), QStringLiteral("Diferença"), x0 + 4 * w, y + 5, w,
                   Alinhamento::Direita}});
    r->cabecalhoPagina.adicionaLinha(QStringLiteral("linTitulos"), 0, y + 13.5, largura);
    r->cabecalhoPagina.altura = y + 14;

    const QStringList valores{QStringLiteral("Orcamentario"), QStringLiteral("Extraorcamentario"),
                              QStringLiteral("Total"), QStringLiteral("Realizada"), QStringLiteral("Diferenca")};
    // Each adicionaLinha below fills these columns in this order: eleven descriptive fields, then
    // the five amounts.
    QStringList colunas{QStringLiteral("ORG"),    QStringLiteral("ORGAO"),    QStringLiteral("UNID"),
                        QStringLiteral("UNIDADE"), QStringLiteral("CODLO"),   QStringLiteral("LOCAL"),
                        QStringLiteral("CFPRO"),  QStringLiteral("TITULOFUNCIONAL"), QStringLiteral("CATEC"),
                        QStringLiteral("CATEGORIA"), QStringLiteral("FICHA")};
    colunas << valores;
    auto tabela = std::make_shared<TabelaMemoria>(colunas);
    for (const LinhaComparativoDespesa& l : linhas)
        tabela->adicionaLinha({l.org, l.orgao, l.unid, l.unidade, l.codlo, l.local, l.cfpro, l.tituloFuncional(),
                               l.catec, l.categoria, l.ficha, ValorRelatorio(l.orcamentario()),
                               ValorRelatorio(l.extraorcamentario()), ValorRelatorio(l.total()),
                               ValorRelatorio(l.realizada), ValorRelatorio(l.diferenca())});
    r->defineDados(tabela);

    // Adds a bold label and one SomaValor per amount column, named prefix_value, for example
    // TotalLocal_Realizada.
    auto somas = [&](Banda& b, const QString& prefixo, const QString& titulo, double yy) {
        b.adicionaRotulo(QStringLiteral("lbl") + prefixo, xTitulo, yy, x0 - xTitulo - 2, 4, titulo).fonte.negrito = true;
        for (int i = 0; i < valores.size(); ++i)
            SomaValor(b, prefixo + QLatin1Char('_') + valores[i], valores[i], x0 + i * w, yy, w);
    };
    auto cabecalho = [&](Grupo& g, const QString& codigo, const QString& nome) {
        Componente& c = g.cabecalho.adicionaCampo(QStringLiteral("db") + codigo, codigo, 0, 0.5, wCodigo, 4);
        c.fonte.negrito = true;
        Componente& n = g.cabecalho.adicionaCampo(QStringLiteral("db") + nome, nome, xTitulo, 0.5, largura - xTitulo, 4);
        n.fonte.negrito = true;
        g.cabecalho.altura = 5;
    };
    // Four nested groups break on ORG (the power code), UNID (the power and organ code), CODLO and
    // CFPRO. The UNID group prints a header, but its footer is hidden.
    Grupo& go = r->adicionaGrupo(QStringLiteral("GrupoOrg"), QStringLiteral("ORG"));
    go.reimprimeCabecalho = false;
    cabecalho(go, QStringLiteral("ORG"), QStringLiteral("ORGAO"));
    somas(go.rodape, QStringLiteral("TotalOrgao"), QStringLiteral("Total Orgão"), 1);
    go.rodape.altura = 6;
    Grupo& gu = r->adicionaGrupo(QStringLiteral("GrupoUnid"), QStringLiteral("UNID"));
    cabecalho(gu, QStringLiteral("UNID"), QStringLiteral("UNIDADE"));
    gu.rodape.visivel = false;
    Grupo& gl = r->adicionaGrupo(QStringLiteral("GrupoLocal"), QStringLiteral("CODLO"));
    cabecalho(gl, QStringLiteral("CODLO"), QStringLiteral("LOCAL"));
    somas(gl.rodape, QStringLiteral("TotalLocal"), QStringLiteral("Total Local"), 1);
    gl.rodape.altura = 6;
    Grupo& gf = r->adicionaGrupo(QStringLiteral("GrupoFuncional"), QStringLiteral("CFPRO"));
    cabecalho(gf, QStringLiteral("CFPRO"), QStringLiteral("TITULOFUNCIONAL"));
    somas(gf.rodape, QStringLiteral("TotalFuncional"), QStringLiteral("Total Funcional (Projeto/Atividade)"), 0.5);
    gf.rodape.altura = 5;

    Banda& d = r->detalhe;
    d.adicionaCampo(QStringLiteral("dbcatec"), QStringLiteral("CATEC"), 0, 0, wCodigo, 4).fonte.tamanho = 7;
    d.adicionaCampo(QStringLiteral("dbCategoria"), QStringLiteral("CATEGORIA"), xTitulo, 0, x0 - xTitulo - 2, 4)
        .fonte.tamanho = 7;
    for (int i = 0; i < valores.size(); ++i)
        CampoValor(d, QStringLiteral("db") + valores[i], valores[i], x0 + i * w, 0, w);
    d.altura = 4.2;

    Banda& s = r->sumario;
    s.adicionaLinha(QStringLiteral("linTotal"), 0, 0.5, largura);
    // The grand total sums every detail row, below a rule that spans the full width.
    somas(s, QStringLiteral("TotalOrcamentario"), QStringLiteral("Total Orçamentário"), 1.5);
    s.altura = 7;
    MontaAssinaturas(s, 7, largura);
    MontaRodapeSoftware(*r);
    QuebraNomes(*r, {QStringLiteral("dbTITULOFUNCIONAL"), QStringLiteral("dbCategoria")});
    return r;
}

TFrmAnexo_IX::TFrmAnexo_IX(const Sessao& sessao, QWidget* parent)
    : TFormExecucao(sessao, QStringLiteral("FrmAnexo_IX"), parent)
{
}

void TFrmAnexo_IX::SpeedButton1Click()
{
    // Only the period's end counts: the report runs from the start of the year.
    const QDate data = DataDoPeriodoObrigatoria(DTAFIM);
    const ClienteRelatorio cliente = ClienteRelatorio::le(conexao());
    auto r = CriaRelatorioAnexoIX(AnexoIX::calcula(conexao(), data));
    VisualizaRelatorio(*r, objectName(), cliente, MesRefMes(data.month(), cliente.ano));
}

} // namespace vivez
