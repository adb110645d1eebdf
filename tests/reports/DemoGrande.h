#pragma once
// What the report benchmarks share: the scale-25 demo program folder (built
// with vivez-demo on first use; VIVEZ_BENCH_DEMO names another folder) and
// the best time of several rounds after a warm-up round.
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QString>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <limits>

namespace vivez::teste {

inline QString pastaDemoGrande()
{
    const QString p = qEnvironmentVariable("VIVEZ_BENCH_DEMO");
    return p.isEmpty() ? QStringLiteral(VIVEZ_BINARY_DIR "/bench-demo-25-anexos") : p;
}

inline bool preparaDemoGrande(const QString& pasta)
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

inline qint64 melhorDe(const std::function<void()>& f)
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

} // namespace vivez::teste
