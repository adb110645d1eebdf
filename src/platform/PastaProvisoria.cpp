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
// The moves begun: the target folder, then one name a line.
const QString Lista = QStringLiteral(".lista");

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

// Puts back what a run killed while it moved its files in had moved: the
// files it replaced go back, the files it added go. A run killed before or
// after the moves left no list.
void desfazMovimento(const QString& sobra)
{
    const QString anteriores = sobra + QLatin1Char('/') + Anteriores;
    QFile lista(anteriores + Lista);
    if (!lista.open(QIODevice::ReadOnly))
        return;
    QStringList linhas = QString::fromUtf8(lista.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    if (linhas.isEmpty())
        return;
    const QString destino = linhas.takeFirst();
    for (const QString& nome : std::as_const(linhas)) {
        const QFileInfo anterior(anteriores + nome);
        if (anterior.exists() || anterior.isSymLink())
            renomeia(anterior.filePath(), destino + nome);
        else if (!QFileInfo::exists(sobra + QLatin1Char('/') + nome))
            QFile::remove(destino + nome);   // moved in, with no earlier file of its name
    }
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
        desfazMovimento(sobra);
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
    // The list lets the next run put things back should this one be killed
    // while it moves.
    QFile lista(anteriores + Lista);
    if (!QDir().mkpath(anteriores) || !lista.open(QIODevice::WriteOnly)
        || lista.write((QStringList{m_destino} + nomes).join(QLatin1Char('\n')).toUtf8()) < 0 || !lista.flush()) {
        m_erro = QStringLiteral("Não foi possível gravar o arquivo %1: %2.")
                     .arg(lista.fileName(), MotivoErroArquivo(errno, lista.errorString()));
        return false;
    }
    lista.close();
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
        QFile::remove(lista.fileName());
        m_erro = QStringLiteral("Não foi possível gravar o arquivo %1: %2.").arg(alvo, motivo);
        return false;
    }
    QFile::remove(lista.fileName());   // every file in place: nothing to put back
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
