// Ctrl+C and kill end the program through its message loop and leave the
// database engine alone until then.
#include "app/EncerramentoPorSinal.h"
#include "common/BancoTeste.h"
#include "common/ServidorMudo.h"
#include "data/Conexao.h"

#include <QCoreApplication>
#include <csignal>
#include <gtest/gtest.h>
#include <thread>
#include <unistd.h>

using namespace vivez;

namespace {

int conta(Conexao& c)
{
    Consulta q(&c);
    q.setSQL(QStringLiteral("SELECT COUNT(*) FROM RDB$DATABASE"));
    q.Open();
    return q.Fields(0).AsInteger();
}

class EncerramentoPorSinalTest : public ::testing::TestWithParam<int> {
protected:
    BancoTeste banco;
};

TEST_P(EncerramentoPorSinalTest, TheSignalRunsTheActionFromTheLoopAndTheConnectionsStayUsable)
{
    // The client library is in use before the handlers are installed, as at start-up.
    Conexao atual(QStringLiteral("sinal_atual"));
    atual.setDatabaseName(BancoTeste::conexao(banco.caminhoContabil()));
    atual.Open();
    int acoes = 0;
    ASSERT_TRUE(instalaEncerramentoPorSinal([&acoes] { ++acoes; }));
    // A database attached later (the previous year's, the PCASP one) leaves them in place.
    Conexao pcasp(QStringLiteral("sinal_pcasp"));
    pcasp.setDatabaseName(BancoTeste::conexao(banco.caminhoPCASP()));
    pcasp.Open();

    std::raise(GetParam());
    EXPECT_EQ(0, acoes); // nothing is done inside the signal handler
    for (int i = 0; i < 100 && acoes == 0; ++i)
        QCoreApplication::processEvents();
    EXPECT_EQ(1, acoes);
    EXPECT_EQ(1, conta(atual));
    EXPECT_EQ(1, conta(pcasp));

    // Taken by the loop, the next signal is handled the same way.
    std::raise(GetParam());
    for (int i = 0; i < 100 && acoes == 1; ++i)
        QCoreApplication::processEvents();
    EXPECT_EQ(2, acoes);
    instalaEncerramentoPorSinal([] {});
}

INSTANTIATE_TEST_SUITE_P(Sinais, EncerramentoPorSinalTest, ::testing::Values(SIGINT, SIGTERM),
                         [](const ::testing::TestParamInfo<int>& i) {
                             return std::string(i.param == SIGINT ? "SIGINT" : "SIGTERM");
                         });

TEST(EncerramentoPorSinalDeathTest, ASecondSignalBeforeTheLoopTookTheFirstEndsTheProcess)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            instalaEncerramentoPorSinal([] {});
            std::raise(SIGTERM);
            std::raise(SIGTERM);
            std::exit(0);
        },
        ::testing::KilledBySignal(SIGTERM), "");
}

TEST(EncerramentoPorSinalDeathTest, ASignalWhileAnAttachWaitsOnAServerEndsTheProcess)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            const teste::ServidorMudo mudo;   // takes the connection, never answers
            instalaEncerramentoPorSinal([] {});
            std::thread sinal([&mudo] {
                while (mudo.aceitas() == 0)
                    std::this_thread::sleep_for(std::chrono::milliseconds(10));
                std::this_thread::sleep_for(std::chrono::milliseconds(200));
                ::kill(::getpid(), SIGTERM);
            });
            BancoFirebird db;
            db.setDatabaseName(mudo.servidor() + QStringLiteral(":/tmp/X.FDB"));
            db.setUserName(QStringLiteral("SYSDBA"));
            try {
                db.open();
            } catch (...) {
            }
            sinal.join();
            std::exit(0);
        },
        ::testing::KilledBySignal(SIGTERM), "");
}

} // namespace
