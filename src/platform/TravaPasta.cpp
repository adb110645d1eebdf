#include "platform/TravaPasta.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSysInfo>
#include <QThread>

#include <chrono>
#include <climits>
#include <condition_variable>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <mutex>
#include <pwd.h>
#include <signal.h>
#include <sys/stat.h>
#include <system_error>
#include <thread>
#include <unistd.h>

namespace vivez {

namespace {

using namespace std::chrono_literals;

// How often a held lock is written again.
constexpr auto RenovaTrava = 3s;
// A lock not renewed for this long is a dead run's, on any workstation: far
// longer than a renewal can be late, or than a network disk may show another
// workstation an old time of change.
constexpr auto VidaSemRenovar = 2min;
// How long a lock whose time cannot be compared with the disk's is watched:
// a live run renews it three times meanwhile.
constexpr auto ObservaSemRelogio = 10s;
// A lock file is written right after it is made: one still empty after this
// long was left by a process killed in between.
constexpr auto VidaTravaVazia = 5s;
// A lock of this machine whose process is gone is dead once it has not been
// renewed for this long either (a few renewals missed): a run in another PID
// namespace of this machine sees a live run's process as gone, not its
// renewals.
constexpr auto VidaSemProcesso = 4 * RenovaTrava;
// How many times a lock found gone, or broken, is tried again at once.
constexpr int TentativasSeguidas = 5;

// The first line of a lock, which only this program writes.
constexpr char Cabecalho[] = "vivez-trava";

qint64 ns(const struct timespec& t)
{
    return qint64(t.tv_sec) * 1000000000 + t.tv_nsec;
}

// What a look at a lock file saw: the file and its bytes.
struct Retrato {
    bool existe = false;
    dev_t dispositivo = 0;
    ino_t inode = 0;
    uid_t dono = 0;
    qint64 alterado = 0;                  // ns
    std::optional<QByteArray> conteudo;   // none when it cannot be read

    // Whether `o` shows the lock as it was: the same bytes and time.
    bool igual(const Retrato& o) const
    {
        return existe == o.existe && alterado == o.alterado && conteudo == o.conteudo;
    }
    // Whether `o` is this very lock, whatever name, number and time the disk
    // gave it since: the same bytes, its token among them; a lock without
    // bytes of its own to tell (empty, or unreadable), the same file.
    bool mesmaTrava(const Retrato& o) const
    {
        return existe && o.existe && conteudo == o.conteudo
               && ((conteudo && !conteudo->isEmpty()) || (dispositivo == o.dispositivo && inode == o.inode));
    }
};

// A look at `caminho`, not followed when a link; it does not exist for this
// program unless it is a file.
Retrato retrata(const QString& caminho)
{
    Retrato r;
    const QByteArray c = QFile::encodeName(caminho);
    struct stat s {};
    const int fd = ::open(c.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
    const bool visto = fd >= 0 ? ::fstat(fd, &s) == 0 : errno == EACCES && ::lstat(c.constData(), &s) == 0;
    if (visto && S_ISREG(s.st_mode)) {
        r.existe = true;
        r.dispositivo = s.st_dev;
        r.inode = s.st_ino;
        r.dono = s.st_uid;
        r.alterado = ns(s.st_mtim);
        char dados[4096];
        const ssize_t n = fd >= 0 ? ::pread(fd, dados, sizeof dados, 0) : -1;
        if (n >= 0)
            r.conteudo = QByteArray(dados, int(n));
    }
    if (fd >= 0)
        ::close(fd);
    return r;
}

// The bytes of a new lock of this process, its token drawn afresh.
QByteArray conteudoProprio()
{
    quint32 sorteio[4];
    QRandomGenerator::system()->fillRange(sorteio);
    const QString programa = QCoreApplication::applicationName().isEmpty() ? QStringLiteral("vivez")
                                                                            : QCoreApplication::applicationName();
    return QByteArrayList{Cabecalho,
                          QByteArray(reinterpret_cast<const char*>(sorteio), sizeof sorteio).toHex(),
                          QByteArray::number(qint64(::getpid())),
                          programa.toUtf8(),
                          QSysInfo::machineHostName().toUtf8(),
                          QSysInfo::machineUniqueId(),
                          QSysInfo::bootUniqueId()}
               .join('\n')
           + '\n';
}

bool processoVivo(qint64 pid)
{
    return pid > 0 && pid <= INT_MAX && (::kill(pid_t(pid), 0) == 0 || errno == EPERM);
}

} // namespace

QString NomeDoUsuario(uid_t uid)
{
    if (const struct passwd* p = ::getpwuid(uid))
        return QString::fromLocal8Bit(p->pw_name);
    return QString::number(uid);
}

QString SufixoProprio()
{
    static const char letras[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    QString sufixo;
    for (int i = 0; i < 6; ++i)
        sufixo += QLatin1Char(letras[QRandomGenerator::global()->bounded(int(sizeof letras) - 1)]);
    return sufixo;
}

namespace {

// The local time `ns` (nanoseconds since the epoch), up to the next whole
// minute: "from HH:mm".
QDateTime minutoSeguinte(qint64 ns)
{
    constexpr qint64 Minuto = 60000000000;
    return QDateTime::fromMSecsSinceEpoch((ns / Minuto + (ns % Minuto > 0 ? 1 : 0)) * 60000);
}

// A name of its own beside `arquivo`.
QString nomeProprio(const QString& arquivo)
{
    return arquivo + QLatin1Char('.') + SufixoProprio();
}

// Puts `de` back under the name `para`, never over a file made there since:
// in one step where the disk can, else by a link; plain rename only on a
// disk that has neither.
void devolveSemSubstituir(const QString& de, const QString& para)
{
    const QByteArray a = QFile::encodeName(de), b = QFile::encodeName(para);
    if (::renameat2(AT_FDCWD, a.constData(), AT_FDCWD, b.constData(), RENAME_NOREPLACE) == 0)
        return;
    if (errno == EEXIST)
        return;   // another lock holds the name: this one was a leftover all the same
    if (::link(a.constData(), b.constData()) == 0) {
        ::unlink(a.constData());
        return;
    }
    if (errno != EEXIST)
        std::rename(a.constData(), b.constData());
}

// Breaks the lock `arquivo` that `visto` saw dead. True when it is gone (by
// this call or another's); false when what stood under its name was no
// longer that lock (it is back under its name), or, with `erro`, when it
// could not be renamed.
bool quebra(const QString& arquivo, const Retrato& visto, int* erro)
{
    const QString nome = nomeProprio(arquivo);
    errno = 0;
    if (std::rename(QFile::encodeName(arquivo).constData(), QFile::encodeName(nome).constData()) != 0) {
        if (errno == ENOENT)
            return true;
        *erro = errno;
        return false;
    }
    if (visto.mesmaTrava(retrata(nome))) {
        ::unlink(QFile::encodeName(nome).constData());
        return true;
    }
    devolveSemSubstituir(nome, arquivo);
    return false;
}

} // namespace

std::optional<qint64> AgoraNoDisco(const QString& pasta)
{
    const QByteArray p = QFile::encodeName(pasta);
    QByteArray nome;
    int fd = ::open(p.constData(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (fd < 0) {
        // A disk without unnamed files: a file of its own name, removed at once.
        nome = QFile::encodeName(nomeProprio(pasta + QLatin1Char('/') + QLatin1String(NomeRelogio)));
        fd = ::open(nome.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd < 0)
            return std::nullopt;
    }
    // Written, so that a disk that keeps its own clock (a server's) sets it.
    const bool escrito = ::pwrite(fd, "\n", 1, 0) == 1;
    struct stat s {};
    const bool ok = escrito && ::fstat(fd, &s) == 0;
    ::close(fd);
    if (!nome.isEmpty())
        ::unlink(nome.constData());
    return ok ? std::optional<qint64>(ns(s.st_mtim)) : std::nullopt;
}

bool TravaDoPrograma(const QString& caminho)
{
    const Retrato r = retrata(caminho);
    return r.conteudo && r.conteudo->startsWith(QByteArray(Cabecalho) + '\n');
}

Maquina EstaMaquina()
{
    return {QSysInfo::machineHostName().toUtf8(), QSysInfo::machineUniqueId(), QSysInfo::bootUniqueId(), processoVivo};
}

JuizoTrava JulgaTrava(const std::optional<QByteArray>& conteudo, qint64 alterado, std::optional<qint64> agora,
                      const Maquina& aqui)
{
    using Vida = JuizoTrava::Vida;
    // A lock of this program: its token, process, program, host name,
    // machine identity and boot identity follow its first line.
    const QList<QByteArray> linhas = conteudo ? conteudo->split('\n') : QList<QByteArray>();
    const bool daqui = linhas.value(0) == Cabecalho && linhas.value(4) == aqui.nome && linhas.value(5) == aqui.identidade;
    if (daqui && linhas.value(6) != aqui.boot)
        return {Vida::Morta, std::nullopt};   // this machine started again since
    if (!agora)
        return {Vida::Viva, std::nullopt};
    const std::chrono::nanoseconds idade(*agora - alterado);
    if (idade < -std::chrono::nanoseconds(VidaSemRenovar))
        return {Vida::Observar, std::nullopt};
    std::chrono::nanoseconds vida = VidaSemRenovar;
    if (conteudo && conteudo->isEmpty())
        vida = VidaTravaVazia;
    else if (daqui && !aqui.processoVivo(linhas.value(2).toLongLong()))
        vida = VidaSemProcesso;
    if (idade > vida)
        return {Vida::Morta, std::nullopt};
    return {Vida::Viva, vida - idade};
}

bool TravaMorta(const QString& caminho, std::optional<qint64> agora)
{
    const Retrato r = retrata(caminho);
    return r.existe && JulgaTrava(r.conteudo, r.alterado, agora, EstaMaquina()).vida == JuizoTrava::Vida::Morta;
}

// The lock's renewal, on a thread of its own while it is held.
struct TravaPasta::Renovacao {
    std::mutex mutex;
    std::condition_variable aviso;
    bool parar = false;
    std::thread thread;
};

// What the looks of one wait saw of another run's lock.
struct TravaPasta::Visto {
    Retrato retrato;
    std::chrono::steady_clock::time_point desde;   // since when it is unchanged
    bool observa = false;                          // its time cannot be compared with the disk's
};

TravaPasta::TravaPasta(const QString& arquivo) : m_arquivo(arquivo) {}

TravaPasta::~TravaPasta()
{
    solta();
}

// Writes this lock into `fd`, the file just made under its name, and starts
// its renewal; without them there is no lock, and the file goes.
TravaPasta::Resultado TravaPasta::toma(int fd)
{
    const auto desiste = [&](int erro) {
        m_erro = erro;
        ::close(fd);
        ::unlink(QFile::encodeName(m_arquivo).constData());
        return Resultado::Falhou;
    };
    // Whoever may write the folder may read the lock.
    struct stat pasta {};
    if (::stat(QFile::encodeName(QFileInfo(m_arquivo).absolutePath()).constData(), &pasta) == 0)
        ::fchmod(fd, (pasta.st_mode & 0666) | 0600);
    const QByteArray conteudo = conteudoProprio();
    errno = 0;
    if (::write(fd, conteudo.constData(), size_t(conteudo.size())) != conteudo.size())
        return desiste(errno ? errno : ENOSPC);
    auto renovacao = std::make_unique<Renovacao>();
    try {
        renovacao->thread = std::thread([r = renovacao.get(), fd, conteudo] {
            std::unique_lock<std::mutex> trava(r->mutex);
            while (!r->aviso.wait_for(trava, RenovaTrava, [r] { return r->parar; }))
                ::pwrite(fd, conteudo.constData(), size_t(conteudo.size()), 0);
        });
    } catch (const std::system_error& e) {
        return desiste(e.code().value());   // the user's process limit reached
    }
    m_fd = fd;
    m_conteudo = conteudo;
    m_renovacao = std::move(renovacao);
    return Resultado::Tomada;
}

TravaPasta::Resultado TravaPasta::tentaUmaVez(Visto& visto)
{
    const QByteArray caminho = QFile::encodeName(m_arquivo);
    m_livreEm = QDateTime();
    m_dono.clear();
    for (int tentativa = 0; tentativa < TentativasSeguidas; ++tentativa) {
        errno = 0;
        const int fd = ::open(caminho.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd >= 0)
            return toma(fd);
        if (errno != EEXIST) {
            m_erro = errno;
            return Resultado::Falhou;
        }
        const Retrato r = retrata(m_arquivo);
        if (!r.existe)
            continue;   // gone meanwhile
        const auto agora = AgoraNoDisco(QFileInfo(m_arquivo).absolutePath());
        JuizoTrava juizo = JulgaTrava(r.conteudo, r.alterado, agora, EstaMaquina());
        const auto instante = std::chrono::steady_clock::now();
        if (!visto.retrato.igual(r)) {
            m_renovada = m_renovada || visto.retrato.existe;
            visto.retrato = r;
            visto.desde = instante;
        }
        visto.observa = juizo.vida == JuizoTrava::Vida::Observar;
        if (visto.observa && instante - visto.desde >= ObservaSemRelogio)
            juizo.vida = JuizoTrava::Vida::Morta;   // not renewed while watched
        if (juizo.vida == JuizoTrava::Vida::Morta) {
            if (quebra(m_arquivo, r, &m_erro))
                continue;
            if (m_erro)
                return Resultado::Falhou;
            m_renovada = true;   // a lock made after the look
            return Resultado::Ocupada;
        }
        if (!r.conteudo)
            m_dono = NomeDoUsuario(r.dono);
        if (juizo.resta)
            m_livreEm = minutoSeguinte(*agora + juizo.resta->count());
        return Resultado::Ocupada;
    }
    return Resultado::Ocupada;
}

TravaPasta::Resultado TravaPasta::tenta()
{
    return espera(0);
}

TravaPasta::Resultado TravaPasta::espera(int ms)
{
    if (tomada())
        return Resultado::Tomada;
    m_erro = 0;
    m_renovada = false;
    Visto visto;
    auto prazo = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    for (;;) {
        const Resultado r = tentaUmaVez(visto);
        if (r != Resultado::Ocupada)
            return r;
        // A lock that cannot be judged by its time is watched long enough.
        if (visto.observa)
            prazo = std::max(prazo, visto.desde + ObservaSemRelogio);
        if (std::chrono::steady_clock::now() >= prazo)
            return Resultado::Ocupada;
        QThread::msleep(200);
    }
}

void TravaPasta::paraRenovacao()
{
    if (!m_renovacao)
        return;
    {
        std::lock_guard<std::mutex> trava(m_renovacao->mutex);
        m_renovacao->parar = true;
    }
    m_renovacao->aviso.notify_all();
    m_renovacao->thread.join();
    m_renovacao.reset();
}

bool TravaPasta::propria() const
{
    return tomada() && retrata(m_arquivo).conteudo == m_conteudo;
}

void TravaPasta::solta()
{
    if (m_fd < 0)
        return;
    paraRenovacao();
    // Only this lock's bytes: one broken as dead and made again by another
    // run stays, whatever number the disk gave this one.
    if (propria())
        ::unlink(QFile::encodeName(m_arquivo).constData());
    ::close(m_fd);
    m_fd = -1;
    m_conteudo.clear();
}

} // namespace vivez
