#include "platform/PastaProvisoria.h"

#include "platform/TextoAnsi.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <sys/stat.h>
#include <unistd.h>

namespace vivez {

namespace {

const QString Prefixo = QStringLiteral(".vivez-");
// What QTemporaryDir puts in place of "XXXXXX".
const QString Sufixo = QStringLiteral("[A-Za-z0-9]{6}");
const QString Trava = QStringLiteral(".trava");
const QString Anteriores = QStringLiteral(".anteriores/");
// The moves begun: the target folder, then one name a line. While it exists,
// the run's folder may hold files of the target that must go back to it.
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

// The entry itself is there (a link counts, whatever it points to).
bool existe(const QString& caminho)
{
    struct stat s {};
    return ::lstat(QFile::encodeName(caminho).constData(), &s) == 0;
}

// Both names are links of one file.
bool mesmoArquivo(const QString& a, const QString& b)
{
    struct stat sa {}, sb {};
    return ::lstat(QFile::encodeName(a).constData(), &sa) == 0 && ::lstat(QFile::encodeName(b).constData(), &sb) == 0
           && sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

// Moves `de` to `para` in one step, replacing `para`; false with the reason.
bool renomeia(const QString& de, const QString& para, QString* motivo = nullptr)
{
    errno = 0;
    if (std::rename(QFile::encodeName(de).constData(), QFile::encodeName(para).constData()) == 0)
        return true;
    if (motivo)
        *motivo = MotivoErroArquivo(errno);
    return false;
}

// Gives the file `de` the name `para` too, where the disk allows it (a hard
// link: `de` stays where it is); else moves it there.
bool ligaOuRenomeia(const QString& de, const QString& para, QString* motivo)
{
    return ::link(QFile::encodeName(de).constData(), QFile::encodeName(para).constData()) == 0
           || renomeia(de, para, motivo);
}

bool removeArquivo(const QString& caminho, QString* motivo)
{
    errno = 0;
    if (::unlink(QFile::encodeName(caminho).constData()) == 0)
        return true;
    *motivo = MotivoErroArquivo(errno);
    return false;
}

// Puts one name of a move back as it was before the move: the run's file
// `novo` in the run's folder, the earlier file `anterior` (when it was set
// aside) in the target `alvo`. Works from any point of the move or of an
// earlier put-back, so it may be cut short and run again.
bool devolve(const QString& novo, const QString& anterior, const QString& alvo, QString* motivo)
{
    const bool guardado = existe(anterior);
    if (guardado && mesmoArquivo(anterior, alvo))
        return removeArquivo(anterior, motivo);   // linked aside, not replaced yet
    if (!existe(novo) && existe(alvo)) {
        // Moved in: the run's file goes back to its folder. Where an earlier
        // file returns it stays in the target until that one replaces it.
        if (!(guardado ? ligaOuRenomeia(alvo, novo, motivo) : renomeia(alvo, novo, motivo)))
            return false;
    }
    return !guardado || renomeia(anterior, alvo, motivo);
}

// Puts the target back as it was before the moves that the list of the run's
// folder `pasta` (ending with "/") names, the last first. True when every
// name is back, or no move was begun: the list then goes. Else `falhas`
// names each file that is not, with why, and the list stays for another try.
bool desfazMovimento(const QString& pasta, QStringList& falhas)
{
    const QString anteriores = pasta + Anteriores;
    QFile lista(anteriores + Lista);
    if (!existe(lista.fileName()))
        return true;
    errno = 0;
    if (!lista.open(QIODevice::ReadOnly)) {
        falhas << QStringLiteral("%1: %2").arg(lista.fileName(), MotivoErroArquivo(errno, lista.errorString()));
        return false;
    }
    QStringList nomes = QString::fromUtf8(lista.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    lista.close();
    const QString destino = nomes.isEmpty() ? QString() : nomes.takeFirst();
    for (auto it = nomes.crbegin(); it != nomes.crend(); ++it) {
        QString motivo;
        if (!devolve(pasta + *it, anteriores + *it, destino + *it, &motivo))
            falhas << QStringLiteral("%1: %2").arg(*it, motivo);
    }
    if (!falhas.isEmpty())
        return false;
    QString motivo;
    if (removeArquivo(lista.fileName(), &motivo))
        return true;
    falhas << QStringLiteral("%1: %2").arg(lista.fileName(), motivo);
    return false;
}

// Removes the run's folder `pasta` (ending with "/") whose lock `trava` this
// program holds: what it holds first, then the lock, then the folder, so that
// a folder found without its lock is empty or was left by a killed run. A
// folder whose list remains holds files of the target that did not go back:
// it stays, without its lock, for the next run to try again.
void removePasta(const QString& pasta, QLockFile& trava)
{
    if (!existe(pasta + Anteriores + Lista)) {
        const QFileInfoList itens =
            QDir(pasta).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        for (const QFileInfo& item : itens) {
            if (item.fileName() == Trava)
                continue;
            if (item.isDir() && !item.isSymLink())
                QDir(item.filePath()).removeRecursively();
            else
                QFile::remove(item.filePath());
        }
    }
    trava.unlock();
    QDir().rmdir(pasta);
}

// Removes the run folders of `pasta` whose names are `inicio` and six letters
// or digits, and whose run is no longer alive: a folder with no lock file (its
// run was killed as it began or as it ended) or whose lock names a process
// that is gone. Taking the lock first keeps a run that starts now out of it.
// Where a run was killed while it moved its files in, the target is put back
// first; a folder whose files could not go back stays.
void removeSemDono(const QString& pasta, const QString& inicio)
{
    const QRegularExpression nomeRun(QRegularExpression::anchoredPattern(QRegularExpression::escape(inicio) + Sufixo));
    const QStringList nomes =
        QDir(pasta).entryList(QDir::Dirs | QDir::Hidden | QDir::NoSymLinks | QDir::NoDotAndDotDot);
    for (const QString& nome : nomes) {
        if (!nomeRun.match(nome).hasMatch())
            continue;
        const QString sobra = pasta + QLatin1Char('/') + nome + QLatin1Char('/');
        QLockFile trava(sobra + Trava);
        trava.setStaleLockTime(VidaMaximaRun);
        if (!trava.tryLock(0))
            continue;   // its run is alive
        QStringList falhas;
        desfazMovimento(sobra, falhas);
        removePasta(sobra, trava);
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
    auto trava = std::make_unique<QLockFile>(t.path() + QLatin1Char('/') + Trava);
    errno = 0;
    if (trava->tryLock(0)) {
        m_caminho = t.path() + QLatin1Char('/');
        m_trava = std::move(trava);
        return true;
    }
    if (trava->error() == QLockFile::LockFailedError) {
        // Another run's clean-up found the folder before its lock and took it
        // for a leftover: that run removes it.
        m_erro = MotivoErroArquivo(EBUSY);
    } else {
        m_erro = MotivoErroArquivo(errno);
        QDir().rmdir(t.path());
    }
    return false;
}

void PastaProvisoria::remove()
{
    if (!m_caminho.isEmpty() && m_trava)
        removePasta(m_caminho, *m_trava);
    m_trava.reset();
    m_caminho.clear();
}

bool PastaProvisoria::confirma(const QStringList& nomes)
{
    m_anterioresGuardados.clear();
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
    QString falhou;
    QString motivo;
    for (const QString& nome : nomes) {
        const QString alvo = m_destino + nome;
        const QFileInfo atual(alvo);
        // The file it replaces is linked aside and then replaced in one step,
        // so the target never lacks it; on a disk without links (a removable
        // disk's) it is moved aside first, and the list puts it back.
        if (atual.isDir() && !atual.isSymLink())
            motivo = MotivoErroArquivo(EISDIR);   // a folder of the user's is never moved aside
        else if ((!existe(alvo) || ligaOuRenomeia(alvo, anteriores + nome, &motivo))
                 && renomeia(m_caminho + nome, alvo, &motivo))
            continue;
        falhou = alvo;
        break;
    }
    // Every file in place: nothing to put back.
    if (falhou.isEmpty() && removeArquivo(lista.fileName(), &motivo))
        return true;
    m_erro = QStringLiteral("Não foi possível gravar o arquivo %1: %2.")
                 .arg(falhou.isEmpty() ? lista.fileName() : falhou, motivo);
    QStringList falhas;
    if (!desfazMovimento(m_caminho, falhas)) {
        m_anterioresGuardados = anteriores;
        m_erro += QStringLiteral("\n\nA pasta %1 não pôde voltar a ser como era (%2). Os arquivos que estavam nela e "
                                 "não voltaram estão guardados em %3.")
                      .arg(m_destino, falhas.join(QStringLiteral("; ")), anteriores);
    }
    return false;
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
