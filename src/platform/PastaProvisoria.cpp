#include "platform/PastaProvisoria.h"

#include "platform/TextoAnsi.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace vivez {

namespace {

const QString Prefixo = QStringLiteral(".vivez-");
// What QTemporaryDir puts in place of "XXXXXX", and QSaveFile after the name
// of the file it writes.
const QString Sufixo = QStringLiteral("[A-Za-z0-9]{6}");
// Written in a run's folder once its lock is taken: a first line that only
// this program writes (Cabecalho, a tab and the target folder's name), then
// the names of the files the run writes there, one a line. A folder whose
// mark does not begin so is not a run's.
const QString Marca = QStringLiteral(".geracao");
const QString Cabecalho = QStringLiteral("vivez-geracao");
const QString Trava = QStringLiteral(".trava");
// Made by QLockFile beside a lock while it removes it as stale.
const QString TravaRemocao = QStringLiteral(".trava.rmlock");
const QString Anteriores = QStringLiteral(".anteriores/");
// The moves begun: a first line of its own (CabecalhoLista), then for each
// file its name and what identifies the run's file (time of last change and
// digest), tab-separated, a line each. The target is the folder the run's
// folder stands beside or in, wherever the disk is mounted. While the list
// exists, the run's folder may hold files of the target that must go back.
const QString Lista = QStringLiteral(".lista");
const QString CabecalhoLista = QStringLiteral("vivez-movimentos");
// In the target folder while files move in or back.
const QString TravaMovimento = QStringLiteral(".vivez-trava");

// A run on another machine is taken as gone only after this long.
constexpr std::chrono::hours VidaMaximaRun{24};
// Moving a run's files in takes seconds; a move of another machine is taken
// as gone after this long.
constexpr std::chrono::minutes VidaMaximaMovimento{10};
// How long a run waits for another one's moves into the same folder.
constexpr int EsperaMovimentoMs = 10000;
// Qt makes a lock file, then writes its process in it: one still empty after
// this long was left by a process killed in between.
constexpr std::chrono::seconds VidaTravaVazia{5};
// How many new folders a run makes when a clean-up removes each one, empty,
// before the run's lock is in it.
constexpr int TentativasPasta = 5;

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

// What tells the run's file apart from any later one, on any mount of its
// disk and from any workstation: the time its bytes last changed, as the disk
// gives it, and a digest of its bytes (which also settles its size). Neither
// its device nor its inode: they change with the mount.
struct Identidade {
    qint64 alterado = 0;   // nanoseconds
    QByteArray resumo;     // SHA-256, in hexadecimal
};

// The time of last change of the file `caminho`; none when it is not a file.
std::optional<qint64> alteradoEm(const QString& caminho)
{
    struct stat s {};
    if (::lstat(QFile::encodeName(caminho).constData(), &s) != 0 || !S_ISREG(s.st_mode))
        return std::nullopt;
    return qint64(s.st_mtim.tv_sec) * 1000000000 + s.st_mtim.tv_nsec;
}

// The digest of the bytes of `caminho`; none, with why, when they cannot be read.
std::optional<QByteArray> resumo(const QString& caminho, QString* motivo)
{
    QFile f(caminho);
    QCryptographicHash soma(QCryptographicHash::Sha256);
    errno = 0;
    if (!f.open(QIODevice::ReadOnly) || !soma.addData(&f) || f.error() != QFileDevice::NoError) {
        *motivo = MotivoErroArquivo(errno, f.errorString());
        return std::nullopt;
    }
    return soma.result().toHex();
}

// What identifies the file `caminho`; none when it is not there (or not a
// file), or, with why, when it cannot be read.
std::optional<Identidade> identidade(const QString& caminho, QString* motivo)
{
    const auto alterado = alteradoEm(caminho);
    if (!alterado)
        return std::nullopt;
    const auto r = resumo(caminho, motivo);
    return r ? std::optional<Identidade>(Identidade{*alterado, *r}) : std::nullopt;
}

// Whether `caminho` holds the run's file `arquivo`: changed at the same
// time, with the same bytes. None, with why, when its bytes cannot be read.
std::optional<bool> ehArquivo(const QString& caminho, const std::optional<Identidade>& arquivo, QString* motivo)
{
    const auto alterado = alteradoEm(caminho);
    if (!arquivo || !alterado || *alterado != arquivo->alterado)
        return false;
    const auto r = resumo(caminho, motivo);
    if (!r)
        return std::nullopt;
    return *r == arquivo->resumo;
}

// Both names are links of one file now.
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

// Forces what was written through `fd` to the disk, as the file writers do.
bool forcaDisco(int fd, QString* motivo)
{
    return ForcaDisco(fd, *motivo);
}

// Forces the entries of the folder `pasta` (what moves changed in it) to the
// disk; false with why.
bool forcaPasta(const QString& pasta, QString* motivo)
{
    errno = 0;
    const int fd = ::open(QFile::encodeName(pasta).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        *motivo = MotivoErroArquivo(errno);
        return false;
    }
    const bool ok = forcaDisco(fd, motivo);
    ::close(fd);
    return ok;
}

// Forces the folders `pastas` to the disk; false with the first one that
// failed and why.
bool forcaPastas(const QStringList& pastas, QString* pasta, QString* motivo)
{
    for (const QString& p : pastas) {
        if (!forcaPasta(p, motivo)) {
            *pasta = p;
            return false;
        }
    }
    return true;
}

// Writes the new file `caminho` of a run's folder, and forces it and the
// folder to the disk when `forca`. Written in place, not through a file of
// another name: a run's folder holds nothing but what the run writes.
bool gravaNoDisco(const QString& caminho, const QByteArray& dados, QString* motivo, bool forca = true)
{
    QFile f(caminho);
    errno = 0;
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered) || f.write(dados) != dados.size()) {
        *motivo = MotivoErroArquivo(errno, f.errorString());
        return false;
    }
    return !forca || (forcaDisco(f.handle(), motivo) && forcaPasta(QFileInfo(caminho).absolutePath(), motivo));
}

// Removes the list of moves `lista` and forces its folder to the disk: until
// then a power cut may bring it back, and the next run would put back moves
// that were over. False with why; `removida` tells whether it went at all.
bool removeLista(const QString& lista, QString* motivo, bool* removida = nullptr)
{
    const bool foi = removeArquivo(lista, motivo);
    if (removida)
        *removida = foi;
    return foi && forcaPasta(QFileInfo(lista).absolutePath(), motivo);
}

// One move of the list: the name, and the run's file it moves in.
struct Movimento {
    QString nome;
    std::optional<Identidade> arquivo;
};

QByteArray textoLista(const QList<Movimento>& movimentos)
{
    QStringList linhas{CabecalhoLista};
    for (const Movimento& m : movimentos)
        linhas << (m.arquivo ? QStringLiteral("%1\t%2\t%3")
                                   .arg(m.nome)
                                   .arg(m.arquivo->alterado)
                                   .arg(QLatin1String(m.arquivo->resumo))
                             : m.nome);
    return linhas.join(QLatin1Char('\n')).toUtf8();
}

// Reads the list of moves `caminho`; false with why. A list without its
// first line was cut short as it was written: no move was begun.
bool leLista(const QString& caminho, QList<Movimento>& movimentos, QString* motivo)
{
    QFile lista(caminho);
    errno = 0;
    if (!lista.open(QIODevice::ReadOnly)) {
        *motivo = MotivoErroArquivo(errno, lista.errorString());
        return false;
    }
    QStringList linhas = QString::fromUtf8(lista.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    if (linhas.isEmpty() || linhas.takeFirst() != CabecalhoLista)
        return true;
    for (const QString& linha : std::as_const(linhas)) {
        const QStringList campos = linha.split(QLatin1Char('\t'));
        Movimento m{campos.first(), std::nullopt};
        if (campos.size() == 3)
            m.arquivo = Identidade{campos.at(1).toLongLong(), campos.at(2).toLatin1()};
        movimentos << m;
    }
    return true;
}

// Puts one name of a move back as it was before the move: the run's file
// `novo` (`arquivo`) in the run's folder, the earlier file `anterior` (when
// it was set aside) in the target `alvo`, but only where the target still
// holds the run's file, or nothing: where a later run has replaced it, the
// later file stays and the earlier copy goes. Works from any point of the
// move or of an earlier put-back, so it may be cut short and run again.
bool devolve(const QString& novo, const QString& anterior, const QString& alvo,
             const std::optional<Identidade>& arquivo, QString* motivo)
{
    const bool guardado = existe(anterior);
    if (guardado && mesmoArquivo(anterior, alvo))
        return removeArquivo(anterior, motivo);   // linked aside, not replaced yet
    const std::optional<bool> daRun = ehArquivo(alvo, arquivo, motivo);
    if (!daRun)
        return false;   // cannot tell whose file the target holds
    if (!existe(novo) && *daRun) {
        // Moved in: the run's file goes back to its folder. Where an earlier
        // file returns it stays in the target until that one replaces it.
        if (!(guardado ? ligaOuRenomeia(alvo, novo, motivo) : renomeia(alvo, novo, motivo)))
            return false;
    }
    if (!guardado)
        return true;
    return *daRun || !existe(alvo) ? renomeia(anterior, alvo, motivo) : removeArquivo(anterior, motivo);
}

// What putting a target back left undone.
struct Devolucao {
    QStringList falhas;                 // "name: why" of each name not as it was
    bool anterioresGuardados = false;   // earlier files still wait in .anteriores/
    bool ok() const { return falhas.isEmpty(); }
};

// Puts the target `destino` back as it was before the moves that the list of
// the run's folder `pasta` (both ending with "/") names, the last first. ok() when every
// name is back, or no move was begun; the moves back are then forced to the
// disk and the list goes, or stays for the next run where it cannot (the
// names are back all the same). Else it names each file that is not, with
// why, and the list stays for another try.
Devolucao desfazMovimento(const QString& pasta, const QString& destino)
{
    Devolucao d;
    const QString anteriores = pasta + Anteriores;
    const QString lista = anteriores + Lista;
    if (!existe(lista))
        return d;
    QList<Movimento> movimentos;
    QString motivo;
    if (!leLista(lista, movimentos, &motivo)) {
        d.falhas << QStringLiteral("%1: %2").arg(lista, motivo);
        d.anterioresGuardados = true;
        return d;
    }
    for (auto it = movimentos.crbegin(); it != movimentos.crend(); ++it) {
        if (devolve(pasta + it->nome, anteriores + it->nome, destino + it->nome, it->arquivo, &motivo))
            continue;
        d.falhas << QStringLiteral("%1: %2").arg(it->nome, motivo);
        d.anterioresGuardados = d.anterioresGuardados || existe(anteriores + it->nome);
    }
    QString pastaFalhou;
    if (d.ok() && (movimentos.isEmpty() || forcaPastas({destino, anteriores, pasta}, &pastaFalhou, &motivo)))
        removeLista(lista, &motivo);
    return d;
}

// Says what a put-back into `destino` from the run's folder `pasta` left
// undone: where the target's earlier files wait, or that the next run tries
// again.
QString naoVoltou(const Devolucao& d, const QString& destino, const QString& pasta)
{
    QString texto = QStringLiteral("A pasta %1 não pôde voltar a ser como era (%2).")
                        .arg(destino, d.falhas.join(QStringLiteral("; ")));
    if (d.anterioresGuardados)
        texto += QStringLiteral(" Os arquivos que estavam nela e não voltaram estão guardados em %1.").arg(pasta + Anteriores);
    else
        texto += QStringLiteral(" A próxima geração para esta pasta tentará de novo.");
    return texto;
}

// Removes the lock file `caminho` when it was left empty by a process killed
// between making it and writing in it; one still being written stays.
void tiraTravaVazia(const QString& caminho)
{
    struct stat s {};
    if (::lstat(QFile::encodeName(caminho).constData(), &s) != 0 || !S_ISREG(s.st_mode) || s.st_size != 0)
        return;
    const auto feita = std::chrono::system_clock::time_point(std::chrono::seconds(s.st_mtim.tv_sec));
    if (std::chrono::system_clock::now() - feita > VidaTravaVazia)
        ::unlink(QFile::encodeName(caminho).constData());
}

// Takes `trava`, the lock of the target folder `destino` that keeps the moves
// of two runs apart, waiting a while for another run's; false with why.
// A lock of another workstation's run that was killed while it moved is
// taken as alive until it is VidaMaximaMovimento old: until then the folder
// may hold part of that run's files, and the message says when the next run
// can put it back.
bool travaMovimento(QLockFile& trava, const QString& destino, QString* erro)
{
    trava.setStaleLockTime(VidaMaximaMovimento);
    QDeadlineTimer prazo(EsperaMovimentoMs);
    do {
        tiraTravaVazia(trava.fileName());
        errno = 0;
        if (trava.tryLock(int(std::min<qint64>(prazo.remainingTime(), 250))))
            return true;
    } while (trava.error() == QLockFile::LockFailedError && !prazo.hasExpired());
    if (trava.error() != QLockFile::LockFailedError) {
        *erro = QStringLiteral("Não foi possível gravar na pasta %1: %2.").arg(destino, MotivoErroArquivo(errno));
        return false;
    }
    QDateTime feita = QFileInfo(trava.fileName()).lastModified();
    if (!feita.isValid())
        feita = QDateTime::currentDateTime();
    *erro = QStringLiteral("A pasta %1 está sendo gravada por outra geração dos arquivos, ou guarda parte dos arquivos de "
                           "uma geração interrompida, que uma nova geração poderá desfazer a partir das %2.")
                .arg(destino, feita.addSecs(std::chrono::seconds(VidaMaximaMovimento).count()).toString(QStringLiteral("HH:mm")));
    return false;
}

// The first line of the mark of a run for the target folder `destino`.
QString cabecalhoMarca(const QString& destino)
{
    return Cabecalho + QLatin1Char('\t') + QFileInfo(QDir::cleanPath(destino)).fileName();
}

// The lines of the mark of the folder `pasta`; empty when there is none.
QStringList linhasDaMarca(const QString& pasta)
{
    QFile marca(pasta + Marca);
    return marca.open(QIODevice::ReadOnly)
               ? QString::fromUtf8(marca.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts)
               : QStringList();
}

// Removes what a run writes in its folder `pasta` (ending with "/"), whose
// lock `trava` this program holds, by name: the run's files `nomes` (and
// what a writer left of them under a name of its own), the earlier files of
// a finished move-in; then the lock; then the mark and the folder, when
// nothing else is in it (else the mark stays: the folder is still known as a
// run's). A folder found without its lock holds the mark alone, or was left
// by a killed run. A folder whose list remains holds files of the target
// that did not go back: it stays whole, without its lock, for the next run
// to try again.
void removePasta(const QString& pasta, const QStringList& nomes, QLockFile& trava)
{
    if (!existe(pasta + Anteriores + Lista)) {
        const QStringList itens = QDir(pasta).entryList(QDir::Files | QDir::Hidden | QDir::System);
        QString motivo;
        for (const QString& nome : nomes) {
            if (nome.isEmpty() || nome.contains(QLatin1Char('/')) || nome.startsWith(QLatin1Char('.')))
                continue;   // not a name a run gives its files
            removeArquivo(pasta + nome, &motivo);
            removeArquivo(pasta + Anteriores + nome, &motivo);
            const QRegularExpression temporario(
                QRegularExpression::anchoredPattern(QRegularExpression::escape(nome + QLatin1Char('.')) + Sufixo));
            for (const QString& item : itens)
                if (temporario.match(item).hasMatch())
                    removeArquivo(pasta + item, &motivo);
        }
        QDir().rmdir(pasta + Anteriores);
        removeArquivo(pasta + TravaRemocao, &motivo);
    }
    trava.unlock();
    const QStringList resto = QDir(pasta).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    if (resto.isEmpty() || (resto == QStringList{Marca} && QFile::remove(pasta + Marca)))
        QDir().rmdir(pasta);
}

// A folder that holds only what a run makes first: its lock (the lock made
// before anything else), perhaps Qt's file of a stale lock's removal, and
// perhaps an empty mark (a run killed as it wrote it).
bool soInicio(const QString& pasta, const QStringList& itens)
{
    if (!itens.contains(Trava))
        return false;
    for (const QString& item : itens)
        if (item != Trava && item != TravaRemocao && !(item == Marca && QFileInfo(pasta + Marca).size() == 0))
            return false;
    return true;
}

// Removes the run folders of `pasta` whose names are `inicio` and six letters
// or digits, whose run is no longer alive, and that are a run's: their mark
// names this program and the target `destino`, or they hold only what a run
// makes as it begins (its lock, then its mark). A folder whose lock is held
// is alive; one with no lock file (its run killed as it ended) or whose lock
// names a process that is gone (or is empty and old) is not. Taking the lock
// first keeps a run that starts now out of it. Where a run was killed while
// it moved its files in, the target is put back first, under the target's
// lock; a folder whose files could not go back stays. An empty folder under
// such a name goes too (a run killed right after making it; a run that
// finds its new folder gone makes another); any other is left as it is.
// Adds to `falhas` what could not be done.
void removeSemDono(const QString& pasta, const QString& inicio, const QString& destino, QStringList& falhas)
{
    const QRegularExpression nomeRun(QRegularExpression::anchoredPattern(QRegularExpression::escape(inicio) + Sufixo));
    const QStringList nomes =
        QDir(pasta).entryList(QDir::Dirs | QDir::Hidden | QDir::NoSymLinks | QDir::NoDotAndDotDot);
    for (const QString& nome : nomes) {
        if (!nomeRun.match(nome).hasMatch())
            continue;
        const QString sobra = pasta + QLatin1Char('/') + nome + QLatin1Char('/');
        const QStringList itens =
            QDir(sobra).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        QStringList marca = linhasDaMarca(sobra);
        const bool marcada = !marca.isEmpty() && marca.takeFirst() == cabecalhoMarca(destino);
        if (itens.isEmpty()) {
            QDir().rmdir(sobra);   // only while still empty
            continue;
        }
        if (!marcada && !soInicio(sobra, itens))
            continue;   // not a run's
        tiraTravaVazia(sobra + Trava);
        QLockFile trava(sobra + Trava);
        trava.setStaleLockTime(VidaMaximaRun);
        errno = 0;
        if (!trava.tryLock(0)) {
            if (trava.error() != QLockFile::LockFailedError)   // else its run is alive
                falhas << QStringLiteral("Não foi possível remover a pasta %1, deixada por uma geração interrompida: %2.")
                              .arg(sobra, MotivoErroArquivo(errno));
            continue;
        }
        if (marcada && existe(sobra + Anteriores + Lista)) {
            // Its run was killed while its files moved in or back.
            QString erro;
            QLockFile movimento(destino + TravaMovimento);
            if (!travaMovimento(movimento, destino, &erro)) {
                falhas << QStringLiteral("Não foi possível desfazer o que uma geração interrompida deixou em %1: %2")
                              .arg(sobra, erro);
                trava.unlock();
                continue;
            }
            const Devolucao d = desfazMovimento(sobra, destino);
            if (!d.ok())
                falhas << QStringLiteral("Não foi possível desfazer o que uma geração interrompida deixou em %1: %2")
                              .arg(sobra, naoVoltou(d, destino, sobra));
        }
        removePasta(sobra, marcada ? marca : QStringList(), trava);
    }
}

} // namespace

PastaProvisoria::PastaProvisoria(const QString& destino, const QStringList& nomes) : m_nomes(nomes)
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
    for (int tentativa = 0; tentativa < TentativasPasta; ++tentativa) {
        errno = 0;
        QTemporaryDir t(modelo);
        if (!t.isValid()) {
            m_erro = MotivoErroArquivo(errno, t.errorString());
            return false;
        }
        t.setAutoRemove(false);
        const QString pasta = t.path() + QLatin1Char('/');
        // The lock first: from here on a clean-up leaves the folder alone,
        // whatever it holds yet. Until then it is empty, and a clean-up may
        // remove it: then another is made.
        auto trava = std::make_unique<QLockFile>(pasta + Trava);
        errno = 0;
        if (!trava->tryLock(0)) {
            const int numero = errno;
            if (!existe(pasta))
                continue;
            m_erro = MotivoErroArquivo(trava->error() == QLockFile::LockFailedError ? EBUSY : numero);
            QDir().rmdir(pasta);
            return false;
        }
        m_caminho = pasta;
        m_trava = std::move(trava);
        // Then the mark: the folder is known as this program's, for this target.
        const QString marca = (QStringList{cabecalhoMarca(m_destino)} + m_nomes).join(QLatin1Char('\n'));
        if (gravaNoDisco(pasta + Marca, marca.toUtf8(), &m_erro))
            return true;
        const QString erro = m_erro;
        remove();
        m_erro = erro;
        return false;
    }
    m_erro = MotivoErroArquivo(ENOENT);
    return false;
}

void PastaProvisoria::remove()
{
    if (!m_caminho.isEmpty() && m_trava)
        removePasta(m_caminho, m_nomes, *m_trava);
    m_trava.reset();
    m_caminho.clear();
}

bool PastaProvisoria::confirma()
{
    m_destinoComoEra = true;
    // No other run moves files into the target, or back, meanwhile. Where
    // another run's moves hold it, the target may hold part of its files.
    QLockFile movimento(m_destino + TravaMovimento);
    if (!travaMovimento(movimento, m_destino, &m_erro)) {
        if (movimento.error() == QLockFile::LockFailedError) {
            m_destinoComoEra = false;
            m_erro += QStringLiteral(" Nenhum arquivo desta geração foi gravado nela.");
        }
        return false;
    }
    // The files they replace wait here until every one is in place.
    const QString anteriores = m_caminho + Anteriores;
    // The list lets the next run put things back should this one be killed
    // while it moves: it is on the disk before the first move, with what
    // identifies each file of the run, so that only those are taken back.
    const QString lista = anteriores + Lista;
    QList<Movimento> movimentos;
    QString motivo;
    for (const QString& nome : std::as_const(m_nomes)) {
        const auto arquivo = identidade(m_caminho + nome, &motivo);
        if (!arquivo && !motivo.isEmpty()) {
            m_erro = QStringLiteral("Não foi possível ler o arquivo %1: %2.").arg(m_caminho + nome, motivo);
            return false;
        }
        movimentos << Movimento{nome, arquivo};
    }
    const QByteArray textoMovimentos = textoLista(movimentos);
    errno = 0;
    if (!QDir().mkpath(anteriores)) {
        motivo = MotivoErroArquivo(errno);
    } else if (gravaNoDisco(lista, textoMovimentos, &motivo) && forcaPasta(m_caminho, &motivo)) {
        motivo.clear();
    } else {
        QString nada;
        removeArquivo(lista, &nada);   // nothing moved
    }
    if (!motivo.isEmpty()) {
        m_erro = QStringLiteral("Não foi possível gravar o arquivo %1: %2.").arg(lista, motivo);
        return false;
    }
    QString falhou;
    for (const QString& nome : std::as_const(m_nomes)) {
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
    QString pastaFalhou;
    bool removida = false;
    if (!falhou.isEmpty()) {
        m_erro = QStringLiteral("Não foi possível gravar o arquivo %1: %2.").arg(falhou, motivo);
    } else if (!forcaPastas({m_destino, anteriores, m_caminho}, &pastaFalhou, &motivo)) {
        m_erro = QStringLiteral("Não foi possível gravar no disco a pasta %1: %2.").arg(pastaFalhou, motivo);
    } else if (removeLista(lista, &motivo, &removida)) {
        // Every file in place, the moves and the list's removal on the disk:
        // nothing to put back, even after a power cut.
        return true;
    } else if (!removida) {
        m_erro = QStringLiteral("Não foi possível gravar o arquivo %1: %2.").arg(lista, motivo);
    } else {
        m_erro = QStringLiteral("Não foi possível gravar no disco a pasta %1: %2.").arg(anteriores, motivo);
        // The list may come back after a power cut, or not: it is written
        // again, and the moves put back, so that either way the target is
        // as it was.
        if (!gravaNoDisco(lista, textoMovimentos, &motivo, false)) {
            m_destinoComoEra = false;
            m_erro += QStringLiteral("\n\nOs arquivos desta geração estão na pasta %1.").arg(m_destino);
            return false;
        }
    }
    const Devolucao d = desfazMovimento(m_caminho, m_destino);
    if (!d.ok()) {
        m_destinoComoEra = false;
        m_erro += QStringLiteral("\n\n") + naoVoltou(d, m_destino, m_caminho);
    }
    return false;
}

QString PastaProvisoria::limpaSobras(const QString& destino)
{
    const QString alvo = limpo(destino);
    const QFileInfo info(alvo);
    QStringList falhas;
    const QString pasta = alvo.endsWith(QLatin1Char('/')) ? alvo : alvo + QLatin1Char('/');
    // The lock of the moves of a run killed as it ended them goes.
    tiraTravaVazia(pasta + TravaMovimento);
    if (existe(pasta + TravaMovimento)) {
        QLockFile trava(pasta + TravaMovimento);
        trava.setStaleLockTime(VidaMaximaMovimento);
        if (trava.tryLock(0))
            trava.unlock();
    }
    if (alvo != QLatin1String("/"))
        removeSemDono(info.absolutePath(), Prefixo + info.fileName() + QLatin1Char('-'), pasta, falhas);
    removeSemDono(alvo, Prefixo, pasta, falhas);
    return falhas.join(QStringLiteral("\n\n"));
}

} // namespace vivez
