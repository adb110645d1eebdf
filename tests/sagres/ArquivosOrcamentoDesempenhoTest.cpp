// Benchmark of the SAGRES files on a large municipality, and a dump of their
// files for comparing two builds. Both are disabled by default: they are not
// part of the test run and assert no time. Build with
//
//   cmake --build build --target test_sagres vivez-demo
//
// Benchmark:
//
//   QT_QPA_PLATFORM=offscreen build/test_sagres --gtest_also_run_disabled_tests \
//       --gtest_filter='*BenchmarkArquivosUmASete*'
//
// The first run builds the demo program folder at scale 25 (5,000
// allocations, 20,000 chart rows, 2,000 bank accounts) with vivez-demo in
// build/bench-demo-25 (VIVEZ_BENCH_DEMO names another folder); later runs
// reuse it. For January and for March it times, on one connection,
//   (a) the generators of the files writing their files, and
//   (b) the very selections those generators open (GeradorSagres::selecoes),
//       run alone and fetched to the last row, nothing written,
// each the best of several rounds, and prints both per file, the totals and
// their ratio. The goal is a ratio of at most 1.5. With VIVEZ_TEST_SERVIDOR
// set the connection goes through that server.
//
// Same bytes before and after a change:
//
//   VIVEZ_BENCH_SAIDA=/tmp/antes QT_QPA_PLATFORM=offscreen build/test_sagres \
//       --gtest_also_run_disabled_tests --gtest_filter='*GravaArquivosUmASete*'
//
// writes the files of several months, under a comma and under a full stop
// as decimal separator, with the error log and status list of each run, into
// that folder. Run it on the build before and after a change and compare the
// two folders with diff -r.
#include "common/BancoTeste.h"
#include "data/Conexao.h"
#include "platform/Locale.h"
#include "sagres/CatalogoSagres.h"
#include "sagres/ElementosDespesa.h"
#include "sagres/GeradorSagres.h"
#include "sagres/LogErrosSagres.h"
#include "sagres/StatusSagres.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

using namespace vivez;

namespace {

constexpr int Escala = 25;
constexpr int Rodadas = 5;

QString pastaDemo()
{
    const QString p = qEnvironmentVariable("VIVEZ_BENCH_DEMO");
    return p.isEmpty() ? QStringLiteral(VIVEZ_BINARY_DIR "/bench-demo-25") : p;
}

QString bancoDemo(const QString& pasta) { return pasta + QStringLiteral("/ARQ2013/VURN2013.FDB"); }

// The demo folder at scale 25, built once.
bool preparaDemo(const QString& pasta)
{
    if (QFile::exists(bancoDemo(pasta)) && QFile::exists(pasta + QStringLiteral("/VURN.INI")))
        return true;
    std::printf("building the scale-%d demo folder in %s ...\n", Escala, qPrintable(pasta));
    std::fflush(stdout);
    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedChannels);
    p.start(QStringLiteral(VIVEZ_BINARY_DIR "/vivez-demo"), {pasta, QStringLiteral("--scale"), QString::number(Escala)});
    return p.waitForFinished(20 * 60 * 1000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

// The selections alone: every row fetched, every value read, nothing kept.
qint64 executaSelecoes(Conexao& con, const QList<SelecaoSagres>& selecoes, qint64* linhas)
{
    QElapsedTimer t;
    t.start();
    for (const SelecaoSagres& s : selecoes) {
        Consulta q(&con);
        q.setSQL(s.sql);
        for (Parametro& p : q.Params())
            p.setValue(s.parametros.value(p.nome));
        q.Open();
        const int colunas = q.FieldCount();
        for (q.First(); !q.Eof(); q.Next()) {
            for (int i = 0; i < colunas; ++i)
                (void)q.Fields(i).Value();
            if (linhas)
                ++*linhas;
        }
    }
    return t.nsecsElapsed();
}

struct Tempos {
    qint64 gerador[TotalArquivosSagres + 1] = {};
    qint64 selecao[TotalArquivosSagres + 1] = {};
    qint64 linhas[TotalArquivosSagres + 1] = {};
};

double ms(qint64 ns) { return double(ns) / 1e6; }

// The large municipality open for a city hall's run: every entity with a
// SAGRES code, the court's element list.
class ArquivosMunicipioGrande : public ::testing::Test {
protected:
    void SetUp() override
    {
        const QString pasta = pastaDemo();
        ASSERT_TRUE(preparaDemo(pasta)) << "vivez-demo failed for " << pasta.toStdString();
        con.setDatabaseName(BancoTeste::conexao(bancoDemo(pasta)));
        ASSERT_NO_THROW(con.Open());
        QString erro;
        ASSERT_TRUE(elementos.carrega(pasta + QStringLiteral("/TABDEF/") + ElementosDespesa::nomeArquivo(), &erro))
            << erro.toStdString();
        // The sub-element list, when the demo has it.
        subElementos.carrega(pasta + QStringLiteral("/TABDEF/VIVEZ_SUBELEMDESP_2012.XML"),
                             {QStringLiteral("ELEMENTO"), QStringLiteral("SUB")});
        filtro = QStringLiteral("(0");
        Consulta e(&con);
        e.setSQL(QStringLiteral("SELECT EMPRESA FROM TABEMPRESA WHERE NOT ((CODAUDESP IS NULL) OR (CODAUDESP = 0)) "
                                "ORDER BY EMPRESA"));
        e.Open();
        for (e.First(); !e.Eof(); e.Next()) {
            empresas << e.FieldByName(QStringLiteral("EMPRESA")).AsLargeInt();
            filtro += QLatin1Char(',') + QString::number(empresas.last());
        }
        filtro += QLatin1Char(')');
    }
    void TearDown() override { fixaSeparadorDecimal(QChar()); }

    // The context of a run of month `mes` writing into `pasta`.
    void preparaMes(ContextoSagres& ctx, ListaStatusSagres& status, LogErrosSagres& log, int mes,
                    const QString& pasta)
    {
        ctx.conexao = &con;
        ctx.FILTRO_EMPRESA_IN = filtro;
        ctx.defineEmpresas(empresas, true);
        ctx.cdsElemXML = &elementos;
        ctx.cdsSubElemXML = &subElementos;
        ctx.status = &status;
        ctx.log = &log;
        ctx.processaEventos = [] {};
        ctx.definePeriodo(mes, QStringLiteral("2013"));
        ASSERT_TRUE(ctx.definePrefixo(QStringLiteral("1"), pasta + QLatin1Char('/')));
        status.definePasta(ctx.pasta);
    }

    Conexao con{"bench-sagres"};
    ElementosDespesa elementos, subElementos;
    QList<qlonglong> empresas;
    QString filtro;
};

} // namespace

TEST_F(ArquivosMunicipioGrande, DISABLED_BenchmarkArquivosUmASete)
{
    double totalGerador = 0, totalSelecao = 0;
    for (const int mes : {1, 3}) {
        QTemporaryDir saida;
        ListaStatusSagres status;
        LogErrosSagres log;
        ContextoSagres ctx;
        preparaMes(ctx, status, log, mes, saida.path());
        GeradorSagres g(ctx);

        // A first round warms the engine's cache; the best of the next rounds counts.
        Tempos melhor;
        std::fill(std::begin(melhor.gerador), std::end(melhor.gerador), std::numeric_limits<qint64>::max());
        std::fill(std::begin(melhor.selecao), std::end(melhor.selecao), std::numeric_limits<qint64>::max());
        for (int rodada = 0; rodada <= Rodadas; ++rodada) {
            log.recria();
            status.limpa();
            for (const GeradorArquivoSagres* gerador : RegistroGeradoresSagres::todos()) {
                const int n = gerador->numero;
                QElapsedTimer t;
                t.start();
                ASSERT_NO_THROW(g.geraArquivo(n)) << "file " << n;
                const qint64 tg = t.nsecsElapsed();
                qint64 linhas = 0;
                const qint64 ts = executaSelecoes(con, g.selecoes(n), &linhas);
                if (rodada == 0)
                    continue;
                melhor.gerador[n] = std::min(melhor.gerador[n], tg);
                melhor.selecao[n] = std::min(melhor.selecao[n], ts);
                melhor.linhas[n] = linhas;
            }
        }

        std::printf("\nmonth %02d (scale %d, best of %d rounds)\n", mes, Escala, Rodadas);
        std::printf("  %-28s %9s %12s %12s %7s\n", "file", "rows", "files ms", "select ms", "ratio");
        double somaG = 0, somaS = 0;
        for (const GeradorArquivoSagres* gerador : RegistroGeradoresSagres::todos()) {
            const int n = gerador->numero;
            const double tg = ms(melhor.gerador[n]), ts = ms(melhor.selecao[n]);
            somaG += tg;
            somaS += ts;
            const QFileInfo arquivo(ctx.CaminhoTXT + ItemCatalogo(n).arquivo);
            std::printf("  %-28s %9lld %12.1f %12.1f %7.2f   (%lld bytes)\n", qPrintable(ItemCatalogo(n).arquivo),
                        melhor.linhas[n], tg, ts, ts > 0 ? tg / ts : 0.0, arquivo.size());
        }
        std::printf("  %-28s %9s %12.1f %12.1f %7.2f\n", "files", "", somaG, somaS, somaS > 0 ? somaG / somaS : 0.0);
        totalGerador += somaG;
        totalSelecao += somaS;
    }
    std::printf("\nboth months: files %.1f ms, selections alone %.1f ms, ratio %.2f (goal: at most 1.50)\n",
                totalGerador, totalSelecao, totalSelecao > 0 ? totalGerador / totalSelecao : 0.0);
    std::fflush(stdout);
}

TEST_F(ArquivosMunicipioGrande, DISABLED_GravaArquivosUmASete)
{
    const QString destino = qEnvironmentVariable("VIVEZ_BENCH_SAIDA");
    ASSERT_FALSE(destino.isEmpty()) << "VIVEZ_BENCH_SAIDA names the folder to write into";
    for (const QChar separador : {QLatin1Char(','), QLatin1Char('.')}) {
        fixaSeparadorDecimal(separador);
        for (const int mes : {1, 3, 12}) {
            const QString pasta = QStringLiteral("%1/%2/%3").arg(destino).arg(separador == QLatin1Char(',')
                                                                                   ? QStringLiteral("virgula")
                                                                                   : QStringLiteral("ponto"))
                                      .arg(mes, 2, 10, QLatin1Char('0'));
            ASSERT_TRUE(QDir().mkpath(pasta));
            ListaStatusSagres status;
            LogErrosSagres log;
            ContextoSagres ctx;
            preparaMes(ctx, status, log, mes, pasta);
            GeradorSagres g(ctx);
            for (const GeradorArquivoSagres* gerador : RegistroGeradoresSagres::todos())
                ASSERT_NO_THROW(g.geraArquivo(gerador->numero)) << "file " << gerador->numero;

            // What the run shows besides the files: its error log and status list.
            QStringList linhas;
            for (const LinhaLogErros& l : log.linhas())
                linhas << QStringLiteral("%1|%2|%3|%4|%5|%6").arg(l.SEQ).arg(l.TIPO, l.ID, l.ERRO, l.SOLUCAO, l.CORRIGIR);
            for (const LinhaStatusSagres& l : status.linhas())
                linhas << QStringLiteral("%1|%2|%3|%4").arg(l.arquivo).arg(int(l.estado)).arg(l.linhas, l.tamanho);
            QFile f(pasta + QStringLiteral("/execucao.txt"));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(linhas.join(QLatin1Char('\n')).toUtf8() + '\n');
        }
    }
    std::printf("files written into %s\n", qPrintable(destino));
}
