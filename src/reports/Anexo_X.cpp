/*
 * Produces two expenditure annexes for a month number taken from the form's Tag. For TC-10,
 * AnexoX::calcula splits each budget slot's supplement entries into positive and negative sums,
 * for the month and for the year up to it, and CriaRelatorioAnexoX lays them out per budget unit
 * with unit and grand totals. For TC-11, AnexoXI::calcula joins each slot's appropriation with its
 * changes, commitments and payments, and CriaRelatorioAnexoXI adds derived columns and repeats the
 * headings above the grand totals. In each report, the in-memory table's column names are what the
 * bands bind to, and the value order in each row must follow them.
 */
#include "reports/Anexo_X.h"

#include "data/Conexao.h"
#include "platform/report/MascaraRelatorio.h"

#include <QDate>

namespace vivez {

QList<LinhaSuplementacao> AnexoX::calcula(Conexao* conexao, int mes)
{
    Consulta q(conexao);
    q.Unidirecional = true;
    // :MES appears several times but is bound once. Only the month part of DTLAN is compared, and
    // entries after the month are excluded. Negative entries are summed and multiplied by -1 so
    // reductions print positive: in month 3, entries of +500 and -200 give 500 and 200 for the
    // period, and the year columns add any earlier months.
    q.setSQL(QStringLiteral(
        "SELECT DD.PODER, TP.NOME, DD.PODER || DD.ORGAO, TOR.NOME, DD.CODLO, TU.NOME, DD.FICHA, DD.CATEC, TC.NOME, "
        "SUM(IIF(DA.VALOR > 0 AND EXTRACT(MONTH FROM DA.DTLAN) = :MES, DA.VALOR, 0)), "
        "SUM(IIF(DA.VALOR < 0 AND EXTRACT(MONTH FROM DA.DTLAN) = :MES, DA.VALOR, 0)) * -1, "
        "SUM(IIF(DA.VALOR > 0, DA.VALOR, 0)), "
        "SUM(IIF(DA.VALOR < 0, DA.VALOR, 0)) * -1 "
        "FROM DESALD DA INNER JOIN DESDIS DD ON DD.FICHA = DA.FICHA "
        "INNER JOIN TABPODER TP ON TP.PODER = DD.PODER "
        "INNER JOIN TABORGAO TOR ON TOR.PODER = DD.PODER AND TOR.ORGAO = DD.ORGAO "
        "INNER JOIN TABUNIDADE TU ON TU.CODLO = DD.CODLO "
        "INNER JOIN TABCATEC TC ON TC.CATEC = DD.CATEC "
        "WHERE EXTRACT(MONTH FROM DA.DTLAN) <= :MES "
        "GROUP BY DD.PODER, TP.NOME, DD.ORGAO, TOR.NOME, DD.CODLO, TU.NOME, DD.FICHA, DD.CATEC, TC.NOME "
        "ORDER BY DD.PODER, DD.ORGAO, DD.CODLO, DD.FICHA, DD.CATEC"));
    q.ParamByName(QStringLiteral("MES")).setAsInteger(mes);
    q.Open();
    QList<LinhaSuplementacao> linhas;
    for (q.First(); !q.Eof(); q.Next()) {
        LinhaSuplementacao l;
        // `i` walks the fields in SELECT order: six texts at 0 to 5, then ficha at 6, catec at 7,
        // the category name at 8, and the four sums at 9 to 12. Reordering either the SELECT or
        // these lists shifts every later field.
        int i = 0;
        for (QString* t : {&l.poder, &l.nomePoder, &l.orgao, &l.nomeOrgao, &l.codlo, &l.nomeUnidade})
            *t = q.Fields(i++).AsString();
        l.ficha = q.Fields(i++).AsInteger();
        l.catec = q.Fields(i++).AsString();
        l.categoria = q.Fields(i++).AsString();
        // The pointer order follows the four SUM columns: positive for the period, negative for
        // the period, positive to date, negative to date.
        for (Dinheiro* v : {&l.suplePosPer, &l.supleNegPer, &l.suplePosAtu, &l.supleNegAtu})
            *v = q.Fields(i++).AsDinheiro();
        linhas << l;
    }
    return linhas;
}

std::unique_ptr<Relatorio> CriaRelatorioAnexoX(const QList<LinhaSuplementacao>& linhas)
{
    auto r = NovoRelatorioAnexo(QStringLiteral("FrmAnexo_X"), QStringLiteral("ANEXO TC-10"),
                                QStringLiteral("SUPLEMENTAÇÕES E REDUÇÕES ORÇAMENTÁRIAS"));
    const double largura = r->larguraUtil();
    const QString mascara = QStringLiteral(",0.00");
    const double w = 26;
    const double x0 = largura - 4 * w;

    // This order puts the period and year columns of supplements first and then those of
    // reductions. It differs from the query order, and the row values below are listed in this
    // order so they sit under the matching headings.
    const QStringList valores{QStringLiteral("SuplePosPer"), QStringLiteral("SuplePosAtu"),
                              QStringLiteral("SupleNegPer"), QStringLiteral("SupleNegAtu")};
    QStringList colunas{QStringLiteral("PODER"), QStringLiteral("NOMEPODER"),   QStringLiteral("ORGAO"),
                        QStringLiteral("NOMEORGAO"), QStringLiteral("CODLO"),   QStringLiteral("NOMEUNIDADE"),
                        QStringLiteral("FICHA"), QStringLiteral("CATEC"),       QStringLiteral("Categoria")};
    colunas << valores;
    auto tabela = std::make_shared<TabelaMemoria>(colunas);
    for (const LinhaSuplementacao& l : linhas)
        tabela->adicionaLinha({l.poder, l.nomePoder, l.orgao, l.nomeOrgao, l.codlo, l.nomeUnidade, l.ficha, l.catec,
                               l.categoria, ValorRelatorio(l.suplePosPer), ValorRelatorio(l.suplePosAtu),
                               ValorRelatorio(l.supleNegPer), ValorRelatorio(l.supleNegAtu)});
    r->defineDados(tabela);

    // The group breaks on CODLO and is kept together on one page where possible, so a unit's
    // header, rows and footer print as a block.
    Grupo& g = r->adicionaGrupo(QStringLiteral("GrupoUnidade"), QStringLiteral("CODLO"));
    g.mantemJunto = true;
    Banda& gc = g.cabecalho;
    // The headings start one unit below the height that MontaCabecalhoUnidade returns for the unit
    // lines, which themselves start one unit down.
    const double y = 1 + MontaCabecalhoUnidade(gc, 1, largura) + 1;
    MontaTitulos(gc, {{QStringLiteral("lblSuplementacoes"), QStringLiteral("----------------- Suplementações ---------------"),
                       x0, y, 2 * w},
                      {QStringLiteral("lblReducoes"), QStringLiteral("----------------- Reduções ---------------"),
                       x0 + 2 * w, y, 2 * w},
                      {QStringLiteral("lblSupPeriodo"), QStringLiteral("No Período"), x0, y + 4, w, Alinhamento::Direita},
                      {QStringLiteral("lblSupAno"), QStringLiteral("No Ano"), x0 + w, y + 4, w, Alinhamento::Direita},
                      {QStringLiteral("lblRedPeriodo"), QStringLiteral("No Período"), x0 + 2 * w, y + 4, w,
                       Alinhamento::Direita},
                      {QStringLiteral("lblRedAno"), QStringLiteral("No Ano"), x0 + 3 * w, y + 4, w,
                       Alinhamento::Direita}});
    // The rule and the band height follow from y, so a taller unit header moves both of them down.
    gc.adicionaLinha(QStringLiteral("linTitulos"), 0, y + 8.5, largura);
    gc.altura = y + 9;
    Banda& gr = g.rodape;
    // The rule spans only the four value columns, above the unit's TU_ sums.
    gr.adicionaLinha(QStringLiteral("linTotal"), x0, 0.3, 4 * w);
    gr.adicionaRotulo(QStringLiteral("lblTotal"), 0, 1, 40, 4, QStringLiteral("Total ")).fonte.negrito = true;
    // The TU_ names here and the TG_ names in the summary keep the per-unit and grand sums of the
    // same column distinct.
    for (int i = 0; i < valores.size(); ++i)
        SomaValor(gr, QStringLiteral("TU_") + valores[i], valores[i], x0 + i * w, 1, w, mascara);
    gr.altura = 7;

    Banda& d = r->detalhe;
    d.adicionaCampo(QStringLiteral("dbficha"), QStringLiteral("FICHA"), 0, 0, 10, 4).fonte.tamanho = 7;
    d.adicionaCampo(QStringLiteral("dbcatec"), QStringLiteral("CATEC"), 11, 0, 18, 4).fonte.tamanho = 7;
    d.adicionaCampo(QStringLiteral("dbCategoria"), QStringLiteral("Categoria"), 30, 0, x0 - 31, 4).fonte.tamanho = 6.5;
    for (int i = 0; i < valores.size(); ++i)
        CampoValor(d, QStringLiteral("db") + valores[i], valores[i], x0 + i * w, 0, w, mascara);
    d.altura = 4.2;

    Banda& s = r->sumario;
    s.adicionaLinha(QStringLiteral("linTotalGeral"), 0, 0.5, largura);
    s.adicionaRotulo(QStringLiteral("lblTotalGeral"), 0, 1.5, 40, 4, QStringLiteral("TOTAL GERAL")).fonte.negrito = true;
    for (int i = 0; i < valores.size(); ++i)
        SomaValor(s, QStringLiteral("TG_") + valores[i], valores[i], x0 + i * w, 1.5, w, mascara);
    s.altura = 7;
    MontaAssinaturas(s, 7, largura);
    QuebraNomes(*r, {QStringLiteral("dbCategoria")});
    // The catec field and the wide dashed heading are handed to EncolheTextos together.
    EncolheTextos(*r, {QStringLiteral("dbcatec"), QStringLiteral("lblSuplementacoes")});
    return r;
}

TFrmAnexo_X::TFrmAnexo_X(const Sessao& sessao, QWidget* parent)
    : TFormExecucao(sessao, QStringLiteral("FrmAnexo_X"), parent)
{
}

void TFrmAnexo_X::SpeedButton1Click()
{
    // The client record is read first because its year goes into the month reference.
    const ClienteRelatorio cliente = ClienteRelatorio::le(conexao());
    auto r = CriaRelatorioAnexoX(AnexoX::calcula(conexao(), Tag));
    VisualizaRelatorio(*r, objectName(), cliente, MesRefMes(Tag, cliente.ano));
}

// ---- TC-11 ----------------------------------------------------------------

QList<LinhaEvolucao> AnexoXI::calcula(Conexao* conexao, int mes)
{
    // Returns one row per budget slot that has a CFPRO. Each row holds the slot's initial
    // appropriation, earlier and current-month changes, current-month and to-date commitments, and
    // current-month and to-date payments, ordered by unit, CFPRO and catec.
    Consulta q(conexao);
    q.Unidirecional = true;
    // Each derived table sums one source per ficha, and the LEFT JOINs keep slots with no changes,
    // commitments or payments. Changes split into months before :MES and the month itself.
    // Commitments are dated by DATAE and payments by DTPAG. Payments count only where EXTRA
    // differs from 'S'.
    q.setSQL(QStringLiteral(
        "SELECT DD.PODER, TP.NOME, DD.PODER || DD.ORGAO, TOR.NOME, DD.CODLO, TU.NOME, DD.FUNCAO, DD.PROJATIV, "
        "DD.CFPRO, DD.SUBFUNCAO, DD.PROGRAMA, DD.CATEC, DD.FICHA, DD.DOTAC, "
        "AL.ANT, AL.MES, EM.MES, EM.ACU, "
        "IIF(DD.EXTRA <> 'S', PG.MES, 0), IIF(DD.EXTRA <> 'S', PG.ACU, 0) "
        "FROM DESDIS DD "
        "INNER JOIN TABPODER TP ON TP.PODER = DD.PODER "
        "INNER JOIN TABORGAO TOR ON TOR.PODER = DD.PODER AND TOR.ORGAO = DD.ORGAO "
        "INNER JOIN TABUNIDADE TU ON TU.CODLO = DD.CODLO "
        "LEFT JOIN (SELECT FICHA, SUM(IIF(EXTRACT(MONTH FROM DTLAN) < :MES, VALOR, 0)) ANT, "
        "  SUM(IIF(EXTRACT(MONTH FROM DTLAN) = :MES, VALOR, 0)) MES FROM DESALD GROUP BY FICHA) AL "
        "  ON AL.FICHA = DD.FICHA "
        "LEFT JOIN (SELECT FICHA, SUM(IIF(EXTRACT(MONTH FROM DATAE) = :MES, VADEM, 0)) MES, "
        "  SUM(IIF(EXTRACT(MONTH FROM DATAE) <= :MES, VADEM, 0)) ACU FROM DESPES GROUP BY FICHA) EM "
        "  ON EM.FICHA = DD.FICHA "
        "LEFT JOIN (SELECT FICHA, SUM(IIF(EXTRACT(MONTH FROM DTPAG) = :MES, VAPAG, 0)) MES, "
        "  SUM(IIF(EXTRACT(MONTH FROM DTPAG) <= :MES, VAPAG, 0)) ACU FROM VIEWVAPAG GROUP BY FICHA) PG "
        "  ON PG.FICHA = DD.FICHA "
        "WHERE DD.CFPRO IS NOT NULL "
        "ORDER BY DD.CODLO, DD.CFPRO, DD.CATEC"));
    q.ParamByName(QStringLiteral("MES")).setAsInteger(mes);
    q.Open();
    QList<LinhaEvolucao> linhas;
    for (q.First(); !q.Eof(); q.Next()) {
        LinhaEvolucao l;
        int i = 0;
        // Twelve texts take fields 0 to 11, ficha takes 12, and the seven amounts take 13 to 19,
        // in the order of the SELECT list.
        for (QString* t : {&l.poder, &l.nomePoder, &l.orgao, &l.nomeOrgao, &l.codlo, &l.nomeUnidade, &l.funcao,
                           &l.projativ, &l.cfpro, &l.subfuncao, &l.programa, &l.catec})
            *t = q.Fields(i++).AsString();
        l.ficha = q.Fields(i++).AsInteger();
        for (Dinheiro* v : {&l.dotac, &l.supleAnt, &l.supleMes, &l.empMes, &l.empAcu, &l.pagosMes, &l.pagosAcu})
            *v = q.Fields(i++).AsDinheiro();
        linhas << l;
    }
    return linhas;
}

namespace {

// These ten names set both the table's value column order and each column's x position, x0 + i *
// w. The titles in titulosXI follow the same order.
const char* const kValoresXI[] = {"DOTAC",  "SupleMes",        "SuplementacaoAcu", "DotacaoAtu", "EmpMes",
                                  "EmpAcu", "SaldoDisponivel", "PagosMes",         "PagosAcu",   "RestosPagar"};

// The column headings of TC-11 from `y`, names suffixed with `sufixo`.
void titulosXI(Banda& b, double y, double x0, double w, const QString& sufixo)
{
    // Every heading's offset is added to `y`, so the same layout can be drawn at any height. The
    // suffix keeps component names unique when the headings are drawn twice.
    auto t = [&](const char* nome, const char* texto, double x, double yy, double larg,
                 Alinhamento al = Alinhamento::Centro) {
        return TituloColuna{QLatin1String(nome) + sufixo, QString::fromUtf8(texto), x, y + yy, larg, al};
    };
    // There are two text rows at 4 and 8 below y. The budget banner at offset 0 spans the first
    // four value columns.
    const double l2 = 4, l3 = 8;
    MontaTitulos(b, {t("lblFuncao", "Função", 0, l2, 11, Alinhamento::Esquerda),
                     t("lblSubPrograma", "Sub-", 11, l2, 14, Alinhamento::Esquerda),
                     t("lblPrograma", "Programa", 11, l3, 14, Alinhamento::Esquerda),
                     t("lblProjeto", "Projeto/", 25, l2, 15, Alinhamento::Esquerda),
                     t("lblAtividade", "Atividade", 25, l3, 15, Alinhamento::Esquerda),
                     t("lblNatureza", "Natureza", 41, l2, x0 - 41, Alinhamento::Esquerda),
                     t("lblDaDespesa", "da Despesa", 41, l3, x0 - 41, Alinhamento::Esquerda),
                     t("lblOrcamento", "O R Ç A M E N T O", x0, 0, 4 * w),
                     t("lblDotacaoInicial", "Dotação", x0, l2, w), t("lblInicial", "Inicial", x0, l3, w),
                     t("lblAlteracoes", "Alterações", x0 + w, l2, 2 * w),
                     t("lblAltMes", "No Mês", x0 + w, l3, w), t("lblAltAcu", "Até o Mês", x0 + 2 * w, l3, w),
                     t("lblDotacaoAtu", "Dotação", x0 + 3 * w, l2, w), t("lblAtualizada", "Atualizada", x0 + 3 * w, l3, w),
                     t("lblEmpenhada", "Despesa Empenhada", x0 + 4 * w, l2, 2 * w),
                     t("lblEmpMes", "No Mês", x0 + 4 * w, l3, w), t("lblEmpAcu", "Até o Mês", x0 + 5 * w, l3, w),
                     t("lblSaldoDe", "Saldo de", x0 + 6 * w, l2, w), t("lblSaldoDotacao", "Dotação", x0 + 6 * w, l3, w),
                     t("lblPaga", "Despesa Paga", x0 + 7 * w, l2, 2 * w),
                     t("lblPagMes", "No Mês", x0 + 7 * w, l3, w), t("lblPagAcu", "Até o Mês", x0 + 8 * w, l3, w),
                     t("lblDespesas", "Despesas", x0 + 9 * w, l2, w), t("lblAPagar", "à Pagar", x0 + 9 * w, l3, w)},
                 3.8);
    // The rule ends at the right edge of the tenth value column.
    b.adicionaLinha(QStringLiteral("linTitulos") + sufixo, 0, y + 12.3, x0 + 10 * w);
}

} // namespace

std::unique_ptr<Relatorio> CriaRelatorioAnexoXI(const QList<LinhaEvolucao>& linhas)
{
    auto r =
        NovoRelatorioAnexo(QStringLiteral("FrmAnexo_XI"), QStringLiteral("ANEXO TC-11"),
                           QStringLiteral("DEMONSTRATIVO DA EVOLUÇÃO E EXECUÇÃO ORÇAMENTÁRIA"), Orientacao::Paisagem);
    const double largura = r->larguraUtil();
    const double w = 21.5;
    // At w = 21.5 the ten value columns take 215 units, so x0 is the usable width less 215. The
    // text columns fit to its left.
    const double x0 = largura - 10 * w;

    QStringList colunas{QStringLiteral("PODER"),  QStringLiteral("NOMEPODER"), QStringLiteral("ORGAO"),
                        QStringLiteral("NOMEORGAO"), QStringLiteral("CODLO"),  QStringLiteral("NOMEUNIDADE"),
                        QStringLiteral("FUNCAO"), QStringLiteral("PROGRAMA"),  QStringLiteral("PROJATIV"),
                        QStringLiteral("CATEC"),  QStringLiteral("FICHA"),     QStringLiteral("CFPRO")};
    for (const char* v : kValoresXI)
        colunas << QLatin1String(v);
    auto tabela = std::make_shared<TabelaMemoria>(colunas);
    for (const LinhaEvolucao& l : linhas) {
        QVariantList v{l.poder,   l.nomePoder, l.orgao, l.nomeOrgao, l.codlo, l.nomeUnidade,
                       l.funcao,  l.programa,  l.projativ, l.catec,  l.ficha, l.cfpro};
        // Four of these values come from LinhaEvolucao's methods. They are pushed in kValoresXI
        // order after the twelve text columns.
        for (const Dinheiro& d : {l.dotac, l.supleMes, l.suplementacaoAcu(), l.dotacaoAtu(), l.empMes, l.empAcu,
                                  l.saldoDisponivel(), l.pagosMes, l.pagosAcu, l.restosPagar()})
            v << ValorRelatorio(d);
        tabela->adicionaLinha(v);
    }
    r->defineDados(tabela);

    Grupo& g = r->adicionaGrupo(QStringLiteral("GrupoUnidade"), QStringLiteral("CODLO"));
    g.mantemJunto = true;
    Banda& gc = g.cabecalho;
    auto negrito = [](Componente& c) { c.fonte.negrito = true; c.fonte.tamanho = 8; };
    negrito(gc.adicionaRotulo(QStringLiteral("lblUnidadeOrcamentaria"), 0, 1, 120, 4,
                              QStringLiteral("Unidade Orçamentária")));
    negrito(gc.adicionaRotulo(QStringLiteral("lblCodigoUnidade"), 122, 1, 30, 4, QStringLiteral("Código")));
    // Each pair is a name column and its code column. They are printed as three rows 4.2 apart,
    // starting at 5.
    const char* linhasCab[][2] = {{"NOMEPODER", "PODER"}, {"NOMEORGAO", "ORGAO"}, {"NOMEUNIDADE", "CODLO"}};
    for (int i = 0; i < 3; ++i) {
        negrito(gc.adicionaCampo(QStringLiteral("db%1").arg(QLatin1String(linhasCab[i][0])),
                                 QLatin1String(linhasCab[i][0]), 0, 5 + i * 4.2, 120, 4));
        negrito(gc.adicionaCampo(QStringLiteral("db%1").arg(QLatin1String(linhasCab[i][1])),
                                 QLatin1String(linhasCab[i][1]), 122, 5 + i * 4.2, 30, 4));
    }
    // The headings start at 18.5, below the three unit rows. The header height of 31.5 leaves room
    // for the rule drawn at 18.5 + 12.3.
    titulosXI(gc, 18.5, x0, w, QString());
    gc.altura = 31.5;
    Banda& gr = g.rodape;
    gr.adicionaLinha(QStringLiteral("linTotais"), x0, 0.3, 10 * w);
    gr.adicionaRotulo(QStringLiteral("lblTotais"), 0, 1, 40, 4, QStringLiteral("TOTAIS")).fonte.negrito = true;
    for (int i = 0; i < 10; ++i)
        SomaValor(gr, QStringLiteral("TU_%1").arg(QLatin1String(kValoresXI[i])), QLatin1String(kValoresXI[i]),
                  x0 + i * w, 1, w).fonte.tamanho = 6;
    gr.altura = 7;

    Banda& d = r->detalhe;
    const std::tuple<const char*, const char*, double, double> textos[] = {
        {"dbfuncao", "FUNCAO", 0, 11}, {"dbprograma", "PROGRAMA", 11, 14}, {"dbprojativ", "PROJATIV", 25, 15},
        {"dbcatec", "CATEC", 41, x0 - 41}};
    for (const auto& [nome, campo, x, larg] : textos)
        d.adicionaCampo(QLatin1String(nome), QLatin1String(campo), x, 0, larg, 4).fonte.tamanho = 6.5;
    for (int i = 0; i < 10; ++i)
        CampoValor(d, QStringLiteral("db%1").arg(QLatin1String(kValoresXI[i])), QLatin1String(kValoresXI[i]),
                   x0 + i * w, 0, w).fonte.tamanho = 6;
    d.altura = 4;

    Banda& s = r->sumario;
    // The summary repeats the headings at 2 with the "Sumario" suffix, and the grand totals at 16
    // sit just below their rule at 14.3.
    titulosXI(s, 2, x0, w, QStringLiteral("Sumario"));
    s.adicionaRotulo(QStringLiteral("lblTotalGeral"), 0, 16, 40, 4, QStringLiteral("TOTAL GERAL")).fonte.negrito = true;
    for (int i = 0; i < 10; ++i)
        SomaValor(s, QStringLiteral("TG_%1").arg(QLatin1String(kValoresXI[i])), QLatin1String(kValoresXI[i]),
                  x0 + i * w, 16, w).fonte.tamanho = 6;
    const double colunaLocal = largura / 3;
    // The place and date labels are created empty. SpeedButton1Click fills them by name through
    // defineTexto, so these names must match.
    Componente& cidade = s.adicionaRotulo(QStringLiteral("cidade"), 5, 32, colunaLocal - 10, 4);
    cidade.alinhamento = Alinhamento::Centro;
    Componente& data = s.adicionaRotulo(QStringLiteral("nomedata"), 5, 36, colunaLocal - 10, 4);
    data.alinhamento = Alinhamento::Centro;
    s.altura = 22;
    MontaAssinaturas(s, 22, largura, {2, 1}, colunaLocal);
    EncolheTextos(*r, {QStringLiteral("dbNOMEPODER"), QStringLiteral("dbNOMEORGAO"), QStringLiteral("dbNOMEUNIDADE"),
                       QStringLiteral("dbCODLO")});
    return r;
}

TFrmAnexo_XI::TFrmAnexo_XI(const Sessao& sessao, QWidget* parent)
    : TFormExecucao(sessao, QStringLiteral("FrmAnexo_XI"), parent)
{
}

void TFrmAnexo_XI::SpeedButton1Click()
{
    // The client record supplies both the city for the summary and the year for the month
    // reference.
    const ClienteRelatorio cliente = ClienteRelatorio::le(conexao());
    auto r = CriaRelatorioAnexoXI(AnexoXI::calcula(conexao(), Tag));
    r->defineTexto(QStringLiteral("cidade"), cliente.cidade);
    // The date printed is today's, formatted with the "dddddd" mask, not a date from the data.
    r->defineTexto(QStringLiteral("nomedata"), FormataDataMascara(QDate::currentDate(), QStringLiteral("dddddd")));
    VisualizaRelatorio(*r, objectName(), cliente, MesRefMes(Tag, cliente.ano));
}

} // namespace vivez
