// The payments, personnel, bank balance, additional credits and extra-budget
// annexes and the cover letter on small databases, checked against sums
// worked out by hand and through the placed items of each report.
#include "common/BancoTeste.h"
#include "common/ComandosBanco.h"
#include "common/NomeCaso.h"
#include "data/Conexao.h"
#include "platform/Mensagens.h"
#include "reports/Anexo_Oficio.h"
#include "reports/Anexo_XII.h"
#include "reports/Anexo_XIV.h"
#include "reports/Anexo_XVI.h"
#include "reports/Anexo_XVII.h"

#include <QCheckBox>
#include <functional>
#include <QLineEdit>
#include <gtest/gtest.h>

using namespace vivez;
using teste::executa;

namespace {

// Parses a text with a dot before the cents, such as "749.50", into Dinheiro. The result is
// dereferenced, and every call here passes a valid amount.
Dinheiro d(const char* texto) { return *Dinheiro::DeTexto(QString::fromLatin1(texto)); }

// Converts UTF-8 literals, so accented expected texts compare equal.
QString u(const char* texto) { return QString::fromUtf8(texto); }

// ---- the balance statement's text -------------------------------------------

struct CasoTermo {
    // Parsed by d.
    const char* total;
    const char* valor;     // as printed after "R$ "
    const char* extenso;   // in words, suffix included
};

class TermoConferencia : public ::testing::TestWithParam<CasoTermo> {};

// Each case expects the statement for 31 March 2013. The figures use a dot per thousand and a
// comma before the cents, and the words stand between "( " and " )".
TEST_P(TermoConferencia, StatesTheAmountInFiguresAndWords)
{
    const CasoTermo& c = GetParam();
    const QString esperado =
        u("         Em 31 de março de 2013, procedeu-se a apuração de saldo das operações registradas até a data, que "
          "acusa a existência de R$ ")
        + u(c.valor) + u(" ( ") + u(c.extenso)
        + u(" ), conforme discriminamos no ANEXO TC-15 - Quadro de Detalhamento por Conta Bancária que integra o "
            "PRESENTE TERMO.");
    EXPECT_EQ(TextoTermoConferencia(QDate(2013, 3, 31), d(c.total)), esperado);
}

// The cases cover zero, cents alone, singular real and centavo, hundreds, "mil e cem", groups
// joined by commas, round millions with "de reais", and a negative balance. Each test is named by
// its printed value through nomePorTexto.
INSTANTIATE_TEST_SUITE_P(
    Valores, TermoConferencia,
    ::testing::Values(CasoTermo{"0", "0,00", "zero reais"},
                      CasoTermo{"0.50", "0,50", "cinquenta centavos"},
                      CasoTermo{"0.01", "0,01", "um centavo"},
                      CasoTermo{"1", "1,00", "um real"},
                      CasoTermo{"1.01", "1,01", "um real e um centavo"},
                      CasoTermo{"100", "100,00", "cem reais"},
                      CasoTermo{"300", "300,00", "trezentos reais"},
                      CasoTermo{"1100", "1.100,00", "mil e cem reais"},
                      CasoTermo{"1234.56", "1.234,56", "mil, duzentos e trinta e quatro reais e cinquenta e seis centavos"},
                      CasoTermo{"21000", "21.000,00", "vinte e um mil reais"},
                      CasoTermo{"1000000", "1.000.000,00", "um milhão de reais"},
                      CasoTermo{"2500000", "2.500.000,00", "dois milhões e quinhentos mil reais"},
                      CasoTermo{"3000015.10", "3.000.015,10", "três milhões e quinze reais e dez centavos"},
                      CasoTermo{"1234567.89", "1.234.567,89",
                                "um milhão, duzentos e trinta e quatro mil, quinhentos e sessenta e sete reais e "
                                "oitenta e nove centavos"},
                      // A negative balance keeps its sign; the words are of its absolute value.
                      CasoTermo{"-1500", "-1.500,00", "mil e quinhentos reais \"devedor\""}),
    teste::nomePorTexto([](const CasoTermo& c) { return c.valor; }));

// ---- figures on a small database --------------------------------------------

class Anexos12a18 : public ::testing::Test {
protected:
    // Each test gets a fresh BancoTeste database with one CADCLI row for company 1 that holds its
    // city and signatories.
    void SetUp() override
    {
        con.setDatabaseName(BancoTeste::conexao(banco.caminhoContabil()));
        executa(con, {"INSERT INTO CADCLI (EMPRESA, CLNT1, CID, MEXER, CONN, CON, PREN, PRE, TESN, TES) VALUES "
                      "(1, 'PREFEITURA TESTE', 'RECIFE', 2013, 'CONTADOR', 'CRC', 'PREFEITO X', 'PREFEITO', "
                      "'TESOUREIRO Y', 'TESOUREIRO')"});
    }
    BancoTeste banco;
    Conexao con{QStringLiteral("anexos12")};
};

TEST_F(Anexos12a18, PaymentsByCommitmentAndByOrder)
{
    // Commitments 12 and 11 are paid in full on 5 March. Commitment 10 is paid only through
    // sub-commitment 1, 30 of its 300, on 20 March. Order 502 falls in April.
    executa(con, {
        "INSERT INTO DESFOR (CODIF, NOME) VALUES (7, 'FORNECEDOR A')",
        "INSERT INTO DESFOR (CODIF, NOME) VALUES (8, 'FORNECEDOR B')",
        "INSERT INTO DESDIS (FICHA, CATEC, PROJATIV) VALUES (1, '3.3.90.30', '2001')",
        "INSERT INTO DESPES (PKEMP, NEMPG, FICHA, CODIF, DATAE, VENCI, VADEM, VAPAG, DTPAG, SUBEM, PROC) VALUES "
        "(1, 12, 1, 7, '2013-03-01', '2013-03-02', 100, 100, '2013-03-05', 0, 'P-1')",
        "INSERT INTO DESPES (PKEMP, NEMPG, FICHA, CODIF, DATAE, VADEM, VAPAG, DTPAG, SUBEM, PROC) VALUES "
        "(2, 11, 1, 7, '2013-03-01', 50.25, 50.25, '2013-03-05', 0, 'P-2')",
        "INSERT INTO DESPES (PKEMP, NEMPG, FICHA, CODIF, DATAE, VADEM, VAPAG, DTPAG, SUBEM) VALUES "
        "(3, 10, 1, 8, '2013-02-01', 300, 0, NULL, 1)",
        "INSERT INTO DESSUB (PKEMP, NUMSUB, VADEM, VAPAG, DTPAG) VALUES (3, 1, 300, 30, '2013-03-20')",
        // Order 500 pays two commitments and has two cheques; order 501 has none;
        // order 502 is of another month.
        "INSERT INTO ORDPAG (ORDPG, DTPAG, CODIF, PRODU) VALUES (500, '2013-03-05', 7, 'MATERIAL DE LIMPEZA')",
        "INSERT INTO ORDPAG (ORDPG, DTPAG, CODIF, PRODU) VALUES (501, '2013-03-20', 8, 'SERVIÇOS')",
        "INSERT INTO ORDPAG (ORDPG, DTPAG, CODIF, PRODU) VALUES (502, '2013-04-02', 8, 'OUTRO MÊS')",
        "INSERT INTO SUBORD (ORDPG, PKEMP, NUMSUB) VALUES (500, 1, 0)",
        "INSERT INTO SUBORD (ORDPG, PKEMP, NUMSUB) VALUES (500, 2, 0)",
        "INSERT INTO SUBORD (ORDPG, PKEMP, NUMSUB) VALUES (501, 3, 1)",
        "INSERT INTO CHEQORD (CHEQORD, ORDPG, CONTA, CHEQN) VALUES (2, 500, '2222', '000902')",
        "INSERT INTO CHEQORD (CHEQORD, ORDPG, CONTA, CHEQN) VALUES (1, 500, '1111', '000901')",
    });
    // The rows come ordered by day and then by commitment number, so 11 comes before 12 on day 5.
    const QList<PagamentoEmpenho> porEmpenho = AnexoXII::calcula(&con, QDate(2013, 3, 1), QDate(2013, 3, 31));
    ASSERT_EQ(porEmpenho.size(), 3);
    // Day 5: commitments 11 and 12, by number; day 20: sub-commitment of 10.
    EXPECT_EQ(porEmpenho[0].nempg, 11);
    // Order 500's cheques are inserted as 2 ('2222') then 1 ('1111'). The account taken is that of
    // cheque 1, not of the first inserted.
    EXPECT_EQ(porEmpenho[0].conta, QStringLiteral("1111"));   // the order's first cheque
    EXPECT_EQ(porEmpenho[1].nempg, 12);
    EXPECT_EQ(porEmpenho[1].venci, QDate(2013, 3, 2));
    EXPECT_EQ(porEmpenho[2].dia, 20);
    EXPECT_EQ(porEmpenho[2].vapag, d("30"));
    // Commitment 10 belongs to order 501, which has no cheque.
    EXPECT_EQ(porEmpenho[2].conta, QString());                // no cheque
    EXPECT_EQ(porEmpenho[2].nome, QStringLiteral("FORNECEDOR B"));

    // textos gives one text per printed occurrence of the named item.
    const Documento doc12 = CriaRelatorioAnexoXII(porEmpenho)->prepara();
    EXPECT_EQ(doc12.textos(QStringLiteral("dbDIA")),
              (QStringList{QStringLiteral("05"), QStringLiteral("05"), QStringLiteral("20")}));
    EXPECT_EQ(doc12.textos(QStringLiteral("lblTotal")), QStringList{QStringLiteral("180,25")});   // 100 + 50,25 + 30

    const QList<PagamentoOrdem> porOrdem = AnexoXIII::calcula(&con, QDate(2013, 3, 1), QDate(2013, 3, 31));
    // Order 500 appears once for each of commitments 1 and 2, both with cheque 000901. Order 502,
    // being in April, is absent.
    ASSERT_EQ(porOrdem.size(), 3);   // one line per commitment paid
    EXPECT_EQ(porOrdem[0].ordpg, 500);
    EXPECT_EQ(porOrdem[1].ordpg, 500);
    EXPECT_EQ(porOrdem[0].cheqn, QStringLiteral("000901"));
    EXPECT_EQ(porOrdem[1].cheqn, QStringLiteral("000901"));
    EXPECT_EQ(porOrdem[0].produ, QStringLiteral("MATERIAL DE LIMPEZA"));
    EXPECT_EQ(porOrdem[2].ordpg, 501);
    EXPECT_EQ(porOrdem[2].conta, QString());
    const Documento doc13 = CriaRelatorioAnexoXIII(porOrdem)->prepara();
    // Same payments, same total: 100 + 50,25 + 30.
    EXPECT_EQ(doc13.textos(QStringLiteral("lblTotal")), QStringList{QStringLiteral("180,25")});
}

TEST_F(Anexos12a18, PersonnelExpenseByOrgan)
{
    // Personnel allocations are those whose CATEC starts with 3.1, which is what the DELETE below
    // removes. Organ 03's allocation is 3.3, so OBRAS is left out.
    executa(con, {
        "INSERT INTO TABORGAO (PODER, ORGAO, NOME) VALUES (2, '01', 'GABINETE')",
        "INSERT INTO TABORGAO (PODER, ORGAO, NOME) VALUES (2, '02', 'EDUCACAO')",
        "INSERT INTO TABORGAO (PODER, ORGAO, NOME) VALUES (2, '03', 'OBRAS')",
        "INSERT INTO DESDIS (FICHA, PODER, ORGAO, CATEC) VALUES (1, 2, '01', '3.1.90.11')",
        "INSERT INTO DESDIS (FICHA, PODER, ORGAO, CATEC) VALUES (2, 2, '02', '3.1.90.13')",
        "INSERT INTO DESDIS (FICHA, PODER, ORGAO, CATEC) VALUES (3, 2, '03', '3.3.90.30')",
        "INSERT INTO DESPES (PKEMP, FICHA, DATAE, VADEM, VAPAG, DTPAG, SUBEM) VALUES (1, 1, '2013-01-10', 1000, 1000, '2013-02-10', 0)",
        "INSERT INTO DESPES (PKEMP, FICHA, DATAE, VADEM, VAPAG, DTPAG, SUBEM) VALUES (2, 1, '2013-03-10', 500, 200, '2013-03-15', 0)",
        // An annulment counts; April is after the month.
        "INSERT INTO DESPES (PKEMP, FICHA, DATAE, VADEM, VAPAG, SUBEM) VALUES (3, 1, '2013-03-12', -100, 0, 0)",
        "INSERT INTO DESPES (PKEMP, FICHA, DATAE, VADEM, VAPAG, SUBEM) VALUES (4, 1, '2013-04-01', 999, 0, 0)",
        "INSERT INTO DESPES (PKEMP, FICHA, DATAE, VADEM, VAPAG, DTPAG, SUBEM) VALUES (5, 3, '2013-03-01', 777, 777, '2013-03-01', 0)",
    });
    // Month 3 for organ 201 (power 2, organ 01). Committed in March is 500 - 100 = 400, and up to
    // March 1000 + 500 - 100 = 1400, with April's 999 excluded. Paid in March is 200, and up to
    // March 1000 + 200 = 1200.
    const QList<DespesaPessoalOrgao> linhas = AnexoXIV::calcula(&con, 3);
    ASSERT_EQ(linhas.size(), 2);   // OBRAS has no personnel allocation
    EXPECT_EQ(linhas[0].orgao, QStringLiteral("201"));
    EXPECT_EQ(linhas[0].empNoMes, d("400"));
    EXPECT_EQ(linhas[0].empAteMes, d("1400"));
    EXPECT_EQ(linhas[0].pagNoMes, d("200"));
    EXPECT_EQ(linhas[0].pagAteMes, d("1200"));
    EXPECT_EQ(linhas[1].orgao, QStringLiteral("202"));   // nothing committed: zeros
    // Organ 202 has an allocation but no commitment, so it still gets a line of zero amounts.
    EXPECT_EQ(linhas[1].empAteMes, Dinheiro());
    const Documento doc = CriaRelatorioAnexoXIV(linhas)->prepara();
    // Printed with a dot for thousands.
    EXPECT_EQ(doc.textos(QStringLiteral("lblSomaPAG_ATE_MES")), QStringList{QStringLiteral("1.200,00")});

    executa(con, {"DELETE FROM DESDIS WHERE CATEC LIKE '3.1%'"});
    // With no 3.1 allocation left, no organ gets a line.
    EXPECT_TRUE(AnexoXIV::calcula(&con, 3).isEmpty());
}

TEST_F(Anexos12a18, BankBalancesAndStatementCountEveryCashEntry)
{
    executa(con, {
        "INSERT INTO BANCOS (BANCO, NOME, SIGLA) VALUES ('001', 'BANCO DO BRASIL', 'BB')",
        "INSERT INTO DESCON (CONTA, BANCO, RECUR) VALUES ('1111', '001', 'FPM')",
        "INSERT INTO DESCON (CONTA, BANCO, RECUR) VALUES ('2222', '001', 'FUNDEB')",
        "INSERT INTO DESCON (CONTA, BANCO, RECUR) VALUES ('9999', NULL, 'CAIXA')",
        "INSERT INTO ORDCAI (ID, CONTA, DTLAN, CREDI, DEBIT) VALUES (1, '1111', '2013-01-10', 1000, 0)",
        "INSERT INTO ORDCAI (ID, CONTA, DTLAN, CREDI, DEBIT) VALUES (2, '1111', '2013-03-31', 0, 250.50)",
        "INSERT INTO ORDCAI (ID, CONTA, DTLAN, CREDI, DEBIT) VALUES (3, '1111', '2013-04-01', 0, 999)",
        "INSERT INTO ORDCAI (ID, CONTA, DTLAN, CREDI, DEBIT) VALUES (4, '2222', '2013-02-10', 0, 100)",
        "INSERT INTO ORDCAI (ID, CONTA, DTLAN, CREDI, DEBIT) VALUES (5, '9999', '2013-02-10', 10, 0)",
    });
    // Balances up to the last day of March. Account 1111 has 1000 - 250,50 = 749,50, since 31
    // March counts and 1 April does not; 2222 has -100. Account 9999 has no bank, so it is left
    // out of contas but its 10 still counts in the total: 749,50 - 100 + 10 = 659,50.
    const SaldosBancarios s = AnexoXV::calcula(&con, 3, 2013);
    EXPECT_EQ(s.fim, QDate(2013, 3, 31));
    ASSERT_EQ(s.contas.size(), 2);
    EXPECT_EQ(s.contas[0].total, d("749.50"));
    EXPECT_EQ(s.contas[1].total, d("-100"));
    EXPECT_EQ(s.total, d("659.50"));   // the cash account without a bank counts too
    const Documento doc = CriaRelatorioAnexoXV(s.contas)->prepara();
    // The bank report sums only its own rows: 749,50 - 100 = 649,50, not the 659,50 of the
    // statement.
    EXPECT_EQ(doc.textos(QStringLiteral("SomaBanco")), QStringList{QStringLiteral("649,50")});
    EXPECT_EQ(doc.textos(QStringLiteral("lblTotal")), QStringList{QStringLiteral("649,50")});
    const Documento termo = CriaTermoAnexoXV(s)->prepara();
    // The memo prints word-wrapped: its lines joined give the text back.
    EXPECT_TRUE(termo.textos(QStringLiteral("ppMemo1")).join(QLatin1Char(' ')).contains(
        u("R$ 659,50 ( seiscentos e cinquenta e nove reais e cinquenta centavos ), ")));
    // 31 March 2013 fell on a Sunday.
    EXPECT_EQ(termo.textos(QStringLiteral("ppData")), QStringList{u("PE, domingo, 31 de março de 2013")});
}

TEST_F(Anexos12a18, AdditionalCreditsOneLinePerRunOfASourceInAMonth)
{
    // IE 1, 2 and 3 credits are kept; a negative value and later months are left out. Lines follow
    // date order, and consecutive entries of the same IE in a month join one line. March gives IE
    // 1 (entries 1 and 2), then IE 3, then IE 1 again, so source 1 gets two lines.
    executa(con, {
        "INSERT INTO PARAMORC (ID, LEI, DTLEI) VALUES (1, '1.520', '2012-12-15')",
        "INSERT INTO DESDIS (FICHA, DOTAC) VALUES (1, 1000)",
        "INSERT INTO DESDIS (FICHA, DOTAC) VALUES (2, 0)",
        // March: two of source 1 (one special), one of source 3, one more of 1.
        "INSERT INTO DESALD (ID, FICHA, DECRETO, IE, VALOR, DTLAN) VALUES (1, 1, '10/2013', '1', 100, '2013-03-02')",
        "INSERT INTO DESALD (ID, FICHA, DECRETO, IE, VALOR, DTLAN) VALUES (2, 2, '11/2013', '1', 40, '2013-03-03')",
        "INSERT INTO DESALD (ID, FICHA, DECRETO, IE, VALOR, DTLAN) VALUES (3, 9, '12/2013', '3', 60, '2013-03-04')",
        "INSERT INTO DESALD (ID, FICHA, DECRETO, IE, VALOR, DTLAN) VALUES (4, 1, '13/2013', '1', 5, '2013-03-05')",
        // February comes first; reductions and later months are left out.
        "INSERT INTO DESALD (ID, FICHA, DECRETO, IE, VALOR, DTLAN) VALUES (5, 1, '05/2013', '2', 20, '2013-02-10')",
        "INSERT INTO DESALD (ID, FICHA, DECRETO, IE, VALOR, DTLAN) VALUES (6, 1, '06/2013', '1', -30, '2013-03-10')",
        "INSERT INTO DESALD (ID, FICHA, DECRETO, IE, VALOR, DTLAN) VALUES (7, 1, '07/2013', '1', 70, '2013-04-10')",
        "INSERT INTO DESALD (ID, FICHA, DECRETO, IE, VALOR, DTLAN) VALUES (8, 1, '08/2013', '9', 1, '2013-03-20')",
    });
    const QList<LinhaCreditos> linhas = AnexoXVI::linhas(AnexoXVI::calcula(&con, 3));
    ASSERT_EQ(linhas.size(), 5);
    // February's IE 2 entry comes first, on a line of its own.
    EXPECT_EQ(linhas[0].ultimo.decreto, QStringLiteral("05/2013"));
    EXPECT_EQ(linhas[1].ultimo.decreto, QStringLiteral("11/2013"));
    // Entries 1 and 2 sum to 140. Allocation 1 has an initial 1000, so its 100 is supplementary;
    // allocation 2 starts at 0, so its 40 is special. The line's last decree is that of entry 2.
    EXPECT_EQ(linhas[1].valor, d("140"));
    EXPECT_EQ(linhas[1].suplementar, d("100"));
    EXPECT_EQ(linhas[1].especial, d("40"));   // initial allocation 0
    EXPECT_EQ(linhas[2].especial, d("60"));   // no allocation
    EXPECT_EQ(linhas[3].valor, d("5"));
    // Entry 8, of IE 9, gets its own line after the rest of March.
    EXPECT_EQ(linhas[4].ultimo.ie, QStringLiteral("9"));

    const Documento doc = CriaRelatorioAnexoXVI(linhas)->prepara();
    // The kinds follow IE: 2 is Excesso, 1 is Anulação, 3 is Superávit Financeiro, and 9 prints
    // empty.
    EXPECT_EQ(doc.textos(QStringLiteral("dbEspecie")),
              (QStringList{u("Excesso"), u("Anulação"), u("Superávit Financeiro"), u("Anulação"), QString()}));
    // The law number comes from PARAMORC.
    EXPECT_EQ(doc.textos(QStringLiteral("dblei")).first(), QStringLiteral("1.520"));
    // With lines present, the no-movement label prints empty.
    EXPECT_EQ(doc.textos(QStringLiteral("lblSemMovimento")), QStringList{QString()});

    // January has no entries, so the label reads "Sem Movimento no Período".
    const Documento vazio = CriaRelatorioAnexoXVI(AnexoXVI::linhas(AnexoXVI::calcula(&con, 1)))->prepara();
    EXPECT_EQ(vazio.textos(QStringLiteral("lblSemMovimento")), QStringList{u("Sem Movimento no Período")});
}

TEST_F(Anexos12a18, ExtraBudgetRevenueAndExpenseWithAndWithoutWriteOffs)
{
    // Account 313101 for company 1 has 30 debit and 100 credit in February, then 200 and 50 in
    // March. A null-company row in March has 5 and 7. Account 321001 has an 80 credit, and 999001
    // is never reported.
    executa(con, {
        "INSERT INTO CONDIA (ID, EMPRESA, DATAE, BALCO, TITCO, DEBIT, CREDI) VALUES (1, 1, '2013-02-10', '313101', 'INSS', 30, 100)",
        "INSERT INTO CONDIA (ID, EMPRESA, DATAE, BALCO, TITCO, DEBIT, CREDI) VALUES (2, 1, '2013-03-10', '313101', 'INSS', 200, 50)",
        "INSERT INTO CONDIA (ID, EMPRESA, DATAE, BALCO, TITCO, DEBIT, CREDI) VALUES (3, NULL, '2013-03-10', '313101', 'INSS', 5, 7)",
        "INSERT INTO CONDIA (ID, EMPRESA, DATAE, BALCO, TITCO, DEBIT, CREDI) VALUES (4, 1, '2013-03-11', '321001', 'ISS', 0, 80)",
        "INSERT INTO CONDIA (ID, EMPRESA, DATAE, BALCO, TITCO, DEBIT, CREDI) VALUES (5, 1, '2013-03-11', '999001', 'OUTRA', 1, 1)",
    });
    const QDate ini(2013, 3, 1), fim(2013, 3, 31);
    // Revenue, "Inscrição e Baixa": one line per account and entity (null as 0).
    QList<ContaAnalitica> r = AnexoXVII::calcula(&con, true, false, ini, fim);
    ASSERT_EQ(r.size(), 3);
    EXPECT_EQ(r[0].balco, QStringLiteral("313101"));
    EXPECT_EQ(r[0].empresa, 0);
    EXPECT_EQ(r[0].inscricao, d("7"));
    EXPECT_EQ(r[1].empresa, 1);
    EXPECT_EQ(r[1].anterior, d("70"));    // 100 - 30
    EXPECT_EQ(r[1].inscricao, d("50"));
    EXPECT_EQ(r[1].baixa, d("200"));
    EXPECT_EQ(r[1].atual, d("-80"));
    EXPECT_EQ(r[2].balco, QStringLiteral("321001"));
    // Every summed column of the page against the rows: 0 + 70 + 0, 7 + 50 + 80,
    // 5 + 200 + 0, 2 - 80 + 80.
    const Documento docInscricaoBaixa = CriaRelatorioAnexoXVII(true, false, r)->prepara();
    EXPECT_EQ((QStringList{docInscricaoBaixa.textos(QStringLiteral("lblSomaAnterior")).value(0),
                           docInscricaoBaixa.textos(QStringLiteral("lblSomaInscricao")).value(0),
                           docInscricaoBaixa.textos(QStringLiteral("lblSomaBaixa")).value(0),
                           docInscricaoBaixa.textos(QStringLiteral("lblSomaAtual")).value(0)}),
              (QStringList{QStringLiteral("70,00"), QStringLiteral("137,00"), QStringLiteral("205,00"),
                           QStringLiteral("2,00")}));
    // "Só Inscrição": credits before, write-offs ignored, no Baixa column.
    r = AnexoXVII::calcula(&con, true, true, ini, fim);
    EXPECT_EQ(r[1].anterior, d("100"));
    EXPECT_EQ(r[1].atual, d("150"));
    const Documento doc = CriaRelatorioAnexoXVII(true, true, r)->prepara();
    EXPECT_TRUE(doc.textos(QStringLiteral("dbBaixa")).isEmpty());
    EXPECT_TRUE(doc.textos(QStringLiteral("lblSomaBaixa")).isEmpty());
    EXPECT_EQ(doc.textos(QStringLiteral("lblSomaAtual")), QStringList{QStringLiteral("237,00")});   // 7 + 150 + 80

    // Expense, "Inscrição e Baixa": accounts 313 only, by account alone.
    r = AnexoXVII::calcula(&con, false, false, ini, fim);
    ASSERT_EQ(r.size(), 1);
    EXPECT_EQ(r[0].anterior, d("-70"));   // 30 - 100
    EXPECT_EQ(r[0].inscricao, d("205"));
    EXPECT_EQ(r[0].baixa, d("57"));
    EXPECT_EQ(r[0].atual, d("78"));
    // "Só Inscrição": accounts with debits among 313 and 321 to 324.
    r = AnexoXVII::calcula(&con, false, true, ini, fim);
    ASSERT_EQ(r.size(), 1);
    EXPECT_EQ(r[0].anterior, d("30"));
    EXPECT_EQ(r[0].atual, d("235"));
    const Documento docDespesa = CriaRelatorioAnexoXVII(false, false, r)->prepara();
    // These rows are printed with the Baixa column, and their baixa amounts still add to 57.
    EXPECT_EQ(docDespesa.textos(QStringLiteral("lblSomaBaixa")), QStringList{QStringLiteral("57,00")});

    // An empty list prints only the no-movement label.
    const Documento vazio = CriaRelatorioAnexoXVII(false, false, {})->prepara();
    EXPECT_EQ(vazio.textos(QStringLiteral("lblSemMovimento")), QStringList{u("Sem Movimento no Período")});
}

// ---- the cover letter -------------------------------------------------------

TEST(AnexoOficio, WithoutAMonthTheLetterIsRefusedWithAMessage)
{
    // Created before the form, so the refusal is recorded.
    GravadorMensagens gravador;
    // No database is set, since the refusal comes first.
    Conexao con{QStringLiteral("oficio")};   // refused before any database is read
    TFrmAnexo_Oficio form(Sessao{con});
    // With Tag 0, BitBtn1Click shows one message asking for the reference month.
    form.Tag = 0;
    form.FormShow();
    form.BitBtn1Click();
    ASSERT_EQ(gravador.textos().size(), 1);
    EXPECT_EQ(gravador.textos().first(),
              u("Atenção | É Necessário Escolher o Mês de Referência para Esse Relatório!"));
    // FormShow fills MaskEdit1 with today's date as dd/MM/yyyy.
    EXPECT_EQ(form.MaskEdit1->text(), QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")));
}

TEST(AnexoOficio, LetterTextsAndTheHeaderOnlyOnPlainPaper)
{
    // Everything not set here keeps its default, and the default DadosOficio prints no lblAnexo.
    ClienteRelatorio cliente;
    cliente.cidade = QStringLiteral("RECIFE");
    DadosOficio dados;
    dados.numero = QStringLiteral("12/2013");
    dados.data = QDate(2013, 4, 5);
    dados.destinatario = DestinatarioOficio();
    dados.mes = 3;
    dados.nomeMes = u("Março");
    auto r = CriaRelatorioOficio(dados, cliente);
    Documento doc = r->prepara();
    EXPECT_EQ(doc.textos(QStringLiteral("Tit2")), QStringList{u("Ofício GP Nº 12/2013")});
    // The city comes from cliente, followed by a long date; 5 April 2013 was a Friday.
    EXPECT_EQ(doc.textos(QStringLiteral("ppLabel5")), QStringList{u("RECIFE, sexta-feira, 5 de abril de 2013")});
    EXPECT_EQ(doc.textos(QStringLiteral("ppMemo2")).join(QLatin1Char(' ')),
              (u("          Em atenção a resolução TC nº 04/93, estamos encaminhando os Relatórios da "
                            "Gestão Orçamentária e Financeira referentes ao mês de Março do ano em curso.")));
    EXPECT_TRUE(doc.textos(QStringLiteral("lblAnexo")).isEmpty());

    // On plain paper the ANEXO TC-18 header is printed.
    dados.papelTimbrado = false;
    doc = CriaRelatorioOficio(dados, cliente)->prepara();
    EXPECT_EQ(doc.textos(QStringLiteral("lblAnexo")), QStringList{QStringLiteral("ANEXO TC-18")});
    // A long month name is cut in the letter text: its start appears once and "longo" does not.
    EXPECT_EQ(TextoOficio(QStringLiteral("Um nome de mês longo")).count(QStringLiteral("Um nome de mês ")), 1);
    EXPECT_FALSE(TextoOficio(QStringLiteral("Um nome de mês longo")).contains(QStringLiteral("longo")));
}

// ---- the summed columns of the four-amount annexes ---------------------------

// Each column's amounts differ from every other column's, so a total that
// reads a neighbour's column, or skips one, shows.
struct CasoSomas {
    const char* relatorio;
    std::function<std::unique_ptr<Relatorio>()> cria;
    // Item names read with textos(...).value(0).
    QStringList somas;   // components of the summary, left to right
};

// Each report gets two rows whose columns add to 11,11 (10,01 + 1,10), 22,22, 33,33 and -44,44,
// one distinct total per column.
TEST(SomasAnexos, EverySummedColumnAddsItsOwnAmounts)
{
    const QStringList esperado{QStringLiteral("11,11"), QStringLiteral("22,22"), QStringLiteral("33,33"),
                               QStringLiteral("-44,44")};
    const QList<CasoSomas> casos = {
        {"TC-14",
         [] {
             // Organ code and name, then the four amounts in the order of the expected sums.
             return CriaRelatorioAnexoXIV({{QStringLiteral("201"), QStringLiteral("GABINETE"), d("10.01"),
                                            d("20.02"), d("30.03"), d("-40.04")},
                                           {QStringLiteral("202"), QStringLiteral("EDUCACAO"), d("1.10"), d("2.20"),
                                            d("3.30"), d("-4.40")}});
         },
         {QStringLiteral("lblSomaEMP_NO_MES"), QStringLiteral("lblSomaEMP_ATE_MES"),
          QStringLiteral("lblSomaPAG_NO_MES"), QStringLiteral("lblSomaPAG_ATE_MES")}},
        {"TC-17",
         [] {
             // Account, title, entity and the four amounts in the order of the expected sums; the
             // smaller row comes second here and first in TC-18.
             return CriaRelatorioAnexoXVII(
                 true, false,
                 {{QStringLiteral("313101"), QStringLiteral("INSS"), 1, d("10.01"), d("20.02"), d("30.03"), d("-40.04")},
                  {QStringLiteral("321001"), QStringLiteral("ISS"), 1, d("1.10"), d("2.20"), d("3.30"), d("-4.40")}});
         },
         {QStringLiteral("lblSomaAnterior"), QStringLiteral("lblSomaInscricao"), QStringLiteral("lblSomaBaixa"),
          QStringLiteral("lblSomaAtual")}},
        {"TC-18",
         [] {
             return CriaRelatorioAnexoXVII(
                 false, false,
                 {{QStringLiteral("313101"), QStringLiteral("INSS"), 0, d("1.10"), d("2.20"), d("3.30"), d("-4.40")},
                  {QStringLiteral("313102"), QStringLiteral("IRRF"), 0, d("10.01"), d("20.02"), d("30.03"), d("-40.04")}});
         },
         {QStringLiteral("lblSomaAnterior"), QStringLiteral("lblSomaInscricao"), QStringLiteral("lblSomaBaixa"),
          QStringLiteral("lblSomaAtual")}},
    };
    for (const CasoSomas& c : casos) {
        SCOPED_TRACE(c.relatorio);
        // Each case builds and prepares its report afresh.
        const Documento doc = c.cria()->prepara();
        QStringList impressas;
        for (const QString& soma : c.somas)
            impressas << doc.textos(soma).value(0);
        EXPECT_EQ(impressas, esperado);
    }
}

} // namespace
