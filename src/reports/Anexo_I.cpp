/*
 * Builds and prints a period's two-sided financial balance, with receipts on one side and payments
 * on the other. AnexoI::orcamentario derives every line from per-account sums of the CONDIA
 * entries, matched against fixed code tables. It then replaces the commitments payable and the
 * extra-budget group lines. AnexoI::funcaoOuGrupo builds its lines from the receipts, payments and
 * cash balances that leFontes reads once. Each line has up to three value columns, and each side's
 * total adds only the third. CriaRelatorioAnexoI lays the two sides out as side-by-side
 * subreports, and the dialog picks the variant.
 */
#include "reports/Anexo_I.h"

#include "data/Conexao.h"
#include "platform/Mensagens.h"
#include "platform/report/MascaraRelatorio.h"
#include "ui/f_Aguarde.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <functional>

namespace vivez {

namespace {

// Used only for the two totals in the summary; the amount fields use MascaraValor.
const QString MascaraTotal = QStringLiteral("#,0.00;-#0,0.00");

// A LIKE pattern of the lines: a trailing '%' takes every code that starts
// with what comes before it; without one the code must be equal.
bool confere(const QString& codigo, const QString& padrao)
{
    // Only a final '%' acts as a wildcard; any other '%' or '_' is compared as an ordinary
    // character. For example, 2211% takes 2211 and 221101 but not 2212, while 221101 takes only
    // itself.
    if (padrao.endsWith(QLatin1Char('%')))
        return codigo.startsWith(padrao.chopped(1));
    return codigo == padrao;
}

bool confereAlgum(const QString& codigo, const QStringList& padroes)
{
    // Stops at the first match, so an entry taken by several alternatives is still counted once.
    for (const QString& p : padroes)
        if (confere(codigo, p))
            return true;
    return false;
}

// Opens `sql` with its parameters INICIO and FIM.
void abreNoPeriodo(Consulta& q, const QString& sql, const QDate& inicio, const QDate& fim)
{
    // leFontes reopens the same Consulta for each of its queries, so this sets the text and both
    // parameters again every time.
    q.setSQL(sql);
    q.ParamByName(QStringLiteral("INICIO")).setAsDate(inicio);
    q.ParamByName(QStringLiteral("FIM")).setAsDate(fim);
    q.Open();
}

// ---- budget variant -------------------------------------------------------

// The sums of one account code of the entries.
struct SomaConta {
    // Empty for entries with an empty BALCO, which the query keeps alongside the codes starting
    // with 2.
    QString balco;
    Dinheiro debMov, creMov;   // the period, entries of type '36' left out
    Dinheiro debAnt, creAnt;   // before the start
    Dinheiro debAte, creAte;   // up to the end
};

// Returns one row per BALCO with all six sums at once. Every line of the budget variant is then
// matched against these rows in memory instead of running another query.
QList<SomaConta> somasPorConta(Conexao* conexao, const QDate& inicio, const QDate& fim)
{
    Consulta q(conexao);
    q.Unidirecional = true;
    abreNoPeriodo(
        q,
        QStringLiteral("SELECT BALCO, "
                       "SUM(IIF(DATAE >= :INICIO AND DATAE <= :FIM AND IE <> '36', DEBIT, 0)) DEBMOV, "
                       "SUM(IIF(DATAE >= :INICIO AND DATAE <= :FIM AND IE <> '36', CREDI, 0)) CREMOV, "
                       "SUM(IIF(DATAE < :INICIO, DEBIT, 0)) DEBANT, SUM(IIF(DATAE < :INICIO, CREDI, 0)) CREANT, "
                       "SUM(IIF(DATAE <= :FIM, DEBIT, 0)) DEBFIM, SUM(IIF(DATAE <= :FIM, CREDI, 0)) CREFIM "
                       "FROM CONDIA WHERE BALCO LIKE '2%' OR BALCO = '' GROUP BY BALCO"),
        inicio, fim);
    QList<SomaConta> r;
    for (q.First(); !q.Eof(); q.Next()) {
        SomaConta s;
        s.balco = q.Fields(0).AsString();
        s.debMov = q.Fields(1).AsDinheiro();
        s.creMov = q.Fields(2).AsDinheiro();
        s.debAnt = q.Fields(3).AsDinheiro();
        s.creAnt = q.Fields(4).AsDinheiro();
        s.debAte = q.Fields(5).AsDinheiro();
        s.creAte = q.Fields(6).AsDinheiro();
        r << s;
    }
    return r;
}

// An empty codigo marks a caption or blank line; such lines still go through incluirConta like the
// others.
struct DefConta {
    const char* codigo;
    const char* filtro;   // alternatives joined by '|'
    const char* titulo;
};

// One line of the budget variant: the entries whose code matches the filter,
// in the column that the code's length gives, with the sign its second
// character gives.
LinhaBalancete incluirConta(const QList<SomaConta>& somas, const QString& filtro, const QString& codigo,
                            bool receita, const QString& titulo)
{
    // For example, 241%|242% gives two patterns, and an entry counts if either of them takes it.
    const QStringList padroes = filtro.split(QLatin1Char('|'));
    Dinheiro deb, cre;
    const bool saldo = codigo.startsWith(QLatin1String("25"));
    for (const SomaConta& s : somas) {
        // An empty filter, as on the caption and blank lines, takes only rows with an empty BALCO,
        // and their sum goes into the first column.
        if (!confereAlgum(s.balco, padroes))
            continue;
        if (!saldo) {
            deb += s.debMov;
            cre += s.creMov;
        } else if (receita) {
            deb += s.debAnt;
            cre += s.creAnt;
        } else {
            deb += s.debAte;
            cre += s.creAte;
        }
    }
    Dinheiro valor;
    // Deposits and other operations take one side of the entries only: receipts 243 and 244 take
    // credits, and payments 233 and 234 take debits. Their filters take both the 23x and the 24x
    // codes. For every other code the second character sets the sign. 2211 and 241 give credits
    // minus debits, while 21 and 251101 give debits minus credits. The empty code has no second
    // character and gives debits minus credits.
    if (codigo == QLatin1String("243") || codigo == QLatin1String("244"))
        valor = cre;
    else if (codigo == QLatin1String("233") || codigo == QLatin1String("234"))
        valor = deb;
    else if (codigo.size() >= 2 && (codigo[1] == QLatin1Char('2') || codigo[1] == QLatin1Char('4')))
        valor = cre - deb;
    else
        valor = deb - cre;
    LinhaBalancete l;
    l.balco = codigo;
    l.nome = titulo;
    // The code's length picks the column: 22 goes to the third column (index 2), 2211 or 241 to
    // the second, and 221101 or the empty code to the first. Only that column is set; the others
    // stay empty and print blank.
    const int coluna = codigo.size() == 2 ? 2 : codigo.size() >= 3 && codigo.size() <= 5 ? 1 : 0;
    l.valor[size_t(coluna)] = valor;
    return l;
}

const DefConta ReceitaOrcamentaria[] = {
    {"22", "221%", "ORÇAMENTÁRIO"},
    {"2211", "2211%", " Receitas Correntes"},
    {"221101", "221101", "  Receita Tributária"},
    {"221102", "221102", "  Receita de Contribuições"},
    {"221103", "221103", "  Receita Patrimonial"},
    {"221104", "221104", "  Receita Agropecuária"},
    {"221105", "221105", "  Receita Industrial"},
    {"221106", "221106", "  Receita de Serviços"},
    {"221107", "221107", "  Transferências Correntes"},
    {"221109", "221109", "  Outras Receitas Correntes"},
    {"2212", "2212%", " Receita de Capital"},
    {"2219", "2219%", " Deduções da Receita Bruta"},
    {"24", "241%|242%", "EXTRA-ORÇAMENTÁRIA"},
    {"241", "241%", " Restos a Pagar"},
    {"", "", "  (Contrapartida de despesa"},
    {"", "", "     a pagar)"},
    {"242", "242%", " Empenhos a Pagar"},
    {"", "", "  (Contrapartida)"},
    {"243", "243%|233%", " Depósitos"},
    {"244", "244%|234%", " Outras Operações"},
    {"", "", ""},
    {"25", "25%", "SALDO MES ANTERIOR"},
    {"251", "251%", " Disponível"},
    {"251101", "251101", "  Caixa"},
    {"251102", "251102|251103|251104", "  Bancos e Correspondentes"},
    {"251105", "251105", "  Vinculado do C/C Bancárias"},
    {"", "", "  Exatores"},
};

// Names of the 28 function lines; entry i becomes code 2111 followed by i + 1 in two digits.
const char* const Funcoes[] = {
    " Legislativa", " Judiciária", " Essencial à Justiça", " Administração", " Defesa Nacional",
    " Segurança Pública", " Relações Exteriores", " Assistência Social", " Previdência Social", " Saúde",
    " Trabalho", " Educação", " Cultura", " Direitos da Cidadania", " Urbanismo", " Habitação", " Saneamento",
    " Gestão Ambiental", " Ciência e Tecnologia", " Agricultura", " Organização Agrária", " Indústria",
    " Comércio e Serviços", " Comunicações", " Energia", " Transporte", " Desporto e Lazer",
    " Encargos Especiais",
};

// The extra-budget and balance lines of the payment side, printed after the function lines.
const DefConta DespesaExtra[] = {
    {"23", "23%", "EXTRA-ORÇAMENTÁRIA"},
    {"231", "231%", " Restos a Pagar"},
    {"", "", "  (Pagamento no Exercício)"},
    {"232", "232%", " Empenhos a Pagar"},
    {"", "", "  (Pagamento)"},
    {"233", "233%|243%", " Depósitos"},
    {"234", "234%|244%", " Outras Operações"},
    {"", "", ""},
    {"25", "25%", "SALDO PARA O MES SEGUINTE"},
    {"251", "251%", " Disponível"},
    {"251101", "251101", "  Caixa"},
    {"251102", "251102|251103|251104", "  Bancos e Correspondentes"},
    {"251105", "251105", "  Vinculado em C/C Bancárias"},
    {"", "", "  Exatores"},
};

// Returns the first field of the query's first row; each caller's SQL yields a single SUM row.
Dinheiro soma(Conexao* conexao, const QString& sql, int mes)
{
    Consulta q(conexao);
    q.setSQL(sql);
    q.ParamByName(QStringLiteral("MES")).setAsInteger(mes);
    q.Open();
    return q.Fields(0).AsDinheiro();
}

// The commitments payable of the month: on the receipt side what was
// committed in the month and not paid in it, on the payment side what was
// paid in the month on commitments of earlier months.
void corrigeEmpenhosAPagar(Conexao* conexao, Balancete& b, int mes)
{
    Dinheiro receita, despesa;
    // With no month (mes 0 or less), both values stay zero and still overwrite the rows coded 242
    // and 232. The queries compare months only, through EXTRACT(MONTH), not years. They take only
    // EXTRA='N' allocations, with payments from DESPES where SUBEM is 0 and from DESSUB.
    if (mes > 0) {
        // Example: 1,000.00 committed in March, with 300.00 paid in March through DESPES and
        // 200.00 through DESSUB, gives 500.00 on the receipt side.
        receita = soma(conexao,
                       QStringLiteral("SELECT SUM(CAST(DP.VADEM AS NUMERIC(14,2))) FROM DESPES DP "
                                      "INNER JOIN DESDIS DD ON DD.FICHA=DP.FICHA WHERE DD.EXTRA='N' "
                                      "AND EXTRACT(MONTH FROM DP.DATAE) = :MES"),
                       mes)
                  - soma(conexao,
                         QStringLiteral("SELECT SUM(CAST(DP.VAPAG AS NUMERIC(14,2))) FROM DESPES DP "
                                        "INNER JOIN DESDIS DD ON DD.FICHA=DP.FICHA WHERE DP.SUBEM=0 AND "
                                        "DD.EXTRA='N' AND EXTRACT(MONTH FROM DP.DTPAG) = :MES "
                                        "AND EXTRACT(MONTH FROM DP.DATAE) = :MES"),
                         mes)
                  - soma(conexao,
                         QStringLiteral("SELECT SUM(CAST(DS.VAPAG AS NUMERIC(14,2))) FROM DESSUB DS "
                                        "INNER JOIN DESPES DP ON DP.PKEMP=DS.PKEMP INNER JOIN DESDIS DD "
                                        "ON DD.FICHA=DP.FICHA WHERE DD.EXTRA='N' AND EXTRACT(MONTH FROM DS.DTPAG) "
                                        "= :MES AND EXTRACT(MONTH FROM DP.DATAE) = :MES"),
                         mes);
        // Takes only payments made in the month on commitments of earlier months. Payments on the
        // month's own commitments are already subtracted on the receipt side.
        despesa = soma(conexao,
                       QStringLiteral("SELECT SUM(CAST(DP.VAPAG AS NUMERIC(14,2))) FROM DESPES DP "
                                      "INNER JOIN DESDIS DD ON DD.FICHA=DP.FICHA WHERE DP.SUBEM=0 AND "
                                      "(DD.EXTRA='N') AND EXTRACT(MONTH FROM DP.DTPAG) = :MES "
                                      "AND EXTRACT(MONTH FROM DP.DATAE) < :MES"),
                       mes)
                  + soma(conexao,
                         QStringLiteral("SELECT SUM(CAST(DS.VAPAG AS NUMERIC(14,2))) FROM DESSUB DS "
                                        "INNER JOIN DESPES DP ON DP.PKEMP = DS.PKEMP INNER JOIN DESDIS DD "
                                        "ON DD.FICHA=DP.FICHA WHERE DD.EXTRA='N' AND EXTRACT(MONTH FROM DS.DTPAG) "
                                        "= :MES AND EXTRACT(MONTH FROM DS.DATAE) < :MES"),
                         mes);
    }
    // Replaces the second column that incluirConta set from the entries, on every row coded 242 on
    // receipts and 232 on payments.
    for (LinhaBalancete& l : b.receita)
        if (l.balco == QLatin1String("242"))
            l.valor[1] = receita;
    for (LinhaBalancete& l : b.despesa)
        if (l.balco == QLatin1String("232"))
            l.valor[1] = despesa;
}

// The group line `grupo` gets the sum of VALOR2 of the lines `partes`.
void somaGrupo(QList<LinhaBalancete>& lado, const QString& grupo, const QStringList& partes)
{
    // Parts with an empty second column add zero; a code in partes that no line carries is
    // skipped.
    Dinheiro total;
    for (const LinhaBalancete& l : lado)
        if (partes.contains(l.balco))
            total += l.valor[1].value_or(Dinheiro());
    // The group's third column is replaced, so whatever incluirConta put there from its own filter
    // is discarded.
    for (LinhaBalancete& l : lado)
        if (l.balco == grupo)
            l.valor[2] = total;
}

Dinheiro totalLado(const QList<LinhaBalancete>& lado)
{
    // Adds only the third column, where the group lines sit, so their parts in the first two
    // columns are not counted twice.
    Dinheiro t;
    for (const LinhaBalancete& l : lado)
        t += l.valor[2].value_or(Dinheiro());
    return t;
}

// ---- function and group variants ------------------------------------------

struct Recebido {
    // One allocation's receipts in the period, with its revenue code and extra-budget flag.
    int ficha;
    QString codre;
    QString extra;
    Dinheiro valor;
};

struct Pago {
    // One allocation's payments in the period, with the function and group that split the payment
    // side.
    int ficha;
    QString extra;
    QString funcao;
    QString grupo;
    Dinheiro valor;
};

struct Caixa {
    QString balco;   // null-coded accounts come back empty with `temBalco` false
    bool temBalco;
    Dinheiro anterior;   // credits minus debits before the start
    Dinheiro ate;        // credits minus debits up to the end
};

// leFontes reads these once, and every line of funcaoOuGrupo shares them.
struct FontesFuncao {
    QList<Recebido> recebidos;
    QList<Pago> pagos;
    QList<Caixa> caixa;
};

// Runs three queries on one Consulta, reopening it for each. The cash balances are computed in
// SQL, with a missing credit or debit taken as zero.
FontesFuncao leFontes(Conexao* conexao, const QDate& inicio, const QDate& fim)
{
    FontesFuncao f;
    Consulta q(conexao);
    q.Unidirecional = true;
    abreNoPeriodo(q,
                  QStringLiteral("SELECT RECDIS.FICHA, RECDIS.CODRE, RECDIS.EXTRA, SUM(RECEIT.VAREC) "
                                 "FROM RECEIT INNER JOIN RECDIS ON RECDIS.FICHA = RECEIT.FICHA "
                                 "WHERE RECEIT.DTLAN >= :INICIO AND RECEIT.DTLAN <= :FIM "
                                 "GROUP BY RECDIS.FICHA, RECDIS.CODRE, RECDIS.EXTRA"),
                  inicio, fim);
    for (q.First(); !q.Eof(); q.Next())
        f.recebidos << Recebido{q.Fields(0).AsInteger(), q.Fields(1).AsString(), q.Fields(2).AsString(),
                                q.Fields(3).AsDinheiro()};

    abreNoPeriodo(q,
                  QStringLiteral("SELECT DESDIS.FICHA, DESDIS.EXTRA, DESDIS.FUNCAO, DESDIS.GRUPO, SUM(A.VAPAG) "
                                 "FROM VIEWVAPAG A INNER JOIN DESDIS ON DESDIS.FICHA = A.FICHA "
                                 "WHERE A.DTPAG >= :INICIO AND A.DTPAG <= :FIM "
                                 "GROUP BY DESDIS.FICHA, DESDIS.EXTRA, DESDIS.FUNCAO, DESDIS.GRUPO"),
                  inicio, fim);
    for (q.First(); !q.Eof(); q.Next())
        f.pagos << Pago{q.Fields(0).AsInteger(), q.Fields(1).AsString(), q.Fields(2).AsString(),
                        q.Fields(3).AsString(), q.Fields(4).AsDinheiro()};

    abreNoPeriodo(
        q,
        QStringLiteral("SELECT DESCON.BALCO, "
                       "SUM(IIF(ORDCAI.DTLAN < :INICIO, COALESCE(ORDCAI.CREDI, 0) - COALESCE(ORDCAI.DEBIT, 0), 0)), "
                       "SUM(IIF(ORDCAI.DTLAN <= :FIM, COALESCE(ORDCAI.CREDI, 0) - COALESCE(ORDCAI.DEBIT, 0), 0)) "
                       "FROM ORDCAI INNER JOIN DESCON ON DESCON.CONTA = ORDCAI.CONTA GROUP BY DESCON.BALCO"),
        inicio, fim);
    for (q.First(); !q.Eof(); q.Next())
        f.caixa << Caixa{q.Fields(0).AsString(), !q.Fields(0).IsNull(), q.Fields(1).AsDinheiro(),
                         q.Fields(2).AsDinheiro()};
    return f;
}

// coluna counts from 1, so 2 writes the second column. An absent value is stored as zero, so the
// chosen column is always filled.
LinhaBalancete linha(const QString& codigo, const QString& titulo, int coluna, std::optional<Dinheiro> valor)
{
    LinhaBalancete l;
    l.balco = codigo;
    l.nome = titulo;
    l.valor[size_t(coluna - 1)] = valor.value_or(Dinheiro());
    return l;
}

// The sum of the receipts or payments that `filtro` takes.
template <typename Lancamento, typename Filtro> Dinheiro somaDe(const QList<Lancamento>& lancamentos, Filtro filtro)
{
    Dinheiro t;
    for (const Lancamento& l : lancamentos)
        if (filtro(l))
            t += l.valor;
    return t;
}

// The three cash lines and their group line; on the receipt side the balance
// before the start, on the payment side the balance at the end.
void linhasCaixa(const FontesFuncao& f, QList<LinhaBalancete>& lado, bool receita, const QString& titulo)
{
    auto somaCaixa = [&](const std::function<bool(const Caixa&)>& filtro) {
        Dinheiro t;
        for (const Caixa& c : f.caixa)
            if (filtro(c))
                t += receita ? c.anterior : c.ate;
        return t;
    };
    // The group line adds every account that has a code, so accounts outside the three prefixes
    // below count only in it.
    lado << linha(QStringLiteral("31"), titulo, 3, somaCaixa([](const Caixa& c) { return c.temBalco; }));
    lado << linha(QStringLiteral("311101"), QStringLiteral("  Caixa"), 2,
                  somaCaixa([](const Caixa& c) { return c.balco.startsWith(QLatin1String("3111")); }));
    // Example: 311201 goes to Bancos, 311101 to Caixa and 312101 to the linked accounts.
    lado << linha(QStringLiteral("311102"), QStringLiteral("  Bancos e Correspondentes"), 2,
                  somaCaixa([](const Caixa& c) {
                      return c.balco.startsWith(QLatin1String("311")) && !c.balco.startsWith(QLatin1String("3111"));
                  }));
    lado << linha(QStringLiteral("312101"), QStringLiteral("  Vinculado do C/C Bancárias"), 2,
                  somaCaixa([](const Caixa& c) { return c.balco.startsWith(QLatin1String("3121")); }));
}

// The extra-budget part of a side, after a blank line: the total of the
// side's extra-budget receipts or payments, one line `codigo` for each
// allocation of the period that `sqlFichas` names (its allocation and name,
// with the parameters INICIO and FIM), a blank line and the cash lines.
template <typename Lancamento>
void linhasExtra(Conexao* conexao, const QDate& inicio, const QDate& fim, const FontesFuncao& f,
                 const QList<Lancamento>& lancamentos, QList<LinhaBalancete>& lado, const QString& sqlFichas,
                 const QString& codigo, bool receita, const QString& tituloCaixa)
{
    // A blank separator line; linha still stores zero in its second column.
    lado << linha(QString(), QString(), 2, Dinheiro());
    // This group line sums every extra-budget entry of the side, whether or not its allocation
    // appears in the list below.
    lado << linha(QStringLiteral("99"), QStringLiteral("EXTRA-ORÇAMENTÁRIA"), 3,
                  somaDe(lancamentos, [](const Lancamento& l) { return l.extra == QLatin1String("S"); }));
    Consulta q(conexao);
    q.Unidirecional = true;
    // sqlFichas must return the allocation in field 0 and its name in field 1. One line is added
    // per row, so two rows for the same allocation repeat its sum.
    abreNoPeriodo(q, sqlFichas, inicio, fim);
    for (q.First(); !q.Eof(); q.Next()) {
        const int ficha = q.Fields(0).AsInteger();
        lado << linha(codigo, QStringLiteral("  ") + q.Fields(1).AsString(), 2,
                      somaDe(lancamentos, [ficha](const Lancamento& l) { return l.ficha == ficha; }));
    }
    lado << linha(QString(), QString(), 2, Dinheiro());
    linhasCaixa(f, lado, receita, tituloCaixa);
}

} // namespace

// Reads the sums once and builds each side's lines in print order from the definition tables. It
// then applies the commitments payable correction and the group sums, and only after that the
// totals.
Balancete AnexoI::orcamentario(Conexao* conexao, const QDate& inicio, const QDate& fim, int mes)
{
    const QList<SomaConta> somas = somasPorConta(conexao, inicio, fim);
    Balancete b;
    for (const DefConta& d : ReceitaOrcamentaria)
        b.receita << incluirConta(somas, QLatin1String(d.filtro), QLatin1String(d.codigo), true,
                                  QString::fromUtf8(d.titulo));
    // The payment side starts with budget group 21, followed by the 28 function lines and then
    // DespesaExtra.
    b.despesa << incluirConta(somas, QStringLiteral("211%"), QStringLiteral("21"), false,
                              QStringLiteral("ORÇAMENTÁRIO"));
    for (int i = 0; i < 28; ++i) {
        // Example: i = 0 gives 211101 and i = 27 gives 211128. As six-character codes, each lands
        // in the first column and matches only itself.
        const QString codigo = QStringLiteral("2111%1").arg(i + 1, 2, 10, QLatin1Char('0'));
        LinhaBalancete l = incluirConta(somas, codigo, codigo, false, QString::fromUtf8(Funcoes[i]));
        b.despesa << l;
    }
    for (const DefConta& d : DespesaExtra)
        b.despesa << incluirConta(somas, QLatin1String(d.filtro), QLatin1String(d.codigo), false,
                                  QString::fromUtf8(d.titulo));

    // Order matters: the corrected 242 and 232 values must be in place before somaGrupo reads the
    // second columns for 24 and 23, and both steps must come before the totals.
    corrigeEmpenhosAPagar(conexao, b, mes);
    somaGrupo(b.receita, QStringLiteral("24"),
              {QStringLiteral("241"), QStringLiteral("242"), QStringLiteral("243"), QStringLiteral("244")});
    somaGrupo(b.despesa, QStringLiteral("23"),
              {QStringLiteral("231"), QStringLiteral("232"), QStringLiteral("233"), QStringLiteral("234")});
    b.totalReceita = totalLado(b.receita);
    b.totalDespesa = totalLado(b.despesa);
    return b;
}

Balancete AnexoI::funcaoOuGrupo(Conexao* conexao, const QDate& inicio, const QDate& fim, QChar tipo)
{
    // Reads all receipts, payments and cash balances once; every line below filters these lists in
    // memory.
    const FontesFuncao f = leFontes(conexao, inicio, fim);
    Balancete b;

    // Receipts.
    auto porCodigo = [&f](const QStringList& prefixos) {
        // Sums the receipts whose revenue code starts with any of the prefixes.
        return somaDe(f.recebidos, [&prefixos](const Recebido& r) {
            for (const QString& p : prefixos)
                if (r.codre.startsWith(p))
                    return true;
            return false;
        });
    };
    auto categoria = [&](const QString& codigo, const QString& titulo, int coluna) {
        // Also takes the code whose first digit is increased by six, with the rest unchanged: 1
        // adds 7, 11 adds 71 and 21 adds 81.
        const QString mais60 = QString::number(codigo.left(1).toInt() + 6) + codigo.mid(1);
        b.receita << linha(codigo, titulo, coluna, porCodigo({codigo, mais60}));
    };
    // This caption line holds zero in its third column, so it adds nothing to the total.
    b.receita << linha(QString(), QStringLiteral("ORÇAMENTÁRIO"), 3, Dinheiro());
    categoria(QStringLiteral("1"), QStringLiteral(" Receitas Correntes"), 3);
    const char* const correntes[][2] = {
        {"11", "  Receita Tributária"}, {"12", "  Receita de Contribuições"}, {"13", "  Receita Patrimonial"},
        {"14", "  Receita Agropecuária"}, {"15", "  Receita Industrial"}, {"16", "  Receita de Serviços"},
        {"17", "  Transferências Correntes"}, {"19", "  Outras Receitas Correntes"},
    };
    for (const auto& c : correntes)
        categoria(QLatin1String(c[0]), QString::fromUtf8(c[1]), 2);
    categoria(QStringLiteral("2"), QStringLiteral(" Receita de Capital"), 3);
    const char* const capital[][2] = {
        {"21", "  Operações de Crédito"}, {"22", "  Alienação de Bens"}, {"23", "  Amortização de Empréstimo"},
        {"24", "  Transferências de Capital"}, {"25", "  Outras Receitas de Capital"},
    };
    for (const auto& c : capital)
        categoria(QLatin1String(c[0]), QString::fromUtf8(c[1]), 2);
    // Deductions take the codes starting with 97 or 95 and sit in the third column, so they count
    // in the receipt total.
    b.receita << linha(QStringLiteral("97"), QStringLiteral(" Deduções da Receita Corrente"), 3,
                       porCodigo({QStringLiteral("97"), QStringLiteral("95")}));
    // Adds one line, coded 999, for each extra-budget receipt allocation with a receipt in the
    // period; the cash lines then use the balance before the start.
    linhasExtra(conexao, inicio, fim, f, f.recebidos, b.receita,
                QStringLiteral("SELECT DISTINCT RECDIS.FICHA, RECTAB.NOMRE FROM RECDIS "
                               "INNER JOIN RECEIT ON RECEIT.FICHA = RECDIS.FICHA "
                               "INNER JOIN RECTAB ON RECTAB.CODRE = RECDIS.CODRE "
                               "WHERE RECEIT.DTLAN >= :INICIO AND RECEIT.DTLAN <= :FIM AND RECDIS.EXTRA = 'S' "
                               "ORDER BY RECDIS.FICHA"),
                QStringLiteral("999"), true, QStringLiteral("SALDO MES ANTERIOR"));

    // Payments.
    b.despesa << linha(QStringLiteral("0000"), QStringLiteral("ORÇAMENTÁRIO"), 3,
                       somaDe(f.pagos, [](const Pago& p) { return p.extra == QLatin1String("N"); }));
    // The budget payment line above sums every payment whose allocation is not extra-budget. The
    // lines below split those payments by the function or group codes listed in TABFUNCAO or
    // TABGRUPO.
    Consulta q(conexao);
    q.Unidirecional = true;
    // Any tipo other than 'F' gives the group variant.
    const bool porFuncao = tipo == QLatin1Char('F');
    q.setSQL(porFuncao ? QStringLiteral("SELECT DISTINCT FUNCAO, NOME FROM TABFUNCAO ORDER BY FUNCAO")
                       : QStringLiteral("SELECT DISTINCT GRUPO, NOME FROM TABGRUPO WHERE GRUPO <> '0' ORDER BY GRUPO"));
    q.Open();
    for (q.First(); !q.Eof(); q.Next()) {
        const QString codigo = q.Fields(0).AsString();
        // Payments match on the exact code, and a function or group with no payment still gets a
        // line with zero.
        b.despesa << linha(QStringLiteral("0000") + codigo, QStringLiteral("  ") + q.Fields(1).AsString(), 2,
                           somaDe(f.pagos, [&](const Pago& p) { return (porFuncao ? p.funcao : p.grupo) == codigo; }));
    }
    if (!porFuncao)
        for (int i = 0; i < 9; ++i)
            b.despesa << linha(QString(), QString(), 2, Dinheiro());
    // Adds one line, coded 9900 and named after its unit, for each extra-budget payment allocation
    // with a payment in the period; the cash lines then use the balance at the end.
    linhasExtra(conexao, inicio, fim, f, f.pagos, b.despesa,
                QStringLiteral("SELECT DISTINCT DESDIS.FICHA, TABUNIDADE.NOME FROM DESDIS "
                               "INNER JOIN TABUNIDADE ON TABUNIDADE.CODLO = DESDIS.CODLO "
                               "INNER JOIN VIEWVAPAG ON VIEWVAPAG.FICHA = DESDIS.FICHA "
                               "WHERE VIEWVAPAG.DTPAG >= :INICIO AND VIEWVAPAG.DTPAG <= :FIM AND DESDIS.EXTRA = 'S' "
                               "ORDER BY DESDIS.FICHA"),
                QStringLiteral("9900"), false, QStringLiteral("SALDO MES SEGUINTE"));

    b.totalReceita = totalLado(b.receita);
    b.totalDespesa = totalLado(b.despesa);
    return b;
}

// primeiraColuna only hides each side's first R$ heading. The function and group variants leave
// that column empty, because they only ever call linha with columns 2 and 3.
std::unique_ptr<Relatorio> CriaRelatorioAnexoI(const Balancete& b, bool primeiraColuna)
{
    auto r = std::make_unique<Relatorio>(QStringLiteral("FrmAnexo_I"));
    r->tituloJanela = QStringLiteral("ANEXO TC-01");
    r->papel = Papel::Carta;
    r->margens = Margens{10, 10, 10, 10};
    const double largura = r->larguraUtil();
    // Each side takes half the useful width, and the name column gets what remains after three
    // value columns of 17.5. With a useful width of 196, half is 98 and the name column is 45.5.
    const double meia = largura / 2;
    const double nome = meia - 3 * 17.5;

    // MontaCabecalhoAnexo returns the height it has already used, and the column titles start
    // there.
    double y = MontaCabecalhoAnexo(*r, QStringLiteral("BALANCETE FINANCEIRO"), QStringLiteral("ANEXO TC-01"));
    Banda& cab = r->cabecalhoPagina;
    QList<TituloColuna> titulos;
    const char* lados[] = {"Receita", "Despesa"};
    for (int lado = 0; lado < 2; ++lado) {
        const double x0 = lado * meia;
        const QString sufixo = QLatin1String(lados[lado]);
        titulos << TituloColuna{QStringLiteral("lbl") + sufixo, sufixo.toUpper(), x0, y + 1, meia};
        titulos << TituloColuna{QStringLiteral("lblTitulos") + sufixo, QStringLiteral("Títulos"), x0, y + 5, nome,
                                Alinhamento::Esquerda};
        for (int c = 0; c < 3; ++c)
            titulos << TituloColuna{QStringLiteral("lblR%1%2").arg(c + 1).arg(sufixo), QStringLiteral("R$"),
                                    x0 + nome + c * 17.5, y + 5, 17, Alinhamento::Direita};
    }
    MontaTitulos(cab, titulos);
    cab.adicionaLinha(QStringLiteral("linTitulos"), 0, y + 9.5, largura);
    // A vertical divider 0.5 left of the half, so it falls in the gap that the narrower subreports
    // leave.
    cab.adicionaLinha(QStringLiteral("linMeio"), meia - 0.5, y, 0, 10).vertical = true;
    cab.altura = y + 10;
    r->defineVisivel(QStringLiteral("lblR1Receita"), primeiraColuna);
    r->defineVisivel(QStringLiteral("lblR1Despesa"), primeiraColuna);

    // The detail prints once, holding the two sides side by side.
    const QList<LinhaBalancete>* dados[] = {&b.receita, &b.despesa};
    // Each side gets its own memory table and subreport, so the two lists may differ in length.
    const char* nomesSub[] = {"subReceita", "subDespesa"};
    for (int lado = 0; lado < 2; ++lado) {
        auto tabela = std::make_shared<TabelaMemoria>(QStringList{
            QStringLiteral("BALCO"), QStringLiteral("NOME_CONTA"), QStringLiteral("VALOR1"), QStringLiteral("VALOR2"),
            QStringLiteral("VALOR3")});
        for (const LinhaBalancete& l : *dados[lado]) {
            QVariantList v{l.balco, l.nome};
            // An empty column becomes a null QVariant and prints blank, while a stored zero still
            // goes through ValorRelatorio.
            for (const auto& valor : l.valor)
                v << (valor ? ValorRelatorio(*valor) : QVariant());
            tabela->adicionaLinha(v);
        }
        // The subreport starts at the side's left edge and is 1 narrower than half, which leaves
        // room for the divider.
        Relatorio& sub = r->detalhe.adicionaSubRelatorio(QLatin1String(nomesSub[lado]), lado * meia, 0, meia - 1);
        sub.defineDados(tabela);
        sub.detalhe.altura = 3.8;
        const QString sufixo = QLatin1String(lados[lado]);
        sub.detalhe.adicionaCampo(QStringLiteral("dbNome") + sufixo, QStringLiteral("NOME_CONTA"), 0, 0, nome, 3.6)
            .fonte.tamanho = 7;
        for (int c = 0; c < 3; ++c) {
            // EncolheTextos below refers to these fields as dbValor1Receita and so on, and
            // QuebraNomes refers to dbNome the same way, so renaming them means changing both
            // places.
            Componente& v = sub.detalhe.adicionaCampo(QStringLiteral("dbValor%1%2").arg(c + 1).arg(sufixo),
                                                      QStringLiteral("VALOR%1").arg(c + 1), nome + c * 17.5, 0, 17,
                                                      3.6, MascaraValor);
            v.alinhamento = Alinhamento::Direita;
            v.fonte.tamanho = 7;
        }
    }
    r->detalhe.altura = 4;

    Banda& s = r->sumario;
    s.adicionaLinha(QStringLiteral("linTotal"), 0, 0.5, largura);
    for (int lado = 0; lado < 2; ++lado) {
        const QString sufixo = QLatin1String(lados[lado]);
        Componente& t = s.adicionaRotulo(QStringLiteral("lblTotalTitulo") + sufixo, lado * meia, 1.5, nome, 4,
                                         QStringLiteral("TOTAL"));
        t.fonte.negrito = true;
        // The totals come from the Balancete, not from summing the printed rows, and span the
        // three value columns: 3 × 17.5 − 1 = 51.5.
        TotalDaColuna(s, QStringLiteral("lblTotal") + sufixo, lado == 0 ? b.totalReceita : b.totalDespesa,
                      lado * meia + nome, 1.5, 3 * 17.5 - 1, MascaraTotal);
    }
    s.altura = 6;
    MontaAssinaturas(s, 6, largura);
    // These calls refer to components by name, so they must run after every component exists.
    QuebraNomes(*r, {QStringLiteral("dbNomeReceita"), QStringLiteral("dbNomeDespesa")});
    EncolheTextos(*r, {QStringLiteral("dbValor1Receita"), QStringLiteral("dbValor2Receita"), QStringLiteral("dbValor3Receita"), QStringLiteral("dbValor1Despesa"), QStringLiteral("dbValor2Despesa"), QStringLiteral("dbValor3Despesa")});
    return r;
}

TFrmAnexo_I::TFrmAnexo_I(const Sessao& sessao, QWidget* parent)
    : QDialog(parent), m_sessao(sessao)
{
    setObjectName(QStringLiteral("FrmAnexo_I"));
    setWindowTitle(QStringLiteral("FrmAnexo_I"));
    // Removes the context-help and close buttons from the title bar; Sair rejects the dialog.
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint & ~Qt::WindowCloseButtonHint);
    auto* layout = new QVBoxLayout(this);
    auto* titulo = new QLabel(QStringLiteral("Escolha o Tipo do Balancete"), this);
    QFont f = titulo->font();
    f.setBold(true);
    titulo->setFont(f);
    titulo->setAlignment(Qt::AlignCenter);
    layout->addWidget(titulo);
    auto* rd = new QGroupBox(this);
    rd->setObjectName(QStringLiteral("rd"));
    auto* lr = new QVBoxLayout(rd);
    rdOrcamentario = new QRadioButton(QStringLiteral("Financeiro - Orçamentário"), rd);
    rdOrcamentario->setObjectName(QStringLiteral("rdOrcamentario"));
    rdFuncao = new QRadioButton(QStringLiteral("Financeiro - Função"), rd);
    rdFuncao->setObjectName(QStringLiteral("rdFuncao"));
    rdGrupo = new QRadioButton(QStringLiteral("Financeiro - Grupo Econ."), rd);
    rdGrupo->setObjectName(QStringLiteral("rdGrupo"));
    rdOrcamentario->setChecked(true);
    lr->addWidget(rdOrcamentario);
    lr->addWidget(rdFuncao);
    lr->addWidget(rdGrupo);
    layout->addWidget(rd);
    auto* botoes = new QHBoxLayout;
    auto* btnprint = new QPushButton(QStringLiteral("Imprimir"), this);
    btnprint->setObjectName(QStringLiteral("btnprint"));
    auto* sair = new QPushButton(QStringLiteral("Sair"), this);
    sair->setObjectName(QStringLiteral("btnSair"));
    botoes->addWidget(btnprint);
    botoes->addWidget(sair);
    layout->addLayout(botoes);
    connect(btnprint, &QPushButton::clicked, this, &TFrmAnexo_I::btnprintClick);
    connect(sair, &QPushButton::clicked, this, &QDialog::reject);
    centraNaTela(this);
}

void TFrmAnexo_I::btnprintClick()
{
    const bool orcamentario = rdOrcamentario->isChecked();
    // The commitments payable of the budget variant are those of a month: a
    // period typed without one would print them as zero.
    if (orcamentario && (Tag < 1 || Tag > 12)) {
        Mensagens::informa(QStringLiteral("Atenção"),
                           QStringLiteral("É Necessário Escolher o Mês de Referência para Esse Relatório!"));
        return;
    }
    // DTAINICIO and DTAFIM give the period for every variant; Tag is used only for the commitments
    // payable of the budget variant.
    const QDate inicio = DataDoPeriodo(DTAINICIO);
    const QDate fim = DataDoPeriodo(DTAFIM);
    const Balancete b = orcamentario ? AnexoI::orcamentario(&m_sessao.conexao(), inicio, fim, Tag)
                                     : AnexoI::funcaoOuGrupo(&m_sessao.conexao(), inicio, fim,
                                                             rdFuncao->isChecked() ? QLatin1Char('F') : QLatin1Char('G'));
    auto r = CriaRelatorioAnexoI(b, orcamentario);
    // The printed month text comes from the two dates, not from Tag.
    VisualizaRelatorio(*r, objectName(), ClienteRelatorio::le(&m_sessao.conexao()), MesRefPeriodo(DTAINICIO, DTAFIM));
}

} // namespace vivez
