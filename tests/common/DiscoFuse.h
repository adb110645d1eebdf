#pragma once
// A disk image mounted through its driver in user space (FUSE), as some
// systems mount a pen drive: a FAT disk (fusefat), or an exFAT one
// (exfat-fuse, on a loop device), or why it could not be; unmounted when it
// goes. Needs the drivers and /dev/fuse, and root for the loop device.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QTemporaryDir>

#include <sys/stat.h>
#include <unistd.h>

namespace vivez::teste {

class DiscoFuse {
public:
    enum class Tipo { Fat, ExFat };

    explicit DiscoFuse(Tipo tipo)
    {
        const bool fat = tipo == Tipo::Fat;
        const QString mkfs = programa(fat ? "mkfs.fat" : "mkfs.exfat");
        const QString driver = programa(fat ? "fusefat" : "mount.exfat-fuse");
        if (mkfs.isEmpty() || driver.isEmpty() || (!fat && programa("losetup").isEmpty())) {
            m_motivo = fat ? QStringLiteral("mkfs.fat (dosfstools) and fusefat are needed")
                           : QStringLiteral("mkfs.exfat (exfatprogs), exfat-fuse and losetup are needed");
            return;
        }
        if (::access("/dev/fuse", R_OK | W_OK) != 0) {
            m_motivo = QStringLiteral("/dev/fuse cannot be used");
            return;
        }
        const QString imagem = m_dir.filePath(QStringLiteral("disco.img"));
        if (fat) {
            if (!roda(mkfs, {QStringLiteral("-C"), imagem, QStringLiteral("8192")}))
                return;
        } else {
            QFile f(imagem);
            if (!f.open(QIODevice::WriteOnly) || !f.resize(16 << 20) || !roda(mkfs, {imagem}))
                return;
            f.close();
            if (!roda(programa("losetup"), {QStringLiteral("-f"), QStringLiteral("--show"), imagem}, &m_loop))
                return;
            m_loop = m_loop.trimmed();
        }
        m_pasta = m_dir.filePath(QStringLiteral("disco"));
        QDir().mkdir(m_pasta);
        struct stat fora {};
        ::stat(QFile::encodeName(m_dir.path()).constData(), &fora);
        // fusefat stays in the foreground, its own child; exfat-fuse goes on
        // in the background once mounted. What they say goes to a file: a
        // pipe that no one reads while the test works on the disk would
        // stop the driver, and the test with it.
        const QString saida = m_dir.filePath(QStringLiteral("driver.txt"));
        m_driver.setStandardOutputFile(saida);
        m_driver.setStandardErrorFile(saida, QIODevice::Append);
        m_driver.start(driver, fat ? QStringList{QStringLiteral("-f"), QStringLiteral("-o"), QStringLiteral("rw+"), imagem, m_pasta}
                                   : QStringList{m_loop, m_pasta});
        if (!m_driver.waitForStarted(10000)) {
            m_motivo = QStringLiteral("the driver did not start");
            return;
        }
        for (int i = 0; i < 200; ++i) {
            struct stat s {};
            if (::stat(QFile::encodeName(m_pasta).constData(), &s) == 0 && s.st_dev != fora.st_dev) {
                m_montado = true;
                return;
            }
            if (fat && m_driver.waitForFinished(50)) {
                QFile dito(saida);
                m_motivo = QStringLiteral("fusefat could not mount: ")
                           + QString::fromLocal8Bit(dito.open(QIODevice::ReadOnly) ? dito.readAll() : QByteArray());
                return;
            }
            if (!fat)
                ::usleep(50000);
        }
        m_motivo = QStringLiteral("the driver did not mount within 10 s");
    }

    ~DiscoFuse()
    {
        if (m_montado && QProcess::execute(QStringLiteral("fusermount"), {QStringLiteral("-u"), m_pasta}) != 0)
            QProcess::execute(QStringLiteral("fusermount"), {QStringLiteral("-u"), QStringLiteral("-z"), m_pasta});
        if (m_driver.state() != QProcess::NotRunning && !m_driver.waitForFinished(10000)) {
            m_driver.kill();
            m_driver.waitForFinished(5000);
        }
        if (!m_loop.isEmpty())
            QProcess::execute(QStringLiteral("losetup"), {QStringLiteral("-d"), m_loop});
    }

    DiscoFuse(const DiscoFuse&) = delete;
    DiscoFuse& operator=(const DiscoFuse&) = delete;

    // Why the disk could not be mounted; empty when it is.
    QString motivo() const { return m_motivo; }
    QString pasta() const { return m_pasta; }

private:
    static QString programa(const char* nome)
    {
        return QStandardPaths::findExecutable(QLatin1String(nome), {QStringLiteral("/usr/sbin"), QStringLiteral("/sbin"),
                                                                    QStringLiteral("/usr/bin"), QStringLiteral("/bin")});
    }

    bool roda(const QString& programa, const QStringList& argumentos, QString* saida = nullptr)
    {
        QProcess p;
        p.start(programa, argumentos);
        if (p.waitForFinished(20000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0) {
            if (saida)
                *saida = QString::fromLocal8Bit(p.readAllStandardOutput());
            return true;
        }
        m_motivo = programa + QStringLiteral(" failed: ") + QString::fromLocal8Bit(p.readAllStandardError());
        return false;
    }

    QTemporaryDir m_dir;
    QString m_pasta;
    QString m_loop;
    QProcess m_driver;
    QString m_motivo;
    bool m_montado = false;
};

} // namespace vivez::teste
