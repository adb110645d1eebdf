#include "platform/ArquivoCompartilhado.h"

#include "platform/ClientDataSetErro.h"
#include "platform/TextoAnsi.h"

#include <QCryptographicHash>
#include <QFile>
#include <QLockFile>

#include <cerrno>

namespace vivez {

namespace {
// How long a save waits for another program's save of the same file.
constexpr int EsperaTravaMs = 10000;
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
    QLockFile trava(caminho + QStringLiteral(".lock"));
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
