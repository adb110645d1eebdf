/*
 * Records what a shared file held as a size and a SHA-256 digest, and saves over the file only
 * while that record still matches. GravaSeInalterado takes the lock in the file's real folder and
 * turns each way the lock can fail into its own ErroDataSet message. Under the lock it compares
 * the file's current mark with the one the caller read, and only then writes through
 * gravaArquivoSeguro. The mark it returns is the one the caller must pass back on its next save.
 */
#include "platform/ArquivoCompartilhado.h"

#include "platform/ClientDataSetErro.h"
#include "platform/PastaAberta.h"
#include "platform/TextoAnsi.h"
#include "platform/TextosPasta.h"
#include "platform/TravaPasta.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>

#include <cerrno>

namespace vivez {

namespace {
// How long a save waits for another program's save of the same file.
constexpr int EsperaTravaMs = 10000;

// The folder the file `caminho` is written in, wherever the links on its way
// lead (as the writer follows them): the lock must be taken in that very folder.
PastaAberta pastaDoArquivo(const QString& caminho)
{
    const QFileInfo info(caminho);
    // canonicalFilePath follows links but gives an empty text when the folder does not exist; the
    // unresolved absolute path is then opened instead.
    const QString real = QFileInfo(info.absolutePath()).canonicalFilePath();
    return PastaAberta(real.isEmpty() ? info.absolutePath() : real);
}

} // namespace

// A mark made from bytes always says the file exists, even for zero bytes, so an empty file never
// equals the default mark of a missing one.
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
    // A missing file is not an error: it gives the default mark, which matches a caller that also
    // found no file.
    if (!f.exists())
        return {};
    if (!f.open(QIODevice::ReadOnly))
        throw ErroDataSet(QStringLiteral("O arquivo %1 não pôde ser lido: %2").arg(caminho, f.errorString()));
    return deBytes(f.readAll());
}

MarcaArquivo GravaSeInalterado(const QString& caminho, const QByteArray& dados, const MarcaArquivo& lida)
{
    // The lock is taken by name inside the opened folder; the full path below is used only in the
    // error messages.
    const QString nomeTrava = QFileInfo(caminho).fileName() + QStringLiteral(".lock");
    const QString arquivoTrava = caminho + QStringLiteral(".lock");
    const PastaAberta pasta = pastaDoArquivo(caminho);
    TravaPasta trava;
    // The lock is tried only when the folder opened; otherwise the result is Falhou and the errno
    // comes from the folder instead of the lock.
    const TravaPasta::Resultado tomada =
        pasta.ok() ? trava.toma(pasta, nomeTrava, EsperaTravaMs) : TravaPasta::Resultado::Falhou;
    const int numero = pasta.ok() ? trava.erro() : pasta.erro();
    switch (tomada) {
    case TravaPasta::Resultado::Tomada:
        break;
    case TravaPasta::Resultado::Ocupada:   // held by another program all this time
        throw ErroDataSet(QStringLiteral("O arquivo %1 está sendo gravado por outro usuário. Nada foi gravado; "
                                         "tente novamente.")
                              .arg(caminho));
    case TravaPasta::Resultado::NaoEhTrava:
        throw ErroDataSet(QStringLiteral("O arquivo %1 não pôde ser gravado: %2 não é a trava deste programa (%3). "
                                         "Nada foi gravado; remova-o ou dê outro nome a ele e tente novamente.")
                              .arg(caminho, arquivoTrava, TextoOQueE(trava.ocupante())));
    case TravaPasta::Resultado::SemTravas:
        throw ErroDataSet(QStringLiteral("O arquivo %1 não pôde ser gravado: o disco da pasta dele não permite travar "
                                         "o arquivo %2, e sem a trava outro usuário poderia gravá-lo ao mesmo tempo. "
                                         "Nada foi gravado.")
                              .arg(caminho, arquivoTrava));
    case TravaPasta::Resultado::Falhou:
        // A read-only disk, as a folder the user may not write.
        if (numero == EACCES || numero == EPERM || numero == EROFS)
            throw ErroDataSet(QStringLiteral("O arquivo %1 não pôde ser gravado: não é possível gravar na sua pasta. "
                                             "Nada foi gravado.")
                                  .arg(caminho));
        // as a full disk: the system says why
        throw ErroDataSet(QStringLiteral("O arquivo %1 não pôde ser gravado: %2. Nada foi gravado.")
                              .arg(caminho, MotivoErroArquivo(numero)));
    }
    // Checked only after the lock is held, so no other program can write between this comparison
    // and the write below.
    if (MarcaArquivo::atual(caminho) != lida)
        throw ErroArquivoAlterado(QStringLiteral("O arquivo %1 foi alterado por outro usuário depois de lido. "
                                                 "Nada foi gravado.")
                                      .arg(caminho));
    QString erro;
    if (!gravaArquivoSeguro(caminho, dados, &erro))
        throw ErroDataSet(erro);
    // The mark is built from the bytes just written rather than read back, so it matches what a
    // later atual() reads as long as the file holds exactly those bytes.
    return MarcaArquivo::deBytes(dados);
}

} // namespace vivez
