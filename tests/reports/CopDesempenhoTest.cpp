// Benchmark of the COP file (disabled: run with --gtest_also_run_disabled_tests):
// the city hall's file of January and of March on the scale-25 demo, written
// in a few seconds.
#include "DemoGrande.h"

#include "common/BancoTeste.h"
#include "data/Conexao.h"
#include "reports/GeradorCop.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace vivez;

TEST(CopMunicipioGrande, DISABLED_BenchmarkCop)
{
    const QString pasta = teste::pastaDemoGrande();
    ASSERT_TRUE(teste::preparaDemoGrande(pasta));
    Conexao con(QStringLiteral("bench-cop"));
    con.setDatabaseName(BancoTeste::conexao(pasta + QStringLiteral("/ARQ2013/VURN2013.FDB")));
    QTemporaryDir dir;
    std::printf("\n  %-10s %12s\n", "period", "file ms");
    for (int mes : {1, 3}) {
        ContextoCop ctx;
        ctx.conexao = &con;
        ctx.empresa = 1;
        ctx.inicio = QDate(2013, mes, 1);
        ctx.fim = QDate(2013, mes, QDate(2013, mes, 1).daysInMonth());
        ctx.ano = QStringLiteral("2013");
        const qint64 ns = teste::melhorDe([&] {
            StatusCop status;
            GeradorCop(&con, status).geraArquivo(ctx, dir.filePath(QStringLiteral("Lei4320.txt")));
        });
        std::printf("  %-10s %12.0f\n", qPrintable(ctx.inicio.toString(QStringLiteral("MM/yyyy"))), double(ns) / 1e6);
        EXPECT_LT(ns / 1000000, 20000);
    }
}
