#pragma once
// What the tests of folders, files and locks share: files written and read
// whole, their times set, and a step run as another system user.
#include <QByteArray>
#include <QDateTime>
#include <QFile>
#include <QString>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <functional>
#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace vivez::teste {

inline void grava(const QString& caminho, const QByteArray& bytes)
{
    QFile f(caminho);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << caminho.toStdString();
    f.write(bytes);
}

inline QByteArray le(const QString& caminho)
{
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<ausente>");
}

// Sets the time of last change of `caminho` (nanoseconds).
inline void defineAlterado(const QString& caminho, qint64 ns)
{
    const struct timespec tempos[2] = {{0, UTIME_OMIT}, {time_t(ns / 1000000000), long(ns % 1000000000)}};
    ASSERT_EQ(0, ::utimensat(AT_FDCWD, QFile::encodeName(caminho).constData(), tempos, 0)) << caminho.toStdString();
}

// Gives the file `caminho` the time of change `quando`.
inline void defineAlteradoEm(const QString& caminho, const QDateTime& quando)
{
    defineAlterado(caminho, quando.toMSecsSinceEpoch() * 1000000);
}

// Runs `passo` in a child process as the user and group 65534 (nobody);
// its exit code is what `passo` returns, 3 when the user could not be taken.
// Needs root.
inline int ComoOutroUsuario(const std::function<int()>& passo)
{
    constexpr uid_t Ninguem = 65534;
    const pid_t filho = ::fork();
    if (filho == 0) {
        if (::setgroups(0, nullptr) != 0 || ::setgid(Ninguem) != 0 || ::setuid(Ninguem) != 0)
            ::_exit(3);
        ::_exit(passo());
    }
    int estado = 0;
    if (filho < 0 || ::waitpid(filho, &estado, 0) != filho || !WIFEXITED(estado))
        return -1;
    return WEXITSTATUS(estado);
}

} // namespace vivez::teste
