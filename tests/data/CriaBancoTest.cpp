/*
 * Tests the database-creation code: DivideScript splitting SQL script text into statements,
 * CriaBancoDados building a Firebird database from script files run in order,
 * DefineGravacaoSincrona switching forced writes, and the keys, triggers and foreign keys that the
 * shipped scripts give the registration tables. The helpers in the anonymous namespace each run
 * one statement through a Comando on a BancoFirebird: valor reads one value, recusa returns the
 * engine's refusal text, and executa asserts that the statement ran. Databases come either from
 * BancoTeste fixtures or from scripts written into a QTemporaryDir, so every test works on fresh
 * files.
 */
#include "common/BancoTeste.h"
#include "common/NomeCaso.h"
#include "data/CriaBanco.h"

#include <QFile>
#include "platform/Firebird.h"
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace vivez;

namespace {

// Returns column 0 of the first row, or an invalid QVariant when the statement gives no row. An
// ErroBanco becomes a non-fatal failure that names the statement, plus an invalid result, so a
// following EXPECT_EQ still runs and reports the mismatch.
QVariant valor(BancoFirebird& db, const QString& sql)
{
    try {
        Comando q(db);
        q.prepara(sql);
        q.executa();
        // Only one fetch is made, so rows after the first are never read.
        QVariant v = q.proxima() ? q.valor(0) : QVariant();
        q.fecha();
        return v;
    } catch (const ErroBanco& e) {
        ADD_FAILURE() << sql.toStdString() << ": " << e.mensagem().toStdString();
        return {};
    }
}

// The engine's message of a statement it refuses; empty when it ran.
QString recusa(BancoFirebird& db, const QString& sql, const QVariantList& valores = {})
{
    try {
        Comando q(db);
        q.prepara(sql, false);
        // Values bind by position: element 0 of valores goes to the first ? of sql.
        for (int i = 0; i < valores.size(); ++i)
            q.vincula(i, valores[i]);
        q.executa();
        return {};
    } catch (const ErroBanco& e) {
        // An error with an empty message becomes "?", so an empty return always means the
        // statement ran.
        return e.mensagem().isEmpty() ? QStringLiteral("?") : e.mensagem();
    }
}

// QIODevice::WriteOnly truncates an existing file, so conteudo replaces whatever was there.
void escreve(const QString& caminho, const QByteArray& conteudo)
{
    QFile f(caminho);
    // A fatal assertion inside a helper only leaves the helper; the calling test keeps running
    // after the failure is recorded.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(conteudo);
}

void executa(BancoFirebird& db, const QString& sql)
{
    // Goes through recusa, so the statement is prepared and run the same way as in the tests that
    // expect a refusal.
    const QString erro = recusa(db, sql);
    ASSERT_TRUE(erro.isEmpty()) << sql.toStdString() << ": " << erro.toStdString();
}

}  // namespace

// ---- statement splitting ---------------------------------------------------

struct CasoDivide {
    // Shown as the suffix of the test's name and by PrintTo.
    const char* nome;
    const char* script;
    // The statements in order, without their terminators; an empty list when the script holds
    // none.
    QStringList esperado;
};

// Makes gtest print a case by its name instead of as raw bytes in failure output.
void PrintTo(const CasoDivide& c, std::ostream* os)
{
    *os << c.nome;
}


class DivideScriptTest : public ::testing::TestWithParam<CasoDivide> {};

TEST_P(DivideScriptTest, SplitsStatements)
{
    EXPECT_EQ(GetParam().esperado, DivideScript(QString::fromUtf8(GetParam().script)));
}

INSTANTIATE_TEST_SUITE_P(
    Casos, DivideScriptTest,
    ::testing::Values(
        CasoDivide{"simples", "CREATE TABLE A (X INTEGER);\n\nINSERT INTO A VALUES (1);",
                   {"CREATE TABLE A (X INTEGER)", "INSERT INTO A VALUES (1)"}},
        CasoDivide{"comentarios", "-- head; with a semicolon\nSELECT 1 /* a; b */ FROM T;\n-- tail",
                   {"SELECT 1   FROM T"}},
        CasoDivide{"terminador_em_texto", "INSERT INTO A VALUES ('a;b', 'it''s; -- no /* no */');",
                   {"INSERT INTO A VALUES ('a;b', 'it''s; -- no /* no */')"}},
        CasoDivide{"identificador_com_aspas", "SELECT \"A;B\" FROM T;", {"SELECT \"A;B\" FROM T"}},
        CasoDivide{"set_term",
                   "SET TERM ^ ;\nCREATE PROCEDURE P AS BEGIN EXIT; END^\nSET TERM ; ^\nSELECT 1 FROM T;",
                   {"CREATE PROCEDURE P AS BEGIN EXIT; END", "SELECT 1 FROM T"}},
        CasoDivide{"sem_terminador_final", "SELECT 1 FROM T", {"SELECT 1 FROM T"}},
        CasoDivide{"vazio", "  \n-- nothing\n;;", {}}),
    teste::nomePorTexto([](const auto& c) { return c.nome; }));

// ---- creation ---------------------------------------------------------------

TEST(CriaBanco, AccountingDatabaseHasTheObjectsTheProgramReads)
{
    BancoTeste banco;
    BancoFirebird db = banco.contabil();
    ASSERT_TRUE(db.isOpen());
    // The accounting database must use the WIN1252 character set; TRIM removes the padding of the
    // fixed-width system column.
    EXPECT_EQ("WIN1252", valor(db, "SELECT TRIM(RDB$CHARACTER_SET_NAME) FROM RDB$DATABASE").toString());
    for (const char* tabela : {"CADCLI", "TABEMPRESA", "TABUNIDADE", "DESDIS", "RECDIS", "DESCON", "DESPES",
                               "DESSUB", "ORDPAG", "RATEIO_PAGAMENTO", "CONPLA_VURN", "CONPLA_TCE",
                               "CONDIA_TCE", "TCEPI_AGENTEPOLITICO", "TCEPI_RESPOSANVEL", "TCEPI_GESTOR",
                               "TCEPI_ORDENADOR"}) {
        // Readable by the program's user: the grants of the last script apply.
        const QString erro = recusa(db, QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(tabela)));
        EXPECT_TRUE(erro.isEmpty()) << tabela << ": " << erro.toStdString();
    }
    // GEN_ID fails unless the generator exists, and valor then reports the failure and gives an
    // invalid value.
    EXPECT_TRUE(valor(db, "SELECT GEN_ID(GEN_CONPLA_SAGRES_ID, 1) FROM RDB$DATABASE").isValid());
    // The procedure CALCULA_APAGAR must exist and, on the fresh database, return no row for this
    // date.
    EXPECT_EQ(0, valor(db, "SELECT COUNT(*) FROM CALCULA_APAGAR('01.01.2013')").toInt());
}

TEST(CriaBanco, PcaspDatabaseHoldsTheStateSettings)
{
    BancoTeste banco;
    BancoFirebird db = banco.pcasp();
    ASSERT_TRUE(db.isOpen());
    EXPECT_EQ(27, valor(db, "SELECT COUNT(*) FROM ESTADOS_PCASP").toInt());
    EXPECT_EQ("2013", valor(db, "select exerc_inicial from ESTADOS_PCASP where uf = 'PE'").toString());
    EXPECT_GT(valor(db, "SELECT COUNT(*) FROM TABCATEC WHERE uf = 'PE' AND ano = '2013'").toInt(), 0);
    EXPECT_GT(valor(db, "SELECT COUNT(*) FROM tabreceita WHERE uf = 'PE' AND ano = '2013'").toInt(), 0);
    EXPECT_GT(valor(db, "select count(*) from GRUPO where EVENTO='8.13-22' AND CONTA LIKE '2%' AND ANO='2012' "
                        "AND UF = 'SP'").toInt(), 0);
    // The account placeholder survives inside the stored filter texts.
    EXPECT_TRUE(valor(db, "SELECT FIRST 1 EMPENHO_DEBITO FROM TABCATEC").toString().contains("/*CONTA*/"));
}

TEST(CriaBanco, AccentedTextRoundTripsThroughWin1252Columns)
{
    BancoTeste banco;
    BancoFirebird db = banco.contabil();
    // The accented text is bound as a parameter, so the conversion to WIN1252 happens on its way
    // into the column.
    const QString erro = recusa(db, "INSERT INTO TABUNIDADE (CODLO, NOME) VALUES ('02001', ?)",
                                {QStringLiteral("Secretaria de Educação e Saúde ÇÃÕ")});
    ASSERT_TRUE(erro.isEmpty()) << erro.toStdString();
    EXPECT_EQ(QStringLiteral("Secretaria de Educação e Saúde ÇÃÕ"),
              valor(db, "SELECT NOME FROM TABUNIDADE WHERE CODLO = '02001'").toString());
    // A character outside Windows-1252 is refused, not stored mangled.
    EXPECT_FALSE(recusa(db, "INSERT INTO TABUNIDADE (CODLO, NOME) VALUES ('02002', ?)",
                        {QStringLiteral("Unidade \u4e2d")})
                     .isEmpty());
}

TEST(CriaBanco, FailingScriptNamesItAndLeavesNoFile)
{
    QTemporaryDir dir;
    const QString script = dir.filePath("020_ruim.sql");
    // The first statement succeeds and the second uses an unknown type, so the database file
    // already exists when the failure happens.
    escreve(script, "CREATE TABLE OK_1 (X INTEGER);\nCREATE TABLE RUIM (X INTEIRO);\n");
    const QString caminho = dir.filePath("ruim.fdb");
    try {
        CriaBancoDados(caminho, {script}, false);
        // Reached only when CriaBancoDados returned without throwing.
        FAIL() << "no error";
    } catch (const ErroCriaBanco& e) {
        // The message must name both the script file and the table of the failing statement.
        EXPECT_NE(std::string(e.what()).find("020_ruim.sql"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("RUIM"), std::string::npos) << e.what();
    }
    // Even though one statement had already run, the failed creation leaves no file at caminho.
    EXPECT_FALSE(QFile::exists(caminho));
}

// Rows of a script share its transaction until a statement that is no row
// change commits them; a script's last rows are committed at its end. The
// database is made with the character set, dialect and page size asked, and
// with or without forced writes as told.
TEST(CriaBanco, ScriptsRunInOrderAndTheDatabaseHasTheWritesAsked)
{
    QTemporaryDir dir;
    const QString um = dir.filePath("010_um.sql"), dois = dir.filePath("020_dois.sql");
    // A gets rows 1 and 2, CREATE VIEW commits them, and row 3 is committed at the end of the
    // script.
    escreve(um, "CREATE TABLE A (X INTEGER);\nINSERT INTO A VALUES (1);\nINSERT INTO A VALUES (2);\n"
                "CREATE VIEW V AS SELECT COUNT(*) AS N FROM A;\nINSERT INTO A VALUES (3);\n");
    // SET TERM lets the procedure body keep its semicolons; P returns the count of A, which is 3,
    // so the insert adds 3 + 10 = 13.
    escreve(dois, "SET TERM ^ ;\nCREATE PROCEDURE P RETURNS (N INTEGER) AS BEGIN SELECT COUNT(*) FROM A INTO :N; "
                  "SUSPEND; END^\nSET TERM ; ^\nINSERT INTO A SELECT N + 10 FROM P;\n");
    const QString caminho = dir.filePath("ordem.fdb");
    CriaBancoDados(caminho, {um, dois}, false);

    // Opens the created file as SYSDBA directly, without BancoTeste.
    const auto abre = [&caminho] {
        BancoFirebird db;
        db.setDatabaseName(caminho);
        db.setUserName("SYSDBA");
        return db;
    };
    {
        BancoFirebird db = abre();
        // Rows 1, 2 and 3 come from the first script and 13 from the second: four rows, with 13
        // the largest.
        EXPECT_EQ(4, valor(db, "SELECT COUNT(*) FROM A").toInt());
        EXPECT_EQ(13, valor(db, "SELECT MAX(X) FROM A").toInt());
        EXPECT_EQ("WIN1252", valor(db, "SELECT TRIM(RDB$CHARACTER_SET_NAME) FROM RDB$DATABASE").toString());
        EXPECT_EQ(3, valor(db, "SELECT MON$SQL_DIALECT FROM MON$DATABASE").toInt());
        EXPECT_EQ(8192, valor(db, "SELECT MON$PAGE_SIZE FROM MON$DATABASE").toInt());
        // The database was created with the last argument false, so forced writes are off.
        EXPECT_EQ(0, valor(db, "SELECT MON$FORCED_WRITES FROM MON$DATABASE").toInt());
        // Closed before DefineGravacaoSincrona changes the file.
        db.close();
    }
    DefineGravacaoSincrona(caminho, true);
    BancoFirebird db = abre();
    EXPECT_EQ(1, valor(db, "SELECT MON$FORCED_WRITES FROM MON$DATABASE").toInt());
    db.close();
}

TEST(CriaBanco, RefusesToOverwriteAnExistingFile)
{
    QTemporaryDir dir;
    const QString caminho = dir.filePath("x.fdb");
    escreve(caminho, "keep");
    // Even with no scripts to run, an existing file makes creation fail before anything is
    // written.
    EXPECT_THROW(CriaBancoDados(caminho, {}, false), ErroCriaBanco);
    QFile g(caminho);
    ASSERT_TRUE(g.open(QIODevice::ReadOnly));
    // The file keeps its four bytes.
    EXPECT_EQ("keep", g.readAll());
}

// ---- registrations ----------------------------------------------------------

struct CasoRegistro {
    const char* tabela;
    const char* colunas;   // besides CODIGO
    // Literal values for colunas, in the same order, spliced into the INSERT text.
    const char* valores;
};

void PrintTo(const CasoRegistro& c, std::ostream* os)
{
    *os << c.tabela;
}


// gtest makes a new fixture for each case, so each case gets its own BancoTeste.
class RegistroTest : public ::testing::TestWithParam<CasoRegistro> {
protected:
    BancoTeste banco;
};

TEST_P(RegistroTest, TriggerGivesTheNextKeyToARowSentWithZero)
{
    BancoFirebird db = banco.contabil();
    // Agent with key 1 serves as the CODIGO_AG of the manager and orderer cases; in the agent case
    // itself it becomes a fourth row.
    executa(db, "INSERT INTO TCEPI_AGENTEPOLITICO (CODIGO, NOME) VALUES (0, 'AGENTE')");
    const auto& c = GetParam();
    // arg with three strings fills %1, %2 and %3 and leaves %4 for the key, which each arg call
    // below fills.
    const QString insere = QStringLiteral("INSERT INTO %1 (CODIGO, %2) VALUES (%4, %3)")
                               .arg(QLatin1String(c.tabela), QLatin1String(c.colunas), QLatin1String(c.valores));
    // The two rows sent with 0 and the one sent with NULL must each get the next key.
    executa(db, insere.arg("0"));
    executa(db, insere.arg("0"));
    executa(db, insere.arg("NULL"));
    Comando q(db);
    q.prepara(QStringLiteral("SELECT CODIGO FROM %1 ORDER BY CODIGO").arg(QLatin1String(c.tabela)));
    q.executa();
    QList<int> codigos;
    while (q.proxima())
        codigos << q.valor(0).toInt();
    // The agent table also holds the row inserted first, so its keys run from 1 to 4.
    if (QLatin1String(c.tabela) == QLatin1String("TCEPI_AGENTEPOLITICO"))
        EXPECT_EQ((QList<int>{1, 2, 3, 4}), codigos);
    else
        EXPECT_EQ((QList<int>{1, 2, 3}), codigos);
}

INSTANTIATE_TEST_SUITE_P(
    Tabelas, RegistroTest,
    ::testing::Values(CasoRegistro{"TCEPI_AGENTEPOLITICO", "NOME, TIPO", "'FULANO', '1'"},
                      CasoRegistro{"TCEPI_RESPOSANVEL", "NOME, ATIVO", "'CONTADOR', 'S'"},
                      CasoRegistro{"TCEPI_GESTOR", "CODIGO_AG, UNIDADE, DTINI", "1, '02001', '01.01.2013'"},
                      CasoRegistro{"TCEPI_ORDENADOR", "CODIGO_AG, UNIDADE, DTINI", "1, '02001', '01.01.2013'"}),
    teste::nomePorTexto([](const auto& c) { return c.tabela; }));

TEST(Registro, DeletingAnAgentStillReferredToFailsWithAForeignKeyError)
{
    BancoTeste banco;
    BancoFirebird db = banco.contabil();
    // The trigger gives these agents keys 1, 2 and 3; 1 becomes a manager, 2 an orderer, and 3
    // stays unreferenced.
    executa(db, "INSERT INTO TCEPI_AGENTEPOLITICO (CODIGO, NOME) VALUES (0, 'GESTOR')");
    executa(db, "INSERT INTO TCEPI_AGENTEPOLITICO (CODIGO, NOME) VALUES (0, 'ORDENADOR')");
    executa(db, "INSERT INTO TCEPI_AGENTEPOLITICO (CODIGO, NOME) VALUES (0, 'LIVRE')");
    executa(db, "INSERT INTO TCEPI_GESTOR (CODIGO, CODIGO_AG, UNIDADE) VALUES (0, 1, '02001')");
    executa(db, "INSERT INTO TCEPI_ORDENADOR (CODIGO, CODIGO_AG, UNIDADE) VALUES (0, 2, '02001')");
    for (int agente : {1, 2}) {
        const QString erro = recusa(db, QStringLiteral("DELETE FROM TCEPI_AGENTEPOLITICO WHERE CODIGO = %1").arg(agente));
        EXPECT_TRUE(erro.contains("FOREIGN KEY", Qt::CaseInsensitive)) << erro.toStdString();
    }
    executa(db, "DELETE FROM TCEPI_AGENTEPOLITICO WHERE CODIGO = 3");
    // Only agent 3 was deleted, so 2 of the 3 agents remain.
    EXPECT_EQ(2, valor(db, "SELECT COUNT(*) FROM TCEPI_AGENTEPOLITICO").toInt());
    // A manager or orderer with an agent that does not exist is refused too.
    EXPECT_FALSE(recusa(db, "INSERT INTO TCEPI_GESTOR (CODIGO, CODIGO_AG) VALUES (0, 99)").isEmpty());
}
