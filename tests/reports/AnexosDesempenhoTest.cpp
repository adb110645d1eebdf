// Benchmark of the monthly annexes TC-01 to TC-18 and the fund reports on a large municipality.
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
#include "DemoGrande.h"
#include "common/BancoTeste.h"
#include "data/Conexao.h"
#include "reports/Anexo_I.h"
#include "reports/Anexo_II.h"
#include "reports/Anexo_IV.h"
#include "reports/Anexo_IX.h"
#include "reports/Anexo_VI.h"
#include "reports/Anexo_VII.h"
#include "reports/Anexo_VIII.h"
#include "reports/Anexo_X.h"
#include "reports/Anexo_XII.h"
#include "reports/Anexo_XIV.h"
#include "reports/Anexo_XVI.h"
#include "reports/Anexo_XVII.h"
#include "reports/FunPrev.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>

using namespace vivez;

using teste::melhorDe;

TEST(AnexosMunicipioGrande, DISABLED_BenchmarkAnexos)
{
    const QString pasta = teste::pastaDemoGrande();
    ASSERT_TRUE(teste::preparaDemoGrande(pasta));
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
        {"TC-06", [&] { AnexoVI::calcula(&con, 3); },
         [&] { CriaRelatorioAnexoVI(AnexoVI::calcula(&con, 3))->prepara(); }},
        {"TC-07", [&] { AnexoVII::calcula(&con, ini, fim); },
         [&] { CriaRelatorioAnexoVII(AnexoVII::calcula(&con, ini, fim))->prepara(); }},
        {"TC-08", [&] { AnexoVIII::calcula(&con, ini, fim); },
         [&] { CriaRelatorioAnexoVIII(AnexoVIII::calcula(&con, ini, fim))->prepara(); }},
        {"TC-09", [&] { AnexoIX::calcula(&con, fim); },
         [&] { CriaRelatorioAnexoIX(AnexoIX::calcula(&con, fim))->prepara(); }},
        {"TC-10", [&] { AnexoX::calcula(&con, 3); },
         [&] { CriaRelatorioAnexoX(AnexoX::calcula(&con, 3))->prepara(); }},
        {"TC-11", [&] { AnexoXI::calcula(&con, 3); },
         [&] { CriaRelatorioAnexoXI(AnexoXI::calcula(&con, 3))->prepara(); }},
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
