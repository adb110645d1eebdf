/*
 * Exercises the Conexao, Consulta and GuardaTransacao layer over a fresh Firebird database holding
 * two small tables. The tests cover how CHAR, VARCHAR, blob and null values read back, and
 * named-parameter binding. They also cover navigation, duplicate column names and server error
 * text. Transaction rules are checked: autocommit outside a guard, read-committed isolation, and
 * rollback on close or on the guard's destruction. Smaller tests check the AntesConectar hook,
 * TemServidor's path rule, and where SenhaBanco takes the password from. The last test needs the
 * database made by the demo program.
 */
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "common/BancoTeste.h"
#include "data/Conexao.h"

using namespace vivez;

namespace {

// Two small tables of their own in a fresh database.
class ConexaoTest : public ::testing::Test {
protected:
    // The path is kept in caminho so a second Conexao can attach to the same database.
    void SetUp() override
    {
        caminho = BancoTeste::conexao(banco.caminhoContabil());
        con.setDatabaseName(caminho);
        con.Executa("CREATE TABLE T (ID INTEGER NOT NULL PRIMARY KEY, C CHAR(5), F CHAR(1), V VARCHAR(10),"
                    " N NUMERIC(15,2), D DATE, M BLOB SUB_TYPE 1)");
        con.Executa("CREATE TABLE FILHO (ID INTEGER NOT NULL, PAI INTEGER NOT NULL,"
                    " CONSTRAINT FK_FILHO_PAI FOREIGN KEY (PAI) REFERENCES T (ID))");
    }

    // Counts T's rows through the given connection. The where text is pasted into the SQL, and the
    // default 1=1 counts every row.
    int conta(Conexao& c, const QString& where = "1=1")
    {
        Consulta q(&c);
        q.setSQL("SELECT COUNT(*) AS TOT FROM T WHERE " + where);
        q.Open();
        return q.FieldByName("TOT").AsInteger();
    }

    BancoTeste banco;
    QString caminho;
    Conexao con{"teste"};
};

// Shows that CHAR padding is counted in characters, not bytes. 'ção' in CHAR(5) reads back as
// 'ção' plus two spaces. VARCHAR keeps its own trailing space, and a blob reports size 0.
// Concatenation keeps the padding: 5 + 1 gives a field of size 6.
TEST_F(ConexaoTest, CharValuesAreCutToTheirDeclaredLengthAndOtherTextIsLeftAlone)
{
    con.Executa("INSERT INTO T (ID, C, F, V, M) VALUES (1, :C, :F, :V, :M)",
                {{"C", QString::fromUtf8("ção")}, {"F", "S"}, {"V", QString::fromUtf8("aé ")},
                 {"M", QString::fromUtf8("memo é")}});
    Consulta q(&con);
    q.setSQL("SELECT C, F, V, M, CAST('x' AS CHAR(3)) AS E, C || '|' AS J FROM T");
    q.Open();
    struct Caso { const char* campo; QString esperado; int tamanho; };
    const Caso casos[] = {
        {"C", QString::fromUtf8("ção  "), 5},
        {"F", "S", 1},
        {"V", QString::fromUtf8("aé "), 10},
        {"M", QString::fromUtf8("memo é"), 0},
        {"E", "x  ", 3},
        {"J", QString::fromUtf8("ção  |"), 6},
    };
    for (const Caso& c : casos) {
        EXPECT_EQ(c.esperado, q.FieldByName(c.campo).AsString()) << c.campo;
        EXPECT_EQ(c.tamanho, q.FieldByName(c.campo).Size()) << c.campo;
    }
}

// Covers NULL in every kind of column, including a computed one.
TEST_F(ConexaoTest, NullsReadAsEmptyTextAndZero)
{
    con.Executa("INSERT INTO T (ID) VALUES (1)");
    Consulta q(&con);
    q.setSQL("SELECT C, V, N, D, M, CAST(NULL AS INTEGER) AS I FROM T");
    q.Open();
    for (const char* campo : {"C", "V", "N", "D", "M", "I"}) {
        EXPECT_TRUE(q.FieldByName(campo).IsNull()) << campo;
        EXPECT_EQ(QString(), q.FieldByName(campo).AsString()) << campo;
        EXPECT_FALSE(q.FieldByName(campo).Value().isValid()) << campo;
    }
    // Numeric and date readers give 0, 0.0 and an invalid date for NULL rather than throwing.
    EXPECT_EQ(0, q.FieldByName("I").AsInteger());
    EXPECT_EQ(0.0, q.FieldByName("N").AsFloat());
    EXPECT_FALSE(q.FieldByName("D").AsDate().isValid());
}

TEST_F(ConexaoTest, ParametersAreBoundNeverWrittenIntoTheText)
{
    const QString perigoso = "x'); DELETE FROM T; --";
    Consulta ins(&con);
    // The :IGNORADO inside the SQL comment is not a parameter, hence the count of 4.
    ins.setSQL("INSERT INTO T (ID, V, D, N) VALUES (:ID, :V, :D, :N) -- :IGNORADO\n");
    ASSERT_EQ(4, ins.Params().size());
    // Parameter lookup ignores case: "id" finds :ID.
    ins.ParamByName("id").setAsInteger(7);
    // The text is cut to 10 characters because V is VARCHAR(10).
    ins.ParamByName("V").setAsString(perigoso.left(10));
    ins.ParamByName("D").setAsDate(QDate(2013, 1, 2));
    // Clear binds NULL, which is read back as null further down.
    ins.ParamByName("N").Clear();
    EXPECT_EQ(1, ins.ExecSQL());

    Consulta q(&con);
    q.setSQL("SELECT ID, V, D, N, '10:30' AS H FROM T WHERE V = :V AND ID = :ID AND ID >= :ID");
    ASSERT_EQ(2, q.Params().size());  // a repeated name is one parameter; ':30' is text
    q.ParamByName("V").setValue(perigoso.left(10));
    q.ParamByName("ID").setValue(7);
    q.Open();
    ASSERT_EQ(1, q.RecordCount());
    EXPECT_EQ(perigoso.left(10), q.FieldByName("V").AsString());
    // Dates read as text in dd/MM/yyyy form.
    EXPECT_EQ("02/01/2013", q.FieldByName("D").AsString());
    EXPECT_TRUE(q.FieldByName("N").IsNull());
    EXPECT_EQ("10:30", q.FieldByName("H").AsString());
    // Asking for a parameter name the statement lacks is an error, not a new parameter.
    EXPECT_THROW(q.ParamByName("NAO_EXISTE"), ErroBanco);
}

TEST_F(ConexaoTest, NavigationAndRepeatedColumnNames)
{
    for (int i = 1; i <= 3; ++i)
        con.Executa("INSERT INTO T (ID, V) VALUES (:I, :V)", {{"I", i}, {"V", QString::number(i * 10)}});
    Consulta q(&con);
    q.setSQL("SELECT A.ID, B.ID FROM T A JOIN T B ON B.ID = A.ID ORDER BY A.ID");
    q.Open();
    // A repeated column name gets a _1 suffix, so both values stay reachable by name.
    EXPECT_EQ((QStringList{"ID", "ID_1"}), q.FieldNames());
    QList<int> vistos;
    for (; !q.Eof(); q.Next())
        vistos << q.Fields(0).AsInteger();
    EXPECT_EQ((QList<int>{1, 2, 3}), vistos);
    // First rewinds after the loop has reached Eof.
    q.First();
    EXPECT_EQ(1, q.FieldByName("ID_1").AsInteger());

    // The same Consulta is reused with new SQL; an empty result is at Eof at once and counts 0
    // records.
    q.setSQL("SELECT ID FROM T WHERE ID < 0");
    q.Open();
    EXPECT_TRUE(q.Eof());
    EXPECT_EQ(0, q.RecordCount());
}

TEST_F(ConexaoTest, ServerErrorsCarryTheServerText)
{
    con.Executa("INSERT INTO T (ID) VALUES (1)");
    con.Executa("INSERT INTO FILHO (ID, PAI) VALUES (1, 1)");
    struct Caso { const char* sql; const char* trecho; };
    const Caso casos[] = {
        {"DELETE FROM T WHERE ID = 1", "FK_FILHO_PAI"},
        {"INSERT INTO T (ID) VALUES (1)", "PRIMARY or UNIQUE KEY"},
        {"SELECT XX FROM T", "Column unknown"},
    };
    for (const Caso& c : casos) {
        try {
            Consulta q(&con);
            q.setSQL(c.sql);
            // SELECTs are opened and other statements executed. The void cast gives both branches
            // of the conditional the same type.
            QString(c.sql).startsWith("SELECT") ? q.Open() : void(q.ExecSQL());
            // Reached only when the statement did not throw, which this case requires.
            ADD_FAILURE() << c.sql;
        } catch (const ErroBanco& e) {
            EXPECT_TRUE(e.mensagem().contains(c.trecho)) << e.mensagem().toStdString();
        }
    }
    EXPECT_FALSE(con.InTransaction());  // the failed statement's own transaction is gone
    // The one row survives, so neither the failed DELETE nor the duplicate INSERT changed T.
    EXPECT_EQ(1, conta(con));
}

TEST_F(ConexaoTest, TransactionBeginsOnlyWhenNoneIsActiveAndRollsBackEverything)
{
    EXPECT_FALSE(con.InTransaction());
    {
        GuardaTransacao t(con.banco());
        EXPECT_TRUE(con.InTransaction());
        EXPECT_TRUE(t.ativa());
        // A second begin while one is active throws instead of nesting.
        EXPECT_THROW(con.banco().iniciaTransacao(), ErroBanco);
        con.Executa("INSERT INTO T (ID) VALUES (1)");
        con.Executa("INSERT INTO T (ID) VALUES (2)");
        EXPECT_TRUE(con.InTransaction());  // statements join the running transaction
        // The rollback undoes both inserts, which the count of 0 below confirms.
        t.rollback();
        EXPECT_FALSE(con.InTransaction());
        EXPECT_FALSE(t.ativa());
    }
    EXPECT_EQ(0, conta(con));

    {
        GuardaTransacao t(con.banco());
        con.Executa("INSERT INTO T (ID) VALUES (3)");
        t.commit();
        t.commit();  // ended: nothing to do
    }
    EXPECT_EQ(1, conta(con));
    {
        GuardaTransacao t(con.banco());
        con.Executa("INSERT INTO T (ID) VALUES (4)");
    }  // dies without a commit
    // The guard's destructor rolled back the insert of 4, so the count stays 1.
    EXPECT_FALSE(con.InTransaction());
    EXPECT_EQ(1, conta(con));
}

TEST_F(ConexaoTest, StatementsOutsideATransactionAreCommittedAtOnce)
{
    // No guard is active, so a separate connection already sees the row.
    con.Executa("INSERT INTO T (ID) VALUES (1)");
    Conexao outra("outra");
    outra.setDatabaseName(caminho);
    EXPECT_EQ(1, conta(outra));
}

TEST_F(ConexaoTest, TransactionsAreReadCommitted)
{
    Conexao outra("outra");
    outra.setDatabaseName(caminho);
    GuardaTransacao t(con.banco());
    {
        Consulta q(&con);
        q.setSQL("SELECT MON$ISOLATION_MODE FROM MON$TRANSACTIONS"
                 " WHERE MON$TRANSACTION_ID = CURRENT_TRANSACTION");
        q.Open();
        EXPECT_EQ(2, q.Fields(0).AsInteger());  // read committed, record version
    }
    EXPECT_EQ(0, conta(con));
    outra.Executa("INSERT INTO T (ID, V) VALUES (1, 'a')");
    EXPECT_EQ(1, conta(con));  // a commit of another connection is seen inside the transaction
    con.Executa("UPDATE T SET V = 'b' WHERE ID = 1");
    t.commit();
    // After the commit, the other connection sees the update made inside the transaction.
    EXPECT_EQ(1, conta(outra, "V = 'b'"));
}

// AntesConectar runs only when a real connect happens. The second Open on a live connection does
// not count, but the on-demand reconnect after Close does, giving 2. A throw from the hook refuses
// the connect.
TEST_F(ConexaoTest, BeforeConnectRunsAtEachConnectAndCanRefuse)
{
    Conexao c("antes");
    int vezes = 0;
    c.AntesConectar = [&](Conexao& x) {
        ++vezes;
        x.setDatabaseName(caminho);
    };
    c.Open();
    c.Open();
    EXPECT_TRUE(c.Connected());
    c.Close();
    EXPECT_FALSE(c.Connected());
    EXPECT_EQ(0, conta(c));  // reconnects on demand
    EXPECT_EQ(2, vezes);

    Conexao recusa("recusa");
    recusa.AntesConectar = [](Conexao&) { throw ErroBanco("recusada"); };
    EXPECT_THROW(recusa.Open(), ErroBanco);
    EXPECT_FALSE(recusa.Connected());

    Conexao ausente("ausente");
    // A database file that does not exist fails at Open.
    ausente.setDatabaseName(BancoTeste::conexao(banco.pasta() + "/NAO_EXISTE.FDB"));
    EXPECT_THROW(ausente.Open(), ErroBanco);
}

TEST_F(ConexaoTest, ClosingRollsBackTheRunningTransaction)
{
    GuardaTransacao t(con.banco());
    con.Executa("INSERT INTO T (ID) VALUES (1)");
    // Closing with a guard active rolls back its insert.
    con.Close();
    EXPECT_FALSE(con.InTransaction());
    EXPECT_EQ(0, conta(con));
    // The guard's transaction is gone: its commit is no success, and it ends
    // none begun after it.
    EXPECT_FALSE(t.ativa());
    GuardaTransacao depois(con.banco());
    con.Executa("INSERT INTO T (ID) VALUES (2)");
    // The dead guard's commit throws and leaves the later guard's transaction running.
    EXPECT_THROW(t.commit(), ErroBanco);
    EXPECT_TRUE(depois.ativa());
    depois.commit();
    EXPECT_EQ(1, conta(con));
}

// A host prefix, with or without a port, marks a server path. A drive letter such as C:, a colon
// after the first slash, and the empty path are all local.
TEST(ConexaoServidor, ServerNamesAreToldFromLocalPaths)
{
    struct Caso { const char* caminho; bool servidor; };
    const Caso casos[] = {
        {"/dados/VURN_8/ARQ2013/VURN2013.FDB", false},
        {"localhost:/dados/VURN2013.FDB", true},
        {"localhost/3051:/dados/VURN2013.FDB", true},
        {"srv:C:\\VURN_8\\ARQ2013\\VURN2013.FDB", true},
        {"C:\\VURN_8\\VURN2013.FDB", false},
        {"/dados/a:b/VURN2013.FDB", false},
        {"", false},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(c.servidor, TemServidor(c.caminho)) << c.caminho;
}

// Saves and clears both password variables so each test starts with neither. TearDown puts back
// exactly what was there before.
class SenhaTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_env = qgetenv("VIVEZ_SENHA_BANCO");
        m_arq = qgetenv("VIVEZ_SENHA_ARQUIVO");
        qunsetenv("VIVEZ_SENHA_BANCO");
        qunsetenv("VIVEZ_SENHA_ARQUIVO");
    }
    void TearDown() override
    {
        restaura("VIVEZ_SENHA_BANCO", m_env);
        restaura("VIVEZ_SENHA_ARQUIVO", m_arq);
    }
    // A null value means the variable was unset before the test, so it is unset again rather than
    // set to empty.
    static void restaura(const char* nome, const QByteArray& valor)
    {
        if (valor.isNull())
            qunsetenv(nome);
        else
            qputenv(nome, valor);
    }
    // Writes the given bytes to one fixed file in the temporary folder, then sets its permissions.
    // A second call rewrites the same file.
    QString arquivoDeSenha(const QByteArray& conteudo, QFileDevice::Permissions permissoes)
    {
        const QString nome = m_dir.filePath("senha");
        QFile f(nome);
        f.open(QIODevice::WriteOnly | QIODevice::Truncate);
        f.write(conteudo);
        f.close();
        f.setPermissions(permissoes);
        return nome;
    }
    QTemporaryDir m_dir;
    QByteArray m_env, m_arq;
};

// With nothing set, the result is empty. From a file, only the first line counts, with its CR LF
// dropped. A file others may read gives nothing. VIVEZ_SENHA_BANCO wins over the file.
TEST_F(SenhaTest, PasswordComesFromTheEnvironmentOrAnOwnerOnlyFile)
{
    EXPECT_EQ(QString(), SenhaBanco());

    qputenv("VIVEZ_SENHA_ARQUIVO",
            arquivoDeSenha("abcd\r\noutra linha\n", QFileDevice::ReadOwner | QFileDevice::WriteOwner).toLocal8Bit());
    EXPECT_EQ("abcd", SenhaBanco());

    arquivoDeSenha("abcd\n", QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadOther);
    EXPECT_EQ(QString(), SenhaBanco());  // others may read it: refused

    qputenv("VIVEZ_SENHA_BANCO", "wxyz");
    EXPECT_EQ("wxyz", SenhaBanco());
}

} // namespace


// The very first statement of a process inside an explicit transaction, on a
// database where the driver's database and transaction handles get the same
// number (each test runs in a process of its own).
TEST(ConexaoPrimeiraTransacao, FirstStatementOfTheProcessInsideATransaction)
{
    QTemporaryDir dir;
    // The demo program must exit with 0 and leave the database at ARQ2013/VURN2013.FDB that is
    // opened next.
    ASSERT_EQ(0, QProcess::execute(QStringLiteral(VIVEZ_BINARY_DIR "/vivez-demo"), {dir.path()}));
    Conexao con("primeira");
    con.setDatabaseName(BancoTeste::conexao(dir.path() + "/ARQ2013/VURN2013.FDB"));
    // The guard is begun before any statement has run in this process.
    GuardaTransacao t(con.banco());
    con.Executa("INSERT INTO CONDIA_TCE (SEQUENCIA, UG, DATAE, EVENTO, CHAVE, CREDI, DEBIT, SEQ_SAGRES) "
                "VALUES (999999001, 1, '15.03.2013', '100', 'X1', 10, 0, 1)");
    t.commit();
    Consulta q(&con);
    q.setSQL("SELECT COUNT(*) AS TOT FROM CONDIA_TCE WHERE SEQUENCIA = 999999001");
    q.Open();
    EXPECT_EQ(1, q.FieldByName("TOT").AsInteger());
}
