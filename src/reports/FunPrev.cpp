/*
 * Builds the two social-security fund reports. For the budget execution, FunPrevI::calcula sums
 * the fund's revenue and expense allocations by code, for the period and up to its end, and folds
 * them into fixed line lists; each line's prefix list selects the codes it totals.
 * CriaRelatorioFunPrevI puts revenue in the main body and expenses in a summary subreport. For the
 * accounting follow-up, FunPrevII::calcula reads the movement of every class 3 and 4 account once
 * and builds each part's lines from the entries and the chart. It then gives each line the balance
 * of every account under its code prefix and adds net-worth, result and SOMA lines from running
 * totals; CriaRelatorioFunPrevII chains the parts as subreports one below another.
 */
#include "reports/FunPrev.h"

#include "data/Conexao.h"

#include <QHash>
#include <QMap>
#include <QSet>
#include <functional>

namespace vivez {

namespace {

// One line of the execution lists: the code shown in CONTA and the code prefixes whose amounts it
// totals, so a parent line repeats the prefixes of every child.
struct DefLinha {
    const char* codigo;
    const char* prefixos;   // joined by '|'
};

// Revenue lines in display order; a source code counts in every line whose list holds a matching
// prefix, e.g. a collection whose code begins 1210.29.01 counts in 1000.00.00, 1200.00.00,
// 1210.00.00, 1210.29.00, 1210.29.01 and TOTAL.
const DefLinha LinhasReceita[] = {
    {"1000.00.00", "1210.29.01|1210.29.07|1210.46.01|1320|1321|1910|1912|1920|1922.99|1990.99"},
    {"1200.00.00", "1210.29.01|1210.29.07|1210.46.01"},
    {"1210.00.00", "1210.29.01|1210.29.07|1210.46.01"},
    {"1210.29.00", "1210.29.01|1210.29.07"},
    {"1210.29.01", "1210.29.01"},
    {"1210.29.07", "1210.29.07"},
    {"1210.46.00", "1210.46.01"},
    {"1210.46.01", "1210.46.01"},
    {"1300.00.00", "1320|1321"},
    {"1320.00.00", "1320"},
    {"1321.00.00", "1321"},
    {"1900.00.00", "1910|1912|1920|1922.99|1990.99"},
    {"1910.00.00", "1910"},
    {"1912.00.00", "1912"},
    {"1920.00.00", "1920"},
    {"1922.00.00", "1922.99"},
    {"1922.99.00", "1922.99"},
    {"1990.00.00", "1990.99"},
    {"1990.99.00", "1990.99"},
    {"2000.00.00", "2590"},
    {"2500.00.00", "2590"},
    {"2590.00.00", "2590"},
    {"TOTAL", "1210.29.01|1210.29.07|1210.46.01|1320|1321|1910|1912|1922|1990.99|2590"},
};

const DefLinha LinhasDespesa[] = {
    {"3.0.00.00", "3.1.90.01|3.1.90.03|3.1.90.05|3.1.90.09|3.3.90.30|3.3.90.33|3.3.90.35|3.3.90.36|3.3.90.39|3.3.90.93"},
    {"3.1.00.00", "3.1.90.01|3.1.90.03|3.1.90.05|3.1.90.09"},
    {"3.1.90.01", "3.1.90.01"},
    {"3.1.90.03", "3.1.90.03"},
    {"3.1.90.05", "3.1.90.05"},
    {"3.1.90.09", "3.1.90.09"},
    {"3.3.00.00", "3.3.90.30|3.3.90.33|3.3.90.35|3.3.90.36|3.3.90.39|3.3.90.93|3.3.90.47"},
    {"3.3.90.30", "3.3.90.30"},
    {"3.3.90.33", "3.3.90.33"},
    {"3.3.90.35", "3.3.90.35"},
    {"3.3.90.36", "3.3.90.36"},
    {"3.3.90.39", "3.3.90.39"},
    {"3.3.90.93", "3.3.90.93"},
    {"3.3.90.47", "3.3.90.47"},
    {"4.0.00.00", "4.5.90.63"},
    {"4.5.00.00", "4.5.90.63"},
    {"4.5.90.63", "4.5.90.63"},
    {"TOTAL", "3.1.90.01|3.1.90.03|3.1.90.09|3.3.90.30|3.3.90.33|3.3.90.35|3.3.90.36|3.3.90.39|3.3.90.93|3.3.90.47|4.5.90.63"},
};

// One grouped row of somas: mes is the amount dated from the period start, acu the amount up to
// the period end with no lower bound.
struct SomaCodigo {
    QString codigo;
    Dinheiro mes, acu;
};

// The fund's amounts by code: collections by revenue code, commitments by
// expense category; in the period and from the start of the records to its end.
QList<SomaCodigo> somas(Conexao* conexao, const QString& sql, const QDate& inicio, const QDate& fim)
{
    Consulta q(conexao);
    q.Unidirecional = true;
    q.setSQL(sql);
    // Both queries bind :INICIO and :FIM and return code, period amount and accumulated amount in
    // that column order, which the loop below reads by position.
    q.ParamByName(QStringLiteral("INICIO")).setAsDate(inicio);
    q.ParamByName(QStringLiteral("FIM")).setAsDate(fim);
    q.Open();
    QList<SomaCodigo> r;
    for (q.First(); !q.Eof(); q.Next())
        r << SomaCodigo{q.Fields(0).AsString(), q.Fields(1).AsDinheiro(), q.Fields(2).AsDinheiro()};
    return r;
}

// Names by the first `n` characters of the code: the first row met wins.
QHash<QString, QString> nomes(Conexao* conexao, const QString& sql, int n)
{
    Consulta q(conexao);
    q.Unidirecional = true;
    q.setSQL(sql);
    q.Open();
    QHash<QString, QString> r;
    for (q.First(); !q.Eof(); q.Next()) {
        const QString chave = q.Fields(0).AsString().left(n);
        if (!r.contains(chave))
            r.insert(chave, q.Fields(1).AsString());
    }
    return r;
}

// Builds one report line: sums every source row whose code starts with any of the line's prefixes,
// then names the line unless it is TOTAL.
LinhaExecucao linha(const DefLinha& d, const QList<SomaCodigo>& fonte, const QHash<QString, QString>& nomesCodigo,
                    bool receita)
{
    LinhaExecucao l;
    l.conta = QLatin1String(d.codigo);
    const QStringList prefixos = QString::fromLatin1(d.prefixos).split(QLatin1Char('|'));
    for (const SomaCodigo& s : fonte)
        for (const QString& p : prefixos)
            if (s.codigo.startsWith(p)) {
                l.valMes += s.mes;
                l.valAcu += s.acu;
                // Stops at the first matching prefix so a source row that matches two prefixes of
                // the same line is counted once.
                break;
            }
    // TOTAL lines keep an empty NOME; the detail band draws a rule above them instead.
    if (l.conta != QLatin1String("TOTAL")) {
        if (receita) {
            // Indentation comes first, then the table name; a code missing from the name table
            // yields only the spaces.
            l.nome = FunPrevI::recuoReceita(l.conta) + nomesCodigo.value(l.conta);
            if (l.conta == QLatin1String("1321.00.00"))
                l.nome += QStringLiteral(" (Rend. Aplicação)");
        } else {
            l.nome = FunPrevI::recuoDespesa(l.conta) + nomesCodigo.value(l.conta);
        }
    }
    return l;
}

} // namespace

// Each later test overrides the earlier one, so the most zero-filled shape of the dddd.dd.dd code
// wins: 1210.29.01 gives 8 spaces, 1210.29.00 gives 6, 1210.00.00 gives 4, 1200.00.00 gives 2,
// 1000.00.00 gives 0.
QString FunPrevI::recuoReceita(const QString& c)
{
    int recuo = 8;
    if (c.mid(8, 2) == QLatin1String("00"))
        recuo = 6;
    if (c.mid(5, 5) == QLatin1String("00.00"))
        recuo = 4;
    if (c.mid(2, 8) == QLatin1String("00.00.00"))
        recuo = 2;
    if (c.mid(1, 9) == QLatin1String("000.00.00"))
        recuo = 0;
    return QString(recuo, QLatin1Char(' '));
}

QString FunPrevI::recuoDespesa(const QString& c)
{
    int recuo = 6;
    if (c.mid(7, 2) == QLatin1String("00"))
        recuo = 4;
    if (c.mid(4, 5) == QLatin1String("00.00"))
        recuo = 2;
    if (c.mid(2, 7) == QLatin1String("0.00.00"))
        recuo = 0;
    return QString(recuo, QLatin1Char(' '));
}

ExecucaoFundo FunPrevI::calcula(Conexao* conexao, const QDate& inicio, const QDate& fim)
{
    // IIF keeps only rows dated from :INICIO for the period column, while the accumulated column
    // takes every row up to :FIM; the TIPO = 'PR' test in WHERE also drops rows the LEFT JOIN left
    // unmatched.
    const QList<SomaCodigo> receitas =
        somas(conexao,
              QStringLiteral("SELECT RECDIS.CODRE, SUM(IIF(RECEIT.DTLAN >= :INICIO, RECEIT.VAREC, 0)), SUM(RECEIT.VAREC) "
                             "FROM RECEIT LEFT JOIN RECDIS ON RECDIS.FICHA = RECEIT.FICHA "
                             "WHERE RECEIT.DTLAN <= :FIM AND RECDIS.TIPO = 'PR' GROUP BY RECDIS.CODRE"),
              inicio, fim);
    // Expenses by commitment date and category, with the same period/accumulated split and 'PR'
    // filter.
    const QList<SomaCodigo> despesas =
        somas(conexao,
              QStringLiteral("SELECT DESDIS.CATEC, SUM(IIF(DESPES.DATAE >= :INICIO, DESPES.VADEM, 0)), SUM(DESPES.VADEM) "
                             "FROM DESPES LEFT JOIN DESDIS ON DESDIS.FICHA = DESPES.FICHA "
                             "WHERE DESPES.DATAE <= :FIM AND DESDIS.TIPO = 'PR' GROUP BY DESDIS.CATEC"),
              inicio, fim);
    const auto nomesReceita =
        nomes(conexao, QStringLiteral("SELECT CODRE, NOMRE FROM RECTAB ORDER BY CODRE"), 10);
    const auto nomesDespesa = nomes(conexao, QStringLiteral("SELECT CATEC, NOME FROM TABCATEC ORDER BY CATEC"), 9);
    // One line per DefLinha, in table order, lines with no matching amounts included.
    ExecucaoFundo e;
    for (const DefLinha& d : LinhasReceita)
        e.receita << linha(d, receitas, nomesReceita, true);
    for (const DefLinha& d : LinhasDespesa)
        e.despesa << linha(d, despesas, nomesDespesa, false);
    return e;
}

namespace {

// Heading and the column headings shared by the two fund reports.
double cabecalhoFundo(Relatorio& r, const QString& titulo, const QString& classificacao, double& x0, double& w)
{
    r.papel = Papel::Carta;
    const double largura = r.larguraUtil();
    const double y = MontaCabecalhoAnexo(r, titulo, QString());
    w = 27;
    x0 = largura - 4 * w;
    // Group captions sit at y+1 spanning two columns each; the per-column captions sit at y+5
    // under them.
    MontaTitulosAnexo(
        r, y,
        {{QStringLiteral("lblClassificacao"), classificacao, 0, y + 1, x0},
         {QStringLiteral("lblCodigo"), QStringLiteral("Código"), 0, y + 5, 22, Alinhamento::Esquerda},
         {QStringLiteral("lblEspecificacao"), QStringLiteral("Especificação"), 24, y + 5, x0 - 24,
          Alinhamento::Esquerda},
         {QStringLiteral("lblNoMes"), QStringLiteral("No Mês"), x0, y + 1, 2 * w},
         {QStringLiteral("lblMesDev"), QStringLiteral("Saldo Devedor"), x0, y + 5, w, Alinhamento::Direita},
         {QStringLiteral("lblMesCre"), QStringLiteral("Saldo Credor"), x0 + w, y + 5, w, Alinhamento::Direita},
         {QStringLiteral("lblAteMes"), QStringLiteral("Até o Mês"), x0 + 2 * w, y + 1, 2 * w},
         {QStringLiteral("lblAcuDev"), QStringLiteral("Saldo Devedor"), x0 + 2 * w, y + 5, w, Alinhamento::Direita},
         {QStringLiteral("lblAcuCre"), QStringLiteral("Saldo Credor"), x0 + 3 * w, y + 5, w, Alinhamento::Direita}});
    return y + 10;
}

// In-memory data for the execution report: one row per line, columns named as the detail fields
// read them.
std::shared_ptr<TabelaMemoria> tabelaExecucao(const QList<LinhaExecucao>& linhas)
{
    auto t = std::make_shared<TabelaMemoria>(QStringList{QStringLiteral("CONTA"), QStringLiteral("NOME"),
                                                         QStringLiteral("VALMES"), QStringLiteral("VALACU")});
    for (const LinhaExecucao& l : linhas)
        t->adicionaLinha({l.conta, l.nome, ValorRelatorio(l.valMes), ValorRelatorio(l.valAcu)});
    return t;
}

// A detail of the execution lists: code, name and the two amounts in the
// columns given; a rule above each "TOTAL" line.
void detalheExecucao(Banda& d, const QString& sufixo, double x0, double w, double xMes, double xAcu)
{
    d.altura = 4.2;
    // The rule spans the four amount columns and shows only on the TOTAL row.
    Componente& regua = d.adicionaLinha(QStringLiteral("linTotal") + sufixo, x0, 0.1, 4 * w);
    regua.visivelSe = [](const Contexto& ctx) { return ctx.texto(QStringLiteral("CONTA")) == QLatin1String("TOTAL"); };
    d.adicionaCampo(QStringLiteral("dbCONTA") + sufixo, QStringLiteral("CONTA"), 0, 0.2, 22, 4);
    // Names of up to 60 characters (and the " (Rend. Aplicação)" of 1321.00.00) wrap in their column.
    d.adicionaCampo(QStringLiteral("dbNOME") + sufixo, QStringLiteral("NOME"), 24, 0.2, x0 - 25, 4).quebraLinha = true;
    ValorDaLinha(d, QStringLiteral("dbVALMES") + sufixo, QStringLiteral("VALMES"), xMes, 0, w).area.moveTop(0.2);
    ValorDaLinha(d, QStringLiteral("dbVALACU") + sufixo, QStringLiteral("VALACU"), xAcu, 0, w).area.moveTop(0.2);
}

} // namespace

std::unique_ptr<Relatorio> CriaRelatorioFunPrevI(const ExecucaoFundo& e)
{
    auto r = std::make_unique<Relatorio>(QStringLiteral("FrmFunPrev_I"));
    r->tituloJanela = QStringLiteral("Fundo Previdência - Execução Orçamentária");
    double x0 = 0, w = 0;
    cabecalhoFundo(*r, QStringLiteral("FUNDO DE PREVIDÊNCIA SOCIAL - EXECUÇÃO ORÇAMENTÁRIA"),
                   QStringLiteral("Classificação Orçamentária"), x0, w);
    const double largura = r->larguraUtil();
    r->defineDados(tabelaExecucao(e.receita));
    // Revenue amounts go to the two "Saldo Credor" columns (x0+w and x0+3w).
    detalheExecucao(r->detalhe, QString(), x0, w, x0 + w, x0 + 3 * w);
    // Expenses are a subreport in the summary band, so they print after the last revenue line, and
    // the signatures close that subreport's own summary.
    Relatorio& sub = r->sumario.adicionaSubRelatorio(QStringLiteral("subDespesa"), 0, 2, largura);
    sub.defineDados(tabelaExecucao(e.despesa));
    // Expense amounts go to the two "Saldo Devedor" columns (x0 and x0+2w).
    detalheExecucao(sub.detalhe, QStringLiteral("Despesa"), x0, w, x0, x0 + 2 * w);
    MontaAssinaturas(sub.sumario, 2, largura);
    r->sumario.altura = 4;
    return r;
}

TFrmFunPrev_I::TFrmFunPrev_I(const Sessao& sessao, QWidget* parent)
    : TFormExecucao(sessao, QStringLiteral("FrmFunPrev_I"), parent)
{
}

void TFrmFunPrev_I::SpeedButton1Click()
{
    // Computes from the form's start and end dates, then previews with the client record and that
    // period's reference month.
    const ExecucaoFundo e = FunPrevI::calcula(conexao(), DataDoPeriodo(DTAINICIO), DataDoPeriodo(DTAFIM));
    auto r = CriaRelatorioFunPrevI(e);
    VisualizaRelatorio(*r, objectName(), ClienteRelatorio::le(conexao()), MesRefPeriodo(DTAINICIO, DTAFIM));
}

// ---- follow-up ------------------------------------------------------------

namespace {

// Debit and credit of one account, in the period and accumulated up to its end.
struct MovConta {
    Dinheiro debMes, creMes, debAcu, creAcu;
};

// The accounts of one part of the balance sheet: every account of the
// entries under the four prefixes with its parents of the chart at 4, 3 and
// 2 digits, in code order, each named and indented by its level.
QList<LinhaContabil> contas(Conexao* conexao, const QStringList& prefixos)
{
    // One LIKE per prefix, joined by OR, reused as the WHERE of both the entries and the chart
    // queries.
    QStringList cond;
    for (const QString& p : prefixos)
        cond << QStringLiteral("BALCO LIKE '%1%'").arg(p);   // fixed two-digit prefixes of this unit
    const QString onde = QStringLiteral(" WHERE ") + cond.join(QStringLiteral(" OR "));
    // Each account keeps one line: of several names, the first in text order.
    QMap<QString, QString> linhas;
    // Keyed by code, so the result comes out in code order whatever order the queries return; on a
    // repeated code the text that sorts first, indentation included, is kept.
    auto inclui = [&linhas](const QString& balco, const QString& titco) {
        const auto it = linhas.constFind(balco);
        if (it == linhas.constEnd() || titco < *it)
            linhas.insert(balco, titco);
    };
    QSet<QString> de4, de3, de2;
    Consulta q(conexao);
    q.Unidirecional = true;
    q.setSQL(QStringLiteral("SELECT DISTINCT BALCO, TITCO FROM CONDIA") + onde);
    q.Open();
    for (q.First(); !q.Eof(); q.Next()) {
        const QString balco = q.Fields(0).AsString();
        // Accounts with entries get six spaces and are cut to 60 characters after indenting; their
        // 4-, 3- and 2-digit prefixes are recorded so that only chart parents of these accounts
        // are added.
        inclui(balco, (QStringLiteral("      ") + q.Fields(1).AsString()).left(60));
        de4.insert(balco.left(4));
        de3.insert(balco.left(3));
        de2.insert(balco.left(2));
    }
    // Their parents in the chart at four, three and two digits.
    q.setSQL(QStringLiteral("SELECT BALCO, TITCO FROM CONPLA") + onde);
    q.Open();
    for (q.First(); !q.Eof(); q.Next()) {
        const QString balco = q.Fields(0).AsString();
        const QString titco = q.Fields(1).AsString();
        if (balco.mid(4, 2) == QLatin1String("00") && de4.contains(balco.left(4)))
            inclui(balco, (QStringLiteral("    ") + titco).left(60));
        if (balco.mid(3, 3) == QLatin1String("000") && de3.contains(balco.left(3)))
            inclui(balco, (QStringLiteral("  ") + titco).left(60));
        if (balco.mid(2, 4) == QLatin1String("0000") && de2.contains(balco.left(2)))
            inclui(balco, titco.left(60));
    }
    QList<LinhaContabil> r;
    for (auto it = linhas.constBegin(); it != linhas.constEnd(); ++it)
        r << LinhaContabil{it.key(), it.value(), {}, {}, {}, {}};
    return r;
}

// Strips trailing zeros so a grouping code becomes the prefix of the accounts under it: 310000
// gives "31", 311100 gives "3111", 391101 stays whole.
QString prefixoSemZeros(const QString& balco)
{
    QString p = balco;
    while (p.endsWith(QLatin1Char('0')))
        p.chop(1);
    return p;
}

} // namespace

AcompanhamentoFundo FunPrevII::calcula(Conexao* conexao, const QDate& inicio, const QDate& fim,
                                       const std::function<void(int)>& progresso)
{
    // Progress is optional; with no callback the steps are skipped.
    auto avanca = [&](int p) {
        if (progresso)
            progresso(p);
    };
    // The movement of every account of classes 3 and 4, read once.
    QHash<QString, MovConta> mov;
    {
        Consulta q(conexao);
        q.Unidirecional = true;
        // One pass over CONDIA for classes 3 and 4, split into period (from :INICIO) and
        // accumulated (up to :FIM) debits and credits; every later balance comes from this map.
        q.setSQL(QStringLiteral("SELECT BALCO, SUM(IIF(DATAE >= :INICIO, DEBIT, 0)), SUM(IIF(DATAE >= :INICIO, CREDI, 0)), "
                                "SUM(DEBIT), SUM(CREDI) FROM CONDIA WHERE DATAE <= :FIM AND (BALCO LIKE '3%' OR "
                                "BALCO LIKE '4%') GROUP BY BALCO"));
        q.ParamByName(QStringLiteral("INICIO")).setAsDate(inicio);
        q.ParamByName(QStringLiteral("FIM")).setAsDate(fim);
        q.Open();
        for (q.First(); !q.Eof(); q.Next())
            mov.insert(q.Fields(0).AsString(), MovConta{q.Fields(1).AsDinheiro(), q.Fields(2).AsDinheiro(),
                                                        q.Fields(3).AsDinheiro(), q.Fields(4).AsDinheiro()});
    }
    // Totals every account whose code starts with the prefix, scanning the whole map on each call,
    // once per report line.
    auto somaPrefixo = [&mov](const QString& prefixo) {
        MovConta t;
        for (auto it = mov.constBegin(); it != mov.constEnd(); ++it)
            if (it.key().startsWith(prefixo)) {
                t.debMes += it->debMes;
                t.creMes += it->creMes;
                t.debAcu += it->debAcu;
                t.creAcu += it->creAcu;
            }
        return t;
    };

    // Running totals of the current pair of lists, which the SOMA line reports.
    Dinheiro debMes, debAcu, creMes, creAcu;
    auto zera = [&] { debMes = debAcu = creMes = creAcu = Dinheiro(); };
    // Debit-side lists get debit minus credit in the dev columns, credit-side lists credit minus
    // debit in the cre columns; the other pair stays empty. E.g. period debits of 500 and credits
    // of 200 show 300 in devMes on the debit side.
    auto calculaLista = [&](QList<LinhaContabil>& lista, bool devedora) {
        for (LinhaContabil& l : lista) {
            const MovConta m = somaPrefixo(prefixoSemZeros(l.balco));
            // Only lines ending in 0000, such as 310000, feed the totals; their prefix already
            // covers the nested lines, so nothing is counted twice.
            const bool grupo = l.balco.mid(2, 4) == QLatin1String("0000");
            if (devedora) {
                l.devMes = m.debMes - m.creMes;
                l.devAcu = m.debAcu - m.creAcu;
                if (grupo) {
                    debMes += l.devMes;
                    debAcu += l.devAcu;
                }
            } else {
                l.creMes = m.creMes - m.debMes;
                l.creAcu = m.creAcu - m.debAcu;
                if (grupo) {
                    creMes += l.creMes;
                    creAcu += l.creAcu;
                }
            }
        }
    };
    // The SOMA line has an empty code and carries the debit totals and credit totals side by side;
    // rounding to 2 decimals applies only when asked.
    auto soma = [&](bool arredonda) {
        LinhaContabil l{QString(), QStringLiteral("SOMA: "), debMes, creMes, debAcu, creAcu};
        if (arredonda) {
            l.devMes = l.devMes.arredondado(2);
            l.creMes = l.creMes.arredondado(2);
            l.devAcu = l.devAcu.arredondado(2);
            l.creAcu = l.creAcu.arredondado(2);
        }
        return l;
    };
    // The two net-worth accounts, taken straight from the map; a code with no movement yields a
    // default MovConta.
    const MovConta pl = mov.value(QStringLiteral("391101"));
    const MovConta resultado = mov.value(QStringLiteral("491101"));

    AcompanhamentoFundo a;
    zera();
    avanca(5);
    // Balance sheet: prefixes 31, 33, 35 and 37 form the debit side, 32, 34, 36 and 38 the credit
    // side; progress is reported around each chart read.
    a.ativo = contas(conexao, {QStringLiteral("31"), QStringLiteral("33"), QStringLiteral("35"), QStringLiteral("37")});
    avanca(25);
    calculaLista(a.ativo, true);
    // A debit balance on 391101 adds an uncovered-liability line to the assets, a credit balance a
    // net-assets line to the liabilities, and a nil balance neither; the added line enters the
    // totals so the SOMA compares both sides.
    if (pl.debMes - pl.creMes > Dinheiro()) {
        a.ativo << LinhaContabil{QStringLiteral("391101"), QStringLiteral("PASSIVO REAL DESCOBERTO"), pl.debMes - pl.creMes,
                                 Dinheiro(), pl.debAcu - pl.creAcu, Dinheiro()};
        debMes += a.ativo.last().devMes;
        debAcu += a.ativo.last().devAcu;
    }
    a.passivo = contas(conexao, {QStringLiteral("32"), QStringLiteral("34"), QStringLiteral("36"), QStringLiteral("38")});
    avanca(50);
    calculaLista(a.passivo, false);
    if (pl.debMes - pl.creMes < Dinheiro()) {
        a.passivo << LinhaContabil{QStringLiteral("391101"), QStringLiteral("ATIVO REAL LÍQUIDO"), Dinheiro(),
                                   pl.creMes - pl.debMes, Dinheiro(), pl.creAcu - pl.debAcu};
        creMes += a.passivo.last().creMes;
        creAcu += a.passivo.last().creAcu;
    }
    // The balance sheet's only SOMA goes at the end of the liabilities, with the asset totals as
    // debits and the liability totals as credits.
    a.passivo << soma(false);

    // Totals restart for the patrimonial variations.
    zera();
    a.varAti = contas(conexao, {QStringLiteral("41"), QStringLiteral("43"), QStringLiteral("45"), QStringLiteral("47")});
    avanca(75);
    calculaLista(a.varAti, true);
    a.varPas = contas(conexao, {QStringLiteral("42"), QStringLiteral("44"), QStringLiteral("46"), QStringLiteral("48")});
    avanca(100);
    calculaLista(a.varPas, false);
    // The result line always appears: a debit balance on 491101 is a deficit on the debit side,
    // otherwise, zero included, a surplus on the credit side.
    if (resultado.debMes - resultado.creMes > Dinheiro()) {
        a.varPas << LinhaContabil{QStringLiteral("491101"), QStringLiteral("RESULTADO PATRIMONIAL (Déficit)"),
                                  resultado.debMes - resultado.creMes, Dinheiro(), resultado.debAcu - resultado.creAcu,
                                  Dinheiro()};
        debMes += a.varPas.last().devMes;
        debAcu += a.varPas.last().devAcu;
    } else {
        a.varPas << LinhaContabil{QStringLiteral("491101"), QStringLiteral("RESULTADO PATRIMONIAL (Superávit)"), Dinheiro(),
                                  resultado.creMes - resultado.debMes, Dinheiro(), resultado.creAcu - resultado.debAcu};
        creMes += a.varPas.last().creMes;
        creAcu += a.varPas.last().creAcu;
    }
    // Only this last SOMA is rounded to 2 decimals.
    a.varPas << soma(true);
    return a;
}

namespace {

// In-memory data for the accounting lists, one row per line, columns named as the detail fields
// read them.
std::shared_ptr<TabelaMemoria> tabelaContabil(const QList<LinhaContabil>& linhas)
{
    auto t = std::make_shared<TabelaMemoria>(QStringList{QStringLiteral("BALCO"), QStringLiteral("TITCO"),
                                                         QStringLiteral("DEVMES"), QStringLiteral("CREMES"),
                                                         QStringLiteral("DEVACU"), QStringLiteral("CREACU")});
    for (const LinhaContabil& l : linhas)
        t->adicionaLinha({l.balco, l.titco, ValorRelatorio(l.devMes), ValorRelatorio(l.creMes),
                          ValorRelatorio(l.devAcu), ValorRelatorio(l.creAcu)});
    return t;
}

// The four amount fields follow the heading columns left to right (period debit, period credit,
// accumulated debit, accumulated credit); the optional rule marks SOMA rows.
void detalheContabil(Banda& d, const QString& sufixo, double x0, double w, bool reguaSoma)
{
    d.altura = 4.2;
    if (reguaSoma) {
        Componente& regua = d.adicionaLinha(QStringLiteral("linSoma") + sufixo, x0, 0.1, 4 * w);
        regua.visivelSe = [](const Contexto& ctx) {
            return ctx.texto(QStringLiteral("TITCO")) == QLatin1String("SOMA: ");
        };
    }
    d.adicionaCampo(QStringLiteral("dbBALCO") + sufixo, QStringLiteral("BALCO"), 0, 0.2, 22, 4);
    d.adicionaCampo(QStringLiteral("dbTITCO") + sufixo, QStringLiteral("TITCO"), 24, 0.2, x0 - 25, 4).quebraLinha =
        true;
    const char* campos[] = {"DEVMES", "CREMES", "DEVACU", "CREACU"};
    for (int i = 0; i < 4; ++i)
        ValorDaLinha(d, QStringLiteral("db%1%2").arg(QLatin1String(campos[i]), sufixo), QLatin1String(campos[i]),
                     x0 + i * w, 0, w)
            .area.moveTop(0.2);
}

} // namespace

std::unique_ptr<Relatorio> CriaRelatorioFunPrevII(const AcompanhamentoFundo& a)
{
    auto r = std::make_unique<Relatorio>(QStringLiteral("FrmFunPrev_II"));
    r->tituloJanela = QStringLiteral("Fundo Previdência - Acompanhamento Contábil");
    double x0 = 0, w = 0;
    const double y = cabecalhoFundo(*r, QStringLiteral("FUNDO DE PREVIDÊNCIA SOCIAL - ACOMPANHAMENTO CONTÁBIL"),
                                    QStringLiteral("Classificação Contábil"), x0, w);
    const double largura = r->larguraUtil();
    // The ATIVO caption sits in the page header under the column headings but prints only on the
    // first page; the header grows by 5 to hold it.
    Componente& ativo = r->cabecalhoPagina.adicionaRotulo(QStringLiteral("lblAtivo"), 0, y, 40, 4.5, QStringLiteral("ATIVO"));
    ativo.fonte.negrito = true;
    ativo.somentePrimeiraPagina = true;
    r->cabecalhoPagina.altura = y + 5;
    r->defineDados(tabelaContabil(a.ativo));
    // The asset list holds no SOMA line, so it gets no rule.
    detalheContabil(r->detalhe, QString(), x0, w, false);

    // The other parts become summary subreports, each anchored below the previous one through
    // abaixoDe; subVarPas has an empty title so the credit-side variations run straight under
    // VARIAÇÕES PATRIMONIAIS.
    const struct {
        const char* nome;
        const char* titulo;
        const QList<LinhaContabil>* linhas;
        bool regua;
    } partes[] = {
        {"subPassivo", "PASSIVO", &a.passivo, true},
        {"subVarAti", "VARIAÇÕES PATRIMONIAIS", &a.varAti, false},
        {"subVarPas", "", &a.varPas, true},
    };
    QString anterior;
    for (const auto& p : partes) {
        const QString nome = QLatin1String(p.nome);
        Relatorio& sub = r->sumario.adicionaSubRelatorio(nome, 0, 2, largura);
        if (!anterior.isEmpty())
            r->sumario.componente(nome)->abaixoDe = anterior;
        anterior = nome;
        sub.defineDados(tabelaContabil(*p.linhas));
        if (*p.titulo) {
            sub.titulo.altura = 6;
            sub.titulo.adicionaRotulo(QStringLiteral("lbl") + nome, 0, 1, 80, 4.5, QString::fromUtf8(p.titulo)).fonte.negrito =
                true;
        }
        detalheContabil(sub.detalhe, nome, x0, w, p.regua);
        // Signatures close only the last part.
        if (nome == QLatin1String("subVarPas"))
            MontaAssinaturas(sub.sumario, 2, largura);
    }
    r->sumario.altura = 4;
    return r;
}

TFrmFunPrev_II::TFrmFunPrev_II(const Sessao& sessao, QWidget* parent)
    : TFormExecucao(sessao, QStringLiteral("FrmFunPrev_II"), parent, true,
                    QStringLiteral("Pode Demorar Alguns Minutos"))
{
}

void TFrmFunPrev_II::SpeedButton1Click()
{
    // Passes the form's progress through so each stage of calcula reaches avancaProgresso.
    const AcompanhamentoFundo a = FunPrevII::calcula(conexao(), DataDoPeriodo(DTAINICIO), DataDoPeriodo(DTAFIM),
                                                     [this](int p) { avancaProgresso(p); });
    auto r = CriaRelatorioFunPrevII(a);
    VisualizaRelatorio(*r, objectName(), ClienteRelatorio::le(conexao()), MesRefPeriodo(DTAINICIO, DTAFIM));
}

} // namespace vivez
