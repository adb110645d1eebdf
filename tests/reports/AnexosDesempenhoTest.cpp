// Benchmark of TC-01 to TC-05, TC-12 to TC-18 and the fund reports on a large
// municipality.
// Disabled by default: not part of the test run, it asserts no time. Run
//
//   QT_QPA_PLATFORM=offscreen build/test_reports --gtest_also_run_disabled_tests \
//       --gtest_filter='*BenchmarkAnexos*'
//
// The first run builds the demo program folder at scale 25 with vivez-demo in
// build/bench-demo-25-anexos (VIVEZ_BENCH_DEMO names another folder). For each
// report it times, best of several rounds after one warm-up round,
//   (a) the figures alone: the grouped statements run and read on the engine,
//       with the in-memory sums of the lines, and
//   (b) the whole report: the figures, the layout of every page,
// and prints both and their ratio. The goal is a ratio of at most 2.
#include "common/BancoTeste.h"
#include "data/Conexao.h"
#include "reports/Anexo_I.h"
#include "reports/Anexo_II.h"
#include "reports/Anexo_IV.h"
#include "reports/Anexo_XII.h"
#include "reports/Anexo_XIV.h"
#include "reports/Anexo_XVI.h"
#include "reports/Anexo_XVII.h"
#include "reports/FunPrev.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <limits>

using namespace vivez;

namespace {

QString pastaDemo()
{
    const QString p = qEnvironmentVariable("VIVEZ_BENCH_DEMO");
    return p.isEmpty() ? QStringLiteral(VIVEZ_BINARY_DIR "/bench-demo-25-anexos") : p;
}

bool preparaDemo(const QString& pasta)
{
    if (QFile::exists(pasta + QStringLiteral("/ARQ2013/VURN2013.FDB")))
        return true;
    std::printf("building the scale-25 demo folder in %s ...\n", qPrintable(pasta));
    std::fflush(stdout);
    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedChannels);
    p.start(QStringLiteral(VIVEZ_BINARY_DIR "/vivez-demo"), {pasta, QStringLiteral("--scale"), QStringLiteral("25")});
    return p.waitForFinished(30 * 60 * 1000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

qint64 melhorDe(const std::function<void()>& f)
{
    qint64 melhor = std::numeric_limits<qint64>::max();
    for (int rodada = 0; rodada <= 3; ++rodada) {
        QElapsedTimer t;
        t.start();
        f();
        if (rodada > 0)
            melhor = std::min(melhor, t.nsecsElapsed());
    }
    return melhor;
}

} // namespace

TEST(AnexosMunicipioGrande, DISABLED_BenchmarkAnexos)
{
    const QString pasta = pastaDemo();
    ASSERT_TRUE(preparaDemo(pasta));
    Conexao con(QStringLiteral("bench-anexos"));
    con.setDatabaseName(BancoTeste::conexao(pasta + QStringLiteral("/ARQ2013/VURN2013.FDB")));
    const QDate ini(2013, 3, 1), fim(2013, 3, 31);
    struct Caso {
        const char* nome;
        std::function<void()> figuras;
        std::function<void()> relatorio;
    };
    const Caso casos[] = {
        {"TC-01 orçamentário", [&] { AnexoI::orcamentario(&con, ini, fim, 3); },
         [&] { CriaRelatorioAnexoI(AnexoI::orcamentario(&con, ini, fim, 3), true)->prepara(); }},
        {"TC-01 função", [&] { AnexoI::funcaoOuGrupo(&con, ini, fim, QLatin1Char('F')); },
         [&] { CriaRelatorioAnexoI(AnexoI::funcaoOuGrupo(&con, ini, fim, QLatin1Char('F')), false)->prepara(); }},
        {"TC-02", [&] { AnexoII::calcula(&con, ini, fim); },
         [&] { CriaRelatorioAnexoII(AnexoII::calcula(&con, ini, fim))->prepara(); }},
        {"TC-03", [&] { AnexoIII::calcula(&con, 2, 2013); },
         [&] { CriaRelatorioAnexoIII(AnexoIII::calcula(&con, 2, 2013))->prepara(); }},
        {"TC-04", [&] { AnexoIV::calcula(&con, ini, fim); },
         [&] { CriaRelatorioAnexoIV(AnexoIV::calcula(&con, ini, fim))->prepara(); }},
        {"TC-05", [&] { AnexoV::calcula(&con, 3, 2013); },
         [&] { CriaRelatorioAnexoV(AnexoV::calcula(&con, 3, 2013))->prepara(); }},
        {"Fundo execução", [&] { FunPrevI::calcula(&con, ini, fim); },
         [&] { CriaRelatorioFunPrevI(FunPrevI::calcula(&con, ini, fim))->prepara(); }},
        {"Fundo acompanhamento", [&] { FunPrevII::calcula(&con, ini, fim); },
         [&] { CriaRelatorioFunPrevII(FunPrevII::calcula(&con, ini, fim))->prepara(); }},
        {"TC-12", [&] { AnexoXII::calcula(&con, ini, fim); },
         [&] { CriaRelatorioAnexoXII(AnexoXII::calcula(&con, ini, fim))->prepara(); }},
        {"TC-13", [&] { AnexoXIII::calcula(&con, ini, fim); },
         [&] { CriaRelatorioAnexoXIII(AnexoXIII::calcula(&con, ini, fim))->prepara(); }},
        {"TC-14", [&] { AnexoXIV::calcula(&con, 3); },
         [&] { CriaRelatorioAnexoXIV(AnexoXIV::calcula(&con, 3))->prepara(); }},
        {"TC-15", [&] { AnexoXV::calcula(&con, 3, 2013); },
         [&] {
             const SaldosBancarios s = AnexoXV::calcula(&con, 3, 2013);
             CriaRelatorioAnexoXV(s.contas)->prepara();
             CriaTermoAnexoXV(s)->prepara();
         }},
        {"TC-16", [&] { AnexoXVI::linhas(AnexoXVI::calcula(&con, 3)); },
         [&] { CriaRelatorioAnexoXVI(AnexoXVI::linhas(AnexoXVI::calcula(&con, 3)))->prepara(); }},
        {"TC-17", [&] { AnexoXVII::calcula(&con, true, false, ini, fim); },
         [&] { CriaRelatorioAnexoXVII(true, false, AnexoXVII::calcula(&con, true, false, ini, fim))->prepara(); }},
        {"TC-18", [&] { AnexoXVII::calcula(&con, false, false, ini, fim); },
         [&] { CriaRelatorioAnexoXVII(false, false, AnexoXVII::calcula(&con, false, false, ini, fim))->prepara(); }},
    };
    std::printf("\n  %-22s %12s %12s %7s\n", "report", "figures ms", "report ms", "ratio");
    for (const Caso& c : casos) {
        const double f = double(melhorDe(c.figuras)) / 1e6;
        const double r = double(melhorDe(c.relatorio)) / 1e6;
        std::printf("  %-22s %12.1f %12.1f %7.2f\n", c.nome, f, r, f > 0 ? r / f : 0.0);
    }
}
