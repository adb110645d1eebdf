/*
 * The vivez-demo program is run as a child process, and the working set it builds in a folder is
 * then checked. The databases must be found through the folder's path lookup and hold the expected
 * years and rows. conta runs one counting query and turns a missing row or a database error into a
 * non-fatal test failure plus -1, so verificaConjunto reports every failed check in one run. The
 * generator is run twice over the same folder to show a rebuild keeps unrelated files and leaves
 * no work entries, and bad command lines must all end with exit code 2.
 */
#include "common/BancoTeste.h"
#include "data/Configuracao.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include "platform/Firebird.h"
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace vivez;

namespace {

// Waits up to 300000 ms (five minutes). A timeout gives -1, which no argument test expects.
// Standard output and error are joined into one text for failure messages.
int rodaDemo(const QStringList& args, QString* saida = nullptr)
{
    QProcess p;
    p.start(QStringLiteral(VIVEZ_BINARY_DIR "/vivez-demo"), args);
    if (!p.waitForFinished(300000))
        return -1;
    if (saida)
        *saida = QString::fromLocal8Bit(p.readAllStandardOutput() + p.readAllStandardError());
    return p.exitCode();
}

// Reads the first column of the first row as an int. A missing row or an ErroBanco both record a
// failure with the SQL and return -1, so any EXPECT on the result also fails.
int conta(BancoFirebird& db, const QString& sql)
{
    try {
        Comando q(db);
        q.prepara(sql);
        q.executa();
        if (!q.proxima()) {
            ADD_FAILURE() << sql.toStdString() << ": no row";
            return -1;
        }
        const int n = q.valor(0).toInt();
        q.fecha();
        return n;
    } catch (const ErroBanco& e) {
        ADD_FAILURE() << sql.toStdString() << ": " << e.mensagem().toStdString();
        return -1;
    }
}

// What the SAGRES run checks before it writes anything: none of these may
// find a row in the demo data, or the run would stop or ask.
const char* const kVerificacoes[][2] = {
    {"payments without split",
     "SELECT COUNT(*) FROM ORDPAG LEFT JOIN RATEIO_PAGAMENTO RP ON RP.ORDPG = ORDPAG.ORDPG "
     "WHERE RP.ID IS NULL AND ORDPAG.COMP = 'S'"},
    {"split differs from payments",
     "SELECT COUNT(*) FROM (SELECT B.PKEMP, EXTRACT(MONTH FROM B.DTLAN) M, SUM(B.VALOR) V "
     "FROM RATEIO_PAGAMENTO B WHERE B.ITEM <> '99999' GROUP BY 1, 2) R "
     "WHERE CAST(R.V AS NUMERIC(14,2)) <> (SELECT CAST(COALESCE(SUM(S.VAPAG), 0) AS NUMERIC(14,2)) "
     "FROM DESSUB S WHERE S.PKEMP = R.PKEMP AND EXTRACT(MONTH FROM S.DTPAG) = R.M)"},
    {"entities of type 1 or 2 without SAGRES code",
     "select count(*) from TABEMPRESA where (TABEMPRESA.CODAUDESP is null) and (TABEMPRESA.TIPO in (1, 2))"},
    {"entities without type", "SELECT COUNT(*) FROM TABEMPRESA WHERE COALESCE(TIPO, '') = ''"},
    {"orderers without unit",
     "SELECT COUNT(*) FROM TCEPI_ORDENADOR WHERE UNIDADE IS NULL OR UNIDADE = ''"},
    {"carried-over payables dated in the year",
     "SELECT COUNT(*) FROM DESPES A JOIN DESDIS D ON D.FICHA = A.FICHA WHERE D.BALCO LIKE '3211%' "
     "AND EXTRACT(YEAR FROM A.DATAE) = (SELECT MEXER FROM CADCLI) AND A.VADEM > 0"},
    {"unbalanced entries",
     "SELECT COUNT(*) FROM (SELECT A.IE, A.DATAE, A.EVENTO, A.CHAVE FROM CONDIA_TCE A GROUP BY 1, 2, 3, 4 "
     "HAVING CAST(SUM(A.CREDI - A.DEBIT) AS NUMERIC(14,2)) <> 0)"},
    {"orders paid with several cheques",
     "SELECT COUNT(*) FROM (SELECT A.ORDPG, A.EMPRESA, A.NEMPG, A.NUMSUB FROM RATEIO_PAGAMENTO A "
     "GROUP BY 1, 2, 3, 4 HAVING COUNT(*) > 1)"},
    {"carried-over units missing",
     "SELECT COUNT(*) FROM CALCULA_APAGAR('01.01.2013') C JOIN DESPES P ON P.PKEMP = C.PKEMP "
     "WHERE P.CODLO_ANT NOT IN (SELECT CODLO FROM TABUNIDADE)"},
    {"entry lines outside the court chart",
     "SELECT COUNT(*) FROM CONDIA_TCE A WHERE NOT EXISTS (SELECT 1 FROM CONPLA_TCE P WHERE P.BALCO = A.BALCO)"},
};

// Checks the set twice over: first that the path lookup resolves each database code to an existing
// file, then the contents by opening the files directly.
void verificaConjunto(const QString& pasta)
{
    // The path builder finds every database through the folder's VURN.INI.
    FixaPastaPrograma(pasta);
    const QString atual = CaminhoPorCodigo(QStringLiteral("B")) + QStringLiteral("VURN2013.FDB");
    EXPECT_TRUE(QFile::exists(atual)) << atual.toStdString();
    EXPECT_TRUE(QFile::exists(CaminhoPorCodigo(QStringLiteral("BA")) + QStringLiteral("VURN2012.FDB")));
    EXPECT_TRUE(QFile::exists(CaminhoPorCodigo(QStringLiteral("TB")) + QStringLiteral("TCE_PCASP.FDB")));
    EXPECT_TRUE(QFile::exists(CaminhoPorCodigo(QStringLiteral("TD")) + QStringLiteral("VIVEZ_ELEMENTODESP_2012.XML")));
    // The folder is cleared again once the four paths are resolved; the databases below are opened
    // by full path.
    FixaPastaPrograma(QString());

    BancoTeste banco;
    BancoFirebird db = banco.abre(atual);
    ASSERT_TRUE(db.isOpen());
    // CADCLI.MEXER reads 2013 in the current database and 2012 in the previous year's one at 399.
    EXPECT_EQ(2013, conta(db, "SELECT MEXER FROM CADCLI"));
    EXPECT_GE(conta(db, "SELECT COUNT(*) FROM TABEMPRESA"), 4);
    EXPECT_GT(conta(db, "SELECT COUNT(*) FROM TCEPI_AGENTEPOLITICO"), 0);
    EXPECT_GT(conta(db, "SELECT COUNT(*) FROM TCEPI_GESTOR"), 0);
    // CALCULA_APAGAR at the start of 2013 must give rows, which the "carried-over units missing"
    // check then joins against.
    EXPECT_GT(conta(db, "SELECT COUNT(*) FROM CALCULA_APAGAR('01.01.2013')"), 0);
    // Rows to send outside January too.
    EXPECT_GT(conta(db, "SELECT COUNT(*) FROM DESDIS WHERE EXTRA = 'N' AND DT_INSERIR >= '01.03.2013' "
                        "AND DT_INSERIR <= '31.03.2013'"), 0);
    // Each pre-run check must count zero rows. On failure its English name is printed, not the
    // SQL.
    for (const auto& v : kVerificacoes)
        EXPECT_EQ(0, conta(db, QString::fromLatin1(v[1]))) << v[0];

    // Opened by direct path under ARQ2012 rather than through the lookup.
    BancoFirebird anterior = banco.abre(pasta + QStringLiteral("/ARQ2012/VURN2012.FDB"));
    EXPECT_EQ(2012, conta(anterior, "SELECT MEXER FROM CADCLI"));
}

}  // namespace

// The second run uses --scale 2 over the first set. A file the generator did not write must
// survive, and no ".vivez-demo-*" entry may remain. QDir::Hidden is needed because names starting
// with a dot are hidden on Unix.
TEST(Demo, MakesAWorkingSetInAnEmptyFolderAndAgainOverIt)
{
    QTemporaryDir dir;
    const QString pasta = dir.filePath(QStringLiteral("programa"));
    QString saida;
    ASSERT_EQ(0, rodaDemo({pasta}, &saida)) << saida.toStdString();
    verificaConjunto(pasta);

    // Again over the existing set: the set is replaced, other files stay and
    // nothing of the build is left behind.
    QFile outro(pasta + QStringLiteral("/TABDEF/VIVEZ_FONTE_RECURSO_2013.XML"));
    ASSERT_TRUE(outro.open(QIODevice::WriteOnly));
    outro.write("<DATAPACKET/>");
    outro.close();
    ASSERT_EQ(0, rodaDemo({pasta, QStringLiteral("--scale"), QStringLiteral("2")}, &saida)) << saida.toStdString();
    verificaConjunto(pasta);
    EXPECT_TRUE(outro.exists());
    EXPECT_TRUE(QDir(pasta).entryList({QStringLiteral(".vivez-demo-*")}, QDir::AllEntries | QDir::Hidden).isEmpty());
}

TEST(Demo, RefusesBadArguments)
{
    // An empty command line, an option with no folder, a zero scale, a non-numeric scale and a
    // second positional argument must each exit with code 2.
    for (const QStringList& args : {QStringList{}, QStringList{"--scale", "2"}, QStringList{"x", "--scale", "0"},
                                    QStringList{"x", "--scale", "dez"}, QStringList{"x", "y"}})
        EXPECT_EQ(2, rodaDemo(args)) << args.join(' ').toStdString();
}
