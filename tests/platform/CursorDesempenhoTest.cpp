// Not run by default (a benchmark, not a test):
//
//   VIVEZ_BENCH_DEMO=/path/of/a/scale-25/demo/folder \
//   test_platform --gtest_also_run_disabled_tests --gtest_filter='*LinhasContabeis*'
//
// Streams every accounting line of the scale-25 demo (table CONDIA_TCE)
// through the access layer's cursor and through vivez-fbsql, a plain C client
// of the same library running the same statement on the same connection
// character set, and prints the times, their ratio and how much the process
// grew while the rows streamed. Without VIVEZ_BENCH_DEMO the folder is built
// once in the build directory.
#include "data/Conexao.h"
#include "common/ValoresLegiveis.h"
#include "platform/Firebird.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

using namespace vivez;

namespace {

constexpr int Escala = 25;
constexpr int Rodadas = 3;
const char* const Selecao = "SELECT * FROM CONDIA_TCE";

QString pastaDemo()
{
    const QString p = qEnvironmentVariable("VIVEZ_BENCH_DEMO");
    return p.isEmpty() ? QStringLiteral(VIVEZ_BINARY_DIR "/bench-demo-25") : p;
}

bool preparaDemo(const QString& pasta)
{
    if (QFile::exists(pasta + QStringLiteral("/ARQ2013/VURN2013.FDB")))
        return true;
    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedChannels);
    p.start(QStringLiteral(VIVEZ_BINARY_DIR "/vivez-demo"), {pasta, QStringLiteral("--scale"), QString::number(Escala)});
    return p.waitForFinished(30 * 60 * 1000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

long memoriaResidenteKb()
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& l : f.readAll().split('\n'))
        if (l.startsWith("VmRSS:"))
            return l.mid(6).trimmed().split(' ').value(0).toLong();
    return -1;
}

} // namespace

TEST(CursorDesempenho, DISABLED_LinhasContabeisPeloCursorEPeloClienteC)
{
    const QString pasta = pastaDemo();
    ASSERT_TRUE(preparaDemo(pasta));
    const QString banco = pasta + QStringLiteral("/ARQ2013/VURN2013.FDB");

    // The plain C client, best of its rounds.
    QTemporaryDir dir;
    const QString roteiro = dir.filePath(QStringLiteral("linhas.sql"));
    {
        QFile f(roteiro);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(Selecao) + ";\n");
    }
    QProcess c;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("ISC_LC_CTYPE"), QStringLiteral("UTF8"));
    c.setProcessEnvironment(env);
    c.start(QStringLiteral(VIVEZ_BINARY_DIR "/vivez-fbsql"), {banco, roteiro, QString::number(Rodadas + 1)});
    ASSERT_TRUE(c.waitForFinished(10 * 60 * 1000));
    const QString saida = QString::fromLocal8Bit(c.readAllStandardOutput());
    ASSERT_EQ(0, c.exitCode()) << c.readAllStandardError().toStdString();
    double msC = 1e18;
    long linhasC = 0;
    static const QRegularExpression re(QStringLiteral(R"(round (\d+): \d+ statements, (\d+) rows, ([\d.]+) ms)"));
    for (auto it = re.globalMatch(saida); it.hasNext();) {
        const auto m = it.next();
        if (m.captured(1) == QLatin1String("1"))
            continue;   // the first round warms the cache
        linhasC = m.captured(2).toLong();
        msC = std::min(msC, m.captured(3).toDouble());
    }
    ASSERT_GT(linhasC, 0) << saida.toStdString();

    // The same statement through the access layer, rows only, then every
    // value read as the query layer gives it.
    Conexao con(QStringLiteral("bench"));
    con.setDatabaseName(banco);
    con.Open();
    const long memoriaAntes = memoriaResidenteKb();
    long memoriaMaior = memoriaAntes;
    double msCursor = 1e18, msValores = 1e18;
    long linhas = 0;
    for (int r = 0; r <= Rodadas; ++r) {
        QElapsedTimer t;
        t.start();
        Comando q(con.banco());
        q.prepara(QString::fromLatin1(Selecao));
        q.executa();
        linhas = 0;
        while (q.proxima())
            ++linhas;
        const double ms = double(t.nsecsElapsed()) / 1e6;
        if (r > 0)
            msCursor = std::min(msCursor, ms);

        t.restart();
        Consulta v(&con);
        v.Unidirecional = true;
        v.setSQL(QString::fromLatin1(Selecao));
        v.Open();
        long n = 0;
        for (; !v.Eof(); v.Next()) {
            for (int i = 0; i < v.FieldCount(); ++i)
                v.Fields(i).Value();
            if ((++n & 0xFFFF) == 0)
                memoriaMaior = std::max(memoriaMaior, memoriaResidenteKb());
        }
        v.Close();
        EXPECT_EQ(linhas, n);
        if (r > 0)
            msValores = std::min(msValores, double(t.nsecsElapsed()) / 1e6);
    }
    EXPECT_EQ(linhasC, linhas);
    std::printf("%ld rows of CONDIA_TCE: C client %.1f ms; cursor %.1f ms (ratio %.2f); "
                "cursor reading every value %.1f ms (ratio %.2f); process grew %ld kB while streaming\n",
                linhas, msC, msCursor, msCursor / msC, msValores, msValores / msC, memoriaMaior - memoriaAntes);
}
