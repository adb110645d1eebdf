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
// The first thing a run writes in its folder: the names of the files it
// writes there, one a line. A folder without it is not a run's.
const QString Marca = QStringLiteral(".geracao");
const QString Trava = QStringLiteral(".trava");
// Made by QLockFile beside a lock while it removes it as stale.
const QString TravaRemocao = QStringLiteral(".trava.rmlock");
const QString Anteriores = QStringLiteral(".anteriores/");
// The moves begun: the target folder, then for each file its name and what
// identifies the run's file (device, inode, time of change), tab-separated,
// a line each. While it exists, the run's folder
// may hold files of the target that must go back to it.
const QString Lista = QStringLiteral(".lista");
// In the target folder while files move in or back.
const QString TravaMovimento = QStringLiteral(".vivez-trava");

// A run on another machine is taken as gone only after this long.
constexpr std::chrono::hours VidaMaximaRun{24};
// Moving a run's files in takes seconds; a move of another machine is taken
// as gone after this long.
constexpr std::chrono::minutes VidaMaximaMovimento{10};
// How long a run waits for another one's moves into the same folder.
constexpr int EsperaMovimentoMs = 10000;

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

// What tells a file apart on its disk, kept when it is renamed: its device
// and inode, and the time its bytes last changed (an inode number freed is
// given again to a later file).
struct Identidade {
    quint64 dispositivo = 0;
    quint64 inode = 0;
    qint64 alterado = 0;   // nanoseconds
    bool operator==(const Identidade&) const = default;
};

std::optional<Identidade> identidade(const QString& caminho)
{
    struct stat s {};
    if (::lstat(QFile::encodeName(caminho).constData(), &s) != 0)
        return std::nullopt;
    return Identidade{quint64(s.st_dev), quint64(s.st_ino), qint64(s.st_mtim.tv_sec) * 1000000000 + s.st_mtim.tv_nsec};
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

// Writes the new file `caminho` of a run's folder and forces it and the
// folder to the disk. Written in place, not through a file of another name:
// the mark must be the first and only thing a run's folder holds.
bool gravaNoDisco(const QString& caminho, const QByteArray& dados, QString* motivo)
{
    QFile f(caminho);
    errno = 0;
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered) || f.write(dados) != dados.size()) {
        *motivo = MotivoErroArquivo(errno, f.errorString());
        return false;
    }
    return forcaDisco(f.handle(), motivo) && forcaPasta(QFileInfo(caminho).absolutePath(), motivo);
}

// One move of the list: the name, and the run's file it moves in.
struct Movimento {
    QString nome;
    std::optional<Identidade> arquivo;
};

QByteArray textoLista(const QString& destino, const QList<Movimento>& movimentos)
{
    QStringList linhas{destino};
    for (const Movimento& m : movimentos)
        linhas << (m.arquivo ? QStringLiteral("%1\t%2\t%3\t%4")
                                   .arg(m.nome)
                                   .arg(m.arquivo->dispositivo)
                                   .arg(m.arquivo->inode)
                                   .arg(m.arquivo->alterado)
                             : m.nome);
    return linhas.join(QLatin1Char('\n')).toUtf8();
}

// Reads the list of moves `caminho`; false with why.
bool leLista(const QString& caminho, QString& destino, QList<Movimento>& movimentos, QString* motivo)
{
    QFile lista(caminho);
    errno = 0;
    if (!lista.open(QIODevice::ReadOnly)) {
        *motivo = MotivoErroArquivo(errno, lista.errorString());
        return false;
    }
    QStringList linhas = QString::fromUtf8(lista.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    destino = linhas.isEmpty() ? QString() : linhas.takeFirst();
    for (const QString& linha : std::as_const(linhas)) {
        const QStringList campos = linha.split(QLatin1Char('\t'));
        Movimento m{campos.first(), std::nullopt};
        if (campos.size() == 4)
            m.arquivo = Identidade{campos.at(1).toULongLong(), campos.at(2).toULongLong(), campos.at(3).toLongLong()};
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
    const auto atual = identidade(alvo);
    const bool daRun = atual && atual == arquivo;
    if (!existe(novo) && daRun) {
        // Moved in: the run's file goes back to its folder. Where an earlier
        // file returns it stays in the target until that one replaces it.
        if (!(guardado ? ligaOuRenomeia(alvo, novo, motivo) : renomeia(alvo, novo, motivo)))
            return false;
    }
    if (!guardado)
        return true;
    return daRun || !existe(alvo) ? renomeia(anterior, alvo, motivo) : removeArquivo(anterior, motivo);
}

// What putting a target back left undone.
struct Devolucao {
    QStringList falhas;                 // "name: why" of each name not as it was
    bool anterioresGuardados = false;   // earlier files still wait in .anteriores/
    bool ok() const { return falhas.isEmpty(); }
};

// Puts the target back as it was before the moves that the list of the run's
// folder `pasta` (ending with "/") names, the last first. ok() when every
// name is back, or no move was begun; the moves back are then forced to the
// disk and the list goes, or stays for the next run where it cannot (the
// names are back all the same). Else it names each file that is not, with
// why, and the list stays for another try.
Devolucao desfazMovimento(const QString& pasta)
{
    Devolucao d;
    const QString anteriores = pasta + Anteriores;
    const QString lista = anteriores + Lista;
    if (!existe(lista))
        return d;
    QString destino;
    QList<Movimento> movimentos;
    QString motivo;
    if (!leLista(lista, destino, movimentos, &motivo)) {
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
    // A list cut short as it was written: no move was begun.
    if (d.ok() && (movimentos.isEmpty() || forcaPastas({destino, anteriores, pasta}, &pastaFalhou, &motivo)))
        removeArquivo(lista, &motivo);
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

// Takes `trava`, the lock of the target folder `destino` that keeps the moves
// of two runs apart, waiting a while for another run's; false with why.
bool travaMovimento(QLockFile& trava, const QString& destino, QString* erro)
{
    trava.setStaleLockTime(VidaMaximaMovimento);
    errno = 0;
    if (trava.tryLock(EsperaMovimentoMs))
        return true;
    *erro = trava.error() == QLockFile::LockFailedError
                ? QStringLiteral("A pasta %1 está sendo gravada por outra geração dos arquivos.").arg(destino)
                : QStringLiteral("Não foi possível gravar na pasta %1: %2.").arg(destino, MotivoErroArquivo(errno));
    return false;
}

// The names the mark of the run's folder `pasta` gives.
QStringList nomesDaMarca(const QString& pasta)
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
// run's). A folder found without its lock is empty, or holds the mark alone,
// or was left by a killed run. A folder whose list remains holds files of
// the target that did not go back: it stays whole, without its lock, for the
// next run to try again.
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
    if (resto == QStringList{Marca} && QFile::remove(pasta + Marca))
        QDir().rmdir(pasta);
}

// Removes the run folders of `pasta` whose names are `inicio` and six letters
// or digits, that hold a run's mark, and whose run is no longer alive: a
// folder with no lock file (its run was killed as it began or as it ended)
// or whose lock names a process that is gone. Taking the lock first keeps a
// run that starts now out of it. Where a run was killed while it moved its
// files in, the target is put back first, under the target's lock; a folder
// whose files could not go back stays. An empty folder under such a name
// goes too (a run killed right after making it); any other is left as it is.
// Adds to `falhas` what could not be done. `destino` is their target folder.
void removeSemDono(const QString& pasta, const QString& inicio, const QString& destino, QStringList& falhas)
{
    const QRegularExpression nomeRun(QRegularExpression::anchoredPattern(QRegularExpression::escape(inicio) + Sufixo));
    const QStringList nomes =
        QDir(pasta).entryList(QDir::Dirs | QDir::Hidden | QDir::NoSymLinks | QDir::NoDotAndDotDot);
    for (const QString& nome : nomes) {
        if (!nomeRun.match(nome).hasMatch())
            continue;
        const QString sobra = pasta + QLatin1Char('/') + nome + QLatin1Char('/');
        if (!existe(sobra + Marca)) {
            QDir().rmdir(sobra);   // only when empty
            continue;
        }
        QLockFile trava(sobra + Trava);
        trava.setStaleLockTime(VidaMaximaRun);
        errno = 0;
        if (!trava.tryLock(0)) {
            if (trava.error() != QLockFile::LockFailedError)   // else its run is alive
                falhas << QStringLiteral("Não foi possível remover a pasta %1, deixada por uma geração interrompida: %2.")
                              .arg(sobra, MotivoErroArquivo(errno));
            continue;
        }
        if (existe(sobra + Anteriores + Lista)) {
            // Its run was killed while its files moved in or back.
            QString erro;
            QLockFile movimento(destino + TravaMovimento);
            if (!travaMovimento(movimento, destino, &erro)) {
                falhas << QStringLiteral("Não foi possível desfazer o que uma geração interrompida deixou em %1: %2")
                              .arg(sobra, erro);
                trava.unlock();
                continue;
            }
            const Devolucao d = desfazMovimento(sobra);
            if (!d.ok())
                falhas << QStringLiteral("Não foi possível desfazer o que uma geração interrompida deixou em %1: %2")
                              .arg(sobra, naoVoltou(d, destino, sobra));
        }
        removePasta(sobra, nomesDaMarca(sobra), trava);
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
    errno = 0;
    QTemporaryDir t(modelo);
    if (!t.isValid()) {
        m_erro = MotivoErroArquivo(errno, t.errorString());
        return false;
    }
    t.setAutoRemove(false);
    const QString pasta = t.path() + QLatin1Char('/');
    // The mark first: from here on the folder is known as a run's.
    if (!gravaNoDisco(pasta + Marca, m_nomes.join(QLatin1Char('\n')).toUtf8(), &m_erro)) {
        QFile::remove(pasta + Marca);
        QDir().rmdir(pasta);
        return false;
    }
    auto trava = std::make_unique<QLockFile>(pasta + Trava);
    errno = 0;
    if (trava->tryLock(0)) {
        m_caminho = pasta;
        m_trava = std::move(trava);
        return true;
    }
    if (trava->error() == QLockFile::LockFailedError) {
        // Another run's clean-up found the folder before its lock and took it
        // for a leftover: that run removes it.
        m_erro = MotivoErroArquivo(EBUSY);
    } else {
        m_erro = MotivoErroArquivo(errno);
        QFile::remove(pasta + Marca);
        QDir().rmdir(pasta);
    }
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
    // No other run moves files into the target, or back, meanwhile.
    QLockFile movimento(m_destino + TravaMovimento);
    if (!travaMovimento(movimento, m_destino, &m_erro))
        return false;
    // The files they replace wait here until every one is in place.
    const QString anteriores = m_caminho + Anteriores;
    // The list lets the next run put things back should this one be killed
    // while it moves: it is on the disk before the first move, with what
    // identifies each file of the run, so that only those are taken back.
    const QString lista = anteriores + Lista;
    QList<Movimento> movimentos;
    for (const QString& nome : std::as_const(m_nomes))
        movimentos << Movimento{nome, identidade(m_caminho + nome)};
    QString motivo;
    errno = 0;
    if (!QDir().mkpath(anteriores)) {
        motivo = MotivoErroArquivo(errno);
    } else if (gravaNoDisco(lista, textoLista(m_destino, movimentos), &motivo) && forcaPasta(m_caminho, &motivo)) {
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
    if (!falhou.isEmpty()) {
        m_erro = QStringLiteral("Não foi possível gravar o arquivo %1: %2.").arg(falhou, motivo);
    } else if (!forcaPastas({m_destino, anteriores, m_caminho}, &pastaFalhou, &motivo)) {
        m_erro = QStringLiteral("Não foi possível gravar no disco a pasta %1: %2.").arg(pastaFalhou, motivo);
    } else if (removeArquivo(lista, &motivo)) {
        return true;   // every file in place, and the moves on the disk: nothing to put back
    } else {
        m_erro = QStringLiteral("Não foi possível gravar o arquivo %1: %2.").arg(lista, motivo);
    }
    const Devolucao d = desfazMovimento(m_caminho);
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
