#include "platform/PastaProvisoria.h"

#include "platform/TextoAnsi.h"
#include "platform/TravaPasta.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>

#include <cerrno>
#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
#include <optional>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vivez {

namespace {

const QString Prefixo = QStringLiteral(".vivez-");
// What QTemporaryDir puts in place of "XXXXXX", QSaveFile after the name of
// the file it writes, and a broken lock's name after its own.
const QString Sufixo = QStringLiteral("[A-Za-z0-9]{6}");
// Written in a run's folder once its lock is taken: a first line that only
// this program writes (Cabecalho, a tab and the target folder's name), then
// the names of the files the run writes there, one a line. A folder whose
// mark does not begin so is not a run's.
const QString Marca = QStringLiteral(".geracao");
const QString Cabecalho = QStringLiteral("vivez-geracao");
const QString Trava = QStringLiteral(".trava");
// Made by the lock files of earlier versions beside a lock while it was
// removed as stale.
const QString TravaRemocao = QStringLiteral(".trava.rmlock");
const QString Anteriores = QStringLiteral(".anteriores/");
// Earlier files that a put-back found replaced by a file that is neither
// the run's nor theirs (changed by hand since): both are kept, these here,
// and no run removes them.
const QString Guardados = QStringLiteral(".guardados/");
// The moves begun: a first line of its own (CabecalhoLista), then for each
// file its name and the digest of the run's file, tab-separated, a line
// each (a list of the version before also has the file's time between
// them). The target is the folder the run's folder stands beside or in,
// wherever the disk is mounted. While the list exists, the run's folder may
// hold files of the target that must go back.
const QString Lista = QStringLiteral(".lista");
const QString CabecalhoLista = QStringLiteral("vivez-movimentos");
// In the target folder while files move in or back.
const QString TravaMovimento = QStringLiteral(".vivez-trava");
const QString Relogio = QLatin1String(NomeRelogio);

// How long a run waits for another one's moves into the same folder.
constexpr int EsperaMovimentoMs = 10000;
// How many new folders a run makes when a clean-up removes each one, empty,
// before the run's lock is in it.
constexpr int TentativasPasta = 5;

// The folder itself, without the final "/", by its real path: whatever link
// or path leads to it, its run folders are found at the same place.
QString limpo(const QString& pasta)
{
    const QFileInfo info(pasta);
    const QString real = info.canonicalFilePath();
    return real.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : real;
}

QString comBarra(const QString& pasta)
{
    return pasta.endsWith(QLatin1Char('/')) ? pasta : pasta + QLatin1Char('/');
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

// The digest of the bytes of `caminho` (SHA-256, in hexadecimal): what tells
// the run's file apart from any other, on any mount of its disk, from any
// workstation, whatever time the disk gives it (a FAT disk keeps local time,
// and some of its drivers give a moved file the time of its move). None
// when it is not a file; none, with why, when it cannot be read.
std::optional<QByteArray> resumo(const QString& caminho, QString* motivo)
{
    struct stat s {};
    if (::lstat(QFile::encodeName(caminho).constData(), &s) != 0 || !S_ISREG(s.st_mode))
        return std::nullopt;
    QFile f(caminho);
    QCryptographicHash soma(QCryptographicHash::Sha256);
    errno = 0;
    if (!f.open(QIODevice::ReadOnly) || !soma.addData(&f) || f.error() != QFileDevice::NoError) {
        *motivo = MotivoErroArquivo(errno, f.errorString());
        return std::nullopt;
    }
    return soma.result().toHex();
}

// Whether `caminho` holds a file with the digest `arquivo`. None, with why,
// when its bytes cannot be read.
std::optional<bool> temResumo(const QString& caminho, const std::optional<QByteArray>& arquivo, QString* motivo)
{
    motivo->clear();
    const auto r = resumo(caminho, motivo);
    if (!r)
        return motivo->isEmpty() ? std::optional<bool>(false) : std::nullopt;
    return arquivo && *r == *arquivo;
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

// One move of the list: the name, and the digest of the run's file it moves in.
struct Movimento {
    QString nome;
    std::optional<QByteArray> arquivo;
};

QByteArray textoLista(const QList<Movimento>& movimentos)
{
    QStringList linhas{CabecalhoLista};
    for (const Movimento& m : movimentos)
        linhas << (m.arquivo ? m.nome + QLatin1Char('\t') + QLatin1String(*m.arquivo) : m.nome);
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
        if (campos.size() >= 2)
            m.arquivo = campos.last().toLatin1();
        movimentos << m;
    }
    return true;
}

// How one name of a move was put back.
enum class Volta { Feita, Falhou, Guardada };

// Puts one name of a move back as it was before the move: the run's file
// `novo` (digest `arquivo`) in the run's folder, the earlier file `anterior`
// (when it was set aside) in the target `alvo`. Only over the run's own
// file, or nothing: where the target holds another file (changed by hand
// since), it stays, and the earlier copy is kept too, in `guardado`
// (Guardada); never is a copy removed that no other file holds. Works from
// any point of the move or of an earlier put-back, so it may be cut short
// and run again.
Volta devolve(const QString& novo, const QString& anterior, const QString& alvo, const QString& guardado,
              const std::optional<QByteArray>& arquivo, QString* motivo)
{
    const bool separado = existe(anterior);
    if (separado && mesmoArquivo(anterior, alvo))
        return removeArquivo(anterior, motivo) ? Volta::Feita : Volta::Falhou;   // linked aside, not replaced yet
    const std::optional<bool> daRun = temResumo(alvo, arquivo, motivo);
    if (!daRun)
        return Volta::Falhou;   // cannot tell whose file the target holds
    if (!existe(novo) && *daRun) {
        // Moved in: the run's file goes back to its folder. Where an earlier
        // file returns it stays in the target until that one replaces it.
        if (!(separado ? ligaOuRenomeia(alvo, novo, motivo) : renomeia(alvo, novo, motivo)))
            return Volta::Falhou;
    }
    if (!separado)
        return Volta::Feita;
    if (*daRun || !existe(alvo))
        return renomeia(anterior, alvo, motivo) ? Volta::Feita : Volta::Falhou;
    // The target holds another file: the same bytes as the earlier one (put
    // back by hand), or not.
    QString nada;
    const auto anteriorResumo = resumo(anterior, &nada);
    const std::optional<bool> igual = temResumo(alvo, anteriorResumo, motivo);
    if (!igual)
        return Volta::Falhou;
    if (*igual)
        return removeArquivo(anterior, motivo) ? Volta::Feita : Volta::Falhou;
    errno = 0;
    if (!QDir().mkpath(QFileInfo(guardado).absolutePath())) {
        *motivo = MotivoErroArquivo(errno);
        return Volta::Falhou;
    }
    return renomeia(anterior, guardado, motivo) ? Volta::Guardada : Volta::Falhou;
}

// What putting a target back left undone.
struct Devolucao {
    QStringList falhas;                 // "name: why" of each name not as it was
    QStringList guardados;              // names whose earlier files were kept in .guardados/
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
        switch (devolve(pasta + it->nome, anteriores + it->nome, destino + it->nome, pasta + Guardados + it->nome,
                        it->arquivo, &motivo)) {
        case Volta::Feita:
            continue;
        case Volta::Guardada:
            d.guardados.prepend(it->nome);
            continue;
        case Volta::Falhou:
            d.falhas << QStringLiteral("%1: %2").arg(it->nome, motivo);
            d.anterioresGuardados = d.anterioresGuardados || existe(anteriores + it->nome);
        }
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

// Says which files of `destino` a put-back from `pasta` left as they were,
// changed since the interrupted run wrote them, and where the files they
// replaced were kept.
QString guardouAnteriores(const Devolucao& d, const QString& destino, const QString& pasta)
{
    return QStringLiteral("Na pasta %1, %2 %3 depois de uma geração interrompida e %4 como %5; %6 no lugar %7 antes "
                          "daquela geração %8 em %9.")
        .arg(destino, d.guardados.join(QStringLiteral(", ")),
             d.guardados.size() == 1 ? QStringLiteral("foi alterado") : QStringLiteral("foram alterados"),
             d.guardados.size() == 1 ? QStringLiteral("ficou") : QStringLiteral("ficaram"),
             d.guardados.size() == 1 ? QStringLiteral("está") : QStringLiteral("estão"),
             d.guardados.size() == 1 ? QStringLiteral("o arquivo que estava") : QStringLiteral("os arquivos que estavam"),
             d.guardados.size() == 1 ? QStringLiteral("dele") : QStringLiteral("deles"),
             d.guardados.size() == 1 ? QStringLiteral("foi guardado") : QStringLiteral("foram guardados"),
             pasta + Guardados);
}

// Takes `trava`, the lock of the target folder `destino` that keeps the moves
// of two runs apart, waiting a while for another run's; false with why.
// Another run's lock that is renewed meanwhile is a run writing now; one that
// is not may be a run's killed as it moved its files in, which a run puts
// back once the lock counts as dead.
bool travaMovimento(TravaPasta& trava, const QString& destino, QString* erro)
{
    switch (trava.espera(EsperaMovimentoMs)) {
    case TravaPasta::Resultado::Tomada:
        return true;
    case TravaPasta::Resultado::Falhou:
        *erro = QStringLiteral("Não foi possível gravar na pasta %1: %2.").arg(destino, MotivoErroArquivo(trava.erro()));
        return false;
    case TravaPasta::Resultado::Ocupada:
        break;
    }
    if (trava.renovada() || !trava.livreEm().isValid())
        *erro = QStringLiteral("A pasta %1 está sendo gravada agora por outra geração dos arquivos: aguarde o fim dela "
                               "e gere os arquivos de novo.")
                    .arg(destino);
    else
        *erro = QStringLiteral("A pasta %1 guarda parte dos arquivos de uma geração interrompida, que uma nova geração "
                               "desfará a partir das %2.")
                    .arg(destino, trava.livreEm().toString(QStringLiteral("HH:mm")));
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

// The files a run writes under a name of its own beside `nome` (a writer's
// temporary file, a broken lock), among `itens`.
QStringList temporarios(const QString& nome, const QStringList& itens)
{
    const QRegularExpression temporario(
        QRegularExpression::anchoredPattern(QRegularExpression::escape(nome + QLatin1Char('.')) + Sufixo));
    return itens.filter(temporario);
}

// Removes the files `itens` of `pasta` (ending with "/") that a run made
// under names of its own (a broken lock, a file of the disk's clock) once
// they are a dead run's.
void removeMortos(const QString& pasta, const QStringList& itens)
{
    if (itens.isEmpty())
        return;
    const auto agora = AgoraNoDisco(pasta);
    QString motivo;
    for (const QString& item : itens)
        if (TravaMorta(pasta + item, agora))
            removeArquivo(pasta + item, &motivo);
}

// Removes what a run writes in its folder `pasta` (ending with "/"), whose
// lock `trava` this program holds, by name: the run's files `nomes` (and
// what a writer left of them under a name of its own), the earlier files of
// a finished move-in, broken locks; then the lock; then the mark and the
// folder, when nothing else is in it (else the mark stays: the folder is
// still known as a run's; so it does while earlier files kept in
// .guardados/ are there). A folder found without its lock holds the mark
// alone, or was left by a killed run. A folder whose list remains holds
// files of the target that did not go back: it stays whole, without its
// lock, for the next run to try again.
void removePasta(const QString& pasta, const QStringList& nomes, TravaPasta& trava)
{
    if (!existe(pasta + Anteriores + Lista)) {
        const QStringList itens = QDir(pasta).entryList(QDir::Files | QDir::Hidden | QDir::System);
        QString motivo;
        for (const QString& nome : nomes) {
            if (nome.isEmpty() || nome.contains(QLatin1Char('/')) || nome.startsWith(QLatin1Char('.')))
                continue;   // not a name a run gives its files
            removeArquivo(pasta + nome, &motivo);
            removeArquivo(pasta + Anteriores + nome, &motivo);
            for (const QString& item : temporarios(nome, itens))
                removeArquivo(pasta + item, &motivo);
        }
        QDir().rmdir(pasta + Anteriores);
        removeArquivo(pasta + TravaRemocao, &motivo);
        removeMortos(pasta, temporarios(Trava, itens) + temporarios(Relogio, itens));
    }
    trava.solta();
    const QStringList resto = QDir(pasta).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    if (resto.isEmpty() || (resto == QStringList{Marca} && QFile::remove(pasta + Marca)))
        QDir().rmdir(pasta);
}

// A folder that holds only what a run makes first: its lock (the lock made
// before anything else), perhaps a broken lock's file, and perhaps an empty
// mark (a run killed as it wrote it).
bool soInicio(const QString& pasta, const QStringList& itens)
{
    if (!itens.contains(Trava))
        return false;
    const QStringList quebradas = temporarios(Trava, itens);
    for (const QString& item : itens)
        if (item != Trava && item != TravaRemocao && !quebradas.contains(item)
            && !(item == Marca && QFileInfo(pasta + Marca).size() == 0))
            return false;
    return true;
}

// The user who owns `caminho`, by name where the system knows it.
QString dono(const QString& caminho)
{
    struct stat s {};
    if (::lstat(QFile::encodeName(caminho).constData(), &s) != 0)
        return QString();
    if (const struct passwd* p = ::getpwuid(s.st_uid))
        return QString::fromLocal8Bit(p->pw_name);
    return QString::number(s.st_uid);
}

// What a look at the run folders of a target found and did.
struct Sobras {
    QStringList guardados;  // earlier files kept beside a file changed by hand, a paragraph each
    QStringList pendentes;  // what could not be done, a paragraph each
    QSet<QString> presos;   // names of the target a leftover may still put back
    bool desconhecida = false;   // a leftover whose names cannot be read
};

// Says that the names `movidos` of `destino` are a killed run's, whose
// earlier files wait in `pasta`, and when a run can put them back.
QString misturados(const QStringList& movidos, const QString& destino, const QString& pasta, const TravaPasta& trava)
{
    QString texto = QStringLiteral("Na pasta %1, %2 de uma geração interrompida, e os arquivos que estavam no lugar deles "
                                   "antes dela estão guardados em %3.")
                        .arg(destino,
                             movidos.isEmpty() ? QStringLiteral("nenhum arquivo é")
                                               : (movidos.size() == 1 ? QStringLiteral("o arquivo %1 é")
                                                                      : QStringLiteral("os arquivos %1 são"))
                                                     .arg(movidos.join(QStringLiteral(", "))),
                             pasta + Anteriores);
    if (trava.livreEm().isValid())
        texto += QStringLiteral(" Uma nova geração para esta pasta os porá de volta a partir das %1.")
                     .arg(trava.livreEm().toString(QStringLiteral("HH:mm")));
    else
        texto += QStringLiteral(" A próxima geração para esta pasta tentará pô-los de volta.");
    return texto;
}

// The names of the list of `pasta` whose run's file has left the folder:
// moved into the target.
QStringList movidos(const QString& pasta)
{
    QList<Movimento> movimentos;
    QString motivo;
    QStringList nomes;
    if (leLista(pasta + Anteriores + Lista, movimentos, &motivo))
        for (const Movimento& m : std::as_const(movimentos))
            if (!existe(pasta + m.nome))
                nomes << m.nome;
    return nomes;
}

// Removes the run folders of `pasta` whose names are `inicio` and six letters
// or digits (but `propria`, a run's own), whose run is no longer alive, and
// that are a run's: their mark names this program and the target `destino`
// (any target, with `qualquerNome`: a folder inside the target is the
// target's whatever it is called now), or they hold only what a run makes as
// it begins (its lock, then its mark). A folder whose lock is alive is left
// alone; one with no lock file (its run killed as it ended) or whose lock is
// a dead run's is not. Taking the lock first keeps a run that starts now out
// of it. Where a run was killed while it moved its files in, the target is
// put back first; the caller holds the target's lock. A folder whose files
// could not go back stays. An empty folder under such a name goes too (a
// run killed right after making it; a run that finds its new folder gone
// makes another); any other is left as it is. Adds to `sobras` what could
// not be done, and the names a leftover may still put back.
void resolveSobras(const QString& pasta, const QString& inicio, const QString& destino, bool qualquerNome,
                   const QString& propria, Sobras& sobras)
{
    const QRegularExpression nomeRun(QRegularExpression::anchoredPattern(QRegularExpression::escape(inicio) + Sufixo));
    const QStringList nomes =
        QDir(pasta).entryList(QDir::Dirs | QDir::Hidden | QDir::NoSymLinks | QDir::NoDotAndDotDot);
    for (const QString& nome : nomes) {
        if (!nomeRun.match(nome).hasMatch())
            continue;
        const QString sobra = pasta + QLatin1Char('/') + nome + QLatin1Char('/');
        if (sobra == propria)
            continue;
        DIR* d = ::opendir(QFile::encodeName(sobra).constData());
        if (!d) {
            // A run folder this user cannot read (another user's): it may hold
            // earlier files of the target, under names that cannot be known.
            sobras.desconhecida = true;
            sobras.pendentes << QStringLiteral("A pasta %1, deixada por uma geração dos arquivos do usuário %2, não pode ser "
                                               "lida por esta geração: ela pode guardar arquivos que estavam na pasta %3 "
                                               "antes de uma geração interrompida, que uma geração do usuário %2 para esta "
                                               "pasta porá de volta.")
                                .arg(sobra, dono(sobra), destino);
            continue;
        }
        ::closedir(d);
        const QStringList itens =
            QDir(sobra).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        QStringList marca = linhasDaMarca(sobra);
        const QString cabecalho = marca.isEmpty() ? QString() : marca.takeFirst();
        const bool marcada = qualquerNome ? cabecalho.startsWith(Cabecalho + QLatin1Char('\t'))
                                          : cabecalho == cabecalhoMarca(destino);
        if (itens.isEmpty()) {
            QDir().rmdir(sobra);   // only while still empty
            continue;
        }
        if (!marcada && !soInicio(sobra, itens))
            continue;   // not a run's
        const bool comLista = marcada && existe(sobra + Anteriores + Lista);
        TravaPasta trava(sobra + Trava);
        const TravaPasta::Resultado r = trava.tenta();
        if (r != TravaPasta::Resultado::Tomada) {
            if (r == TravaPasta::Resultado::Falhou)
                sobras.pendentes << QStringLiteral("Não foi possível remover a pasta %1, deixada por uma geração interrompida: %2.")
                                    .arg(sobra, MotivoErroArquivo(trava.erro()));
            if (comLista) {   // else its run is alive, and has moved nothing
                const QStringList m = movidos(sobra);
                sobras.presos.unite(QSet<QString>(marca.cbegin(), marca.cend()));
                sobras.pendentes << misturados(m, destino, sobra, trava);
            }
            continue;
        }
        if (comLista) {
            // Its run was killed while its files moved in or back.
            const Devolucao d = desfazMovimento(sobra, destino);
            if (!d.guardados.isEmpty())
                sobras.guardados << guardouAnteriores(d, destino, sobra);
            if (!d.ok()) {
                sobras.presos.unite(QSet<QString>(marca.cbegin(), marca.cend()));
                sobras.pendentes << QStringLiteral("Não foi possível desfazer o que uma geração interrompida deixou em %1: %2")
                                    .arg(sobra, naoVoltou(d, destino, sobra));
            }
        }
        removePasta(sobra, marcada ? marca : QStringList(), trava);
    }
}

// Removes the files a run leaves in the target `destino` (ending with "/")
// under names of its own when it is killed (a broken lock of its moves, a
// file of its disk's clock), once they are a dead run's.
void removeTemporariosDestino(const QString& destino)
{
    const QStringList itens = QDir(destino).entryList(QDir::Files | QDir::Hidden | QDir::System);
    removeMortos(destino, temporarios(TravaMovimento, itens) + temporarios(Relogio, itens));
}

// Puts back and removes the leftovers of the target `destino` (its real
// path, ending with "/"), but `propria`; the caller holds the target's lock.
Sobras resolveDestino(const QString& destino, const QString& propria = QString())
{
    Sobras sobras;
    const QString alvo = QDir::cleanPath(destino);
    const QFileInfo info(alvo);
    removeTemporariosDestino(destino);
    if (alvo != QLatin1String("/"))
        resolveSobras(info.absolutePath(), Prefixo + info.fileName() + QLatin1Char('-'), destino, false, propria, sobras);
    resolveSobras(alvo, Prefixo, destino, true, propria, sobras);
    return sobras;
}

// The permissions of the folder `modelo`, for the folder `pasta` of a run's
// own: another user who may write the target may put a killed run's files
// back. Its owner always has all of them.
void permissoesDe(const QString& pasta, const QString& modelo)
{
    struct stat s {};
    if (::stat(QFile::encodeName(modelo).constData(), &s) == 0)
        ::chmod(QFile::encodeName(pasta).constData(), (s.st_mode & 07777 & ~S_ISUID & ~S_ISGID) | S_IRWXU);
}

} // namespace

PastaProvisoria::PastaProvisoria(const QString& destino, const QStringList& nomes) : m_nomes(nomes)
{
    const QString alvo = limpo(destino);
    m_destino = comBarra(alvo);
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
        auto trava = std::make_unique<TravaPasta>(pasta + Trava);
        if (trava->tenta() != TravaPasta::Resultado::Tomada) {
            if (!existe(pasta))
                continue;
            m_erro = MotivoErroArquivo(trava->erro() ? trava->erro() : EBUSY);
            QDir().rmdir(pasta);
            return false;
        }
        permissoesDe(pasta, m_destino);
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

void PastaProvisoria::limpaSobras()
{
    // Only where no other run moves files in now: else the moves wait for
    // confirma(), which waits for that run.
    TravaPasta movimento(m_destino + TravaMovimento);
    if (ok() && movimento.tenta() == TravaPasta::Resultado::Tomada)
        resolveSobras();
}

bool PastaProvisoria::resolveSobras()
{
    const Sobras sobras = resolveDestino(m_destino, m_caminho);
    m_guardados += sobras.guardados;
    m_pendentes = sobras.pendentes;
    bool presos = sobras.desconhecida;
    for (const QString& nome : std::as_const(m_nomes))
        presos = presos || sobras.presos.contains(nome);
    return presos;
}

QString PastaProvisoria::aviso() const
{
    return (m_guardados + m_pendentes).join(QStringLiteral("\n\n"));
}

bool PastaProvisoria::confirma()
{
    m_destinoComoEra = true;
    // No other run moves files into the target, or back, meanwhile. Where
    // another run's moves hold it, the target may hold part of its files.
    TravaPasta movimento(m_destino + TravaMovimento);
    if (!travaMovimento(movimento, m_destino, &m_erro)) {
        if (movimento.erro() == 0) {
            m_destinoComoEra = false;
            m_erro += QStringLiteral(" Nenhum arquivo desta geração foi gravado nela.");
        }
        return false;
    }
    // What runs killed as they moved their files in left is put back first;
    // what cannot be now is said, and no file goes in over a name a leftover
    // may still put back, so that no put-back ever undoes this run.
    if (resolveSobras()) {
        m_erro = m_pendentes.join(QStringLiteral("\n\n"));
        m_pendentes.clear();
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
        const auto arquivo = resumo(m_caminho + nome, &motivo);
        if (!arquivo && !motivo.isEmpty()) {
            m_erro = QStringLiteral("Não foi possível ler o arquivo %1: %2.").arg(m_caminho + nome, motivo);
            return false;
        }
        movimentos << Movimento{nome, arquivo};
    }
    const QByteArray textoMovimentos = textoLista(movimentos);
    errno = 0;
    const bool criada = QDir().mkpath(anteriores);
    if (!criada) {
        motivo = MotivoErroArquivo(errno);
    } else if (permissoesDe(anteriores, m_destino);
               gravaNoDisco(lista, textoMovimentos, &motivo) && forcaPasta(m_caminho, &motivo)) {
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
    const QString alvo = comBarra(limpo(destino));
    TravaPasta movimento(alvo + TravaMovimento);
    QString erro;
    if (!travaMovimento(movimento, alvo, &erro))
        return erro;
    const Sobras sobras = resolveDestino(alvo);
    return (sobras.guardados + sobras.pendentes).join(QStringLiteral("\n\n"));
}

} // namespace vivez
