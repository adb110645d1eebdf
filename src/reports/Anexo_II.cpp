/*
 * Builds two annexes, TC-02 (the budget balance of receipts by classification level) and TC-03
 * (collection goals by bimester). Each follows the same path: a `calcula` reads the database into
 * plain structs (`BalanceteReceita`, `MetasArrecadacao`), a `CriaRelatorio…` function copies those
 * structs into in-memory tables and lays out the bands, and the dialog's button chains the two and
 * shows the result. Inside each `calcula` one `Consulta` is reused for several statements, so the
 * parameters are bound again after every `setSQL`. TC-02 can be narrowed by link group and code;
 * TC-03 works on one bimester of the client's year.
 */
#include "reports/Anexo_II.h"

#include "data/Conexao.h"

#include <QHash>

namespace vivez {

namespace {

// The part after the semicolon formats negative values, so a difference below zero prints in
// parentheses and not with a minus sign.
const QString MascaraDiferenca = QStringLiteral("#,0.00;(#,0.00)");

// The conditions of the link filter, bound; blank edits add none.
QString filtroVinculo(const QString& grupo, const QString& codigo)
{
    QString f;
    if (!grupo.trimmed().isEmpty())
        f += QStringLiteral(" AND RECDIS.VINGRUPO = :VINGRUPO");
    if (!codigo.trimmed().isEmpty())
        f += QStringLiteral(" AND RECDIS.VINCODIGO = :VINCODIGO");
    return f;
}

// Must apply the same blank tests as filtroVinculo, so that every placeholder the filter added
// gets bound and no parameter is set that the statement lacks. The text is bound as typed, without
// trimming.
void vinculaFiltro(Consulta& q, const QString& grupo, const QString& codigo)
{
    if (!grupo.trimmed().isEmpty())
        q.ParamByName(QStringLiteral("VINGRUPO")).setAsString(grupo);
    if (!codigo.trimmed().isEmpty())
        q.ParamByName(QStringLiteral("VINCODIGO")).setAsString(codigo);
}

} // namespace

// Makes two passes over the same source. The first gets the three grand totals and the second gets
// one line per code at each of the seven levels.
BalanceteReceita AnexoII::calcula(Conexao* conexao, const QDate& inicio, const QDate& fim, const QString& grupo,
                                  const QString& codigo)
{
    // Built once and appended to the totals statement and to each of the seven UNION branches, so
    // every part uses the same rows.
    const QString filtro = filtroVinculo(grupo, codigo);
    // The join with RECDIS makes the VINGRUPO and VINCODIGO columns available to the filter.
    const QString origem = QStringLiteral("FROM RECEITA_NIVEL(:INICIO, :FIM) A INNER JOIN RECDIS ON RECDIS.FICHA = A.FICHA ");
    BalanceteReceita b;

    Consulta q(conexao);
    q.Unidirecional = true;
    // Restricting to rows with a level-1 code counts each row once, so the totals equal the sum of
    // the level-1 lines and not the sum over every level printed.
    q.setSQL(QStringLiteral("SELECT SUM(A.ORCADA_ATUAL), SUM(A.MES), SUM(A.ATUAL) ") + origem
             + QStringLiteral("WHERE A.N1 IS NOT NULL") + filtro);
    q.ParamByName(QStringLiteral("INICIO")).setAsDate(inicio);
    q.ParamByName(QStringLiteral("FIM")).setAsDate(fim);
    vinculaFiltro(q, grupo, codigo);
    q.Open();
    b.totalPrevisto = q.Fields(0).AsDinheiro();
    b.totalMes = q.Fields(1).AsDinheiro();
    b.totalAtual = q.Fields(2).AsDinheiro();

    QStringList selects;
    // Each branch groups by one level's code and name and skips rows where that level is null. A
    // row therefore adds its amounts to every level it has.
    for (int k = 1; k <= 7; ++k)
        selects << QStringLiteral("SELECT A.N%1 NIVEL, A.NOME%1 NOME, SUM(A.ORCADA_ATUAL) PREVISTO, SUM(A.MES) MES, "
                                  "SUM(A.ATUAL) ATUAL ")
                           .arg(k)
                       + origem + QStringLiteral("WHERE A.N%1 IS NOT NULL").arg(k) + filtro
                       + QStringLiteral(" GROUP BY A.N%1, A.NOME%1 ").arg(k);
    // Each branch ends in a space, so joining with "UNION " and then appending "ORDER BY 1" keeps
    // the SQL well spaced. Sorting by the code column is what interleaves the seven levels' lines
    // in the listing.
    q.setSQL(selects.join(QStringLiteral("UNION ")) + QStringLiteral("ORDER BY 1"));
    // A new statement replaces the parameters of the previous one, so the period and the filter
    // are bound again.
    q.ParamByName(QStringLiteral("INICIO")).setAsDate(inicio);
    q.ParamByName(QStringLiteral("FIM")).setAsDate(fim);
    vinculaFiltro(q, grupo, codigo);
    q.Open();
    // Field order follows the select list: code, name, forecast, in the month, up to the month.
    for (q.First(); !q.Eof(); q.Next())
        b.niveis << NivelReceita{q.Fields(0).AsString(), q.Fields(1).AsString(), q.Fields(2).AsDinheiro(),
                                 q.Fields(3).AsDinheiro(), q.Fields(4).AsDinheiro()};
    return b;
}

std::unique_ptr<Relatorio> CriaRelatorioAnexoII(const BalanceteReceita& b)
{
    auto r = NovoRelatorioAnexo(QStringLiteral("FrmAnexo_II"), QStringLiteral("ANEXO TC-02"),
                                QStringLiteral("BALANCETE ORÇAMENTÁRIO DAS RECEITAS"), Orientacao::Paisagem);
    const double largura = r->larguraUtil();
    const double y = r->cabecalhoPagina.altura;
    // Columns: code, title, forecast, in the month, up to the month, to collect.
    const double xv = largura - 4 * 32;
    // Headings sit on two rows, y + 1 and y + 5. "Arrecadação" spans 64 over both "No Mês" and
    // "Até o Mês".
    MontaTitulosAnexo(
        *r, y,
        {{QStringLiteral("lblClassificacao"), QStringLiteral("Classificação Orçamentária"), 0, y + 1, xv},
         {QStringLiteral("lblCodigo"), QStringLiteral("Código"), 0, y + 5, 25, Alinhamento::Esquerda},
         {QStringLiteral("lblTitulo"), QStringLiteral("Título"), 27, y + 5, xv - 27, Alinhamento::Esquerda},
         {QStringLiteral("lblReceita"), QStringLiteral("Receita"), xv, y + 1, 32},
         {QStringLiteral("lblPrevista"), QStringLiteral("Prevista"), xv, y + 5, 32},
         {QStringLiteral("lblArrecadacao"), QStringLiteral("Arrecadação"), xv + 32, y + 1, 64},
         {QStringLiteral("lblNoMes"), QStringLiteral("No Mês"), xv + 32, y + 5, 32},
         {QStringLiteral("lblAteMes"), QStringLiteral("Até o Mês"), xv + 64, y + 5, 32},
         {QStringLiteral("lblPor"), QStringLiteral("Por"), xv + 96, y + 1, 32},
         {QStringLiteral("lblArrecadar"), QStringLiteral("Arrecadar"), xv + 96, y + 5, 32}});

    // These column names are the field names the detail band reads below, so the two lists must
    // stay in step.
    auto tabela = std::make_shared<TabelaMemoria>(QStringList{QStringLiteral("NIVEL"), QStringLiteral("NOME"),
                                                              QStringLiteral("PREVISTO"), QStringLiteral("MES"),
                                                              QStringLiteral("ATUAL"), QStringLiteral("ARRECADAR")});
    for (const NivelReceita& n : b.niveis)
        tabela->adicionaLinha({n.nivel, n.nome, ValorRelatorio(n.previsto), ValorRelatorio(n.mes),
                               ValorRelatorio(n.atual), ValorRelatorio(n.arrecadar())});
    r->defineDados(tabela);
    Banda& d = r->detalhe;
    d.altura = 4.2;
    d.adicionaCampo(QStringLiteral("dbNIVEL"), QStringLiteral("NIVEL"), 0, 0, 25, 4);
    // The width xv - 28 ends the name one unit before the first value column.
    d.adicionaCampo(QStringLiteral("dbNOME"), QStringLiteral("NOME"), 27, 0, xv - 28, 4);
    ValorDaLinha(d, QStringLiteral("dbPREVISTO"), QStringLiteral("PREVISTO"), xv, 0, 32);
    ValorDaLinha(d, QStringLiteral("dbMES"), QStringLiteral("MES"), xv + 32, 0, 32);
    ValorDaLinha(d, QStringLiteral("dbATUAL"), QStringLiteral("ATUAL"), xv + 64, 0, 32);
    ValorDaLinha(d, QStringLiteral("dbARRECADAR"), QStringLiteral("ARRECADAR"), xv + 96, 0, 32);

    Banda& s = r->sumario;
    s.adicionaLinha(QStringLiteral("linTotais"), 0, 0.5, largura);
    s.adicionaRotulo(QStringLiteral("lblTotais"), 27, 1.5, 40, 4, QStringLiteral("TOTAIS")).fonte.negrito = true;
    // The totals come from the totals query and not from the table. The table lists every level,
    // so adding up its rows would count the same money once per level.
    TotalDaColuna(s, QStringLiteral("lblSumPrev"), b.totalPrevisto, xv, 1.5, 32);
    TotalDaColuna(s, QStringLiteral("lblSumMes"), b.totalMes, xv + 32, 1.5, 32);
    TotalDaColuna(s, QStringLiteral("lblSumAtual"), b.totalAtual, xv + 64, 1.5, 32);
    TotalDaColuna(s, QStringLiteral("lblSumArrec"), b.totalArrecadar(), xv + 96, 1.5, 32);
    s.altura = 7;
    MontaRodapeSoftware(*r);
    QuebraNomes(*r, {QStringLiteral("dbNOME")});
    return r;
}

TFrmAnexo_II::TFrmAnexo_II(const Sessao& sessao, QWidget* parent)
    : TFormExecucao(sessao, QStringLiteral("FrmAnexo_II"), parent)
{
}

void TFrmAnexo_II::SpeedButton1Click()
{
    // The period strings are turned into dates and the dialog's link group and code are passed as
    // the filter.
    const BalanceteReceita b =
        AnexoII::calcula(conexao(), DataDoPeriodo(DTAINICIO), DataDoPeriodo(DTAFIM), vinGrupo, vinCodigo);
    auto r = CriaRelatorioAnexoII(b);
    VisualizaRelatorio(*r, objectName(), ClienteRelatorio::le(conexao()), MesRefPeriodo(DTAINICIO, DTAFIM));
}

// ---- TC-03 ----------------------------------------------------------------

Periodo AnexoIII::periodoBimestre(int bimestre, int ano)
{
    // Each bimester starts at month 2b - 1 and ends at the end of the following month. For
    // example, bimester 3 starts at month 5 and runs to the end of month 6.
    const int mes = 2 * bimestre - 1;
    return {PeriodoDoMes(mes, ano).inicio, MesCalendario(mes + 1, ano).fim};
}

MetasArrecadacao AnexoIII::calcula(Conexao* conexao, int bimestre, int ano)
{
    MetasArrecadacao m;
    m.bimestre = bimestre;
    // The same period serves as both bounds of the level source. Its MES sum is then read as the
    // bimester and its ATUAL sum as the year up to the bimester's end.
    const Periodo p = periodoBimestre(bimestre, ano);

    // Collected by level-1 and level-2 code in the bimester and up to its end.
    QHash<QString, std::pair<Dinheiro, Dinheiro>> arrecadado;
    Consulta q(conexao);
    q.Unidirecional = true;
    // Both levels come back in a single column named CODRE, so level-1 and level-2 codes can be
    // looked up in one map.
    q.setSQL(QStringLiteral("SELECT A.N1 CODRE, SUM(A.MES) MES, SUM(A.ATUAL) ATUAL FROM RECEITA_NIVEL(:INICIO, :FIM) A "
                            "GROUP BY A.N1 "
                            "UNION SELECT A.N2, SUM(A.MES), SUM(A.ATUAL) FROM RECEITA_NIVEL(:INICIO, :FIM) A "
                            "GROUP BY A.N2"));
    q.ParamByName(QStringLiteral("INICIO")).setAsDate(p.inicio);
    q.ParamByName(QStringLiteral("FIM")).setAsDate(p.fim);
    q.Open();
    // Rows without a code at that level are skipped. If a code comes back more than once, only the
    // first row read is kept.
    for (q.First(); !q.Eof(); q.Next())
        if (!q.Fields(0).IsNull() && !arrecadado.contains(q.Fields(0).AsString()))
            arrecadado.insert(q.Fields(0).AsString(), {q.Fields(1).AsDinheiro(), q.Fields(2).AsDinheiro()});

    // For each forecast account this reads the forecast total, the sum of the twelve monthly
    // goals, and the six two-month goals, in the order fields 3 to 9 are read below.
    q.setSQL(QStringLiteral(
        "SELECT PREREC.CODRE, RECTAB.NOMRE, PREREC.TOTAL, "
        "(VJANEIRO+VFEVEREIRO+VMARCO+VABRIL+VMAIO+VJUNHO+VJULHO+VAGOSTO+VSETEMBRO+VOUTUBRO+VNOVEMBRO+VDEZEMBRO), "
        "(VJANEIRO+VFEVEREIRO), (VMARCO+VABRIL), (VMAIO+VJUNHO), (VJULHO+VAGOSTO), (VSETEMBRO+VOUTUBRO), "
        "(VNOVEMBRO+VDEZEMBRO) FROM PREREC INNER JOIN RECTAB ON RECTAB.CODRE = PREREC.CODRE ORDER BY PREREC.CODRE"));
    q.Open();
    for (q.First(); !q.Eof(); q.Next()) {
        MetaReceita c;
        c.codre = q.Fields(0).AsString();
        c.nomre = q.Fields(1).AsString();
        c.previsto = q.Fields(2).AsDinheiro();
        c.metaAno = q.Fields(3).AsDinheiro();
        for (int i = 0; i < 6; ++i)
            c.bim[size_t(i)] = q.Fields(4 + i).AsDinheiro();
        // An account with no collection keeps arrecBim and arrecAno empty, and the report prints
        // these as blank cells rather than zero.
        const auto it = arrecadado.constFind(c.codre);
        if (it != arrecadado.constEnd()) {
            c.arrecBim = it->first;
            c.arrecAno = it->second;
        }
        m.contas << c;
    }

    // Summary: the goals of each bimester up to the chosen one, and the budget
    // revenue collected in each, from 2 January to the chosen bimester's end.
    q.setSQL(QStringLiteral("SELECT SUM(VJANEIRO+VFEVEREIRO), SUM(VMARCO+VABRIL), SUM(VMAIO+VJUNHO), "
                            "SUM(VJULHO+VAGOSTO), SUM(VSETEMBRO+VOUTUBRO), SUM(VNOVEMBRO+VDEZEMBRO) FROM PREREC"));
    q.Open();
    std::array<Dinheiro, 6> metas;
    for (int i = 0; i < 6; ++i)
        metas[size_t(i)] = q.Fields(i).AsDinheiro();
    // Groups collections by bimester, computed as (month + 1) / 2. For example, month 5 gives 3.
    q.setSQL(QStringLiteral("SELECT CAST((EXTRACT(MONTH FROM RECEIT.DTLAN) + 1) / 2 AS INTEGER) BIM, "
                            "SUM(RECEIT.VAREC) FROM RECEIT INNER JOIN RECDIS ON RECDIS.FICHA = RECEIT.FICHA "
                            "WHERE RECEIT.DTLAN >= :INICIO AND RECEIT.DTLAN <= :FIM AND RECDIS.EXTRA = 'N' "
                            "GROUP BY 1"));
    // The window runs from the start of bimester 1 of the same year to the chosen bimester's end.
    q.ParamByName(QStringLiteral("INICIO")).setAsDate(periodoBimestre(1, ano).inicio);
    q.ParamByName(QStringLiteral("FIM")).setAsDate(p.fim);
    q.Open();
    std::array<Dinheiro, 6> arrecadados;
    for (q.First(); !q.Eof(); q.Next()) {
        const int b = q.Fields(0).AsInteger();
        // Groups outside 1 to 6 are ignored. A bimester with no collection keeps a
        // default-constructed value.
        if (b >= 1 && b <= 6)
            arrecadados[size_t(b - 1)] = q.Fields(1).AsDinheiro();
    }
    Dinheiro acumulada;
    // Only bimesters up to the chosen one are listed. acumulada is a running sum of each
    // bimester's difference, so differences of -100 and 50 give -100 and then -50.
    for (int b = 1; b <= bimestre; ++b) {
        ResumoBimestre r;
        r.bimestre = QStringLiteral("%1º Bimestre").arg(b);
        r.meta = metas[size_t(b - 1)];
        r.arrecadado = arrecadados[size_t(b - 1)];
        acumulada += r.diferenca();
        r.acumulada = acumulada;
        m.resumo << r;
    }
    return m;
}

std::unique_ptr<Relatorio> CriaRelatorioAnexoIII(const MetasArrecadacao& m)
{
    auto r = NovoRelatorioAnexo(QStringLiteral("FrmAnexo_III"), QStringLiteral("ANEXO TC-03"),
                                QStringLiteral("BALANCETE DE METAS DE ARRECADAÇÃO"), Orientacao::Paisagem);
    const double largura = r->larguraUtil();
    const double y = r->cabecalhoPagina.altura;
    const double w = 30;
    // Four value columns of width 30 fill the right edge. Each column holds a bimester figure on
    // the first row and a year figure on the second.
    const double x0 = largura - 4 * w;   // forecast, goal, collected, difference
    MontaTitulosAnexo(
        *r, y,
        {{QStringLiteral("lblCodigo"), QStringLiteral("Código"), 0, y + 3, 25, Alinhamento::Esquerda},
         {QStringLiteral("lblDescricao"), QStringLiteral("Descrição da Receita"), 27, y + 3, x0 - 27,
          Alinhamento::Esquerda},
         {QStringLiteral("lblPrevisto"), QStringLiteral("Valor Previsto"), x0, y + 3, w, Alinhamento::Direita},
         {QStringLiteral("lblMetaBim"), QStringLiteral("Meta Bimestre"), x0 + w, y + 1, w, Alinhamento::Direita},
         {QStringLiteral("lblMetaAno"), QStringLiteral("Meta no Ano"), x0 + w, y + 5, w, Alinhamento::Direita},
         {QStringLiteral("lblArrecBim"), QStringLiteral("Arrec. Bimestre"), x0 + 2 * w, y + 1, w, Alinhamento::Direita},
         {QStringLiteral("lblArrecAno"), QStringLiteral("Arrec. no Ano"), x0 + 2 * w, y + 5, w, Alinhamento::Direita},
         {QStringLiteral("lblDifBim"), QStringLiteral("Dif. Bimestre"), x0 + 3 * w, y + 1, w, Alinhamento::Direita},
         {QStringLiteral("lblDifAno"), QStringLiteral("Dif. no Ano"), x0 + 3 * w, y + 5, w, Alinhamento::Direita}});

    // 4 + 6 + 4 = 14 columns. Their order must match the values appended for each account below.
    QStringList colunas{QStringLiteral("CODRE"), QStringLiteral("NOMRE"), QStringLiteral("PREVISTO"),
                        QStringLiteral("METAANO")};
    for (int i = 1; i <= 6; ++i)
        colunas << QStringLiteral("BIM%1").arg(i);
    colunas << QStringLiteral("ARRECBIM") << QStringLiteral("ARRECANO") << QStringLiteral("DIFBIM")
            << QStringLiteral("DIFANO");
    auto tabela = std::make_shared<TabelaMemoria>(colunas);
    std::array<Dinheiro, 7> somas;   // forecast, goal, collected, difference; year goal, collected, difference
    // An empty optional becomes a null QVariant, which prints as a blank cell.
    auto opcional = [](const std::optional<Dinheiro>& v) { return v ? ValorRelatorio(*v) : QVariant(); };
    for (const MetaReceita& c : m.contas) {
        QVariantList v{c.codre, c.nomre, ValorRelatorio(c.previsto), ValorRelatorio(c.metaAno)};
        for (const Dinheiro& b : c.bim)
            v << ValorRelatorio(b);
        v << opcional(c.arrecBim) << opcional(c.arrecAno) << ValorRelatorio(c.difBim(m.bimestre))
          << ValorRelatorio(c.difAno());
        tabela->adicionaLinha(v);
        // The order here must match somas, nomesTotal and xs: forecast, bimester goal, bimester
        // collected, bimester difference, then year goal, year collected and year difference.
        const Dinheiro parcelas[] = {c.previsto, c.metaBimestre(m.bimestre), c.arrecBim.value_or(Dinheiro()),
                                     c.difBim(m.bimestre), c.metaAno, c.arrecAno.value_or(Dinheiro()), c.difAno()};
        for (size_t i = 0; i < somas.size(); ++i)
            somas[i] += parcelas[i];
    }
    r->defineDados(tabela);

    Banda& d = r->detalhe;
    d.altura = 8.5;
    d.adicionaCampo(QStringLiteral("dbCODRE"), QStringLiteral("CODRE"), 0, 0, 25, 4);
    d.adicionaCampo(QStringLiteral("dbNOMRE"), QStringLiteral("NOMRE"), 27, 0, x0 - 28, 4);
    const auto soAnalitica = [](const Contexto& ctx) {
        return ctx.texto(QStringLiteral("CODRE")).mid(1) != QLatin1String("000.00.00.00");
    };
    // Each entry places one value: bimester figures on row 0 and year figures on row 4.2. The flag
    // selects the parenthesised mask. The bimester goal reads the column of the chosen bimester,
    // for example BIM2 for bimester 2.
    const struct {
        const char* nome;
        QString campo;
        double x;
        double y;
        bool diferenca;
    } valores[] = {
        {"dbPREVISTO", QStringLiteral("PREVISTO"), x0, 0, false},
        {"dbMETABIM", QStringLiteral("BIM%1").arg(m.bimestre), x0 + w, 0, false},
        {"dbARRECBIM", QStringLiteral("ARRECBIM"), x0 + 2 * w, 0, false},
        {"dbDIFBIM", QStringLiteral("DIFBIM"), x0 + 3 * w, 0, true},
        {"dbMETAANO", QStringLiteral("METAANO"), x0 + w, 4.2, false},
        {"dbARRECANO", QStringLiteral("ARRECANO"), x0 + 2 * w, 4.2, false},
        {"dbDIFANO", QStringLiteral("DIFANO"), x0 + 3 * w, 4.2, true},
    };
    for (const auto& v : valores)
        ValorDaLinha(d, QLatin1String(v.nome), v.campo, v.x, v.y, w, v.diferenca ? MascaraDiferenca : MascaraValor)
            .visivelSe = soAnalitica;

    Banda& s = r->sumario;
    s.adicionaLinha(QStringLiteral("linTotal"), 0, 0.5, largura);
    s.adicionaRotulo(QStringLiteral("lblTotal"), 27, 1.5, 60, 4, QStringLiteral("Total ..................")).fonte.negrito =
        true;
    // Indices 0 to 3 print on the first total row at 1.5 and indices 4 to 6 on the second at 5.7.
    // Indices 3 and 6 are the differences and use the parenthesised mask.
    const char* nomesTotal[] = {"lblTotPrevisto", "lblTotMetaBim", "lblTotArrecBim", "lblTotDifBim",
                                "lblTotMetaAno",  "lblTotArrecAno", "lblTotDifAno"};
    const double xs[] = {x0, x0 + w, x0 + 2 * w, x0 + 3 * w, x0 + w, x0 + 2 * w, x0 + 3 * w};
    for (size_t i = 0; i < somas.size(); ++i)
        TotalDaColuna(s, QLatin1String(nomesTotal[i]), somas[i], xs[i], i < 4 ? 1.5 : 5.7, w,
                      i == 3 || i == 6 ? MascaraDiferenca : MascaraValor);

    // Summary by bimester, then the signatures.
    auto resumo = std::make_shared<TabelaMemoria>(QStringList{QStringLiteral("BIMESTRE"), QStringLiteral("METABIM1"),
                                                              QStringLiteral("ARRECBIM1"), QStringLiteral("DIFERENCA"),
                                                              QStringLiteral("ACUMULADA")});
    // Totals for the summary subreport, summed over the listed bimesters only.
    Dinheiro totMeta, totArrec, totDif;
    for (const ResumoBimestre& b : m.resumo) {
        resumo->adicionaLinha({b.bimestre, ValorRelatorio(b.meta), ValorRelatorio(b.arrecadado),
                               ValorRelatorio(b.diferenca()), ValorRelatorio(b.acumulada)});
        totMeta += b.meta;
        totArrec += b.arrecadado;
        totDif += b.diferenca();
    }
    const double xr = 40;
    // The subreport starts 12 below the top of the summary band. s.altura is set to 14 at the end
    // to make room for it.
    Relatorio& sub = s.adicionaSubRelatorio(QStringLiteral("subResumo"), 0, 12, largura);
    sub.defineDados(resumo);
    sub.titulo.altura = 14;
    sub.titulo.adicionaRotulo(QStringLiteral("lblResumo"), 0, 0, 60, 5, QStringLiteral("Resumo")).fonte.negrito = true;
    MontaTitulos(sub.titulo,
                 {{QStringLiteral("lblPeriodo"), QStringLiteral("Período"), xr, 5, 35, Alinhamento::Esquerda},
                  {QStringLiteral("lblMeta"), QStringLiteral("Meta"), xr + 35, 7, w, Alinhamento::Direita},
                  {QStringLiteral("lblArrecadado"), QStringLiteral("Arrecadado"), xr + 35 + w, 7, w, Alinhamento::Direita},
                  {QStringLiteral("lblDiferenca"), QStringLiteral("Diferença "), xr + 35 + 2 * w, 5, w,
                   Alinhamento::Direita},
                  {QStringLiteral("lblDoPeriodo"), QStringLiteral("do Período"), xr + 35 + 2 * w, 9, w,
                   Alinhamento::Direita},
                  {QStringLiteral("lblDiferencaAcu"), QStringLiteral("Diferença "), xr + 35 + 3 * w, 5, w,
                   Alinhamento::Direita},
                  {QStringLiteral("lblAcumulada"), QStringLiteral("Acumulada"), xr + 35 + 3 * w, 9, w,
                   Alinhamento::Direita}});
    sub.detalhe.altura = 4.2;
    sub.detalhe.adicionaCampo(QStringLiteral("dbBIMESTRE"), QStringLiteral("BIMESTRE"), xr, 0, 35, 4);
    ValorDaLinha(sub.detalhe, QStringLiteral("dbMetaBim1"), QStringLiteral("METABIM1"), xr + 35, 0, w);
    ValorDaLinha(sub.detalhe, QStringLiteral("dbArrecBim1"), QStringLiteral("ARRECBIM1"), xr + 35 + w, 0, w);
    ValorDaLinha(sub.detalhe, QStringLiteral("dbDiferenca"), QStringLiteral("DIFERENCA"), xr + 35 + 2 * w, 0, w,
                 MascaraDiferenca);
    ValorDaLinha(sub.detalhe, QStringLiteral("dbAcumulada"), QStringLiteral("ACUMULADA"), xr + 35 + 3 * w, 0, w,
                 MascaraDiferenca);
    sub.sumario.altura = 6;
    sub.sumario.adicionaRotulo(QStringLiteral("lblTotalResumo"), xr, 1, 35, 4, QStringLiteral("Total .....")).fonte.negrito =
        true;
    TotalDaColuna(sub.sumario, QStringLiteral("lblTotMeta"), totMeta, xr + 35, 1, w);
    TotalDaColuna(sub.sumario, QStringLiteral("lblTotArrecadado"), totArrec, xr + 35 + w, 1, w);
    TotalDaColuna(sub.sumario, QStringLiteral("lblTotDiferenca"), totDif, xr + 35 + 2 * w, 1, w, MascaraDiferenca);
    // The accumulated total is totDif because the last running sum equals the sum of all the
    // listed differences.
    TotalDaColuna(sub.sumario, QStringLiteral("lblTotAcumulada"), totDif, xr + 35 + 3 * w, 1, w, MascaraDiferenca);
    // The signatures go at 6 in the subreport's summary, so they print after the summary total.
    MontaAssinaturas(sub.sumario, 6, largura);
    s.altura = 14;
    QuebraNomes(*r, {QStringLiteral("dbNOMRE")});
    return r;
}

TFrmAnexo_III::TFrmAnexo_III(const Sessao& sessao, QWidget* parent)
    : TFormExecucao(sessao, QStringLiteral("FrmAnexo_III"), parent)
{
}

void TFrmAnexo_III::SpeedButton1Click()
{
    // Read once and reused: the year feeds both the calculation and the subtitle. The dialog's Tag
    // gives the bimester.
    const ClienteRelatorio cliente = ClienteRelatorio::le(conexao());
    const MetasArrecadacao m = AnexoIII::calcula(conexao(), Tag, cliente.ano);
    auto r = CriaRelatorioAnexoIII(m);
    VisualizaRelatorio(*r, objectName(), cliente,
                       QStringLiteral("%1º Bimestre de %2").arg(Tag).arg(cliente.ano));
}

} // namespace vivez
