#include "platform/ArquivoCompartilhado.h"

#include "platform/ClientDataSetErro.h"
#include "platform/TextoAnsi.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSysInfo>

#include <cerrno>

namespace vivez {

namespace {
// How long a save waits for another program's save of the same file.
constexpr int EsperaTravaMs = 10000;
// How old the lock of a program of another machine (which this one cannot
// ask whether it still runs) must be to count as left by a program that
// ended: longer than any save takes.
constexpr qint64 TravaAbandonadaMs = 5 * 60 * 1000;

// Whether the lock file `arquivo`, naming the host `maquina`, was left by a
// program of another machine. The lock file says which machine wrote it as
// the toolkit tells machines apart: its host name, then the machine's own
// identity. Workstations cloned from one image, or left with the installer's
// default name, share a host name: a lock of this host name with another
// identity is another machine's. A lock without the identity (as older
// versions of the toolkit write it) is told by its host name alone, and one
// without a host name is taken for this machine's, as the toolkit takes it.
bool travaDeOutraMaquina(const QString& arquivo, const QString& maquina)
{
    if (maquina.isEmpty())
        return false;
    if (maquina != QSysInfo::machineHostName())
        return true;
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    // pid, program, host name, machine identity (and then the boot's)
    const QByteArray identidade = f.read(4096).split('\n').value(3).trimmed();
    return !identidade.isEmpty() && identidade != QSysInfo::machineUniqueId();
}

// Removes the lock file of a save of another machine when it is older than
// any save. A lock of a program of this machine is never taken as left
// behind while that program runs (the lock file itself removes one whose
// program ended).
void removeTravaAbandonada(QLockFile& trava, const QString& arquivo)
{
    qint64 pid = 0;
    QString maquina, programa;
    if (!trava.getLockInfo(&pid, &maquina, &programa) || !travaDeOutraMaquina(arquivo, maquina))
        return;
    const QDateTime alterada = QFileInfo(arquivo).lastModified();
    if (alterada.isValid() && qAbs(alterada.msecsTo(QDateTime::currentDateTime())) > TravaAbandonadaMs)
        trava.removeStaleLockFile();
}
} // namespace

MarcaArquivo MarcaArquivo::deBytes(const QByteArray& bytes)
{
    MarcaArquivo m;
    m.m_existe = true;
    m.m_tamanho = bytes.size();
    m.m_resumo = QCryptographicHash::hash(bytes, QCryptographicHash::Sha256);
    return m;
}

MarcaArquivo MarcaArquivo::atual(const QString& caminho)
{
    QFile f(caminho);
    if (!f.exists())
        return {};
    if (!f.open(QIODevice::ReadOnly))
        throw ErroDataSet(QStringLiteral("O arquivo %1 não pôde ser lido: %2").arg(caminho, f.errorString()));
    return deBytes(f.readAll());
}

MarcaArquivo GravaSeInalterado(const QString& caminho, const QByteArray& dados, const MarcaArquivo& lida)
{
    const QString arquivoTrava = caminho + QStringLiteral(".lock");
    QLockFile trava(arquivoTrava);
    trava.setStaleLockTime(0);   // never by age alone: see removeTravaAbandonada
    removeTravaAbandonada(trava, arquivoTrava);
    errno = 0;
    if (!trava.tryLock(EsperaTravaMs)) {
        switch (trava.error()) {
        case QLockFile::LockFailedError:   // held by another program all this time
            throw ErroDataSet(QStringLiteral("O arquivo %1 está sendo gravado por outro usuário. Nada foi gravado; "
                                             "tente novamente.")
                                  .arg(caminho));
        case QLockFile::PermissionError:
            throw ErroDataSet(QStringLiteral("O arquivo %1 não pôde ser gravado: não é possível gravar na sua pasta. "
                                             "Nada foi gravado.")
                                  .arg(caminho));
        default:   // as a full disk: the system says why
            throw ErroDataSet(QStringLiteral("O arquivo %1 não pôde ser gravado: %2. Nada foi gravado.")
                                  .arg(caminho, MotivoErroArquivo(errno)));
        }
    }
    if (MarcaArquivo::atual(caminho) != lida)
        throw ErroArquivoAlterado(QStringLiteral("O arquivo %1 foi alterado por outro usuário depois de lido. "
                                                 "Nada foi gravado.")
                                      .arg(caminho));
    QString erro;
    if (!gravaArquivoSeguro(caminho, dados, &erro))
        throw ErroDataSet(erro);
    return MarcaArquivo::deBytes(dados);
}

} // namespace vivez
