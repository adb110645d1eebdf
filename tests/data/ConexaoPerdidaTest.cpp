// A connection that the server loses: the action that meets the loss says
// so, nothing of it is saved, and the next action connects again, once.
// Through the test server only (the embedded engine has no connection to lose).
#include "common/BancoTeste.h"
#include "common/ComandosBanco.h"
#include "common/DerrubaConexoes.h"
#include "data/Conexao.h"

#include <gtest/gtest.h>

#include <functional>

using namespace vivez;

namespace {

class ConexaoPerdida : public TesteComBanco {
protected:
    void SetUp() override
    {
        if (!BancoTeste::servidor().isEmpty())
            teste::PermiteDerrubar(banco.caminhoContabil());
        con.setDatabaseName(BancoTeste::conexao(banco.caminhoContabil()));
        con.AntesConectar = [this](Conexao&) { ++antesConectar; };
        teste::executa(con, {"CREATE TABLE C (ID INTEGER NOT NULL PRIMARY KEY, NOME VARCHAR(20))",
                             "INSERT INTO C VALUES (1, 'um')", "INSERT INTO C VALUES (2, 'dois')"});
    }

    static bool semServidor() { return BancoTeste::servidor().isEmpty(); }
    void derruba() { teste::DerrubaConexoes(banco.caminhoContabil()); }

    // The failure of a step, or "" when it ran.
    static QString falha(const std::function<void()>& passo)
    {
        try {
            passo();
        } catch (const ErroBanco& e) {
            return e.mensagem();
        }
        return QString();
    }

    Conexao con{QStringLiteral("estacao")};
    int antesConectar = 0;
};

// A statement prepared before the connection was made again runs with the
// values bound to it (on the embedded engine too: a closed and reopened connection).
TEST_F(ConexaoPerdida, AStatementPreparedOnTheFormerConnectionKeepsItsValues)
{
    Consulta q(&con);
    q.setSQL("SELECT NOME FROM C WHERE ID = :ID");
    q.ParamByName("ID").setValue(2);
    q.Open();
    EXPECT_EQ("dois", q.Fields(0).AsString());
    q.Close();
    con.Close();
    con.Open();
    q.Open();
    ASSERT_FALSE(q.Eof());
    EXPECT_EQ("dois", q.Fields(0).AsString());
}

// The loss while nothing ran: the next action meets it before it did
// anything and connects again once, without the before-connect step.
TEST_F(ConexaoPerdida, TheNextActionAfterTheLossConnectsAgainOnce)
{
    if (semServidor())
        GTEST_SKIP() << "needs the test server";
    Consulta q(&con);
    q.setSQL("SELECT NOME FROM C WHERE ID = :ID");
    q.ParamByName("ID").setValue(1);
    q.Open();
    q.Close();
    ASSERT_EQ(1, antesConectar);

    struct Passo {
        const char* nome;
        std::function<void()> faz;
    };
    const Passo passos[] = {
        // a statement prepared on the former connection, with its value
        {"prepared query", [&] {
             q.Open();
             ASSERT_FALSE(q.Eof());
             EXPECT_EQ("um", q.Fields(0).AsString());
             q.Close();
         }},
        {"new statement", [&] { EXPECT_EQ(1, con.Executa("UPDATE C SET NOME = 'de novo' WHERE ID = 1")); }},
        {"guarded transaction", [&] {
             GuardaTransacao t(con.banco());
             EXPECT_EQ(1, con.Executa("UPDATE C SET NOME = 'na guarda' WHERE ID = 2"));
             t.commit();
         }},
    };
    const auto conexaoAtual = [&] { return teste::linhas(con, "SELECT CURRENT_CONNECTION FROM RDB$DATABASE"); };
    for (const Passo& p : passos) {
        SCOPED_TRACE(p.nome);
        const QStringList antes = conexaoAtual();
        derruba();
        EXPECT_EQ(QString(), falha(p.faz));
        EXPECT_TRUE(con.Connected());
        EXPECT_FALSE(con.InTransaction());
        EXPECT_NE(antes, conexaoAtual());   // a new attachment
    }
    EXPECT_EQ(1, antesConectar);
    EXPECT_EQ((QStringList{"de novo", "na guarda"}), teste::linhas(con, "SELECT NOME FROM C ORDER BY ID"));
}

TEST_F(ConexaoPerdida, ATransactionTheLossCutIsReportedAsNotSaved)
{
    if (semServidor())
        GTEST_SKIP() << "needs the test server";
    for (const bool confirma : {true, false}) {
        SCOPED_TRACE(confirma ? "commit" : "rollback");
        {
            GuardaTransacao t(con.banco());
            EXPECT_EQ(1, con.Executa("UPDATE C SET NOME = 'alterado' WHERE ID = 1"));
            derruba();
            EXPECT_EQ(TextoConexaoPerdida, falha([&] { con.Executa("UPDATE C SET NOME = 'alterado' WHERE ID = 2"); }));
            // No new connection in the middle of the transaction the loss cut.
            EXPECT_TRUE(con.InTransaction());
            EXPECT_EQ(TextoConexaoPerdida, falha([&] { teste::linhas(con, "SELECT NOME FROM C"); }));
            if (confirma) {
                EXPECT_EQ(TextoConexaoPerdida, falha([&] { t.commit(); }));
            } else {
                EXPECT_EQ(QString(), falha([&] { t.rollback(); }));
            }
            EXPECT_FALSE(con.InTransaction());
        }
        EXPECT_EQ((QStringList{"um", "dois"}), teste::linhas(con, "SELECT NOME FROM C ORDER BY ID"));
    }
}

TEST_F(ConexaoPerdida, AFailedReconnectSaysSoAndTheNextActionTriesAgain)
{
    if (semServidor())
        GTEST_SKIP() << "needs the test server";
    EXPECT_EQ(QStringList{"um"}, teste::linhas(con, "SELECT NOME FROM C WHERE ID = 1"));
    derruba();

    // The server away (nothing listens on port 1): one attempt, its reason.
    const QString caminho = con.DatabaseName();
    const QString fora = "127.0.0.1/1:" + banco.caminhoContabil();
    con.setDatabaseName(fora);
    EXPECT_EQ("A conexão com o banco de dados foi perdida e não pôde ser restabelecida. A operação não foi gravada; "
              "tente novamente.\n\nServidor do banco de dados inacessível: 127.0.0.1/1 (base de dados "
                  + fora + ").",
              falha([&] { con.Executa("UPDATE C SET NOME = 'x' WHERE ID = 1"); }));
    EXPECT_FALSE(con.Connected());

    // Back: the next action connects, still without the before-connect step.
    con.setDatabaseName(caminho);
    EXPECT_EQ(1, con.Executa("UPDATE C SET NOME = 'x' WHERE ID = 1"));
    EXPECT_EQ(1, antesConectar);
    EXPECT_EQ((QStringList{"x", "dois"}), teste::linhas(con, "SELECT NOME FROM C ORDER BY ID"));
}

} // namespace
