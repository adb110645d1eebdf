#pragma once
// A folder where this process may not create a file: a folder without the
// write permission, or, for root, whom permissions do not stop, a folder of
// the kernel's that refuses new entries ("/sys"). Empty when there is none
// here: the test then skips that case and says so.
#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace vivez::teste {

inline QString PastaSemPermissao(const QTemporaryDir& dir)
{
    QStringList candidatas{QStringLiteral("/sys")};
    if (::geteuid() != 0) {
        const QString travada = dir.filePath(QStringLiteral("travada"));
        QDir().mkpath(travada);
        QFile::setPermissions(travada, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        candidatas.prepend(travada);
    }
    for (const QString& pasta : candidatas) {
        const QByteArray teste = QFile::encodeName(pasta + QStringLiteral("/.vivez-teste"));
        errno = 0;
        const int fd = ::open(teste.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd >= 0) {
            ::close(fd);
            ::unlink(teste.constData());
        } else if (errno == EACCES || errno == EROFS) {
            return pasta;
        }
    }
    return QString();
}

} // namespace vivez::teste
