// The lock of a shared file that another program left beside it.
#include "platform/ArquivoCompartilhado.h"
#include "platform/ClientDataSetErro.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QProcess>
#include <QSysInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <future>
#include <vector>

using namespace vivez;

namespace {

QByteArray le(const QString& caminho)
{
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A lock file as a program wrote it, last changed `segundos` ago.
void poeTrava(const QString& caminho, const QByteArray& conteudo, int segundos)
{
    QFile f(caminho);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(conteudo);
    f.flush();
    ASSERT_TRUE(f.setFileTime(QDateTime::currentDateTime().addSecs(-segundos), QFileDevice::FileModificationTime));
}

// The number of a process that ran and ended.
qint64 pidTerminado()
{
    QProcess p;
    p.start(QStringLiteral("true"), {});
    EXPECT_TRUE(p.waitForStarted());
    const qint64 pid = p.processId();
    EXPECT_TRUE(p.waitForFinished());
    return pid;
}

} // namespace

// A save meets a lock file another program left beside the list. A lock of a
// program of this machine that still runs is never taken as left behind,
// however old: the save waits, then says the file is being saved and writes
// nothing; one whose program ended is broken at once. One of another machine,
// whose program cannot be asked, counts as left behind only when older than
// any save: then the save writes. Machines are told apart by their host name
// and their identity, which the lock file holds after the host name:
// workstations cloned from one image, or left with the installer's default
// name, share a host name. A lock without the identity (as older versions of
// the toolkit write it) is told by its host name alone.
TEST(ArquivoCompartilhado, ALockIsBrokenOnlyWhenItsProgramCannotStillBeSaving)
{
    QTemporaryDir dir;
    const QString arquivoTrava = dir.filePath(QStringLiteral("PROPRIA.lock"));
    // What a lock of a running program of this machine holds: this program's.
    QByteArray destaMaquina;
    {
        QLockFile propria(arquivoTrava);
        ASSERT_TRUE(propria.tryLock(0));
        destaMaquina = le(arquivoTrava);
        propria.unlock();
    }
    // pid, program, host name, machine identity, boot identity
    const QList<QByteArray> linhas = destaMaquina.split('\n');
    ASSERT_GE(linhas.size(), 4);
    ASSERT_EQ(QSysInfo::machineHostName().toUtf8(), linhas[2]);
    ASSERT_EQ(QSysInfo::machineUniqueId(), linhas[3]);
    const QByteArray programa = linhas[1];
    const QByteArray host = linhas[2];
    const QByteArray id = linhas[3];
    const QByteArray outroId = "0123456789abcdef0123456789abcdef";
    ASSERT_NE(outroId, id);
    const QByteArray terminado = QByteArray::number(pidTerminado());
    const QByteArray rodando = linhas[0];
    const auto trava = [](const QByteArrayList& l) { return l.join('\n') + '\n'; };
    const QByteArray outraMaquina = "4242\nvivez\noutra-estacao\n0123456789abcdef0123456789abcdef\n";
    const QByteArray clonada = trava({"4242", programa, host, outroId, "8f0c1d9e-7a6b-4c5d-9e8f-0a1b2c3d4e5f"});
    struct Caso {
        const char* nome;
        QByteArray trava;
        int segundos;     // the lock's age
        bool gravado;     // else refused as being saved by another user
    };
    const Caso casos[] = {
        {"a running program of this machine, two minutes", destaMaquina, 120, false},
        {"a running program of this machine, ten minutes", destaMaquina, 600, false},
        {"an ended program of this machine, two minutes", trava({terminado, programa, host, id}), 120, true},
        {"another machine, two minutes", outraMaquina, 120, false},
        {"another machine, ten minutes", outraMaquina, 600, true},
        {"another machine of this host name, two minutes", clonada, 120, false},
        {"another machine of this host name, ten minutes", clonada, 600, true},
        {"no identity, a running program of this host name, ten minutes", trava({rodando, programa, host}), 600, false},
        {"no identity, an ended program of this host name, two minutes", trava({terminado, programa, host}), 120, true},
        {"no identity, another host, ten minutes", trava({"4242", "vivez", "outra-estacao"}), 600, true},
    };
    // Each in a folder of its own, all at once: a refused save waits for the lock first.
    std::vector<std::future<QString>> erros;
    for (size_t i = 0; i < std::size(casos); ++i) {
        ASSERT_TRUE(QDir(dir.path()).mkdir(QString::number(i)));
        const QString lista = dir.filePath(QStringLiteral("%1/LISTA.XML").arg(i));
        poeTrava(lista + QStringLiteral(".lock"), casos[i].trava, casos[i].segundos);
        erros.push_back(std::async(std::launch::async, [lista] {
            try {
                GravaSeInalterado(lista, "lista nova", MarcaArquivo());
            } catch (const ErroDataSet& e) {
                return e.texto();
            }
            return QString();
        }));
    }
    for (size_t i = 0; i < std::size(casos); ++i) {
        const Caso& c = casos[i];
        SCOPED_TRACE(c.nome);
        const QString lista = dir.filePath(QStringLiteral("%1/LISTA.XML").arg(i));
        EXPECT_EQ(c.gravado ? QString()
                            : QStringLiteral("O arquivo %1 está sendo gravado por outro usuário. Nada foi gravado; "
                                             "tente novamente.").arg(lista),
                  erros[i].get());
        EXPECT_EQ(c.gravado ? QByteArray("lista nova") : QByteArray(), le(lista));
        // A lock the save did not take is left as it was.
        EXPECT_EQ(c.gravado ? QByteArray() : c.trava, le(lista + QStringLiteral(".lock")));
    }
}
