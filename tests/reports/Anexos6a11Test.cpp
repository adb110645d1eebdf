// Annexes TC-06 to TC-11 on small databases: figures worked out by hand
// (totals, groupings, month and period boundaries), the placed items of each
// report, and the refusals.
#include "common/BancoTeste.h"
#include "common/ComandosBanco.h"
#include "common/NomeCaso.h"
#include "data/Conexao.h"
#include "platform/Mensagens.h"
#include "reports/Anexo_IX.h"
#include "reports/Anexo_VI.h"
#include "reports/Anexo_VII.h"
#include "reports/Anexo_VIII.h"
#include "reports/Anexo_X.h"
#include "reports/uPE_ANEXOS.h"

#include <QLineEdit>
#include <QTreeWidget>
#include <gtest/gtest.h>

using namespace vivez;
using teste::executa;

namespace {

// Builds a Dinheiro from a decimal literal written with a dot, such as "749.50", so expected
// amounts read as plain numbers; the result of DeTexto is dereferenced at once, so every literal
// passed in must be one that DeTexto accepts.
Dinheiro d(const char* texto) { return *Dinheiro::DeTexto(QString::fromLatin1(texto)); }

// Each test gets its own BancoTeste and a connection to its accounting database, which already
// holds the client row. Tests that need allocations call alocacoes() themselves, so a test that
// skips it sees no allocation at all.
class Anexos6a11 : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Points the named connection at this test's accounting database before any statement
        // runs, since executa and every calcula read through con.
        con.setDatabaseName(BancoTeste::conexao(banco.caminhoContabil()));
        // The client row holds the city and three name and role pairs; TC-11 reads it through
        // ClienteRelatorio::le and expects PREN in nome2 and CON in cargo1.
        executa(con, {"INSERT INTO CADCLI (EMPRESA, CLNT1, MEXER, CID, CONN, CON, PREN, PRE, TESN, TES) VALUES "
                      "(1, 'PREFEITURA TESTE', 2013, 'SANTA LUZIA', 'CONTADOR', 'CRC', 'PREFEITO X', 'PREFEITO', "
                      "'TESOUREIRO Y', 'TESOUREIRO')"});
    }

    // Two budget units; allocation 1 with every kind of movement around
    // March, 2 without an initial amount (its functional code names an
    // action), 3 without a functional code, 4 extra-budget, 5 without
    // movements.
    void alocacoes()
    {
        // Allocation 1 through March: credits 1000 + 100 - 30 + 50 = 1120, commitments 300 + 200 =
        // 500 with annulments of -40 and -10, liquidations of 300 in January and 120 in March, and
        // payments of 300 and 120, both in March. The April commitment of 700, the April
        // liquidation of 50 and the April credit of 999 fall outside every March figure.
        executa(con, {
            "INSERT INTO TABPODER (PODER, NOME) VALUES (2, 'EXECUTIVO')",
            "INSERT INTO TABORGAO (PODER, ORGAO, NOME) VALUES (2, '02', 'PREFEITURA')",
            "INSERT INTO TABUNIDADE (CODLO, NOME) VALUES ('02001', 'GABINETE')",
            "INSERT INTO TABUNIDADE (CODLO, NOME) VALUES ('02002', 'OBRAS')",
            "INSERT INTO TABPROJATIV (PROJATIV, NOME) VALUES ('2001', 'MANUTENÇÃO DO GABINETE')",
            "INSERT INTO TABPROJATIV (PROJATIV, NOME) VALUES ('1001', 'CONSTRUÇÃO DE PRAÇAS')",
            "INSERT INTO TABACAO (ACAO, PROJATIV, NOME) VALUES ('1001', '1001', 'AÇÃO PRAÇAS')",
            "INSERT INTO TABCATEC (CATEC, NOME) VALUES ('3.3.90.30', 'MATERIAL DE CONSUMO')",
            "INSERT INTO TABCATEC (CATEC, NOME) VALUES ('4.4.90.51', 'OBRAS E INSTALAÇÕES')",
            "INSERT INTO DESDIS (FICHA, CODLO, PODER, ORGAO, FUNCAO, SUBFUNCAO, PROGRAMA, PROJATIV, CFPRO, CATEC, DOTAC, EXTRA) "
            "VALUES (1, '02001', 2, '02', '04', '122', '0001', '2001', '04.122.0001.2001', '3.3.90.30', 1000, 'N')",
            "INSERT INTO DESDIS (FICHA, CODLO, PODER, ORGAO, FUNCAO, SUBFUNCAO, PROGRAMA, PROJATIV, ACAO, CFPRO, CATEC, DOTAC, EXTRA) "
            "VALUES (2, '02002', 2, '02', '15', '451', '0002', '1001', '1001', '15.451.0002.1001.0000', '4.4.90.51', 0, 'N')",
            "INSERT INTO DESDIS (FICHA, CODLO, PODER, ORGAO, PROJATIV, CATEC, DOTAC, EXTRA) "
            "VALUES (3, '02001', 2, '02', '2001', '3.3.90.30', 500, 'N')",
            "INSERT INTO DESDIS (FICHA, CODLO, PODER, ORGAO, FUNCAO, SUBFUNCAO, PROGRAMA, PROJATIV, CFPRO, CATEC, DOTAC, EXTRA) "
            "VALUES (4, '02001', 2, '02', '04', '122', '0001', '2001', '04.122.0001.2001', '4.4.90.51', 0, 'S')",
            "INSERT INTO DESDIS (FICHA, CODLO, PODER, ORGAO, FUNCAO, SUBFUNCAO, PROGRAMA, PROJATIV, CFPRO, CATEC, DOTAC, EXTRA) "
            "VALUES (5, '02001', 2, '02', '04', '122', '0001', '2001', '04.122.0001.2001', '3.3.90.39', 200, 'N')",
            // Credit changes: February, March (the 5th and the last day), April.
            "INSERT INTO DESALD (ID, FICHA, VALOR, DTLAN) VALUES (1, 1, 100, '2013-02-10')",
            "INSERT INTO DESALD (ID, FICHA, VALOR, DTLAN) VALUES (2, 1, -30, '2013-03-05')",
            "INSERT INTO DESALD (ID, FICHA, VALOR, DTLAN) VALUES (3, 1, 50, '2013-03-31')",
            "INSERT INTO DESALD (ID, FICHA, VALOR, DTLAN) VALUES (4, 1, 999, '2013-04-01')",
            "INSERT INTO DESALD (ID, FICHA, VALOR, DTLAN) VALUES (5, 2, 400, '2013-01-15')",
            "INSERT INTO DESALD (ID, FICHA, VALOR, DTLAN) VALUES (6, 3, -20, '2013-03-10')",
            // Allocation 1: liquidated in January and paid in March; split into
            // two liquidations (March, paid in March; April); annulled in March
            // and February; committed in April.
            "INSERT INTO DESPES (PKEMP, FICHA, VADEM, DATAE, DTLIQ, SUBEM, VAPAG, DTPAG) VALUES (1, 1, 300, '2013-01-10', '2013-01-20', 0, 300, '2013-03-02')",
            "INSERT INTO DESPES (PKEMP, FICHA, VADEM, DATAE, SUBEM, VAPAG) VALUES (2, 1, 200, '2013-03-05', 1, 0)",
            "INSERT INTO DESSUB (PKEMP, NUMSUB, VADEM, DATAE, VAPAG, DTPAG) VALUES (2, 1, 120, '2013-03-06', 120, '2013-03-07')",
            "INSERT INTO DESSUB (PKEMP, NUMSUB, VADEM, DATAE, VAPAG) VALUES (2, 2, 50, '2013-04-02', 0)",
            "INSERT INTO DESPES (PKEMP, FICHA, VADEM, DATAE, SUBEM) VALUES (3, 1, -40, '2013-03-20', 0)",
            "INSERT INTO DESPES (PKEMP, FICHA, VADEM, DATAE, SUBEM) VALUES (4, 1, -10, '2013-02-01', 0)",
            "INSERT INTO DESPES (PKEMP, FICHA, VADEM, DATAE, SUBEM) VALUES (5, 1, 700, '2013-04-05', 0)",
            // Allocation 4 (extra-budget): committed, liquidated and paid in March.
            "INSERT INTO DESPES (PKEMP, FICHA, VADEM, DATAE, DTLIQ, SUBEM, VAPAG, DTPAG) VALUES (6, 4, 80, '2013-03-01', '2013-03-01', 0, 80, '2013-03-01')",
            // Allocation 2: liquidated in February, paid in March.
            "INSERT INTO DESPES (PKEMP, FICHA, VADEM, DATAE, DTLIQ, SUBEM, VAPAG, DTPAG) VALUES (7, 2, 60, '2013-02-01', '2013-02-02', 0, 60, '2013-03-03')",
        });
    }

    // Declared before con, so it is built first and destroyed last, and the connection never
    // outlives the database it points at.
    BancoTeste banco;
    // Every fixture test uses the connection name "anexos6a11"; the menu test opens its own
    // connection under another name.
    Conexao con{QStringLiteral("anexos6a11")};
};

// Finds the row of allocation f by linear search. When the row is absent it records a non-fatal
// failure and returns a static default row, one per row type, because a reference to a local would
// dangle; the test then goes on to report its other expectations.
template <typename Linha>
const Linha& ficha(const QList<Linha>& linhas, int f)
{
    for (const Linha& l : linhas)
        if (l.ficha == f)
            return l;
    static const Linha vazia{};
    ADD_FAILURE() << "no allocation " << f;
    return vazia;
}

// Lists allocation numbers in the order the rows came back, so comparing the result with a QList
// checks both which allocations appear and the order the calculation sorted them into.
QList<int> fichas(const auto& linhas)
{
    QList<int> r;
    for (const auto& l : linhas)
        r << l.ficha;
    return r;
}

// ---- TC-06 ------------------------------------------------------------------

TEST_F(Anexos6a11, ExpenseBalanceOfTheMonthAndTheYearToDate)
{
    alocacoes();
    // For month 3 the month figures cover March 1 to 31, including the last day, and the
    // year-to-date figures cover everything up to March 31.
    const QList<LinhaBalanceteDespesa> linhas = AnexoVI::calcula(&con, 3);
    // Without a functional code (3) the allocation stays out; by unit, code, category.
    EXPECT_EQ(fichas(linhas), (QList<int>{1, 5, 4, 2}));

    // Allocation 1 carries every kind of movement, so most of the derived getters are checked on
    // it.
    const LinhaBalanceteDespesa& f1 = ficha(linhas, 1);
    EXPECT_EQ(f1.nomePoder, QStringLiteral("EXECUTIVO"));
    // "202" joins PODER 2 and ORGAO "02".
    EXPECT_EQ(f1.orgao, QStringLiteral("202"));
    EXPECT_EQ(f1.projetoAtividade, QStringLiteral("MANUTENÇÃO DO GABINETE"));
    EXPECT_EQ(f1.suplePosAnt, d("100"));
    EXPECT_EQ(f1.suplePosMes, d("50"));     // the month's last day counts
    EXPECT_EQ(f1.supleNegMes, d("-30"));
    EXPECT_EQ(f1.dotacaoAtu(), d("1120"));  // April's 999 does not
    // Only the March commitment of 200 counts for the month, since annulments are kept in their
    // own fields.
    EXPECT_EQ(f1.empMes, d("200"));
    EXPECT_EQ(f1.empAcu, d("500"));
    EXPECT_EQ(f1.empAnuMes, d("-40"));
    EXPECT_EQ(f1.empAnuAcu, d("-50"));
    EXPECT_EQ(f1.liquidadoMes(), d("120"));  // the March liquidation of the split commitment
    EXPECT_EQ(f1.liquidadoAcu(), d("420"));  // 300 in January + 120
    EXPECT_EQ(f1.pagosMes(), d("420"));      // 300 on the commitment, 120 on the liquidation
    EXPECT_EQ(f1.pagosAcu(), d("420"));
    EXPECT_EQ(f1.saldoDisponivel(), d("670"));   // 1120 - (500 - 50)
    EXPECT_EQ(f1.restosPagar(), d("-300"));      // 120 - 300 - 120
    EXPECT_EQ(f1.pagtoEfetuar(), d("30"));       // 500 - 50 - 300 - 120

    // Extra-budget: its payments are not counted.
    const LinhaBalanceteDespesa& f4 = ficha(linhas, 4);
    // Allocation 4 paid 80 on March 1, yet pagosMes is zero; its 80 liquidated in March therefore
    // all stays as to be paid.
    EXPECT_EQ(f4.pagosMes(), Dinheiro());
    EXPECT_EQ(f4.restosPagar(), d("80"));
    // Nothing liquidated in the month: nothing to pay of the month, though it paid.
    const LinhaBalanceteDespesa& f2 = ficha(linhas, 2);
    // Allocation 2's 60, paid on March 3, counts as paid. Its liquidation was in February, so the
    // month's to-pay figure is zero rather than 0 - 60.
    EXPECT_EQ(f2.pagosMes(), d("60"));
    EXPECT_EQ(f2.restosPagar(), Dinheiro());
    // Without movements: zeros, and no category name.
    const LinhaBalanceteDespesa& f5 = ficha(linhas, 5);
    EXPECT_EQ(f5.dotacaoAtu(), d("200"));
    EXPECT_EQ(f5.empAcu, Dinheiro());
    EXPECT_TRUE(f5.categoria.isEmpty());

    // Builds the report from the same rows and checks its placed texts, which use comma decimals
    // and dot thousands.
    const Documento doc = CriaRelatorioAnexoVI(linhas)->prepara();
    // Unit totals of the initial amounts: GABINETE 1000 + 200 + 0 = 1200, OBRAS 0.
    EXPECT_EQ(doc.textos(QStringLiteral("TU_DOTAC")), (QStringList{QStringLiteral("1.200,00"), QStringLiteral("0,00")}));
    // 1120 + 200 + 0 + 400; allocation 2's January credit of 400 counts even though its initial
    // amount is zero.
    EXPECT_EQ(doc.textos(QStringLiteral("TG_TotalCreditos")), QStringList{QStringLiteral("1.720,00")});
    // 420 + 60; allocation 4's payment stays out of the total.
    EXPECT_EQ(doc.textos(QStringLiteral("TG_PagosMes")), QStringList{QStringLiteral("480,00")});
    // The first to-pay amount printed is allocation 1's, which agrees with the row order checked
    // above.
    EXPECT_EQ(doc.textos(QStringLiteral("dbRestosPagar")).first(), QStringLiteral("-300,00"));
    EXPECT_EQ(doc.textos(QStringLiteral("dbcfpro")).first(), QStringLiteral("04.122.0001.2001"));
    EXPECT_EQ(doc.textos(QStringLiteral("dbNOMEUNIDADE")),
              (QStringList{QStringLiteral("GABINETE"), QStringLiteral("OBRAS")}));
    EXPECT_EQ(doc.textos(QStringLiteral("lblAnexo")).first(), QStringLiteral("ANEXO TC-06"));
    EXPECT_EQ(doc.textos(QStringLiteral("lblRestosPagar")).first(), QStringLiteral("A Pagar do Mês"));
    EXPECT_EQ(doc.textos(QStringLiteral("lblTotalGeral")), QStringList{QStringLiteral("TOTAL GERAL")});
}

// ---- TC-07 ------------------------------------------------------------------

class RazaoBanco : public Anexos6a11 {
protected:
    void SetUp() override
    {
        Anexos6a11::SetUp();
        // Entry 3 reaches payment order 10 through cheque 500, and that order's four SUBORD rows
        // give the commitment numbers and documents. Order 11 has no cheque in ORDCAI, so "NF
        // FORA" must not appear. Entries 5 and 6 share NTRANSF 1, a move from the bank account to
        // the cash account, and entry 8 falls after March.
        executa(con, {
            "INSERT INTO BANCOS (BANCO, NOME) VALUES ('001', 'BANCO DO BRASIL')",
            "INSERT INTO DESCON (CONTA, BANCO, RECUR) VALUES ('BB-1', '001', 'FPM')",
            "INSERT INTO DESCON (CONTA, RECUR) VALUES ('CX-1', 'CAIXA GERAL')",
            "INSERT INTO DESFOR (CODIF, NOME) VALUES (1, 'FORNECEDOR A')",
            "INSERT INTO ORDPAG (ORDPG, CODIF, DTPAG) VALUES (10, 1, '2013-03-05')",
            "INSERT INTO ORDPAG (ORDPG, CODIF, DTPAG) VALUES (11, 1, '2013-02-01')",
            "INSERT INTO DESPES (PKEMP, NEMPG, DOCUM) VALUES (1, 101, 'NF 1')",
            "INSERT INTO DESPES (PKEMP, NEMPG, DOCUM) VALUES (2, 102, 'NF 22')",
            "INSERT INTO DESPES (PKEMP, NEMPG) VALUES (3, 103)",
            "INSERT INTO DESPES (PKEMP, NEMPG, DOCUM) VALUES (4, 104, 'NF 4')",
            "INSERT INTO DESPES (PKEMP, NEMPG, DOCUM) VALUES (5, 105, 'NF FORA')",
            "INSERT INTO SUBORD (ORDPG, PKEMP, NUMSUB) VALUES (10, 1, 0)",
            "INSERT INTO SUBORD (ORDPG, PKEMP, NUMSUB) VALUES (10, 2, 1)",
            "INSERT INTO SUBORD (ORDPG, PKEMP, NUMSUB) VALUES (10, 3, 2)",
            "INSERT INTO SUBORD (ORDPG, PKEMP, NUMSUB) VALUES (10, 4, 0)",
            "INSERT INTO SUBORD (ORDPG, PKEMP, NUMSUB) VALUES (11, 5, 0)",
            "INSERT INTO CHEQORD (CHEQORD, ORDPG) VALUES (500, 10)",
            "INSERT INTO ORDCRE (ORDCRE) VALUES (900)",
            // Before the period: 1000 in, 250.50 out of the bank account.
            "INSERT INTO ORDCAI (ID, CONTA, DTLAN, CREDI, DEBIT, REG, NOME) VALUES (1, 'BB-1', '2013-02-20', 1000, 0, 1, 'ABERTURA')",
            "INSERT INTO ORDCAI (ID, CONTA, DTLAN, CREDI, DEBIT, REG, NOME) VALUES (2, 'BB-1', '2013-02-28', 0, 250.50, 2, 'TARIFA')",
            "INSERT INTO ORDCAI (ID, CONTA, DTLAN, CREDI, DEBIT, REG, NOME, CHEQORD) VALUES (3, 'BB-1', '2013-03-05', 0, 300, 3, 'PAGAMENTO OP 10', 500)",
            "INSERT INTO ORDCAI (ID, CONTA, DTLAN, CREDI, DEBIT, REG, NOME, ORDCRE) VALUES (4, 'BB-1', '2013-03-05', 100.25, 0, 4, 'RECEITA', 900)",
            "INSERT INTO ORDCAI (ID, CONTA, DTLAN, CREDI, DEBIT, REG, NOME, NTRANSF) VALUES (5, 'BB-1', '2013-03-31', 0, 50, 5, 'PARA O CAIXA', 1)",
            "INSERT INTO ORDCAI (ID, CONTA, DTLAN, CREDI, DEBIT, REG, NOME, NTRANSF) VALUES (6, 'CX-1', '2013-03-10', 50, 0, 6, 'DO BANCO', 1)",
            // After the period.
            "INSERT INTO ORDCAI (ID, CONTA, DTLAN, CREDI, DEBIT, REG, NOME, ORDCRE) VALUES (8, 'BB-1', '2013-04-01', 5, 0, 8, 'RECEITA', 900)",
        });
    }
};

TEST_F(RazaoBanco, RunningBalancePerAccountFromTheBalanceBroughtForward)
{
    // Records each (done, total) pair that the calculation reports through its progress callback.
    QList<std::pair<int, int>> passos;
    const QList<LancamentoRazao> l = AnexoVII::calcula(&con, QDate(2013, 3, 1), QDate(2013, 3, 31),
                                                       [&](int p, int t) { passos << std::pair{p, t}; });
    // Entries 3, 4 and 5 of BB-1 and entry 6 of CX-1. Entries 1 and 2 only feed the balance
    // brought forward, and entry 8 is after the period.
    ASSERT_EQ(l.size(), 4);
    // Progress starts at 0 of 4 and ends at 4 of 4; the total equals the number of entries
    // returned.
    EXPECT_EQ(passos.first(), (std::pair{0, 4}));
    EXPECT_EQ(passos.last(), (std::pair{4, 4}));
    EXPECT_EQ(l[0].reg, 3);
    EXPECT_EQ(l[0].ordpg, 10);
    EXPECT_EQ(l[0].bancoNome, QStringLiteral("BANCO DO BRASIL"));
    // 1000 - 250.50 from the two February entries.
    EXPECT_EQ(*l[0].saldoAnterior, d("749.50"));
    // 749.50 - 300 after the payment on March 5.
    EXPECT_EQ(l[0].saldoAtual, d("449.50"));
    // The receipt on the same day follows it: 449.50 + 100.25; the transfer on March 31 then takes
    // away 50.
    EXPECT_EQ(l[1].saldoAtual, d("549.75"));
    EXPECT_EQ(l[2].saldoAtual, d("499.75"));   // the period's last day counts
    // The cash account starts from nothing, not from the bank's balance.
    EXPECT_EQ(l[3].conta, QStringLiteral("CX-1"));
    // saldoAnterior is optional. The cash account has no entry before March, so it stays unset and
    // the running balance starts at zero.
    EXPECT_FALSE(l[3].saldoAnterior);
    EXPECT_EQ(l[3].saldoAtual, d("50"));
    EXPECT_TRUE(l[3].bancoNome.isEmpty());
    // The order's commitments, one a line, cut at 20 characters; its documents.
    EXPECT_EQ(l[0].empSub, QStringLiteral("101/0\n102/1\n103/2\n10"));
    // PKEMP 3 has no DOCUM, which leaves an empty line between "NF 22" and "NF 4"; unlike empSub,
    // this text is not cut.
    EXPECT_EQ(l[0].docum, QStringLiteral("NF 1\nNF 22\n\nNF 4"));
    // Entry 4 is a receipt linked to ORDCRE 900 with no payment order, so both texts stay empty.
    EXPECT_TRUE(l[1].empSub.isEmpty());
    EXPECT_TRUE(l[1].docum.isEmpty());

    const Documento doc = CriaRelatorioAnexoVII(l)->prepara();
    // Amounts print without a sign; dbSinal carries "-" for debits and "+" for credits, in entry
    // order.
    EXPECT_EQ(doc.textos(QStringLiteral("dbValor")), (QStringList{QStringLiteral("300,00"), QStringLiteral("100,25"),
                                                                  QStringLiteral("50,00"), QStringLiteral("50,00")}));
    EXPECT_EQ(doc.textos(QStringLiteral("dbSinal")),
              (QStringList{QStringLiteral("-"), QStringLiteral("+"), QStringLiteral("-"), QStringLiteral("+")}));
    // One balance brought forward per account; the unset one of CX-1 prints as zero.
    EXPECT_EQ(doc.textos(QStringLiteral("SaldoAnterior")), (QStringList{QStringLiteral("749,50"), QStringLiteral("0,00")}));
    EXPECT_EQ(doc.textos(QStringLiteral("ResumoAnterior")), (QStringList{QStringLiteral("749,50"), QStringLiteral("0,00")}));
    // One closing balance per day and account: BB-1 on March 5 and March 31, CX-1 on March 10.
    // dbDTLAN likewise prints one date per day group.
    EXPECT_EQ(doc.textos(QStringLiteral("SaldoAtualDia")),
              (QStringList{QStringLiteral("549,75"), QStringLiteral("499,75"), QStringLiteral("50,00")}));
    // BB-1 has debits of 300 + 50 and credits of 100.25; CX-1 has only the 50 received from the
    // bank.
    EXPECT_EQ(doc.textos(QStringLiteral("SomaDebitos")), (QStringList{QStringLiteral("350,00"), QStringLiteral("0,00")}));
    EXPECT_EQ(doc.textos(QStringLiteral("SomaCreditos")), (QStringList{QStringLiteral("100,25"), QStringLiteral("50,00")}));
    EXPECT_EQ(doc.textos(QStringLiteral("ResumoAtual")), (QStringList{QStringLiteral("499,75"), QStringLiteral("50,00")}));
    EXPECT_EQ(doc.textos(QStringLiteral("dbDTLAN")),
              (QStringList{QStringLiteral("05/03/2013"), QStringLiteral("31/03/2013"), QStringLiteral("10/03/2013")}));
    EXPECT_EQ(doc.textos(QStringLiteral("lblContrapartida")), QStringList{QStringLiteral("Contrapartida")});
}

TEST_F(RazaoBanco, ANegativeBalanceBroughtForwardPrintsItsSign)
{
    // Starting on March 6 moves both March 5 entries into the balance brought forward: 749.50 -
    // 300 + 100.25 = 549.75. That leaves entries 5 and 6 in the period.
    const QList<LancamentoRazao> l = AnexoVII::calcula(&con, QDate(2013, 3, 6), QDate(2013, 3, 31));
    ASSERT_EQ(l.size(), 2);
    EXPECT_EQ(*l[0].saldoAnterior, d("549.75"));
    // Without the opening entry the bank account starts March at -250.50.
    executa(con, {"DELETE FROM ORDCAI WHERE ID = 1"});
    // Without entry 1, the bank account starts March at -250.50 after the February fee.
    const Documento doc = CriaRelatorioAnexoVII(AnexoVII::calcula(&con, QDate(2013, 3, 1), QDate(2013, 3, 31)))->prepara();
    // This field shows the magnitude and SinalAnterior the sign, while ResumoAnterior prints the
    // signed value.
    EXPECT_EQ(doc.textos(QStringLiteral("SaldoAnterior")).first(), QStringLiteral("250,50"));
    EXPECT_EQ(doc.textos(QStringLiteral("SinalAnterior")).first(), QStringLiteral("-"));
    EXPECT_EQ(doc.textos(QStringLiteral("ResumoAnterior")).first(), QStringLiteral("-250,50"));
    EXPECT_EQ(doc.textos(QStringLiteral("SinalAtualDia")).first(), QStringLiteral("-"));   // -550.50 + 100.25
}

// ---- TC-08 ------------------------------------------------------------------

struct CasoDiferenca {
    // Budgeted and current amounts, as dot-decimal literals passed through d.
    const char* previsto;
    const char* atual;
    const char* mais;    // empty: not set
    const char* menos;
};

// Each instance receives one CasoDiferenca through GetParam.
class DiferencasReceita : public ::testing::TestWithParam<CasoDiferenca> {};

TEST_P(DiferencasReceita, SideAndSignOfTheDifference)
{
    const CasoDiferenca& c = GetParam();
    NivelComparativo n;
    n.previsto = d(c.previsto);
    n.atual = d(c.atual);
    // Turns an empty literal into an unset optional, so each case states which side, if any,
    // should carry the difference.
    auto esperado = [](const char* t) { return *t ? std::optional<Dinheiro>(d(t)) : std::nullopt; };
    EXPECT_EQ(n.difMais(), esperado(c.mais));
    EXPECT_EQ(n.difMenos(), esperado(c.menos));
}

// 1000 against 350 gives 650 short; 1000 against 1200 gives 200 over; equal amounts give neither
// side. With no budget, collecting 80 puts -80 on the short side. For a negative budget of -100,
// collecting -150 puts -50 on the over side.
INSTANTIATE_TEST_SUITE_P(Casos, DiferencasReceita,
                         ::testing::Values(CasoDiferenca{"1000", "350", "", "650"},
                                           CasoDiferenca{"1000", "1200", "200", ""},
                                           CasoDiferenca{"500", "500", "", ""},
                                           // Not budgeted, collected: a negative shortfall.
                                           CasoDiferenca{"0", "80", "", "-80"},
                                           // A deduction: collected less than its negative budget.
                                           CasoDiferenca{"-100", "-150", "-50", ""},
                                           CasoDiferenca{"0", "0", "", ""}),
                         teste::nomePorTexto([](const CasoDiferenca& c) {
                             // Names each instance from its two amounts; no two cases share the
                             // same pair.
                             return QStringLiteral("previsto %1 atual %2").arg(c.previsto, c.atual);
                         }));

// The totals give formatted text rather than optionals. The side without a difference prints
// "0.00" with a dot, while a real difference uses the comma-decimal format.
TEST(TotaisReceita, TheTotalsDifferenceFallsOnOneSideAndTheOtherPrintsZero)
{
    ComparativoReceita c;
    c.totalPrevisto = d("1500");
    c.totalAtual = d("1500");
    EXPECT_EQ(c.sumDifMais(), QStringLiteral("0.00"));
    EXPECT_EQ(c.sumDifMenos(), QStringLiteral("0.00"));
    c.totalAtual = d("2734.50");
    // 2734.50 - 1500 = 1234.50 over.
    EXPECT_EQ(c.sumDifMais(), QStringLiteral("1.234,50"));
    EXPECT_EQ(c.sumDifMenos(), QStringLiteral("0.00"));
    c.totalAtual = d("930");
    EXPECT_EQ(c.sumDifMais(), QStringLiteral("0.00"));
    // 1500 - 930 = 570 short.
    EXPECT_EQ(c.sumDifMenos(), QStringLiteral("570,00"));
}

TEST_F(Anexos6a11, RevenueComparedByLevelWithoutRowsForLevelsThatDoNotApply)
{
    // RECTAB names three levels, and the allocations carry three-group codes. Allocation 3 has no
    // budget and collects 80 in March and 999 in April.
    executa(con, {
        "INSERT INTO RECTAB (CODRE, NOMRE) VALUES ('1000.00.00.00', 'RECEITAS CORRENTES')",
        "INSERT INTO RECTAB (CODRE, NOMRE) VALUES ('1100.00.00.00', 'RECEITA TRIBUTÁRIA')",
        "INSERT INTO RECTAB (CODRE, NOMRE) VALUES ('1900.00.00.00', 'OUTRAS RECEITAS CORRENTES')",
        "INSERT INTO RECDIS (FICHA, CODRE, EXTRA, TOTOR) VALUES (1, '1112.02.00', 'N', 1000)",
        "INSERT INTO RECDIS (FICHA, CODRE, EXTRA, TOTOR) VALUES (2, '1113.05.00', 'N', 500)",
        "INSERT INTO RECDIS (FICHA, CODRE, EXTRA, TOTOR) VALUES (3, '1922.99.00', 'N', 0)",
        "INSERT INTO RECEIT (ID, FICHA, DTLAN, VAREC) VALUES (1, 1, '2013-02-10', 100)",
        "INSERT INTO RECEIT (ID, FICHA, DTLAN, VAREC) VALUES (2, 1, '2013-03-10', 250)",
        "INSERT INTO RECEIT (ID, FICHA, DTLAN, VAREC) VALUES (3, 2, '2013-03-31', 500)",
        "INSERT INTO RECEIT (ID, FICHA, DTLAN, VAREC) VALUES (4, 3, '2013-03-01', 80)",
        "INSERT INTO RECEIT (ID, FICHA, DTLAN, VAREC) VALUES (5, 3, '2013-04-01', 999)",
    });
    const ComparativoReceita c = AnexoVIII::calcula(&con, QDate(2013, 3, 1), QDate(2013, 3, 31));
    // 1000 + 500 + 0.
    EXPECT_EQ(c.totalPrevisto, d("1500"));
    // March alone: 250 + 500 on the last day + 80.
    EXPECT_EQ(c.totalMes, d("830"));
    // Adds February's 100; April's 999 is after the period.
    EXPECT_EQ(c.totalAtual, d("930"));
    ASSERT_FALSE(c.niveis.isEmpty());
    QStringList codigos;
    // Every level row carries a code. The rows must come in ascending code order, and no code may
    // repeat: removeDuplicates returns how many it dropped.
    for (const NivelComparativo& n : c.niveis) {
        EXPECT_FALSE(n.nivel.isEmpty());
        codigos << n.nivel;
    }
    QStringList ordenados = codigos;
    ordenados.sort();
    EXPECT_EQ(codigos, ordenados);
    EXPECT_EQ(codigos.removeDuplicates(), 0);
    const NivelComparativo& raiz = c.niveis.first();
    // The first row is the root level, holding the whole 930 collected and 1500 - 930 = 570 short.
    EXPECT_EQ(raiz.nivel, QStringLiteral("1000.00.00.00"));
    EXPECT_EQ(raiz.nome, QStringLiteral("RECEITAS CORRENTES"));
    EXPECT_EQ(raiz.atual, d("930"));
    EXPECT_EQ(*raiz.difMenos(), d("570"));
    // Looks up a level by code and returns a copy; an absent code records a failure and yields an
    // empty level.
    auto nivel = [&](const char* codigo) {
        for (const NivelComparativo& n : c.niveis)
            if (n.nivel == QLatin1String(codigo))
                return n;
        ADD_FAILURE() << codigo;
        return NivelComparativo{};
    };
    // Level 1100 takes in allocations 1 and 2: 250 + 500 in March.
    EXPECT_EQ(nivel("1100.00.00.00").mes, d("750"));
    // Level 1900 has no budget, so its 80 shows as -80 short, as in the parameter case.
    EXPECT_EQ(*nivel("1900.00.00.00").difMenos(), d("-80"));
    // Allocation 2's code appears as a level padded to four groups, with 500 budgeted and 500
    // collected, so both sides stay unset.
    EXPECT_FALSE(nivel("1113.05.00.00").difMais());   // collected what was budgeted
    EXPECT_FALSE(nivel("1113.05.00.00").difMenos());

    const Documento doc = CriaRelatorioAnexoVIII(c)->prepara();
    // The placed totals follow the same rule: no excess prints "0.00", and the shortfall prints
    // 570.
    EXPECT_EQ(doc.textos(QStringLiteral("lblSumPrev")), QStringList{QStringLiteral("1.500,00")});
    EXPECT_EQ(doc.textos(QStringLiteral("lblSumDifMais")), QStringList{QStringLiteral("0.00")});
    EXPECT_EQ(doc.textos(QStringLiteral("lblSumDifMenos")), QStringList{QStringLiteral("570,00")});
    EXPECT_EQ(doc.textos(QStringLiteral("dbNOME")).first(), QStringLiteral("RECEITAS CORRENTES"));
    EXPECT_TRUE(doc.textos(QStringLiteral("dbDIFMENOS")).contains(QStringLiteral("-80,00")));
    EXPECT_EQ(doc.textos(QStringLiteral("lblParaMenos")), QStringList{QStringLiteral("PARA (-)")});
}

// ---- TC-09 ------------------------------------------------------------------

TEST_F(Anexos6a11, AuthorisedAgainstRealisedUpToTheDate)
{
    alocacoes();
    // Runs up to a date rather than a month; March 31 includes the last day's credit of 50.
    const QList<LinhaComparativoDespesa> linhas = AnexoIX::calcula(&con, QDate(2013, 3, 31));
    // Same selection and order as TC-06: allocation 3, without a functional code, stays out.
    EXPECT_EQ(fichas(linhas), (QList<int>{1, 5, 4, 2}));
    const LinhaComparativoDespesa& f1 = ficha(linhas, 1);
    // 1000 + 100 - 30 + 50, all of it budgetary since the initial amount is above zero.
    EXPECT_EQ(f1.orcamentario(), d("1120"));
    EXPECT_EQ(f1.extraorcamentario(), Dinheiro());
    EXPECT_EQ(f1.realizada, d("450"));   // 300 + 200 - 40 - 10
    // 1120 - 450.
    EXPECT_EQ(f1.diferenca(), d("670"));
    // With no action set, the title comes from the project, 2001 in TABPROJATIV.
    EXPECT_EQ(f1.tituloFuncional(), QStringLiteral("MANUTENÇÃO DO GABINETE"));
    // No initial amount: its changes are special credits.
    const LinhaComparativoDespesa& f2 = ficha(linhas, 2);
    // Allocation 2's 400 counts as special credit: 400 - 60 = 340, and its title comes from
    // TABACAO because ACAO is set.
    EXPECT_EQ(f2.orcamentario(), Dinheiro());
    EXPECT_EQ(f2.extraorcamentario(), d("400"));
    EXPECT_EQ(f2.diferenca(), d("340"));
    EXPECT_EQ(f2.tituloFuncional(), QStringLiteral("AÇÃO PRAÇAS"));
    // Allocation 5 has no movement, so its total is the initial 200.
    EXPECT_EQ(ficha(linhas, 5).total(), d("200"));

    // A day earlier the last day's supplementation is left out.
    EXPECT_EQ(ficha(AnexoIX::calcula(&con, QDate(2013, 3, 30)), 1).orcamentario(), d("1070"));

    const Documento doc = CriaRelatorioAnexoIX(linhas)->prepara();
    // 1120 + 200 + 0 + 0 over allocations 1, 5, 4 and 2.
    EXPECT_EQ(doc.textos(QStringLiteral("TotalOrcamentario_Orcamentario")), QStringList{QStringLiteral("1.320,00")});
    // 450 + 0 + 80 + 60; here allocation 4's extra-budget commitment counts as realised.
    EXPECT_EQ(doc.textos(QStringLiteral("TotalOrcamentario_Realizada")), QStringList{QStringLiteral("590,00")});
    // Sum of the differences: 670 + 200 - 80 + 340.
    EXPECT_EQ(doc.textos(QStringLiteral("TotalOrcamentario_Diferenca")), QStringList{QStringLiteral("1.130,00")});
    // GABINETE 1120 + 200 + 0, and OBRAS 400.
    EXPECT_EQ(doc.textos(QStringLiteral("TotalLocal_Total")),
              (QStringList{QStringLiteral("1.320,00"), QStringLiteral("400,00")}));
    EXPECT_EQ(doc.textos(QStringLiteral("TotalOrgao_Total")), QStringList{QStringLiteral("1.720,00")});
    // The title prints once for allocations 1, 5 and 4, which share project 2001, and once for
    // allocation 2.
    EXPECT_EQ(doc.textos(QStringLiteral("dbTITULOFUNCIONAL")),
              (QStringList{QStringLiteral("MANUTENÇÃO DO GABINETE"), QStringLiteral("AÇÃO PRAÇAS")}));
    EXPECT_TRUE(doc.textos(QStringLiteral("TotalUnid_Total")).isEmpty());   // hidden footer
    // lblSoftware is placed once on every page.
    EXPECT_EQ(int(doc.textos(QStringLiteral("lblSoftware")).size()), doc.totalPaginas());
}

TEST_F(Anexos6a11, EmptyComparisonStillPrintsItsPage)
{
    // Without alocacoes there are no rows; the report still gives one page with zero totals.
    const Documento doc = CriaRelatorioAnexoIX(AnexoIX::calcula(&con, QDate(2013, 3, 31)))->prepara();
    EXPECT_EQ(doc.totalPaginas(), 1);
    EXPECT_EQ(doc.textos(QStringLiteral("TotalOrcamentario_Total")), QStringList{QStringLiteral("0,00")});
}

// ---- TC-10 ------------------------------------------------------------------

TEST_F(Anexos6a11, SupplementationsAndReductionsOfTheMonthAndTheYear)
{
    alocacoes();
    const QList<LinhaSuplementacao> marco = AnexoX::calcula(&con, 3);
    // Only allocations with a credit change up to March appear, including allocation 3, which
    // TC-06 leaves out; allocations 4 and 5 have no change.
    EXPECT_EQ(fichas(marco), (QList<int>{1, 3, 2}));
    const LinhaSuplementacao& f1 = ficha(marco, 1);
    // The 50 of March 31; reductions come as positive amounts, 30 for -30.
    EXPECT_EQ(f1.suplePosPer, d("50"));
    EXPECT_EQ(f1.supleNegPer, d("30"));
    // 100 in February + 50; April's 999 is left out.
    EXPECT_EQ(f1.suplePosAtu, d("150"));
    EXPECT_EQ(f1.supleNegAtu, d("30"));
    EXPECT_EQ(f1.categoria, QStringLiteral("MATERIAL DE CONSUMO"));
    EXPECT_EQ(ficha(marco, 3).supleNegPer, d("20"));
    // Allocation 2 changed only in January: nothing for the period and 400 for the year.
    EXPECT_EQ(ficha(marco, 2).suplePosPer, Dinheiro());
    EXPECT_EQ(ficha(marco, 2).suplePosAtu, d("400"));
    // In January only the allocation changed in January.
    EXPECT_EQ(fichas(AnexoX::calcula(&con, 1)), QList<int>{2});

    const Documento doc = CriaRelatorioAnexoX(marco)->prepara();
    // GABINETE 150 + 0, because allocation 3 has only a reduction; OBRAS 400.
    EXPECT_EQ(doc.textos(QStringLiteral("TU_SuplePosAtu")), (QStringList{QStringLiteral("150,00"), QStringLiteral("400,00")}));
    // 30 + 20 from allocations 1 and 3.
    EXPECT_EQ(doc.textos(QStringLiteral("TG_SupleNegPer")), QStringList{QStringLiteral("50,00")});
    EXPECT_EQ(doc.textos(QStringLiteral("lblSuplementacoes")).first(),
              QStringLiteral("----------------- Suplementações ---------------"));

    // Without rows: the pages, blank.
    const Documento vazio = CriaRelatorioAnexoX({})->prepara();
    // An empty list still yields one page with a zero grand total.
    EXPECT_EQ(vazio.totalPaginas(), 1);
    EXPECT_EQ(vazio.textos(QStringLiteral("TG_SuplePosAtu")), QStringList{QStringLiteral("0,00")});
}

// ---- TC-11 ------------------------------------------------------------------

TEST_F(Anexos6a11, BudgetEvolutionAndExecution)
{
    alocacoes();
    const QList<LinhaEvolucao> linhas = AnexoXI::calcula(&con, 3);
    // Same selection and order as TC-06.
    EXPECT_EQ(fichas(linhas), (QList<int>{1, 5, 4, 2}));
    const LinhaEvolucao& f1 = ficha(linhas, 1);
    EXPECT_EQ(f1.supleAnt, d("100"));
    // Net change of the month: 50 - 30.
    EXPECT_EQ(f1.supleMes, d("20"));
    EXPECT_EQ(f1.dotacaoAtu(), d("1120"));
    // The year's net change: 100 + 20, giving 1000 + 120 = 1120 above.
    EXPECT_EQ(f1.suplementacaoAcu(), d("120"));
    EXPECT_EQ(f1.empMes, d("160"));    // 200 - 40
    // 500 - 50, net of annulments, unlike TC-06, which keeps annulments in separate fields.
    EXPECT_EQ(f1.empAcu, d("450"));
    EXPECT_EQ(f1.pagosMes, d("420"));
    EXPECT_EQ(f1.saldoDisponivel(), d("670"));
    // 450 committed - 420 paid.
    EXPECT_EQ(f1.restosPagar(), d("30"));
    const LinhaEvolucao& f4 = ficha(linhas, 4);
    EXPECT_EQ(f4.pagosAcu, Dinheiro());   // extra-budget payments are not counted
    // All 80 committed stays to be paid because its payment is not counted.
    EXPECT_EQ(f4.restosPagar(), d("80"));
    EXPECT_EQ(ficha(linhas, 2).dotacaoAtu(), d("400"));

    // The city text is set on the report directly; the header comes from the client row and the
    // reference month.
    auto r = CriaRelatorioAnexoXI(linhas);
    r->defineTexto(QStringLiteral("cidade"), QStringLiteral("SANTA LUZIA"));
    PreencheCabecalho(*r, ClienteRelatorio::le(&con), MesRefMes(3, 2013));
    const Documento doc = r->prepara();
    // 1120 + 200 + 0 + 400.
    EXPECT_EQ(doc.textos(QStringLiteral("TG_DotacaoAtu")), QStringList{QStringLiteral("1.720,00")});
    // GABINETE 420 + 0 + 0, without allocation 4's 80; OBRAS 60.
    EXPECT_EQ(doc.textos(QStringLiteral("TU_PagosMes")), (QStringList{QStringLiteral("420,00"), QStringLiteral("60,00")}));
    EXPECT_EQ(doc.textos(QStringLiteral("MesRef")).first(), QStringLiteral("Março/2013"));
    // PREN of the client row, and below it CON as the first role.
    EXPECT_EQ(doc.textos(QStringLiteral("nome2")), QStringList{QStringLiteral("PREFEITO X")});
    EXPECT_EQ(doc.textos(QStringLiteral("cargo1")), QStringList{QStringLiteral("CRC")});
    EXPECT_TRUE(doc.procura(QStringLiteral("nome3")).empty());   // no third signature
    EXPECT_EQ(doc.textos(QStringLiteral("cidade")), QStringList{QStringLiteral("SANTA LUZIA")});
    // The headings of each unit and again in the summary.
    EXPECT_EQ(doc.textos(QStringLiteral("lblOrcamento")).size(), 2);
    EXPECT_EQ(doc.textos(QStringLiteral("lblOrcamentoSumario")), QStringList{QStringLiteral("O R Ç A M E N T O")});
}

// ---- the period and the menu ---------------------------------------------------

TEST(PeriodoAnexos6a11, AReportThatNeedsTheDatesRefusesTextThatIsNoDate)
{
    // A day.month.year string with dots becomes a QDate.
    EXPECT_EQ(DataDoPeriodoObrigatoria(QStringLiteral("31.03.2013")), QDate(2013, 3, 31));
    // The try block lets the test read the exception's message; FAIL() runs only if no exception
    // is thrown.
    try {
        DataDoPeriodoObrigatoria(QString());
        FAIL();
    } catch (const ErroConversao& e) {
        // The message quotes the rejected text, here empty.
        EXPECT_EQ(e.texto(), QStringLiteral("'' não é uma data válida"));
    }
    // Well-formed text naming a day that does not exist is refused too.
    EXPECT_THROW(DataDoPeriodoObrigatoria(QStringLiteral("31.02.2013")), ErroConversao);
}

TEST(MenuAnexos6a11, TheItemsAreEnabledAndTheMonthOnlyOnesRefuseATypedPeriod)
{
    // Collects the messages raised during the test, read back through textos().
    GravadorMensagens gravador;
    // The items refused here open no database.
    Conexao con{QStringLiteral("menu6a11")};
    // The menu is built over a session on a connection that none of the refused items opens.
    TfrmPE_ANEXOS menu(Sessao{con});
    QTreeWidget* lista = menu.lista();
    // Top-level items 5 to 10 are the six entries checked here, and each must be enabled.
    for (int i = 5; i <= 10; ++i)
        EXPECT_FALSE(lista->topLevelItem(i)->isDisabled()) << i;
    // For items 5, 9 and 10, a typed start and end date is refused: the click gives exactly one
    // warning and leaves the item unmarked.
    for (int i : {5, 9, 10}) {
        // Cleared for each item, so the count of one belongs to that item alone.
        gravador.limpa();
        menu.evDTINI->setText(QStringLiteral("01/03/2013"));
        menu.evDTFIM->setText(QStringLiteral("31/03/2013"));
        lista->setCurrentItem(lista->topLevelItem(i));
        menu.ListView1Click();
        ASSERT_EQ(gravador.textos().size(), 1) << i;
        EXPECT_EQ(gravador.textos().first(),
                  QStringLiteral("Atenção | É Necessário Escolher o Mês de Referência para Esse Relatório!"));
        EXPECT_FALSE(menu.marcado(i));
    }
}

} // namespace
