// Files 18 to 23 (payments, payment items, withholdings, budget revenue,
// extra-budget revenue and expense) on a small accounting database: whole
// records computed by hand, in March under a comma and under a full stop as
// decimal separator, and in January.
#include "common/BancoTeste.h"
#include "common/ComandosBanco.h"
#include "data/Conexao.h"
#include "sagres/CatalogoSagres.h"
#include "sagres/GeradorSagres.h"
#include "sagres/LogErrosSagres.h"
#include "sagres/StatusSagres.h"

#include "platform/Locale.h"
#include "platform/TextoAnsi.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <limits>

using namespace vivez;

namespace {

// Six zeros that open and close every expected record built by the helpers below, so each helper
// starts and ends with this constant.
const QString Z6 = QStringLiteral("000000");

using teste::executa;

// Units, allocations (budget and extra-budget), commitments and payments,
// withholdings, revenue allocations, collections and deductions.
void carregaMovimento(Conexao& db)
{
    // Every expected record in the tests is derived from these rows. For example, item 1 of
    // commitment 15 in March is 600 + 0.50 = 600.50. Ficha 102's withholdings are 33 + 33.01 =
    // 66.01, the same sum as its March receipts 66 + 0.01. Ficha 103 nets 100 - 250.25 = -150.25
    // in March. Ficha 100 (ISS) takes 30 + 7 = 37 in March and 12 in January. CODAUDESP 2 and 150
    // become the entity fields 000002 and 000150, and VINCODIGO_TCE '13' becomes the source 13.
    executa(db, {
        "INSERT INTO TABEMPRESA (EMPRESA, NOME, TIPO, CODAUDESP) VALUES (1, 'PREFEITURA', '1', 2)",
        "INSERT INTO TABEMPRESA (EMPRESA, NOME, TIPO, CODAUDESP) VALUES (2, 'CÂMARA', '2', 150)",
        "INSERT INTO TABEMPRESA (EMPRESA, NOME, TIPO, CODAUDESP) VALUES (3, 'FUNDO', '3', 300)",
        "INSERT INTO TABUNIDADE (CODLO, NOME) VALUES ('02001', 'SECRETARIA DE EDUCAÇÃO')",
        "INSERT INTO VINCODIGO (VINGRUPO, VINCODIGO, VINCODIGONOME, VINCODIGO_TCE) VALUES ('01', '001', 'PRÓPRIOS', '13')",
        "INSERT INTO VINCODIGO (VINGRUPO, VINCODIGO, VINCODIGONOME, VINCODIGO_TCE) VALUES ('02', '002', 'FUNDEB', NULL)",
        "INSERT INTO DESFOR (CODIF, NOME, INSMF) VALUES (1, 'COMERCIAL LTDA', '12345678000199')",
        "INSERT INTO DESFOR (CODIF, NOME, INSMF) VALUES (2, 'JOSÉ DA SILVA', '12345678909')",

        // Budget allocations: 2 of a unit missing from the register, 3 of
        // carried-over payables, 4 of an entity outside the run.
        "INSERT INTO DESDIS (FICHA, EMPRESA, CODLO, EXTRA, BALCO, VINGRUPO, VINCODIGO) VALUES (1, 1, '02001', 'N', NULL, '01', '001')",
        "INSERT INTO DESDIS (FICHA, EMPRESA, CODLO, EXTRA, BALCO, VINGRUPO, VINCODIGO) VALUES (2, 2, '09999', 'N', '333900000', '02', '002')",
        "INSERT INTO DESDIS (FICHA, EMPRESA, CODLO, EXTRA, BALCO, VINGRUPO, VINCODIGO) VALUES (3, 1, '02001', 'N', '321110000', '01', '001')",
        "INSERT INTO DESDIS (FICHA, EMPRESA, CODLO, EXTRA, BALCO, VINGRUPO, VINCODIGO) VALUES (4, 3, '02001', 'N', NULL, '01', '001')",
        // Extra-budget allocations.
        "INSERT INTO DESDIS (FICHA, EMPRESA, CODLO, EXTRA, BALCO, BALCO_TCE, FICHA_EXTRA, RPROC, VINGRUPO, VINCODIGO) "
        "VALUES (10, 1, '02001', 'S', '218810100', '218810199', 1, NULL, '01', '001')",
        "INSERT INTO DESDIS (FICHA, EMPRESA, CODLO, EXTRA, BALCO, BALCO_TCE, FICHA_EXTRA, RPROC, VINGRUPO, VINCODIGO) "
        "VALUES (11, 1, '02001', 'S', '323710000', '218810199', 1, NULL, '01', '001')",
        "INSERT INTO DESDIS (FICHA, EMPRESA, CODLO, EXTRA, BALCO, BALCO_TCE, FICHA_EXTRA, RPROC, VINGRUPO, VINCODIGO) "
        "VALUES (12, 2, '02001', 'S', '321110000', NULL, 1, 'N', '02', '002')",
        "INSERT INTO DESDIS (FICHA, EMPRESA, CODLO, EXTRA, BALCO, BALCO_TCE, FICHA_EXTRA, RPROC, VINGRUPO, VINCODIGO) "
        "VALUES (13, 1, '02001', 'S', '321120000', NULL, 1, 'S', '01', '001')",
        "INSERT INTO DESDIS (FICHA, EMPRESA, CODLO, EXTRA, BALCO, BALCO_TCE, FICHA_EXTRA, RPROC, VINGRUPO, VINCODIGO) "
        "VALUES (14, 1, '02001', 'S', '218810100', NULL, 1, NULL, '01', '001')",
        "INSERT INTO EXTRA (EXTRA, EMPRESA, NOME, BALCO_TCE) VALUES (1, 1, 'INSS', '218810101')",
        "INSERT INTO EXTRA (EXTRA, EMPRESA, NOME, BALCO_TCE) VALUES (2, 1, 'IRRF', NULL)",
        "INSERT INTO EXTRA (EXTRA, EMPRESA, NOME, BALCO_TCE) VALUES (1, 2, 'INSS', '218810102')",

        "INSERT INTO DESPES (PKEMP, NEMPG, FICHA, CODIF, VADEM, VINGRUPO, VINCODIGO) VALUES (1, 15, 1, 1, 1000, '01', '001')",
        "INSERT INTO DESPES (PKEMP, NEMPG, FICHA, CODIF, VADEM, VINGRUPO, VINCODIGO) VALUES (2, 27, 2, 2, 500, '02', '002')",
        "INSERT INTO DESPES (PKEMP, NEMPG, FICHA, CODIF, VADEM, VINGRUPO, VINCODIGO) VALUES (3, 31, 3, 1, 300, '01', '001')",
        "INSERT INTO DESPES (PKEMP, NEMPG, FICHA, CODIF, VADEM, VINGRUPO, VINCODIGO) VALUES (4, 40, 4, 1, 100, '01', '001')",
        "INSERT INTO DESPES (PKEMP, PKEMPA, NEMPG, FICHA, CODIF, VADEM, VINGRUPO, VINCODIGO) VALUES (5, 1, 15, 1, 1, -50, '01', '001')",
        // Extra-budget payments, each on its own row.
        "INSERT INTO DESPES (PKEMP, NEMPG, FICHA, CODIF, VADEM, VAPAG, DTPAG, SUBEM, VINGRUPO, VINCODIGO) VALUES (20, 60, 10, 1, 80, 80, '2013-03-28', 0, '01', '001')",
        "INSERT INTO DESPES (PKEMP, NEMPG, FICHA, CODIF, VADEM, VAPAG, DTPAG, SUBEM, VINGRUPO, VINCODIGO) VALUES (21, 61, 11, 1, 40, 40, '2013-03-15', 0, '01', '001')",
        "INSERT INTO DESPES (PKEMP, NEMPG, FICHA, CODIF, VADEM, VAPAG, DTPAG, SUBEM, VINGRUPO, VINCODIGO) VALUES (22, 62, 12, 1, 70, 70, '2013-03-15', 0, '01', '001')",
        "INSERT INTO DESPES (PKEMP, NEMPG, FICHA, CODIF, VADEM, VAPAG, DTPAG, SUBEM, VINGRUPO, VINCODIGO) VALUES (23, 63, 13, 1, 90, 90.10, '2013-03-15', 0, '01', '001')",
        "INSERT INTO DESPES (PKEMP, NEMPG, FICHA, CODIF, VADEM, VAPAG, DTPAG, SUBEM, VINGRUPO, VINCODIGO) VALUES (24, 64, 14, 1, -15, -15, '2013-03-20', 0, '01', '001')",
        "INSERT INTO DESPES (PKEMP, NEMPG, FICHA, CODIF, VADEM, VAPAG, DTPAG, SUBEM, VINGRUPO, VINCODIGO) VALUES (25, 65, 10, 1, 5, 5, '2013-01-02', 0, '01', '001')",
        "INSERT INTO DESPES (PKEMP, NEMPG, FICHA, CODIF, VADEM, VAPAG, DTPAG, SUBEM, VINGRUPO, VINCODIGO) VALUES (26, 66, 10, 1, 6, 6, '2013-02-01', 0, '01', '001')",
        // A group of a carried-over payable that nets to zero.
        "INSERT INTO DESPES (PKEMP, NEMPG, FICHA, CODIF, VADEM, VAPAG, DTPAG, SUBEM, VINGRUPO, VINCODIGO) VALUES (27, 67, 13, 1, 7, 7, '2013-01-10', 0, '01', '001')",
        "INSERT INTO DESPES (PKEMP, NEMPG, FICHA, CODIF, VADEM, VAPAG, DTPAG, SUBEM, VINGRUPO, VINCODIGO) VALUES (28, 68, 13, 1, -7, -7, '2013-01-11', 0, '01', '001')",

        "INSERT INTO DESCON (CONTA, EMPRESA, BANCO, AGENCIA, BALCO, CLASSPI) VALUES ('12345-6', 1, '001', '1234', '111', '1')",
        "INSERT INTO DESCON (CONTA, EMPRESA, BANCO, AGENCIA, BALCO, CLASSPI) VALUES ('CX01', 1, NULL, NULL, '311101', '2')",

        // Payment splits: two lines of one item (summed), a cash payment without
        // cheque, a discount, an unlinked source, a carried-over payable, an
        // entity outside the run, an annulment row, and other months.
        "INSERT INTO RATEIO_PAGAMENTO (ID, PKEMP, NEMPG, NUMSUB, CONTA, DTLAN, CHEQN, ITEM, VALOR) VALUES (1, 1, 15, 1, '12345-6', '2013-03-05', '850001', '1', 600)",
        "INSERT INTO RATEIO_PAGAMENTO (ID, PKEMP, NEMPG, NUMSUB, CONTA, DTLAN, CHEQN, ITEM, VALOR) VALUES (2, 1, 15, 1, '12345-6', '2013-03-05', '850001', '1', 0.50)",
        "INSERT INTO RATEIO_PAGAMENTO (ID, PKEMP, NEMPG, NUMSUB, CONTA, DTLAN, CHEQN, ITEM, VALOR) VALUES (3, 1, 15, 1, 'CX01', '2013-03-05', NULL, '2', 99.99)",
        "INSERT INTO RATEIO_PAGAMENTO (ID, PKEMP, NEMPG, NUMSUB, CONTA, DTLAN, CHEQN, ITEM, VALOR) VALUES (4, 1, 15, 1, '12345-6', '2013-03-05', 'DESCONTO', '3', 10)",
        "INSERT INTO RATEIO_PAGAMENTO (ID, PKEMP, NEMPG, NUMSUB, CONTA, DTLAN, CHEQN, ITEM, VALOR) VALUES (5, 2, 27, 2, '12345-6', '2013-03-31', '12', '1', 1234.56)",
        "INSERT INTO RATEIO_PAGAMENTO (ID, PKEMP, NEMPG, NUMSUB, CONTA, DTLAN, CHEQN, ITEM, VALOR) VALUES (6, 3, 31, 1, '12345-6', '2013-03-10', '7', '1', 300)",
        "INSERT INTO RATEIO_PAGAMENTO (ID, PKEMP, NEMPG, NUMSUB, CONTA, DTLAN, CHEQN, ITEM, VALOR) VALUES (7, 4, 40, 1, '12345-6', '2013-03-10', '8', '1', 100)",
        "INSERT INTO RATEIO_PAGAMENTO (ID, PKEMP, NEMPG, NUMSUB, CONTA, DTLAN, CHEQN, ITEM, VALOR) VALUES (8, 5, 15, 1, '12345-6', '2013-03-10', '9', '1', 50)",
        "INSERT INTO RATEIO_PAGAMENTO (ID, PKEMP, NEMPG, NUMSUB, CONTA, DTLAN, CHEQN, ITEM, VALOR) VALUES (9, 1, 15, 1, '12345-6', '2013-01-01', '5', '1', 100)",
        "INSERT INTO RATEIO_PAGAMENTO (ID, PKEMP, NEMPG, NUMSUB, CONTA, DTLAN, CHEQN, ITEM, VALOR) VALUES (10, 1, 15, 1, '12345-6', '2013-02-28', '6', '1', 1)",
        "INSERT INTO RATEIO_PAGAMENTO (ID, PKEMP, NEMPG, NUMSUB, CONTA, DTLAN, CHEQN, ITEM, VALOR) VALUES (11, 1, 15, 2, '12345-6', '2013-04-01', '6', '1', 1)",

        // Revenue allocations: ISS and IRRF (budget), INSS (extra-budget).
        "INSERT INTO RECDIS (FICHA, EMPRESA, CODRE, EXTRA, VINGRUPO, VINCODIGO) VALUES (100, 1, '1113.05.01', 'N', '01', '001')",
        "INSERT INTO RECDIS (FICHA, EMPRESA, CODRE, EXTRA, VINGRUPO, VINCODIGO) VALUES (101, 1, '1112.04.31', 'N', '01', '001')",
        "INSERT INTO RECDIS (FICHA, EMPRESA, CODRE, EXTRA, BALCO, BALCO_TCE, FICHA_EXTRA, VINGRUPO, VINCODIGO) "
        "VALUES (102, 1, '2188.01.01', 'S', '218810100', '218810199', 1, '01', '001')",
        // Withholdings of the liquidations (102 twice for the same liquidation).
        "INSERT INTO DESCSUB (ID, PKEMP, NUMSUB, FICHA, VALOR, COMP) VALUES (1, 1, 1, 100, 30, 'S')",
        "INSERT INTO DESCSUB (ID, PKEMP, NUMSUB, FICHA, VALOR, COMP) VALUES (2, 1, 1, 101, 15.50, 'S')",
        "INSERT INTO DESCSUB (ID, PKEMP, NUMSUB, FICHA, VALOR, COMP) VALUES (3, 1, 1, 102, 33, 'S')",
        "INSERT INTO DESCSUB (ID, PKEMP, NUMSUB, FICHA, VALOR, COMP) VALUES (4, 1, 1, 102, 33.01, 'S')",
        "INSERT INTO DESCSUB (ID, PKEMP, NUMSUB, FICHA, VALOR, COMP) VALUES (5, 2, 2, 102, 4, 'N')",
        "INSERT INTO DESCSUB (ID, PKEMP, NUMSUB, FICHA, VALOR, COMP) VALUES (6, 2, 2, 100, 7, 'S')",
        "INSERT INTO RECEIT (ID, FICHA, PKEMP, NUMSUB, DTLAN, VAREC) VALUES (1, 100, 1, 1, '2013-03-05', 30)",
        "INSERT INTO RECEIT (ID, FICHA, PKEMP, NUMSUB, DTLAN, VAREC) VALUES (2, 101, 1, 1, '2013-03-05', 15.50)",
        "INSERT INTO RECEIT (ID, FICHA, PKEMP, NUMSUB, DTLAN, VAREC) VALUES (3, 102, 1, 1, '2013-03-05', 66)",
        "INSERT INTO RECEIT (ID, FICHA, PKEMP, NUMSUB, DTLAN, VAREC) VALUES (4, 102, 1, 1, '2013-03-06', 0.01)",
        "INSERT INTO RECEIT (ID, FICHA, PKEMP, NUMSUB, DTLAN, VAREC) VALUES (5, 102, 2, 2, '2013-03-31', 4)",
        "INSERT INTO RECEIT (ID, FICHA, PKEMP, NUMSUB, DTLAN, VAREC) VALUES (6, 100, 1, 1, '2013-01-15', 12)",
        "INSERT INTO RECEIT (ID, FICHA, PKEMP, NUMSUB, DTLAN, VAREC) VALUES (7, 100, 2, 2, '2013-03-20', 7)",

        // Budget revenue: 103 collected and more than that annulled in March;
        // 104 a code without level 6; 105 an entity outside the run; 107
        // collected in January only; 112 a code equal to a deduction's.
        "INSERT INTO RECDIS (FICHA, EMPRESA, CODRE, EXTRA, VINGRUPO, VINCODIGO) VALUES (103, 2, '1721.01.02', 'N', '02', '002')",
        "INSERT INTO RECDIS (FICHA, EMPRESA, CODRE, EXTRA, VINGRUPO, VINCODIGO) VALUES (104, 1, '1112.02.00', 'N', '01', '001')",
        "INSERT INTO RECDIS (FICHA, EMPRESA, CODRE, EXTRA, VINGRUPO, VINCODIGO) VALUES (105, 3, '1721.01.02', 'N', '01', '001')",
        "INSERT INTO RECDIS (FICHA, EMPRESA, CODRE, EXTRA, VINGRUPO, VINCODIGO) VALUES (106, 1, '1721.01.02', 'N', '01', '001')",
        "INSERT INTO RECDIS (FICHA, EMPRESA, CODRE, EXTRA, VINGRUPO, VINCODIGO) VALUES (107, 1, '1722.01.01', 'N', '01', '001')",
        "INSERT INTO RECDIS (FICHA, EMPRESA, CODRE, EXTRA, VINGRUPO, VINCODIGO) VALUES (112, 1, '9721.01.02', 'N', '01', '001')",
        "INSERT INTO RECEIT (ID, FICHA, DTLAN, VAREC) VALUES (10, 103, '2013-03-10', 100)",
        "INSERT INTO RECEIT (ID, FICHA, DTLAN, VAREC) VALUES (11, 103, '2013-03-20', -250.25)",
        "INSERT INTO RECEIT (ID, FICHA, DTLAN, VAREC) VALUES (12, 104, '2013-03-10', 500)",
        "INSERT INTO RECEIT (ID, FICHA, DTLAN, VAREC) VALUES (13, 105, '2013-03-10', 999)",
        "INSERT INTO RECEIT (ID, FICHA, DTLAN, VAREC) VALUES (14, 106, '2013-03-10', 1000)",
        "INSERT INTO RECEIT (ID, FICHA, DTLAN, VAREC) VALUES (15, 107, '2013-01-31', 300)",
        "INSERT INTO RECEIT (ID, FICHA, DTLAN, VAREC) VALUES (16, 112, '2013-03-10', -200)",
        "INSERT INTO RECEIT (ID, FICHA, DTLAN, VAREC) VALUES (17, 106, '2013-02-10', 1)",

        // Deductions: 110 has two deduction rows (its entry counts once), 111
        // deducts from a code that is not valid.
        "INSERT INTO RECTAB (CODRE, NOMRE, VALIDO) VALUES ('1721.01.02', 'FPM', 'S')",
        "INSERT INTO RECTAB (CODRE, NOMRE, VALIDO) VALUES ('1112.08.00', 'ITBI', 'N')",
        "INSERT INTO RECDIS (FICHA, EMPRESA, CODRE, EXTRA, VINGRUPO, VINCODIGO) VALUES (110, 1, '9510.01.02', 'N', '01', '001')",
        "INSERT INTO RECDIS (FICHA, EMPRESA, CODRE, EXTRA, VINGRUPO, VINCODIGO) VALUES (111, 1, '9510.02.00', 'N', '01', '001')",
        "INSERT INTO RECORC_DEDUCOES (FICHA, CODRE_REF, CODRE) VALUES (110, '9510.01.02', '1721.01.02')",
        "INSERT INTO RECORC_DEDUCOES (FICHA, CODRE_REF, CODRE) VALUES (110, '9510.99.99', '1721.01.02')",
        "INSERT INTO RECORC_DEDUCOES (FICHA, CODRE_REF, CODRE) VALUES (111, '9510.02.00', '1112.08.00')",
        "INSERT INTO RECEIT (ID, FICHA, FICHADEDUZ, DTLAN, VAREC) VALUES (20, 110, 110, '2013-03-10', -200)",
        "INSERT INTO RECEIT (ID, FICHA, FICHADEDUZ, DTLAN, VAREC) VALUES (21, 111, 111, '2013-03-10', -80)",
        "INSERT INTO RECEIT (ID, FICHA, FICHADEDUZ, DTLAN, VAREC) VALUES (22, 110, 110, '2013-01-10', 40)",

        // Extra-budget revenue: 120 of a 3237 account, 121 on an account
        // without court account, 122 netting to zero, 123 without its account.
        "INSERT INTO RECDIS (FICHA, EMPRESA, CODRE, EXTRA, BALCO, BALCO_TCE, FICHA_EXTRA, VINGRUPO, VINCODIGO) "
        "VALUES (120, 1, '9001', 'S', '323710000', NULL, 1, '01', '001')",
        "INSERT INTO RECDIS (FICHA, EMPRESA, CODRE, EXTRA, BALCO, BALCO_TCE, FICHA_EXTRA, VINGRUPO, VINCODIGO) "
        "VALUES (121, 1, '9002', 'S', '218820000', '218820000', 2, '01', '001')",
        "INSERT INTO RECDIS (FICHA, EMPRESA, CODRE, EXTRA, BALCO, BALCO_TCE, FICHA_EXTRA, VINGRUPO, VINCODIGO) "
        "VALUES (122, 2, '9001', 'S', '218810100', NULL, 1, '01', '001')",
        "INSERT INTO RECDIS (FICHA, EMPRESA, CODRE, EXTRA, BALCO, BALCO_TCE, FICHA_EXTRA, VINGRUPO, VINCODIGO) "
        "VALUES (123, 1, '9003', 'S', '218810100', '218810100', 9, '01', '001')",
        "INSERT INTO RECEIT (ID, FICHA, DTLAN, VAREC) VALUES (30, 120, '2013-03-12', 50)",
        "INSERT INTO RECEIT (ID, FICHA, DTLAN, VAREC) VALUES (31, 121, '2013-03-12', -30)",
        "INSERT INTO RECEIT (ID, FICHA, DTLAN, VAREC) VALUES (32, 122, '2013-03-12', 25)",
        "INSERT INTO RECEIT (ID, FICHA, DTLAN, VAREC) VALUES (33, 122, '2013-03-13', -25)",
        "INSERT INTO RECEIT (ID, FICHA, DTLAN, VAREC) VALUES (34, 123, '2013-03-13', 5)",
        "INSERT INTO RECEIT (ID, FICHA, DTLAN, VAREC) VALUES (35, 121, '2013-01-31', 10)",
    });
}

// Fixture that points one ContextoSagres at the test accounting database for entities 1 and 2,
// loads the movement above and prepares March. Each test may then change the month, the entities
// or the separator before calling gera and reading the files back.
class ArquivosPagamento : public TesteComBanco {
protected:
    // Each step here feeds ctx, and the generator reads all of them later. The connection name
    // must be set before rows are loaded through con.
    void SetUp() override
    {
        // The connection string is built from the fixture's accounting database path, inherited
        // from TesteComBanco.
        con.setDatabaseName(BancoTeste::conexao(banco.caminhoContabil()));
        ctx.conexao = &con;
        ctx.defineEmpresas({1, 2}, true);   // the city hall with the other entities
        ctx.status = &status;
        ctx.log = &log;
        // An empty callback, so generation hands control to nothing while it runs.
        ctx.processaEventos = [] {};
        // Loading runs through con, so it comes after the database name is set. It comes before
        // preparaMes so the period applies to rows already present.
        carregaMovimento(con);
        // March is the default; tests for other months call preparaMes again, which overwrites the
        // period and the prefix.
        preparaMes(3);
    }
    // A null QChar clears the separator a test fixed, so the next test does not inherit a comma or
    // a full stop.
    void TearDown() override { fixaSeparadorDecimal(QChar()); }

    // An ASSERT inside this void helper only leaves the helper. A failed prefix therefore lets the
    // calling test go on and fail later on missing files.
    void preparaMes(int mes)
    {
        // The year is passed as text and the month as a number.
        ctx.definePeriodo(mes, "2013");
        // definePrefixo sets ctx.pasta and the file paths read by registros and estado, so it must
        // precede definePasta and any generation.
        ASSERT_TRUE(ctx.definePrefixo("2", saida.path() + "/"));
        // The status list must use the folder that definePrefixo just chose, so this call comes
        // after it.
        status.definePasta(ctx.pasta);
    }

    // Files 18 to 23 through the frame.
    void gera()
    {
        // One generator writes all six files in number order from the same context.
        GeradorSagres g(ctx);
        for (int n = 18; n <= 23; ++n)
            g.geraArquivo(n);
    }

    // The records of file n, each checked for its length and line break.
    QStringList registros(int n)
    {
        // The catalog item gives both the file name under ctx.CaminhoTXT and the record length
        // every line must have.
        const ItemCatalogoSagres& item = ItemCatalogo(n);
        QFile f(ctx.CaminhoTXT + item.arquivo);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << item.arquivo.toStdString();
        const QByteArray bytes = f.readAll();
        // An empty file passes; a file with records must end with CRLF.
        EXPECT_TRUE(bytes.isEmpty() || bytes.endsWith("\r\n")) << item.arquivo.toStdString();
        QStringList r;
        // Splitting on '\n' leaves an empty piece after the final CRLF, which is skipped. Each
        // other piece is taken to end in '\r', and chopped(1) drops it.
        for (const QByteArray& b : bytes.split('\n')) {
            if (b.isEmpty())
                continue;
            // Records are decoded from ANSI bytes before comparison. The expected records
            // therefore compare accented or other text as characters.
            r << deAnsi(b.chopped(1));
            // The length is counted on the decoded text. With the helpers' widths this is 48 for
            // payments, 116 for items, 58 for withholdings, 46 for revenue and 57 for extra-budget
            // records.
            EXPECT_EQ(item.tamanhoRegistro, r.last().size()) << item.arquivo.toStdString() << ": " << r.last().toStdString();
        }
        return r;
    }
    // The status row is matched on the prefixed file name, since status rows carry ctx.PREFIXO and
    // the catalog does not.
    EstadoArquivoSagres estado(int n) const
    {
        for (const LinhaStatusSagres& l : status.linhas())
            if (l.arquivo == ctx.PREFIXO + ItemCatalogo(n).arquivo)
                return l.estado;
        // With no row the test fails here. It then returns Preenchendo, a state no test expects,
        // so the comparison fails as well.
        ADD_FAILURE() << "no status row for file " << n;
        return EstadoArquivoSagres::Preenchendo;
    }
    // Flattens each log line into SEQ|TIPO|ID|ERRO|SOLUCAO so whole error lines can be compared
    // with ErroVinculo.
    QStringList erros() const
    {
        QStringList r;
        // The four-argument arg fills %2 to %5 in one pass after %1 takes the sequence number. A
        // '%' inside a message therefore cannot be taken for a later marker.
        for (const LinhaLogErros& l : log.linhas())
            r << QStringLiteral("%1|%2|%3|%4|%5").arg(l.SEQ).arg(l.TIPO, l.ID, l.ERRO, l.SOLUCAO);
        return r;
    }

    // The temporary folder and its files are removed when the fixture is destroyed, after each
    // test.
    QTemporaryDir saida;
    Conexao con{"sagres"};
    // ctx holds pointers to con, status and log. These members must stay alive while the generator
    // uses them, which holds because they share the fixture's lifetime.
    ContextoSagres ctx;
    ListaStatusSagres status;
    LogErrosSagres log;
};

// An amount with two decimals, zeros on the left to 16 characters; a comma
// stays, a full stop is taken out.
QString valor(const char* v, QChar separador)
{
    // v must already carry two decimals. For example, "600.50" with ',' gives "600,50", padded
    // with ten zeros to "0000000000600,50". With '.' it gives "60050", padded with eleven zeros.
    QString t = QString::fromLatin1(v);
    t = separador == QLatin1Char(',') ? t.replace('.', ',') : t.remove('.');
    return QString(16 - t.size(), QLatin1Char('0')) + t;
}

// Payment record: zeros, year, 10-character unit, 7-character commitment, 7-character liquidation,
// date as ddmmyyyy, zeros; 48 characters with the widths used below.
QString pagamento(const char* unidade, const char* nempg, const char* numsub, const char* data)
{
    return Z6 + "2013" + unidade + nempg + numsub + data + Z6;
}

// Item record, 116 characters. The commitment number starts at offset 20, after six zeros, the
// year and the unit, which is where the commitment-format test reads it. The zero runs between
// cheque and source are constant in every expected item.
QString item(const char* unidade, const char* nempg, const char* numsub, const QString& valor, const char* conta,
             const char* cheque, const char* fonte, const char* classe, const char* item)
{
    return Z6 + "2013" + unidade + nempg + numsub + valor + conta + cheque + "00000000000" + "000" + "000000"
           + "000000000000" + fonte + classe + item + Z6;
}

// Withholding record: the payment's key fields, a 16-character amount and a two-character kind; 58
// characters.
QString retencao(const char* unidade, const char* nempg, const char* numsub, const QString& valor, const char* tipo)
{
    return Z6 + "2013" + unidade + nempg + numsub + valor + tipo + Z6;
}

// Budget revenue record: a nine-character code (eight digits and a blank below), a one-character
// type, the amount, entity and source; 46 characters.
QString receita(const char* codigo9, const char* tipo, const QString& valor, const char* entidade, const char* fonte)
{
    return Z6 + codigo9 + tipo + valor + entidade + fonte + Z6;
}

// Extra-budget record: a 20-character account, padded with zeros on the right in the expectations,
// then type, amount, entity and source; 57 characters.
QString extra(const char* conta20, const char* tipo, const QString& valor, const char* entidade, const char* fonte)
{
    return Z6 + conta20 + tipo + valor + entidade + fonte + Z6;
}

// The one log line expected when entities 1 and 2 or entity 2 alone run. Commitment 27 uses link
// 02/002, the only link whose VINCODIGO_TCE is NULL.
const QString ErroVinculo = QStringLiteral(
    "17|PAGAMENTOS|EMPENHO: 27|RELACIONAMENTO DOS VINCULOS DE APLICAÇÃO NÃO PREENCHIDOS|INFORME NESSE MÓDULO NO MENU "
    "\"RELACIONAMENTO DAS TABELAS\"> \"RELACIONAMENTO DOS VINCULOS DE APLICAÇÃO\"");

// Runs the March test once per decimal separator through GetParam.
class ArquivosPagamentoSeparador : public ArquivosPagamento, public ::testing::WithParamInterface<QChar> {};

} // namespace

TEST_P(ArquivosPagamentoSeparador, MarchRecordsOfFilesEighteenToTwentyThree)
{
    // The separator is fixed before generation, and each expected amount is built with the same
    // separator through valor.
    const QChar s = GetParam();
    fixaSeparadorDecimal(s);
    // All six files are written before any is read, so each check sees the complete run.
    gera();

    // 18: every payment of the month once per unit, commitment, liquidation
    // and date (the discount line too); a unit missing from the register is
    // ten zeros; neither the annulment row nor the entity outside the run.
    EXPECT_EQ(QStringList({pagamento("0000000000", "0000027", "0000002", "31032013"),
                           pagamento("0000002001", "0000015", "0000001", "05032013"),
                           pagamento("0000002001", "0000031", "0000001", "10032013")}),
              registros(18));
    // Commitment 3's allocation is a carried-over payable; it appears here with date 10032013 but
    // has no item in file 19. PKEMP 4 belongs to entity 3 and PKEMP 5 is the annulment row, so
    // both stay out.
    EXPECT_EQ(EstadoArquivoSagres::Sucesso, estado(18));

    // 19: the two lines of item 1 summed; the cash payment with twelve zeros
    // as account and, without cheque number, zeros as cheque; no discount
    // line, no carried-over payable; the source without court code as 99.
    EXPECT_EQ(QStringList({item("0000002001", "0000015", "0000001", valor("600.50", s), "000000123456", "850001", "13",
                                "1", "0000001"),
                           item("0000002001", "0000015", "0000001", valor("99.99", s), "000000000000", "000000", "13",
                                "2", "0000002"),
                           item("0000009999", "0000027", "0000002", valor("1234.56", s), "000000123456", "000012", "99",
                                "1", "0000001")}),
              registros(19));
    // The only file expected with errors. This matches the single logged error for commitment 27,
    // whose item is written with source 99. That item also shows unit 0000009999, while files 18
    // and 20 write ten zeros for the same unit.
    EXPECT_EQ(EstadoArquivoSagres::ComErros, estado(19));

    // 20: by kind of withholding; an entry matching two withholding rows of
    // its liquidation counts once; a withholding of a payment that is no
    // budget payment stays out.
    EXPECT_EQ(QStringList({retencao("0000000000", "0000027", "0000002", valor("7.00", s), "01"),
                           retencao("0000002001", "0000015", "0000001", valor("30.00", s), "01"),
                           retencao("0000002001", "0000015", "0000001", valor("15.50", s), "02"),
                           retencao("0000002001", "0000015", "0000001", valor("66.01", s), "05")}),
              registros(20));
    // Ficha 100's 7 for commitment 27 is listed first because its unit field is zeros. The kinds
    // 01, 02 and 05 follow fichas 100, 101 and 102.
    EXPECT_EQ(EstadoArquivoSagres::Sucesso, estado(20));

    // 21: the budget revenue by level-6 code (a negative month as type 2
    // without sign), then the deductions as type 1 whatever their sign, each
    // entry once; a collection and a deduction that happen to be equal are
    // both written.
    EXPECT_EQ(QStringList({receita("11120431 ", "1", valor("15.50", s), "000002", "13"),
                           receita("11130501 ", "1", valor("37.00", s), "000002", "13"),
                           receita("17210102 ", "1", valor("1000.00", s), "000002", "13"),
                           receita("17210102 ", "2", valor("150.25", s), "000150", "  "),
                           receita("97210102 ", "1", valor("200.00", s), "000002", "13"),
                           receita("97210102 ", "1", valor("200.00", s), "000002", "13")}),
              registros(21));
    // Ficha 104 (1112.02.00) and ficha 105 (entity 3) are absent. Ficha 106 gives 1000 because its
    // February receipt falls outside March. Ficha 103's -150.25 shows as type 2, with a blank
    // source for link 02/002.
    EXPECT_EQ(EstadoArquivoSagres::Sucesso, estado(21));

    // 22: the extra-budget account's court account before the allocation's;
    // 3237 accounts as 451120100; groups netting to zero and allocations
    // without their extra-budget account left out.
    EXPECT_EQ(QStringList({extra("21881010100000000000", "1", valor("70.01", s), "000002", "13"),
                           extra("21882000000000000000", "2", valor("30.00", s), "000002", "13"),
                           extra("45112010000000000000", "1", valor("50.00", s), "000002", "13")}),
              registros(22));
    // Ficha 102's 66 + 0.01 + 4 = 70.01 uses extra 1's court account 218810101. Ficha 121's -30 is
    // type 2 under its allocation's 218820000 because extra 2 has none. Ficha 122 nets 25 - 25 =
    // 0. Ficha 123's extra 9 does not exist.
    EXPECT_EQ(EstadoArquivoSagres::Sucesso, estado(22));

    // 23: the allocation's court account before the extra-budget account's;
    // 3237 as 351120100, carried-over payables by whether processed.
    EXPECT_EQ(QStringList({extra("21881010100000000000", "2", valor("15.00", s), "000002", "13"),
                           extra("21881019900000000000", "1", valor("80.00", s), "000002", "13"),
                           extra("35112010000000000000", "1", valor("40.00", s), "000002", "13"),
                           extra("53120000000000000000", "1", valor("70.00", s), "000150", "  "),
                           extra("53220000000000000000", "1", valor("90.10", s), "000002", "13")}),
              registros(23));
    // Ficha 14's -15 is type 2 under extra 1's account because the allocation has none. Ficha 10
    // keeps its own 218810199 and counts only March's 80. RPROC 'N' gives 5312 and 'S' gives 5322,
    // and the 7 - 7 January group of ficha 13 is excluded by month anyway.
    EXPECT_EQ(EstadoArquivoSagres::Sucesso, estado(23));

    // Exactly one error line for the whole run, the same under both separators.
    EXPECT_EQ(QStringList({ErroVinculo}), erros());
    // Set after a run that wrote records; the empty-month test expects it false.
    EXPECT_TRUE(ctx.ARQUIVOEXPORTAR);
}

// The suffixes Virgula and Ponto name the two instances for --gtest_filter.
INSTANTIATE_TEST_SUITE_P(Separadores, ArquivosPagamentoSeparador, ::testing::Values(QChar(','), QChar('.')),
                         [](const auto& info) { return info.param == QChar(',') ? std::string("Virgula") : std::string("Ponto"); });

TEST_F(ArquivosPagamento, JanuaryTakesTheMonthFromItsFirstDayAndNothingElse)
{
    // The expected January amounts are written as literal strings with a comma, so the separator
    // must be a comma.
    fixaSeparadorDecimal(QLatin1Char(','));
    // Moves the period from March, set in SetUp, to January before anything is generated.
    preparaMes(1);
    gera();
    // Only split 9, dated 2013-01-01, falls in January. Its date is written as 01012013.
    EXPECT_EQ(QStringList({pagamento("0000002001", "0000015", "0000001", "01012013")}), registros(18));
    // Split 9 paid 100 with cheque 5, written as 000005.
    EXPECT_EQ(QStringList({item("0000002001", "0000015", "0000001", "0000000000100,00", "000000123456", "000005", "13",
                                "1", "0000001")}),
              registros(19));
    // Ficha 100's January receipt of 12 for liquidation 1 of PKEMP 1.
    EXPECT_EQ(QStringList({retencao("0000002001", "0000015", "0000001", "0000000000012,00", "01")}), registros(20));
    // January gives ISS 12, ficha 107's 300, and deduction 110's +40. The deduction is written
    // under the deducted code 1721.01.02 as 97210102, type 1.
    EXPECT_EQ(QStringList({receita("11130501 ", "1", "0000000000012,00", "000002", "13"),
                           receita("17220101 ", "1", "0000000000300,00", "000002", "13"),
                           receita("97210102 ", "1", "0000000000040,00", "000002", "13")}),
              registros(21));
    // Ficha 121's 10 in January is positive, so it is type 1.
    EXPECT_EQ(QStringList({extra("21882000000000000000", "1", "0000000000010,00", "000002", "13")}), registros(22));
    // The carried-over payable paid and annulled in January nets to zero.
    EXPECT_EQ(QStringList({extra("21881019900000000000", "1", "0000000000005,00", "000002", "13")}), registros(23));
    // Every file has at least one January record, so none is SemInformacao.
    for (int n = 18; n <= 23; ++n)
        EXPECT_EQ(EstadoArquivoSagres::Sucesso, estado(n)) << n;
    // No January row uses link 02/002, so nothing is logged.
    EXPECT_TRUE(erros().isEmpty());
}

// Entity 2 alone, with the flag false, in contrast with SetUp's entities 1 and 2 with true.
TEST_F(ArquivosPagamento, OneEntityAloneTakesOnlyItsRows)
{
    fixaSeparadorDecimal(QLatin1Char(','));
    // This replaces SetUp's entity selection. The March period from SetUp still holds.
    ctx.defineEmpresas({2}, false);
    gera();
    EXPECT_EQ(QStringList({pagamento("0000000000", "0000027", "0000002", "31032013")}), registros(18));
    EXPECT_EQ(QStringList({item("0000009999", "0000027", "0000002", "0000000001234,56", "000000123456", "000012", "99",
                                "1", "0000001")}),
              registros(19));
    // The 7 comes from ficha 100, an allocation of entity 1. It is kept because the withholding is
    // filtered by the payment's entity: PKEMP 2 belongs to entity 2.
    EXPECT_EQ(QStringList({retencao("0000000000", "0000027", "0000002", "0000000000007,00", "01")}), registros(20));
    // Only ficha 103 belongs to entity 2 among the budget revenue allocations. Ficha 100's ISS
    // receipts are counted under its own entity 1, so they do not appear.
    EXPECT_EQ(QStringList({receita("17210102 ", "2", "0000000000150,25", "000150", "  ")}), registros(21));
    // The only extra-budget revenue of entity 2 is ficha 122, and it nets to zero.
    EXPECT_TRUE(registros(22).isEmpty());
    // An empty file is reported as SemInformacao.
    EXPECT_EQ(EstadoArquivoSagres::SemInformacao, estado(22));
    // Ficha 12 is the only extra-budget expense allocation of entity 2.
    EXPECT_EQ(QStringList({extra("53120000000000000000", "1", "0000000000070,00", "000150", "  ")}), registros(23));
    // Commitment 27 belongs to entity 2, so its link error still appears.
    EXPECT_EQ(QStringList({ErroVinculo}), erros());
}

// July has no rows in the database. The separator is left unset, which is harmless here because no
// amount is written.
TEST_F(ArquivosPagamento, MonthWithoutMovementGivesEmptyFiles)
{
    preparaMes(7);
    gera();
    for (int n = 18; n <= 23; ++n) {
        // Each file is still created even though it has no records.
        EXPECT_TRUE(QFile::exists(ctx.CaminhoTXT + ItemCatalogo(n).arquivo)) << n;
        EXPECT_TRUE(registros(n).isEmpty()) << n;
        EXPECT_EQ(EstadoArquivoSagres::SemInformacao, estado(n)) << n;
    }
    // Nothing was written, so the export flag stays false.
    EXPECT_FALSE(ctx.ARQUIVOEXPORTAR);
}

// Both tables are updated so that the splits keep matching their commitment on the new number.
TEST_F(ArquivosPagamento, CommitmentNumbersFollowTheClientsFormat)
{
    // "D": the fifth character of an eight-digit number is dropped.
    executa(con, {"UPDATE RATEIO_PAGAMENTO SET NEMPG = 20130015 WHERE PKEMP = 1",
                  "UPDATE DESPES SET NEMPG = 20130015 WHERE PKEMP = 1"});
    ctx.TipoNEMPG = QStringLiteral("D");
    // Following the rule named in the comment above, 20130015 loses its fifth character, '0', and
    // becomes 2013015. That number fits the seven-character field.
    gera();
    // value(1) is PKEMP 1's record, since PKEMP 2's unit of zeros sorts first. value returns an
    // empty string instead of failing if the record is missing.
    EXPECT_EQ(pagamento("0000002001", "2013015", "0000001", "05032013"), registros(18).value(1));
    // Offset 20 is where the commitment begins, after six zeros, the year and the ten-character
    // unit. The first item is PKEMP 1's.
    EXPECT_EQ(QStringLiteral("2013015"), registros(19).value(0).mid(20, 7));
    // The first withholding is commitment 27's, so PKEMP 1's first withholding is the second
    // record.
    EXPECT_EQ(QStringLiteral("2013015"), registros(20).value(1).mid(20, 7));
}

// Benchmark of files 18 to 23 on the scale-25 demo (disabled: it asserts no
// time). Make the demo with `vivez-demo DIR --scale 25`, then
//
//   VIVEZ_BENCH_DEMO=DIR QT_QPA_PLATFORM=offscreen build/test_sagres \
//       --gtest_also_run_disabled_tests --gtest_filter='*BenchmarkArquivosPagamento*'
//
// For January and March of the city hall's run it prints, per file, the best
// of five rounds of the generator writing its file and of its selections run
// alone (every row fetched, nothing formatted), and their ratio.
TEST(ArquivosPagamentoDesempenho, DISABLED_BenchmarkArquivosPagamento)
{
    // The folder must hold ARQ2013/VURN2013.FDB.
    const QString pasta = qEnvironmentVariable("VIVEZ_BENCH_DEMO");
    ASSERT_FALSE(pasta.isEmpty()) << "VIVEZ_BENCH_DEMO names the demo folder";
    Conexao con{"bench-pagamento"};
    con.setDatabaseName(BancoTeste::conexao(pasta + QStringLiteral("/ARQ2013/VURN2013.FDB")));
    // The connection is opened once and shared by both months.
    ASSERT_NO_THROW(con.Open());
    // Sums of the best times per file, in milliseconds, across both months.
    double totalG = 0, totalS = 0;
    for (const int mes : {1, 3}) {
        QTemporaryDir saida;
        ListaStatusSagres status;
        LogErrosSagres log;
        // A fresh context, status list and log for each month, all on the same connection.
        ContextoSagres ctx;
        ctx.conexao = &con;
        ctx.defineEmpresas({1}, false);
        ctx.status = &status;
        ctx.log = &log;
        ctx.processaEventos = [] {};
        ctx.definePeriodo(mes, QStringLiteral("2013"));
        // If the prefix fails, the benchmark stops here, so no month is timed against a missing
        // folder.
        ASSERT_TRUE(ctx.definePrefixo(QStringLiteral("101"), saida.path() + QLatin1Char('/')));
        status.definePasta(ctx.pasta);
        GeradorSagres g(ctx);
        std::printf("\nmonth %02d\n  %-26s %10s %10s %6s\n", mes, "file", "files ms", "select ms", "ratio");
        for (int n = 18; n <= 23; ++n) {
            qint64 melhorG = std::numeric_limits<qint64>::max(), melhorS = melhorG;
            // Six rounds, and round 0 is discarded. The minimum is therefore taken over the five
            // rounds after the first.
            for (int rodada = 0; rodada <= 5; ++rodada) {
                QElapsedTimer t;
                t.start();
                // This time covers the whole file generation, writing included.
                g.geraArquivo(n);
                const qint64 tg = t.nsecsElapsed();
                t.restart();
                // The same selections the generator uses for file n are read row by row until
                // proxima returns false, with nothing formatted.
                for (const SelecaoSagres& s : g.selecoes(n)) {
                    LeitorSagres l(&con, s);
                    while (l.proxima()) {
                    }
                }
                const qint64 ts = t.nsecsElapsed();
                // Round 0 runs but is not kept, so the first queries do not set the minimum.
                if (rodada > 0) {
                    melhorG = std::min(melhorG, tg);
                    melhorS = std::min(melhorS, ts);
                }
            }
            // nsecsElapsed is in nanoseconds, so dividing by 1e6 gives milliseconds.
            totalG += melhorG / 1e6;
            totalS += melhorS / 1e6;
            // The ratio is generator time over selection time. For example, 12 ms against 8 ms
            // prints 1.50.
            std::printf("  %-26s %10.1f %10.1f %6.2f\n", qPrintable(ItemCatalogo(n).arquivo), melhorG / 1e6,
                        melhorS / 1e6, double(melhorG) / double(melhorS));
        }
    }
    // The overall ratio divides the two sums. It is not the mean of the per-file ratios.
    std::printf("\nfiles 18 to 23, both months: files %.1f ms, selections alone %.1f ms, ratio %.2f\n", totalG, totalS,
                totalG / totalS);
}
