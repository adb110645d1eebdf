#include "platform/PastaProvisoria.h"

#include "platform/TextoAnsi.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QTemporaryDir>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <sys/stat.h>

namespace vivez {

namespace {

const QString Prefixo = QStringLiteral(".vivez-");
const QString Trava = QStringLiteral(".trava");
const QString Anteriores = QStringLiteral(".anteriores/");

// A run on another machine is taken as gone only after this long.
constexpr std::chrono::hours VidaMaximaRun{24};

// The folder itself, without the final "/".
QString limpo(const QString& pasta)
{
    return QDir::cleanPath(QFileInfo(pasta).absoluteFilePath());
}

bool mesmoDisco(const QString& a, const QString& b)
{
    struct stat sa {}, sb {};
    return ::stat(QFile::encodeName(a).constData(), &sa) == 0 && ::stat(QFile::encodeName(b).constData(), &sb) == 0
           && sa.st_dev == sb.st_dev;
}

// Moves `de` to `para` in one step; false with the reason.
bool renomeia(const QString& de, const QString& para, QString* motivo = nullptr)
{
    errno = 0;
    if (std::rename(QFile::encodeName(de).constData(), QFile::encodeName(para).constData()) == 0)
        return true;
    if (motivo)
        *motivo = MotivoErroArquivo(errno);
    return false;
}

// Removes the folders of `pasta` whose names begin with `inicio`, that hold
// the lock file of a run and whose run is no longer alive. A folder without
// the lock file is removed only when empty (a run killed as it began).
void removeSemDono(const QString& pasta, const QString& inicio)
{
    const QStringList nomes =
        QDir(pasta).entryList(QDir::Dirs | QDir::Hidden | QDir::NoSymLinks | QDir::NoDotAndDotDot);
    for (const QString& nome : nomes) {
        if (!nome.startsWith(inicio))
            continue;
        const QString sobra = pasta + QLatin1Char('/') + nome;
        const QString arquivoTrava = sobra + QLatin1Char('/') + Trava;
        if (!QFileInfo::exists(arquivoTrava)) {
            QDir().rmdir(sobra);
            continue;
        }
        QLockFile trava(arquivoTrava);
        trava.setStaleLockTime(VidaMaximaRun);
        if (!trava.tryLock(0))
            continue;   // its run is alive
        trava.unlock();
        QDir(sobra).removeRecursively();
    }
}

} // namespace

PastaProvisoria::PastaProvisoria(const QString& destino)
{
    const QString alvo = limpo(destino);
    m_destino = alvo.endsWith(QLatin1Char('/')) ? alvo : alvo + QLatin1Char('/');
    const QFileInfo info(alvo);
    // Beside the target when that folder is on the same disk; else inside it.
    if (alvo != QLatin1String("/")
        && cria(info.absolutePath() + QLatin1Char('/') + Prefixo + info.fileName() + QStringLiteral("-XXXXXX"))) {
        if (mesmoDisco(m_caminho, alvo))
            return;
        remove();
    }
    m_erro.clear();
    if (!cria(m_destino + Prefixo + QStringLiteral("XXXXXX")))
        m_erro = QStringLiteral("Não foi possível criar uma pasta de trabalho em %1: %2.").arg(m_destino, m_erro);
}

PastaProvisoria::~PastaProvisoria()
{
    remove();
}

bool PastaProvisoria::cria(const QString& modelo)
{
    errno = 0;
    QTemporaryDir t(modelo);
    if (!t.isValid()) {
        m_erro = MotivoErroArquivo(errno, t.errorString());
        return false;
    }
    t.setAutoRemove(false);
    m_caminho = t.path() + QLatin1Char('/');
    m_trava = std::make_unique<QLockFile>(m_caminho + Trava);
    if (!m_trava->tryLock(0)) {
        m_erro = MotivoErroArquivo(EACCES);
        remove();
        return false;
    }
    return true;
}

void PastaProvisoria::remove()
{
    if (m_trava)
        m_trava->unlock();
    m_trava.reset();
    if (!m_caminho.isEmpty())
        QDir(m_caminho).removeRecursively();
    m_caminho.clear();
}

bool PastaProvisoria::confirma(const QStringList& nomes)
{
    // The files they replace wait here until every one is in place.
    const QString anteriores = m_caminho + Anteriores;
    if (!QDir().mkpath(anteriores)) {
        m_erro = QStringLiteral("Não foi possível criar a pasta %1.").arg(anteriores);
        return false;
    }
    struct Movido {
        QString nome;
        bool substituiu;
    };
    QList<Movido> feitos;
    // Back as they were, the last first.
    const auto desfaz = [&] {
        for (auto it = feitos.crbegin(); it != feitos.crend(); ++it) {
            renomeia(m_destino + it->nome, m_caminho + it->nome);
            if (it->substituiu)
                renomeia(anteriores + it->nome, m_destino + it->nome);
        }
    };
    for (const QString& nome : nomes) {
        const QString alvo = m_destino + nome;
        const QFileInfo atual(alvo);
        const bool existe = atual.exists() || atual.isSymLink();
        QString motivo;
        if (atual.isDir() && !atual.isSymLink()) {
            motivo = MotivoErroArquivo(EISDIR);   // a folder of the user's is never moved aside
        } else if (!existe || renomeia(alvo, anteriores + nome, &motivo)) {
            if (renomeia(m_caminho + nome, alvo, &motivo)) {
                feitos.append({nome, existe});
                continue;
            }
            if (existe)
                renomeia(anteriores + nome, alvo);
        }
        desfaz();
        m_erro = QStringLiteral("Não foi possível gravar o arquivo %1: %2.").arg(alvo, motivo);
        return false;
    }
    return true;
}

void PastaProvisoria::limpaSobras(const QString& destino)
{
    const QString alvo = limpo(destino);
    const QFileInfo info(alvo);
    if (alvo != QLatin1String("/"))
        removeSemDono(info.absolutePath(), Prefixo + info.fileName() + QLatin1Char('-'));
    removeSemDono(alvo, Prefixo);
}

} // namespace vivez
