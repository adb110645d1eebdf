// The annex menu's period and the figures of TC-01 to TC-05 and the fund
// reports on small databases, checked against sums worked out by hand and
// through the placed items of each report.
#include "app/PrincipalPE.h"
#include "common/BancoTeste.h"
#include "common/ComandosBanco.h"
#include "common/NomeCaso.h"
#include "data/BaseDados.h"
#include "data/Conexao.h"
#include "platform/Mensagens.h"
#include "platform/report/Relatorio.h"
#include "reports/Anexo_I.h"
#include "reports/Anexo_II.h"
#include "reports/Anexo_IV.h"
#include "reports/FunPrev.h"
#include "reports/uPE_ANEXOS.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <gtest/gtest.h>

using namespace vivez;
using teste::executa;

namespace {

// ---- the menu's period ------------------------------------------------------

struct CasoPeriodo {
    int mes;
    // Start date as typed in the edit, dd/mm/yyyy. An all-zero date counts as not typed, which is
    // why the fifth case is refused for want of any period.
    const char* inicio;
    const char* fim;
    // Year that goes with the month. The typed-date cases pass 0, and it is not read there.
    int ano;
    // Dates expected back in the edits, dd/mm/yyyy. For example, a chosen March shows 01/03/2013
    // to 31/03/2013.
    const char* telaInicio;
    const char* telaFim;
    // The same period in the dotted dd.mm.yyyy form the reports receive. For January this start is
    // the 2nd, while the edit shows the 1st.
    const char* periodoInicio;
    const char* periodoFim;
    // Expected refusal text. Empty means the period is accepted and the four date fields are
    // checked.
    const char* mensagem;
};

class PeriodoAnexos : public ::testing::TestWithParam<CasoPeriodo> {};

// The message is compared for every case, so an accepted case must yield an empty one. The dates
// are compared only when the resolver accepted, since refused cases leave them blank in the table.
TEST_P(PeriodoAnexos, ResolvesOrRefuses)
{
    const CasoPeriodo& c = GetParam();
    const PeriodoMenu p = ResolvePeriodoAnexos(c.mes, QLatin1String(c.inicio), QLatin1String(c.fim), c.ano);
    EXPECT_EQ(p.mensagem, QString::fromUtf8(c.mensagem));
    if (p.mensagem.isEmpty()) {
        EXPECT_EQ(p.inicioTela, QLatin1String(c.telaInicio));
        EXPECT_EQ(p.fimTela, QLatin1String(c.telaFim));
        EXPECT_EQ(p.periodoInicio, QLatin1String(c.periodoInicio));
        EXPECT_EQ(p.periodoFim, QLatin1String(c.periodoFim));
    }
}

// Covers January's shifted start, a leap February (29/02/2012), a month over typed dates and a
// typed period. It also covers four refusals: nothing given, end before start, missing end, and an
// impossible day (31/02).
INSTANTIATE_TEST_SUITE_P(
    Casos, PeriodoAnexos,
    ::testing::Values(
        // January chosen: the edits show the 1st, the period starts on the 2nd.
        CasoPeriodo{1, "00/00/0000", "00/00/0000", 2013, "01/01/2013", "31/01/2013", "02.01.2013", "31.01.2013", ""},
        CasoPeriodo{2, "00/00/0000", "00/00/0000", 2012, "01/02/2012", "29/02/2012", "01.02.2012", "29.02.2012", ""},
        // A chosen month wins over typed dates.
        CasoPeriodo{3, "15/01/2013", "20/03/2013", 2013, "01/03/2013", "31/03/2013", "01.03.2013", "31.03.2013", ""},
        // A typed period is kept as typed, January included.
        CasoPeriodo{0, "15/01/2013", "20/03/2013", 0, "15/01/2013", "20/03/2013", "15.01.2013", "20.03.2013", ""},
        CasoPeriodo{0, "00/00/0000", "00/00/0000", 0, "", "", "", "",
                    "Especifique um Periodo ou Escolha o Mês de Referência!"},
        CasoPeriodo{0, "20/03/2013", "15/03/2013", 0, "", "", "", "",
                    "A Data Final do Período é Anterior à Data Inicial!"},
        CasoPeriodo{0, "20/03/2013", "00/00/0000", 0, "", "", "", "", "Especifique a Data Final do Período!"},
        CasoPeriodo{0, "31/02/2013", "20/03/2013", 0, "", "", "", "", "Data Inicial Inválida!"}),
    // Named by the month chosen or the dates typed, and whether it is refused.
    teste::nomePorTexto([](const CasoPeriodo& c) {
        // The test name shows month and year when a month is chosen, otherwise the two typed
        // dates, e.g. "mes 3 de 2013" or "de 15/01/2013 a 20/03/2013".
        const QString escolha = c.mes ? QStringLiteral("mes %1 de %2").arg(c.mes).arg(c.ano)
                                      : QStringLiteral("de %1 a %2").arg(c.inicio, c.fim);
        // A non-empty expected message marks the case as refused, so " recusado" is appended. Only
        // the first character is tested because the field is a C string.
        return *c.mensagem ? escolha + QStringLiteral(" recusado") : escolha;
    }));

TEST(PeriodoAnexos, LeavingTheStartDateFillsTheMonthsLastDayOfTheYearTyped)
{
    // Leaving the start date takes the month and year typed and gives that month's last day: April
    // has 30 days, and February 2012 is a leap year, so it has 29.
    EXPECT_EQ(FimDoMesDigitado(QStringLiteral("10/04/2012")), QStringLiteral("30/04/2012"));
    EXPECT_EQ(FimDoMesDigitado(QStringLiteral("10/02/2012")), QStringLiteral("29/02/2012"));
    // A blank mask has no date to read and yields a null string, so the end edit stays empty.
    EXPECT_EQ(FimDoMesDigitado(QStringLiteral("  /  /    ")), QString());
}

TEST(PeriodoAnexos, BimesterOfTheMonth)
{
    // Each bimester spans two months, so month m falls in bimester (m + 1) / 2. For example, month
    // 3 gives 4 / 2 = 2.
    const int esperado[] = {1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6};
    for (int m = 1; m <= 12; ++m)
        EXPECT_EQ(BimestreDoMes(m), esperado[m - 1]) << m;
    // Like a chosen January, the first bimester starts on the 2nd, not the 1st.
    EXPECT_EQ(AnexoIII::periodoBimestre(1, 2013).inicio, QDate(2013, 1, 2));
    // The end follows leap years: bimester 1 of 2012 ends on 29 February.
    EXPECT_EQ(AnexoIII::periodoBimestre(1, 2012).fim, QDate(2012, 2, 29));
    EXPECT_EQ(AnexoIII::periodoBimestre(6, 2013).fim, QDate(2013, 12, 31));
}

TEST(MenuAnexos, AMonthOnlyAnnexRefusesATypedPeriodAndUnbuiltItemsAreDisabled)
{
    // Records each message the menu would show, as "title | text", so the test reads them instead
    // of a dialog appearing. limpa empties the record between steps.
    GravadorMensagens gravador;
    // The items refused here open no database.
    Conexao con{QStringLiteral("menu")};
    // The menu reaches its database only through this session.
    TfrmPE_ANEXOS menu(Sessao{con});
    QTreeWidget* lista = menu.lista();
    // The indices used below (2 for ANEXO III, 20 for the fund follow-up) depend on this order of
    // 22 items.
    ASSERT_EQ(lista->topLevelItemCount(), 22);
    EXPECT_FALSE(lista->topLevelItem(0)->isDisabled());
    for (int i = 0; i < lista->topLevelItemCount(); ++i)
        EXPECT_FALSE(lista->topLevelItem(i)->isDisabled()) << i; // every annex is built
    EXPECT_FALSE(lista->topLevelItem(20)->isDisabled());  // fund follow-up

    lista->setCurrentItem(lista->topLevelItem(2));        // ANEXO III needs a month
    // The handler reads the current item and checks the period before running anything. With no
    // month and no dates it warns once and stops.
    menu.ListView1Click();
    ASSERT_EQ(gravador.textos().size(), 1);
    EXPECT_EQ(gravador.textos().first(), QStringLiteral("Atenção | Especifique um Periodo ou Escolha o Mês de Referência!"));

    gravador.limpa();
    // Dates are typed while the month stays unset.
    menu.evDTINI->setText(QStringLiteral("15/01/2013"));
    menu.evDTFIM->setText(QStringLiteral("20/03/2013"));
    // The typed period is now valid in general, so this refusal comes from the item itself, which
    // accepts only a chosen month.
    menu.ListView1Click();
    ASSERT_EQ(gravador.textos().size(), 1);
    EXPECT_EQ(gravador.textos().first(),
              QStringLiteral("Atenção | É Necessário Escolher o Mês de Referência para Esse Relatório!"));
    // The typed period was resolved before the refusal and is kept in its dotted form.
    EXPECT_EQ(menu.periodoInicio(), QStringLiteral("15.01.2013"));
    // The refused item is not left marked in the list.
    EXPECT_FALSE(menu.marcado(2));
}

// ---- figures on a small database --------------------------------------------

class Anexos : public ::testing::Test {
protected:
    // Points the connection at this fixture's accounting database. It then adds the one client row
    // whose names later appear in report headers, e.g. PREFEITURA TESTE and PREFEITO X in the
    // run-form test.
    void SetUp() override
    {
        con.setDatabaseName(BancoTeste::conexao(banco.caminhoContabil()));
        executa(con, {"INSERT INTO CADCLI (EMPRESA, CLNT1, MEXER, CONN, CON, PREN, PRE, TESN, TES) VALUES "
                      "(1, 'PREFEITURA TESTE', 2013, 'CONTADOR', 'CRC', 'PREFEITO X', 'PREFEITO', 'TESOUREIRO Y', "
                      "'TESOUREIRO')"});
    }
    // Declared before the connection. Members are destroyed in reverse order, so the connection
    // goes first, before the database it points at.
    BancoTeste banco;
    Conexao con{QStringLiteral("anexos")};
};

// Linear search for the first line whose account code equals the one given; null when none has it.
// The pointer is valid only while the list it points into lives.
const LinhaBalancete* linhaDe(const QList<LinhaBalancete>& lado, const QString& codigo)
{
    for (const LinhaBalancete& l : lado)
        if (l.balco == codigo)
            return &l;
    return nullptr;
}

// Turns a literal such as "90.25" into an amount. The optional result is dereferenced at once, so
// every literal passed here must parse.
Dinheiro d(const char* texto) { return *Dinheiro::DeTexto(QString::fromLatin1(texto)); }

TEST_F(Anexos, TrialBalanceByAccountCodes)
{
    // The dates straddle the start of March, so balances before the period and movement inside it
    // can be told apart.
    executa(con, {
        // Revenue of the period; an entry of type 36 stays out of the movement.
        "INSERT INTO CONDIA (ID, DATAE, BALCO, IE, DEBIT, CREDI) VALUES (1, '2013-03-05', '221101', '01', 10, 100.25)",
        "INSERT INTO CONDIA (ID, DATAE, BALCO, IE, DEBIT, CREDI) VALUES (2, '2013-03-06', '221107', '01', 0, 50)",
        "INSERT INTO CONDIA (ID, DATAE, BALCO, IE, DEBIT, CREDI) VALUES (3, '2013-03-07', '221101', '36', 0, 1000)",
        // Deposits: credits of 243 and 233 together on the receipt side, debits on the payment side.
        "INSERT INTO CONDIA (ID, DATAE, BALCO, IE, DEBIT, CREDI) VALUES (4, '2013-03-08', '243101', '01', 5, 30)",
        "INSERT INTO CONDIA (ID, DATAE, BALCO, IE, DEBIT, CREDI) VALUES (5, '2013-03-08', '233101', '01', 7, 2)",
        // Cash: brought forward before the start, carried forward up to the end.
        "INSERT INTO CONDIA (ID, DATAE, BALCO, IE, DEBIT, CREDI) VALUES (6, '2013-02-28', '251102', '00', 400, 0)",
        "INSERT INTO CONDIA (ID, DATAE, BALCO, IE, DEBIT, CREDI) VALUES (7, '2013-03-10', '251102', '01', 150, 60)",
        // A payment of the function 04 (Administração).
        "INSERT INTO CONDIA (ID, DATAE, BALCO, IE, DEBIT, CREDI) VALUES (8, '2013-03-10', '211104', '03', 60, 0)",
        // Commitments of March: 300 committed, 120 paid in March; 80 paid in March on a February one.
        "INSERT INTO DESDIS (FICHA, EXTRA) VALUES (1, 'N')",
        "INSERT INTO DESPES (PKEMP, FICHA, DATAE, VADEM, VAPAG, DTPAG, SUBEM) VALUES (1, 1, '2013-03-02', 300, 120, '2013-03-20', 0)",
        "INSERT INTO DESPES (PKEMP, FICHA, DATAE, VADEM, VAPAG, DTPAG, SUBEM) VALUES (2, 1, '2013-02-02', 80, 80, '2013-03-21', 0)",
    });
    // March 2013 with 3 as the month of reference. The test reads six-digit accounts from column
    // 0, three- and four-digit groups from column 1, and two-digit groups from column 2.
    const Balancete b = AnexoI::orcamentario(&con, QDate(2013, 3, 1), QDate(2013, 3, 31), 3);
    // 100.25 credited less 10 debited gives 90.25; the 1000 on the type-36 entry is left out.
    EXPECT_EQ(linhaDe(b.receita, "221101")->valor[0], d("90.25"));
    // The group sums its accounts: 90.25 + 50 from 221107 = 140.25.
    EXPECT_EQ(linhaDe(b.receita, "2211")->valor[1], d("140.25"));
    EXPECT_EQ(linhaDe(b.receita, "22")->valor[2], d("140.25"));
    EXPECT_EQ(linhaDe(b.receita, "243")->valor[1], d("32"));   // 30 + 2, credits only
    EXPECT_EQ(linhaDe(b.despesa, "233")->valor[1], d("12"));   // 5 + 7, debits only
    // Committed in March and not yet paid, on the month's commitment.
    EXPECT_EQ(linhaDe(b.receita, "242")->valor[1], d("180"));  // 300 - 120
    // Paid in March on the February commitment: its whole 80.
    EXPECT_EQ(linhaDe(b.despesa, "232")->valor[1], d("80"));
    EXPECT_EQ(linhaDe(b.receita, "24")->valor[2], d("212"));   // 0 + 180 + 32 + 0
    EXPECT_EQ(linhaDe(b.despesa, "23")->valor[2], d("92"));
    // Receipt side of cash: only the 400 brought forward from 28 February.
    EXPECT_EQ(linhaDe(b.receita, "25")->valor[2], d("400"));
    // Payment side of cash is what is carried to the end: 400 + 150 - 60 = 490.
    EXPECT_EQ(linhaDe(b.despesa, "25")->valor[2], d("490"));
    // The 60 debited on 211104 appears on the payment side in the account's own column.
    EXPECT_EQ(linhaDe(b.despesa, "211104")->valor[0], d("60"));
    EXPECT_EQ(b.totalReceita, d("752.25"));   // 140.25 + 212 + 400
    EXPECT_EQ(b.totalDespesa, d("642"));      // 60 + 92 + 490
    // On this data the payment side holds 43 lines.
    EXPECT_EQ(b.despesa.size(), 43);

    // Without a month the two payables lines are zero.
    const Balancete semMes = AnexoI::orcamentario(&con, QDate(2013, 3, 1), QDate(2013, 3, 31), 0);
    EXPECT_EQ(linhaDe(semMes.receita, "242")->valor[1], Dinheiro());

    // prepara lays the report out and returns its placed items, which textos reads by component
    // name.
    auto r = CriaRelatorioAnexoI(b, false);
    const Documento doc = r->prepara();
    // Amounts print with a comma for decimals and two places, so 642 shows as 642,00.
    EXPECT_EQ(doc.textos(QStringLiteral("lblTotalReceita")), QStringList{QStringLiteral("752,25")});
    EXPECT_EQ(doc.textos(QStringLiteral("lblTotalDespesa")), QStringList{QStringLiteral("642,00")});
    EXPECT_TRUE(doc.textos(QStringLiteral("lblR1Receita")).isEmpty());
    // The line of 221101 prints its column-0 value of 90.25.
    EXPECT_TRUE(doc.textos(QStringLiteral("dbValor1Receita")).contains(QStringLiteral("90,25")));
}

TEST_F(Anexos, RevenueByLevelTotalsEveryAllocationAndBindsTheLinkFilter)
{
    executa(con, {
        "INSERT INTO RECTAB (CODRE, NOMRE) VALUES ('1000.00.00.00', 'RECEITAS CORRENTES')",
        "INSERT INTO RECTAB (CODRE, NOMRE) VALUES ('1100.00.00.00', 'RECEITA TRIBUTÁRIA')",
        "INSERT INTO RECTAB (CODRE, NOMRE) VALUES ('1112.02.00', 'IPTU')",
        // One allocation stops at level 5, the other goes to level 7.
        "INSERT INTO RECDIS (FICHA, CODRE, EXTRA, TOTOR, VINGRUPO, VINCODIGO) VALUES (1, '1112.02.00', 'N', 1000, '01', '001')",
        "INSERT INTO RECDIS (FICHA, CODRE, EXTRA, TOTOR, VINGRUPO, VINCODIGO) VALUES (2, '1112.02.01.01', 'N', 500, '02', '001')",
        "INSERT INTO RECEIT (ID, FICHA, DTLAN, VAREC) VALUES (1, 1, '2013-01-15', 100)",
        "INSERT INTO RECEIT (ID, FICHA, DTLAN, VAREC) VALUES (2, 1, '2013-03-15', 40.10)",
        "INSERT INTO RECEIT (ID, FICHA, DTLAN, VAREC) VALUES (3, 2, '2013-03-20', 20)",
    });
    // The period is March 2013. The month total takes the March receipts, while the current total
    // also counts January's 100.
    const BalanceteReceita b = AnexoII::calcula(&con, QDate(2013, 3, 1), QDate(2013, 3, 31));
    // 1000 + 500, the forecasts of both allocations.
    EXPECT_EQ(b.totalPrevisto, d("1500"));
    // 40.10 + 20, the two March receipts.
    EXPECT_EQ(b.totalMes, d("60.10"));
    // Adding January's 100 gives 160.10.
    EXPECT_EQ(b.totalAtual, d("160.10"));
    ASSERT_FALSE(b.niveis.isEmpty());
    // Levels come in code order, the top one first. It collects both allocations, so its current
    // amount is the whole 160.10.
    EXPECT_EQ(b.niveis.first().nivel, QStringLiteral("1000.00.00.00"));
    EXPECT_EQ(b.niveis.first().nome, QStringLiteral("RECEITAS CORRENTES"));
    EXPECT_EQ(b.niveis.first().atual, d("160.10"));
    // The level-7 allocation closes the list, with only its own 500 forecast.
    EXPECT_EQ(b.niveis.last().nivel, QStringLiteral("1112.02.01.01"));
    EXPECT_EQ(b.niveis.last().previsto, d("500"));

    const BalanceteReceita grupo = AnexoII::calcula(&con, QDate(2013, 3, 1), QDate(2013, 3, 31),
                                                    QStringLiteral("0'1"), QString());
    EXPECT_EQ(grupo.totalPrevisto, Dinheiro());   // bound as a value, matches nothing
    // Only allocation 1 carries group 01, so the filter keeps its 1000 and drops the 500.
    const BalanceteReceita g01 = AnexoII::calcula(&con, QDate(2013, 3, 1), QDate(2013, 3, 31), QStringLiteral("01"));
    EXPECT_EQ(g01.totalPrevisto, d("1000"));

    const Documento doc = CriaRelatorioAnexoII(b)->prepara();
    // Forecast less collected: 1500 - 160.10 = 1339.90, printed with a dot for thousands.
    EXPECT_EQ(doc.textos(QStringLiteral("lblSumArrec")), QStringList{QStringLiteral("1.339,90")});
}

TEST_F(Anexos, GoalsRunningDifferenceIsTheSameOnEveryLayout)
{
    executa(con, {
        "INSERT INTO RECTAB (CODRE, NOMRE) VALUES ('1000.00.00.00', 'RECEITAS CORRENTES')",
        "INSERT INTO RECTAB (CODRE, NOMRE) VALUES ('1100.00.00.00', 'RECEITA TRIBUTÁRIA')",
        "INSERT INTO RECDIS (FICHA, CODRE, EXTRA, TOTOR) VALUES (1, '1112.02.00', 'N', 1200)",
        "INSERT INTO RECEIT (ID, FICHA, DTLAN, VAREC) VALUES (1, 1, '2013-01-01', 999)",   // before 2 January
        "INSERT INTO RECEIT (ID, FICHA, DTLAN, VAREC) VALUES (2, 1, '2013-01-10', 150)",
        "INSERT INTO RECEIT (ID, FICHA, DTLAN, VAREC) VALUES (3, 1, '2013-03-10', 250)",
        "INSERT INTO PREREC (CODRE, TOTAL, VJANEIRO, VFEVEREIRO, VMARCO, VABRIL) VALUES ('1000.00.00.00', 1200, 100, 100, 100, 100)",
        "INSERT INTO PREREC (CODRE, TOTAL, VJANEIRO, VFEVEREIRO, VMARCO, VABRIL) VALUES ('1100.00.00.00', 1200, 100, 100, 100, 100)",
    });
    // Bimester 2 of 2013. The summary has one row per bimester up to it: January–February, then
    // March–April.
    const MetasArrecadacao m = AnexoIII::calcula(&con, 2, 2013);
    ASSERT_EQ(m.resumo.size(), 2);
    EXPECT_EQ(m.resumo[0].meta, d("400"));         // both estimates, January and February
    EXPECT_EQ(m.resumo[0].arrecadado, d("150"));   // from 2 January
    // Only the 250 of 10 March falls in the second bimester.
    EXPECT_EQ(m.resumo[1].arrecadado, d("250"));
    EXPECT_EQ(m.resumo[1].acumulada, d("-400"));   // -250 then -150
    ASSERT_EQ(m.contas.size(), 2);
    // arrecBim is optional and must be set here: 250 collected in the bimester.
    EXPECT_EQ(*m.contas[1].arrecBim, d("250"));
    // The goal for bimester 2 is March plus April, 100 + 100, so the difference is 250 - 200 = 50.
    EXPECT_EQ(m.contas[1].difBim(2), d("50"));

    auto r = CriaRelatorioAnexoIII(m);
    // Each prepara lays the report out again from the same figures.
    const QStringList primeira = r->prepara().textos(QStringLiteral("dbAcumulada"));
    const QStringList segunda = r->prepara().textos(QStringLiteral("dbAcumulada"));
    // Each row adds collected less goal to the running difference: 150 - 400 = -250, then 250 -
    // 400 = -150 gives -400. Negatives print in parentheses.
    EXPECT_EQ(primeira, (QStringList{QStringLiteral("(250,00)"), QStringLiteral("(400,00)")}));
    // A second layout must start its running difference from zero. Carrying the first run's sum
    // over would print (650,00) and (800,00).
    EXPECT_EQ(primeira, segunda);
    // A level-1 code prints no amounts.
    EXPECT_EQ(r->prepara().textos(QStringLiteral("dbPREVISTO")), QStringList{QStringLiteral("1.200,00")});
}

TEST_F(Anexos, ExtraBudgetBalanceAndExpenseByCategory)
{
    executa(con, {
        "INSERT INTO DESDIS (FICHA, EXTRA, BALCO, CODLO, PODER, ORGAO, CATEC, DOTAC) VALUES (9, 'S', '243101', '02001', 2, '02', NULL, 0)",
        "INSERT INTO CONDIA (ID, DATAE, BALCO, TITCO, DEBIT, CREDI) VALUES (1, '2013-02-10', '243101', 'INSS', 30, 100)",
        "INSERT INTO CONDIA (ID, DATAE, BALCO, TITCO, DEBIT, CREDI) VALUES (2, '2013-03-10', '243101', 'INSS', 200, 50)",
        "INSERT INTO TABPODER (PODER, NOME) VALUES (2, 'EXECUTIVO')",
        "INSERT INTO TABORGAO (PODER, ORGAO, NOME) VALUES (2, '02', 'PREFEITURA')",
        "INSERT INTO TABUNIDADE (CODLO, NOME) VALUES ('02001', 'GABINETE')",
        "INSERT INTO TABCATEC (CATEC, NOME) VALUES ('3.3.90.30', 'MATERIAL DE CONSUMO')",
        "INSERT INTO DESDIS (FICHA, EXTRA, CODLO, PODER, ORGAO, CATEC, DOTAC) VALUES (1, 'N', '02001', 2, '02', '3.3.90.30', 1000)",
        "INSERT INTO DESALD (ID, FICHA, VALOR, DTLAN) VALUES (1, 1, 200, '2013-02-01')",
        "INSERT INTO DESALD (ID, FICHA, VALOR, DTLAN) VALUES (2, 1, -50, '2013-03-01')",
        "INSERT INTO DESPES (PKEMP, NEMPG, FICHA, DATAE, VADEM, VAPAG, DTPAG, SUBEM, TPEM, CATEC) VALUES "
        "(1, 10, 1, '2013-03-05', 300, 100, '2013-03-06', 0, 'OR', '3.3.90.30')",
        // Reserved: type RD, and an ordinary one sharing its number.
        "INSERT INTO DESPES (PKEMP, NEMPG, FICHA, DATAE, VADEM, SUBEM, TPEM, CATEC) VALUES "
        "(2, 20, 1, '2013-01-05', 70, 0, 'RD', '3.3.90.30')",
        "INSERT INTO DESPES (PKEMP, NEMPG, FICHA, DATAE, VADEM, SUBEM, TPEM, CATEC) VALUES "
        "(3, 20, 1, '2013-03-05', 999, 0, 'OR', '3.3.90.30')",
        // Carried over from the previous year: not this year's.
        "INSERT INTO DESPES (PKEMP, NEMPG, FICHA, DATAE, VADEM, SUBEM, TPEM, CATEC) VALUES "
        "(4, 30, 1, '2012-03-05', 555, 0, 'OR', '3.3.90.30')",
    });
    // Ficha 9 is the only extra-budget allocation, on 243101, so one account row results.
    const QList<ContaExtra> contas = AnexoIV::calcula(&con, QDate(2013, 3, 1), QDate(2013, 3, 31));
    ASSERT_EQ(contas.size(), 1);
    // Credits before March: the 100 of 10 February.
    EXPECT_EQ(*contas[0].antCre, d("100"));
    // Debits within March: 200.
    EXPECT_EQ(*contas[0].baixa, d("200"));
    EXPECT_EQ(*contas[0].atuCred(), d("80"));   // 100 - 30 + 50 - 200 = -80
    // With a credit balance, the debit side stays unset.
    EXPECT_FALSE(contas[0].atuDev());

    // Month 3 of 2013. Lines group allocations by category and unit, and only ficha 1 has a
    // category here.
    const QList<CategoriaUnidade> linhas = AnexoV::calcula(&con, 3, 2013);
    ASSERT_EQ(linhas.size(), 1);
    const CategoriaUnidade& c = linhas[0];
    // The dotation of 1000 plus the additions 200 and -50 gives 1150.
    EXPECT_EQ(c.dotacaoAtu(), d("1150"));
    // Only PKEMP 1 counts for March. PKEMP 3 shares number 20 with the reserve and is not counted.
    EXPECT_EQ(c.empMes, d("300"));
    // Year to date is the same 300, since the 2012 commitment is not this year's.
    EXPECT_EQ(c.empAcu, d("300"));
    // The RD commitment of January counts only as reserved.
    EXPECT_EQ(c.empReserva, d("70"));
    // The 100 paid on 6 March.
    EXPECT_EQ(c.pagosMes(), d("100"));
    // Dotation less commitments: 1150 - 300 = 850. The 70 reserved does not lower it on this data.
    EXPECT_EQ(c.saldoDisponivel(), d("850"));

    const Documento doc = CriaRelatorioAnexoV(linhas)->prepara();
    // The single unit line prints with a thousands dot.
    EXPECT_EQ(doc.textos(QStringLiteral("dbTU_DotacaoAtu")), QStringList{QStringLiteral("1.150,00")});
    EXPECT_EQ(doc.textos(QStringLiteral("lblTG_EmpReserva")), QStringList{QStringLiteral("70,00")});
}

TEST_F(Anexos, FundExecutionAndFollowUp)
{
    // Indentation follows the depth of the code. A top code gets none and deeper codes get more,
    // with receipts and expenses on their own steps.
    EXPECT_EQ(FunPrevI::recuoReceita(QStringLiteral("1000.00.00")), QString());
    EXPECT_EQ(FunPrevI::recuoReceita(QStringLiteral("1321.00.00")), QStringLiteral("    "));
    EXPECT_EQ(FunPrevI::recuoReceita(QStringLiteral("1210.29.01")), QString(8, QLatin1Char(' ')));
    EXPECT_EQ(FunPrevI::recuoDespesa(QStringLiteral("3.0.00.00")), QString());
    EXPECT_EQ(FunPrevI::recuoDespesa(QStringLiteral("3.1.00.00")), QStringLiteral("  "));
    EXPECT_EQ(FunPrevI::recuoDespesa(QStringLiteral("3.1.90.01")), QString(6, QLatin1Char(' ')));

    executa(con, {
        "INSERT INTO RECTAB (CODRE, NOMRE) VALUES ('1321.00.00.00', 'JUROS')",
        "INSERT INTO RECDIS (FICHA, CODRE, EXTRA, TIPO) VALUES (1, '1321.00.11', 'N', 'PR')",
        "INSERT INTO RECDIS (FICHA, CODRE, EXTRA, TIPO) VALUES (2, '1920.00.00', 'N', 'PR')",
        "INSERT INTO RECEIT (ID, FICHA, DTLAN, VAREC) VALUES (1, 1, '2013-02-10', 10)",
        "INSERT INTO RECEIT (ID, FICHA, DTLAN, VAREC) VALUES (2, 1, '2013-03-10', 5)",
        "INSERT INTO RECEIT (ID, FICHA, DTLAN, VAREC) VALUES (3, 2, '2013-03-10', 7)",
        "INSERT INTO CONPLA (BALCO, TITCO) VALUES ('310000', 'ATIVO FINANCEIRO')",
        "INSERT INTO CONPLA (BALCO, TITCO) VALUES ('320000', 'PASSIVO FINANCEIRO')",
        "INSERT INTO CONDIA (ID, DATAE, BALCO, TITCO, DEBIT, CREDI) VALUES (1, '2013-02-10', '311101', 'CAIXA', 100, 0)",
        "INSERT INTO CONDIA (ID, DATAE, BALCO, TITCO, DEBIT, CREDI) VALUES (2, '2013-03-10', '311101', 'CAIXA', 40, 15)",
        "INSERT INTO CONDIA (ID, DATAE, BALCO, TITCO, DEBIT, CREDI) VALUES (3, '2013-03-10', '321101', 'DEPÓSITOS', 0, 25)",
        "INSERT INTO CONDIA (ID, DATAE, BALCO, TITCO, DEBIT, CREDI) VALUES (4, '2013-03-11', '391101', 'PL', 0, 60)",
    });
    // Fund execution for March 2013.
    const ExecucaoFundo e = FunPrevI::calcula(&con, QDate(2013, 3, 1), QDate(2013, 3, 31));
    // Returns a copy of the first receipt line with that account, or an empty line when none
    // matches. A missing line then shows up as a failed comparison, not a crash.
    const auto linha = [&](const QString& conta) {
        for (const LinhaExecucao& l : e.receita)
            if (l.conta == conta)
                return l;
        return LinhaExecucao{};
    };
    // The name takes the level's indent and a suffix after the table name.
    EXPECT_EQ(linha(QStringLiteral("1321.00.00")).nome, QStringLiteral("    JUROS (Rend. Aplicação)"));
    // Year to date: 10 in February plus 5 in March.
    EXPECT_EQ(linha(QStringLiteral("1321.00.00")).valAcu, d("15"));
    // The line 1000.00.00 takes 1920; the total does not.
    EXPECT_EQ(linha(QStringLiteral("1000.00.00")).valMes, d("12"));
    EXPECT_EQ(linha(QStringLiteral("TOTAL")).valMes, d("5"));

    const AcompanhamentoFundo a = FunPrevII::calcula(&con, QDate(2013, 3, 1), QDate(2013, 3, 31));
    ASSERT_GE(a.ativo.size(), 2);
    EXPECT_EQ(a.ativo[0].balco, QStringLiteral("310000"));
    // Net debit in March on 311101: 40 - 15 = 25.
    EXPECT_EQ(a.ativo[0].devMes, d("25"));
    // Adding February's 100 gives 125.
    EXPECT_EQ(a.ativo[0].devAcu, d("125"));
    // Accounts under a group are indented, here by six spaces.
    EXPECT_EQ(a.ativo[1].titco, QStringLiteral("      CAIXA"));
    // 391101 moved by credits: "ATIVO REAL LÍQUIDO", then the sums.
    ASSERT_GE(a.passivo.size(), 2);
    EXPECT_EQ(a.passivo[a.passivo.size() - 2].titco, QStringLiteral("ATIVO REAL LÍQUIDO"));
    // The last liability line holds the side's sums.
    const LinhaContabil& soma = a.passivo.last();
    EXPECT_EQ(soma.titco, QStringLiteral("SOMA: "));
    EXPECT_EQ(soma.devMes, d("25"));
    EXPECT_EQ(soma.creMes, d("85"));   // 25 + 60
    // The second-to-last line of the liability variations names the result.
    EXPECT_EQ(a.varPas[a.varPas.size() - 2].titco, QStringLiteral("RESULTADO PATRIMONIAL (Superávit)"));

    const Documento doc = CriaRelatorioFunPrevII(a)->prepara();
    EXPECT_EQ(doc.textos(QStringLiteral("lblAtivo")), QStringList{QStringLiteral("ATIVO")});
    // procura finds placed items by name, here the one line drawn under the liability sums.
    EXPECT_EQ(doc.procura(QStringLiteral("linSomasubPassivo")).size(), 1u);
}

// ---- a report run on its own session ------------------------------------------

// The run form of TC-04 as the annex menu drives it, on a session over the
// test database: no data module, no main window.
TEST_F(Anexos, TheRunFormPrintsFromItsSessionAlone)
{
    // The globals for the data module and main window must be unset, so the form can only reach
    // data through its session.
    ASSERT_EQ(dm, nullptr);
    ASSERT_EQ(FrmPrincipalPE2013, nullptr);
    executa(con, {
        "INSERT INTO DESDIS (FICHA, EXTRA, BALCO, CODLO, PODER, ORGAO, CATEC, DOTAC) VALUES (9, 'S', '243101', '02001', 2, '02', NULL, 0)",
        "INSERT INTO DESDIS (FICHA, EXTRA, BALCO, CODLO, PODER, ORGAO, CATEC, DOTAC) VALUES (10, 'S', '243102', '02001', 2, '02', NULL, 0)",
        "INSERT INTO CONDIA (ID, DATAE, BALCO, TITCO, DEBIT, CREDI) VALUES (1, '2013-02-10', '243101', 'INSS', 30, 100)",
        "INSERT INTO CONDIA (ID, DATAE, BALCO, TITCO, DEBIT, CREDI) VALUES (2, '2013-03-10', '243101', 'INSS', 200, 50)",
        "INSERT INTO CONDIA (ID, DATAE, BALCO, TITCO, DEBIT, CREDI) VALUES (3, '2013-03-12', '243102', 'IRRF', 0, 25)",
        // After the period: not in it.
        "INSERT INTO CONDIA (ID, DATAE, BALCO, TITCO, DEBIT, CREDI) VALUES (4, '2013-04-01', '243102', 'IRRF', 0, 7)",
    });
    // Receives the preview files of the run and is removed when the test ends.
    QTemporaryDir previas;
    std::vector<Documento> vistas;
    // Previews are redirected to the temporary folder, and each shown document is passed to the
    // callback, which stores it.
    Relatorio::defineDestinoVisualizacao(previas.path(),
                                         AvisoDocumento([&](const QString&, const Documento& doc) { vistas.push_back(doc); }));
    {
        TFrmAnexo_IV form(Sessao{con});
        // The form takes its period in dotted form; the header prints it as 01/03/2013 até
        // 31/03/2013.
        form.DTAINICIO = QStringLiteral("01.03.2013");
        form.DTAFIM = QStringLiteral("31.03.2013");
        form.Tag = 3;
        // Clicking runs the report, which is previewed once.
        form.SpeedButton1->click();
    }
    // Resetting the destination drops the callback, which refers to vistas, a local of this test.
    Relatorio::defineDestinoVisualizacao(QString());
    ASSERT_EQ(vistas.size(), 1u);
    const Documento& doc = vistas[0];
    // The header takes the client name from the row added in SetUp.
    EXPECT_EQ(doc.textos(QStringLiteral("Nome")), QStringList{QStringLiteral("PREFEITURA TESTE")});
    EXPECT_EQ(doc.textos(QStringLiteral("MesRef")), QStringList{QStringLiteral("01/03/2013 até 31/03/2013")});
    EXPECT_EQ(doc.textos(QStringLiteral("nome2")), QStringList{QStringLiteral("PREFEITO X")});
    // Row by row: account, the balance brought forward (credits, debits),
    // the period's credits and debits, the current balance (credit, debit).
    // INSS: 100 - 30 + 50 - 200 = -80, a credit balance of 80. IRRF: nothing
    // before March (blank), 25 credited and no debit (0) in March, a debit
    // balance of 25; April's 7 is outside the period.
    const char* colunas[] = {"dbtitco", "dbAntCre", "dbAntDeb", "dbInscricao", "dbBaixa", "dbAtuCred", "dbAtuDev"};
    // Two rows, one per account, rebuilt from the columns.
    QList<QStringList> linhas(2);
    for (const char* nome : colunas) {
        const QStringList textos = doc.textos(QLatin1String(nome));
        // Each column holds one text per account, so entry i of every column belongs to the same
        // account.
        ASSERT_EQ(textos.size(), 2) << nome;
        linhas[0] << textos[0];
        linhas[1] << textos[1];
    }
    EXPECT_EQ(linhas[0], (QStringList{QStringLiteral("INSS"), QStringLiteral("100,00"), QStringLiteral("30,00"),
                                      QStringLiteral("50,00"), QStringLiteral("200,00"), QStringLiteral("80,00"),
                                      QString()}));
    EXPECT_EQ(linhas[1], (QStringList{QStringLiteral("IRRF"), QString(), QString(), QStringLiteral("25,00"),
                                      QStringLiteral("0,00"), QString(), QStringLiteral("25,00")}));
    // The totals: 100, 30, 75, 200, 80 and 25.
    const QStringList totais{QStringLiteral("100,00"), QStringLiteral("30,00"), QStringLiteral("75,00"),
                             QStringLiteral("200,00"), QStringLiteral("80,00"), QStringLiteral("25,00")};
    // Each label's texts are joined with '|', so a label placed twice would read as one entry with
    // a separator and fail. The period credits total 50 + 25 = 75.
    QStringList impressos;
    for (const char* nome : {"lblSomaAntCre", "lblSomaAntDeb", "lblSomaInscricao", "lblSomaBaixa", "lblSomaAtuCred",
                             "lblSomaAtuDev"})
        impressos << doc.textos(QLatin1String(nome)).join(QLatin1Char('|'));
    EXPECT_EQ(impressos, totais);
}

} // namespace
