// The Firebird access layer on a fresh database: attaching, statements with
// named parameters, values as they come from the engine, transactions.
#include "common/BancoTeste.h"
#include "common/ComandosBanco.h"
#include "common/OutraEstacao.h"
#include "platform/Firebird.h"
#include "platform/Locale.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <ibase.h>

using namespace vivez;

namespace {

class FirebirdTest : public TesteComBanco {
protected:
    void SetUp() override
    {
        db = banco.contabil();
        teste::executa(db, "CREATE TABLE T (ID INTEGER NOT NULL PRIMARY KEY, COD CHAR(6), NOME VARCHAR(20), "
                           "V2 NUMERIC(15,2), V4 NUMERIC(18,4), PERC NUMERIC(9,6), D DATE, TS TIMESTAMP, "
                           "F DOUBLE PRECISION, NOTA BLOB SUB_TYPE 1, BIN BLOB SUB_TYPE 0)");
    }

    QVariantList linha(const QString& sql, const QVariantMap& params = {})
    {
        Comando c(db);
        c.prepara(sql);
        for (auto it = params.begin(); it != params.end(); ++it)
            c.vincula(it.key(), it.value());
        c.executa();
        QVariantList r;
        if (c.proxima())
            for (int i = 0; i < c.colunas(); ++i)
                r << c.valor(i);
        c.fecha();
        return r;
    }

    BancoFirebird db;
};

} // namespace

TEST(FirebirdSmoke, EmbeddedEngineOpensAFreshDatabase)
{
    QTemporaryDir dir;
    const QByteArray path = dir.filePath("smoke.fdb").toLocal8Bit();
    ISC_STATUS_ARRAY status{};
    isc_db_handle h = 0;
    isc_tr_handle tr = 0;
    const QByteArray sql = "CREATE DATABASE '" + path + "' USER 'SYSDBA' DEFAULT CHARACTER SET WIN1252";
    ASSERT_EQ(0, isc_dsql_execute_immediate(status, &h, &tr, 0, sql.constData(), 3, nullptr));
    isc_detach_database(status, &h);

    BancoFirebird db;
    db.setDatabaseName(QString::fromLocal8Bit(path));
    db.setUserName("SYSDBA");
    ASSERT_NO_THROW(db.open());
    EXPECT_EQ(1, teste::valor(db, "SELECT 1 FROM RDB$DATABASE").toInt());
    db.close();
    EXPECT_FALSE(db.isOpen());
}

TEST(FirebirdSmoke, AMissingDatabaseGivesTheEngineMessage)
{
    QTemporaryDir dir;
    BancoFirebird db;
    db.setDatabaseName(dir.filePath("nao-existe.fdb"));
    db.setUserName("SYSDBA");
    try {
        db.open();
        FAIL() << "opened";
    } catch (const ErroBanco& e) {
        EXPECT_TRUE(e.mensagem().contains("nao-existe.fdb")) << e.mensagem().toStdString();
    }
}

TEST(FirebirdParametros, NamesOutsideQuotesAndCommentsBecomeMarks)
{
    struct Caso {
        const char* sql;
        const char* posicional;
        QStringList nomes;
    };
    for (const Caso& c : {
             Caso{"SELECT * FROM T WHERE A = :A AND B = :b", "SELECT * FROM T WHERE A = ? AND B = ?", {"A", "b"}},
             Caso{"SELECT ':X', \":Y\" FROM T -- :Z\nWHERE C = :C /* :W */", "SELECT ':X', \":Y\" FROM T -- :Z\nWHERE C = ? /* :W */", {"C"}},
             Caso{"WHERE A = :P OR B = :p OR C = :Q1_$", "WHERE A = ? OR B = ? OR C = ?", {"P", "p", "Q1_$"}},
             Caso{"SELECT '12:30' FROM T WHERE X = :1", "SELECT '12:30' FROM T WHERE X = :1", {}},
         }) {
        SCOPED_TRACE(c.sql);
        QStringList nomes;
        EXPECT_EQ(QString(c.posicional), ParaPosicional(c.sql, &nomes));
        EXPECT_EQ(c.nomes, nomes);
    }
    EXPECT_EQ((QStringList{"P", "Q1_$"}), NomesParametros("WHERE A = :P OR B = :p OR C = :Q1_$"));
}

TEST(ColunaFirebird, LengthInCharactersOfAUtf8Column)
{
    EXPECT_EQ(10, TamanhoEmCaracteres(40));
    EXPECT_EQ(0, TamanhoEmCaracteres(0));
    EXPECT_EQ(7, TamanhoEmCaracteres(7)); // not a whole number of characters: kept
}

TEST(ColunaFirebird, OnlyThePaddingOfACharValueIsCut)
{
    struct Caso {
        const char* valor;
        int tamanho;
        const char* esperado;
        bool cortado;
    };
    const Caso casos[] = {
        {"AB        ", 3, "AB ", true},    // padding beyond the length goes
        {"AB", 3, "AB", true},             // shorter than the length: kept
        {"ABCDEF    ", 3, "ABCDEF    ", false}, // text beyond the length: kept whole
        {"AB   X", 3, "AB   X", false},
        {"AB  ", 0, "AB  ", true},         // no length known: kept
    };
    for (const Caso& c : casos) {
        QString s = QString::fromLatin1(c.valor);
        EXPECT_EQ(c.cortado, CortaPreenchimentoChar(s, c.tamanho)) << c.valor;
        EXPECT_EQ(QString::fromLatin1(c.esperado), s) << c.valor;
    }
}

// Amounts come from the engine as scaled integers: exact at scales 2 and 4,
// sums included, whatever the locale's separator.
TEST_F(FirebirdTest, AmountsAreReadExactlyAtScalesTwoAndFour)
{
    struct Caso {
        int id;
        const char* v2;       // literal written into NUMERIC(15,2)
        const char* v4;       // into NUMERIC(18,4)
        qint64 dm2, dm4;      // ten-thousandths read back
        const char* virgula2; // FormataValor-style text with 2 decimals, comma
        const char* ponto4;   // 4 decimals, full stop
    };
    const Caso casos[] = {
        {1, "2.675", "2.675", 26800, 26750, "2,68", "2.6750"},         // the engine rounds 2.675 at scale 2
        {2, "-0.005", "-0.00005", -100, -1, "-0,01", "-0.0001"},
        {3, "0.004", "0.00004", 0, 0, "0,00", "0.0000"},
        {4, "9999999999999.99", "99999999999999.9999", 99999999999999900, 999999999999999999,
         "9999999999999,99", "99999999999999.9999"},
        {5, "0.10", "1234.5678", 1000, 12345678, "0,10", "1234.5678"},
    };
    for (const Caso& c : casos)
        teste::executa(db, QStringLiteral("INSERT INTO T (ID, V2, V4) VALUES (%1, %2, %3)").arg(c.id).arg(c.v2, c.v4));
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.id);
        const QVariantList l = linha("SELECT V2, V4 FROM T WHERE ID = :ID", {{"ID", c.id}});
        ASSERT_EQ(2, l.size());
        ASSERT_EQ(QMetaType::fromType<Dinheiro>(), l[0].metaType());
        ASSERT_EQ(QMetaType::fromType<Dinheiro>(), l[1].metaType());
        const Dinheiro a = l[0].value<Dinheiro>(), b = l[1].value<Dinheiro>();
        EXPECT_EQ(c.dm2, a.decimosMilesimos());
        EXPECT_EQ(c.dm4, b.decimosMilesimos());
        EXPECT_EQ(QString(c.virgula2), a.texto(2, u','));
        EXPECT_EQ(QString(c.ponto4), b.texto(4, u'.'));
    }
    // Sums by the engine and by the type agree to the ten-thousandth.
    Dinheiro soma2, soma4;
    Comando todos(db);
    todos.prepara("SELECT V2, V4 FROM T WHERE ID < 4");
    todos.executa();
    while (todos.proxima()) {
        soma2 += todos.dinheiro(0);
        soma4 += todos.dinheiro(1);
    }
    const QVariantList s = linha("SELECT SUM(V2), SUM(V4) FROM T WHERE ID < 4");
    EXPECT_EQ(soma2, s[0].value<Dinheiro>());
    EXPECT_EQ(soma4, s[1].value<Dinheiro>());
    EXPECT_EQ(Dinheiro::DeEscalado(267, 2), soma2);   // 2,68 - 0,01 + 0,00
}

TEST_F(FirebirdTest, AmountParametersAreBoundExactly)
{
    struct Caso {
        int id;
        QVariant valor;
        qint64 dm2;
    };
    for (const Caso& c : {Caso{1, QVariant::fromValue(Dinheiro::DeEscalado(2675, 3)), 26800},
                          Caso{2, 2.675, 26800},                 // a double is taken by its decimal text
                          Caso{3, QString("-0,005"), -100},
                          Caso{4, QString("12.5"), 125000},
                          Caso{5, 7, 70000},
                          Caso{6, QVariant::fromValue(Dinheiro::DeEscalado(4, 3)), 0}}) {
        SCOPED_TRACE(c.id);
        Comando ins(db);
        ins.prepara("INSERT INTO T (ID, V2, V4) VALUES (:ID, :V, :V)");
        ins.vincula("ID", c.id);
        ins.vincula("V", c.valor);
        EXPECT_EQ(1, ins.executa());
        const QVariantList l = linha("SELECT V2 FROM T WHERE ID = :ID", {{"ID", c.id}});
        EXPECT_EQ(c.dm2, l.value(0).value<Dinheiro>().decimosMilesimos());
    }
}

TEST_F(FirebirdTest, ValuesOfEveryKindAndNulls)
{
    Comando ins(db);
    ins.prepara("INSERT INTO T (ID, COD, NOME, PERC, D, TS, F, NOTA, BIN) "
                "VALUES (:ID, :COD, :NOME, :PERC, :D, :TS, :F, :NOTA, :BIN)");
    ins.vincula("ID", 1);
    ins.vincula("COD", "ção");
    ins.vincula("NOME", "Acentuação");
    ins.vincula("PERC", 12.345678);
    ins.vincula("D", QDate(2013, 2, 28));
    ins.vincula("TS", QDateTime(QDate(2013, 12, 31), QTime(23, 59, 58)));
    ins.vincula("F", 0.1);
    ins.vincula("NOTA", QString("nota – longa ").repeated(3000));
    ins.vincula("BIN", QByteArray("\x00\x01\xff", 3));
    ins.executa();
    ins.vincula("ID", 2);
    for (const char* n : {"COD", "NOME", "PERC", "D", "TS", "F", "NOTA", "BIN"})
        ins.vincula(n, QVariant());
    ins.executa();

    const QVariantList l = linha("SELECT COD, NOME, PERC, D, TS, F, NOTA, BIN FROM T WHERE ID = 1");
    EXPECT_EQ(QString("ção   "), l[0]);   // CHAR(6): padding cut to the declared length, once
    EXPECT_EQ(QString("Acentuação"), l[1]);
    EXPECT_DOUBLE_EQ(12.345678, l[2].toDouble());
    EXPECT_EQ(QDate(2013, 2, 28), l[3]);
    EXPECT_EQ(QDateTime(QDate(2013, 12, 31), QTime(23, 59, 58)), l[4]);
    EXPECT_DOUBLE_EQ(0.1, l[5].toDouble());
    EXPECT_EQ(QString("nota – longa ").repeated(3000), l[6]);
    EXPECT_EQ(QByteArray("\x00\x01\xff", 3), l[7]);

    const QVariantList n = linha("SELECT COD, NOME, PERC, D, TS, F, NOTA, BIN FROM T WHERE ID = 2");
    ASSERT_EQ(8, n.size());
    for (const QVariant& v : n)
        EXPECT_TRUE(v.isNull());

    Comando c(db);
    c.prepara("SELECT ID, COD, V2 AS VALOR, ID + 1 AS EXPR FROM T");
    EXPECT_EQ("VALOR", c.coluna(2).nome);
    EXPECT_EQ("T", c.coluna(0).tabela);
    EXPECT_FALSE(c.coluna(0).anulavel);
    EXPECT_EQ(6, c.coluna(1).tamanho);
    EXPECT_EQ(2, c.coluna(2).escala);
    EXPECT_TRUE(c.coluna(3).tabela.isEmpty());
    EXPECT_EQ(1, c.indice("cod"));
    EXPECT_EQ(-1, c.indice("NADA"));
}

TEST_F(FirebirdTest, ACharacterTheColumnCannotHoldIsRefusedNotReplaced)
{
    EXPECT_THROW(ExecutaFirebird(db, "INSERT INTO T (ID, NOME) VALUES (1, :N)",
                                 {{"N", QString::fromUtf8("\xF0\x9F\x98\x80")}}),
                 ErroBanco);
    EXPECT_EQ(0, teste::valor(db, "SELECT COUNT(*) FROM T").toInt());
}

TEST_F(FirebirdTest, InsertReturningGivesTheKeyATriggerSet)
{
    teste::executa(db, "CREATE GENERATOR G_T");
    teste::executa(db, "CREATE TRIGGER T_BI FOR T BEFORE INSERT AS BEGIN "
                       "IF (NEW.ID = 0) THEN NEW.ID = GEN_ID(G_T, 1) + 100; END");
    const QVariantMap r = ExecutaRetornando(db, "INSERT INTO T (ID, NOME) VALUES (0, :NOME) RETURNING ID, NOME",
                                            {{"NOME", "um"}});
    EXPECT_EQ(101, r.value("ID").toInt());
    EXPECT_EQ("um", r.value("NOME").toString());
    EXPECT_EQ(102, ExecutaRetornando(db, "INSERT INTO T (ID) VALUES (0) RETURNING ID").value("ID").toInt());
}

TEST_F(FirebirdTest, TheGuardRollsBackUnlessCommitted)
{
    {
        GuardaTransacao t(db);
        EXPECT_TRUE(db.emTransacao());
        ExecutaFirebird(db, "INSERT INTO T (ID) VALUES (1)");
    }
    EXPECT_FALSE(db.emTransacao());
    EXPECT_EQ(0, teste::valor(db, "SELECT COUNT(*) FROM T").toInt());
    {
        GuardaTransacao t(db);
        ExecutaFirebird(db, "INSERT INTO T (ID) VALUES (2)");
        {
            // a guard inside a running transaction joins it and ends nothing
            GuardaTransacao dentro(db);
            EXPECT_FALSE(dentro.ativa());
            ExecutaFirebird(db, "INSERT INTO T (ID) VALUES (3)");
            dentro.commit();
        }
        EXPECT_TRUE(db.emTransacao());
        {
            // one that joined and dies without a commit undoes its own work alone
            GuardaTransacao dentro(db);
            ExecutaFirebird(db, "INSERT INTO T (ID) VALUES (5)");
            {
                GuardaTransacao maisDentro(db);
                ExecutaFirebird(db, "INSERT INTO T (ID) VALUES (6)");
                maisDentro.commit();
            }
        }
        {
            GuardaTransacao dentro(db);
            ExecutaFirebird(db, "INSERT INTO T (ID) VALUES (7)");
            dentro.rollback();
            ExecutaFirebird(db, "INSERT INTO T (ID) VALUES (8)");   // in the outer transaction
        }
        EXPECT_TRUE(db.emTransacao());
        EXPECT_EQ("2,3,8", teste::valor(db, "SELECT LIST(ID) FROM (SELECT ID FROM T ORDER BY ID)").toString());
        t.commit();
    }
    EXPECT_EQ("2,3,8", teste::valor(db, "SELECT LIST(ID) FROM (SELECT ID FROM T ORDER BY ID)").toString());
    try {
        GuardaTransacao t(db);
        ExecutaFirebird(db, "INSERT INTO T (ID) VALUES (4)");
        ExecutaFirebird(db, "INSERT INTO T (ID) VALUES (4)");
        t.commit();
        FAIL() << "a repeated key was accepted";
    } catch (const ErroBanco& e) {
        EXPECT_TRUE(e.mensagem().toUpper().contains("PRIMARY")) << e.mensagem().toStdString();
    }
    EXPECT_EQ(3, teste::valor(db, "SELECT COUNT(*) FROM T").toInt());
}

// A row another attachment holds, changed or only locked (as a SAGRES
// numbering locks the client record), in a transaction that goes on: the
// transaction of a user's save waits for it a set time at most, then fails
// with the engine's text (which words it as an update conflict); the row
// stays as it was. The holder is asked of the monitoring tables, which show
// this user only its own transactions: a row held by this database user is
// said held, one held by another database user is said held or changed,
// which is true either way. The row is held on a thread of its own, so that
// a save that did not give up fails the test instead of hanging it.
TEST_F(FirebirdTest, ASavesTransactionGivesUpOnARowStillHeldAndSaysWhatItCanTell)
{
    const QString outroUsuario = QStringLiteral("OUTRA_ESTACAO");
    teste::executa(db, "INSERT INTO T (ID, NOME) VALUES (1, 'um')");
    teste::executa(db, "GRANT ALL ON T TO USER " + outroUsuario);
    db.setEsperaGravacao(1);
    struct Caso {
        const char* nome;
        QString usuario;   // the database user who holds the row
        const char* prende;
        CausaErroBanco causa;
    };
    const Caso casos[] = {
        {"changed by this user", "USRVURN8", "UPDATE T SET NOME = 'outro' WHERE ID = 1", CausaErroBanco::TempoBloqueio},
        {"locked by this user", "USRVURN8", "SELECT ID FROM T WITH LOCK", CausaErroBanco::TempoBloqueio},
        {"changed by another user", outroUsuario, "UPDATE T SET NOME = 'outro' WHERE ID = 1",
         CausaErroBanco::EmUsoOuAlterado},
        {"locked by another user", outroUsuario, "SELECT ID FROM T WITH LOCK", CausaErroBanco::EmUsoOuAlterado},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // Only the embedded engine lets a test attach as a user the server does not know.
        if (c.usuario == outroUsuario && !BancoTeste::servidor().isEmpty())
            continue;
        teste::RetemRegistros dela(
            banco.caminhoContabil(),
            [conexao = BancoTeste::conexao(banco.caminhoContabil()), c](Conexao&) -> std::function<void()> {
                BancoFirebird outra;
                outra.setDatabaseName(conexao);
                outra.setUserName(c.usuario);
                if (!BancoTeste::servidor().isEmpty())
                    outra.setPassword(SenhaBanco());
                auto t = std::make_shared<GuardaTransacao>(outra);
                Comando prende(outra);
                prende.prepara(c.prende, false);
                prende.executa();
                while (prende.proxima()) {
                }
                return [outra, t]() mutable {
                    t->rollback();
                    outra.close();
                };
            });
        for (const char* grava : {"UPDATE T SET NOME = 'meu' WHERE ID = 1", "DELETE FROM T WHERE ID = 1"}) {
            SCOPED_TRACE(grava);
            try {
                GuardaTransacao t(db, GuardaTransacao::Gravacao);
                ExecutaFirebird(db, grava);
                t.commit();
                ADD_FAILURE() << "written";
            } catch (const ErroBanco& e) {
                EXPECT_EQ(c.causa, e.causa()) << e.mensagem().toStdString();
                EXPECT_TRUE(e.mensagem().contains("update conflicts with concurrent update")) << e.mensagem().toStdString();
            }
            EXPECT_FALSE(db.emTransacao());
        }
    }
    EXPECT_EQ("um", teste::valor(db, "SELECT NOME FROM T WHERE ID = 1").toString());
    if (!BancoTeste::servidor().isEmpty())
        GTEST_SKIP() << "a row held by another database user: the test server knows only the program's user";
}

// A row whose holder commits while the save waits for it was changed, and is
// said so, whoever the holder is (the save failed before its time ran out,
// so no holder can still be there).
TEST_F(FirebirdTest, ARowChangedWhileTheSaveWaitedIsAConflict)
{
    teste::executa(db, "INSERT INTO T (ID, NOME) VALUES (1, 'um')");
    try {
        teste::OutraEstacao outra(banco.caminhoContabil(), "UPDATE T SET NOME = 'outro' WHERE ID = 1");
        GuardaTransacao t(db, GuardaTransacao::Gravacao);
        ExecutaFirebird(db, "UPDATE T SET NOME = 'meu' WHERE ID = 1");
        t.commit();
        ADD_FAILURE() << "written";
    } catch (const ErroBanco& e) {
        EXPECT_EQ(CausaErroBanco::ConflitoAtualizacao, e.causa()) << e.mensagem().toStdString();
    }
    EXPECT_FALSE(db.emTransacao());
    EXPECT_EQ("outro", teste::valor(db, "SELECT NOME FROM T WHERE ID = 1").toString());
}

TEST_F(FirebirdTest, ErrorsCarryTheEngineText)
{
    struct Caso {
        const char* sql;
        const char* trecho;
    };
    for (const Caso& c : {Caso{"SELECT NADA FROM T", "Column unknown"},
                          Caso{"SELECT * FROM NAO_HA", "Table unknown"},
                          Caso{"INSERT INTO T (ID) VALUES (NULL)", "ID"}}) {
        SCOPED_TRACE(c.sql);
        try {
            ExecutaFirebird(db, c.sql);
            FAIL() << "ran";
        } catch (const ErroBanco& e) {
            EXPECT_TRUE(e.mensagem().contains(c.trecho, Qt::CaseInsensitive)) << e.mensagem().toStdString();
        }
    }
    EXPECT_FALSE(db.emTransacao());
}

TEST_F(FirebirdTest, TheCursorStreamsRowsOneAtATime)
{
    {
        GuardaTransacao t(db);
        Comando ins(db);
        ins.prepara("INSERT INTO T (ID, V2) VALUES (:ID, :V)");
        for (int i = 1; i <= 2000; ++i) {
            ins.vincula("ID", i);
            ins.vincula("V", QVariant::fromValue(Dinheiro::DeEscalado(i, 2)));
            ins.executa();
        }
        t.commit();
    }
    Comando c(db);
    c.prepara("SELECT ID, V2 FROM T ORDER BY ID");
    c.executa();
    int n = 0;
    Dinheiro soma;
    while (c.proxima()) {
        ++n;
        EXPECT_EQ(n, c.valor(0).toInt());
        soma += c.dinheiro(1);
    }
    EXPECT_EQ(2000, n);
    EXPECT_EQ(Dinheiro::DeEscalado(2000 * 2001 / 2, 2), soma);
    EXPECT_FALSE(c.proxima());
    // the same statement runs again
    c.executa();
    EXPECT_TRUE(c.proxima());
    c.fecha();
}
