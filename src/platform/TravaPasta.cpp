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
#include <signal.h>
#include <sys/stat.h>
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
// How many times a lock found gone, or broken, is tried again at once.
constexpr int TentativasSeguidas = 5;

qint64 ns(const struct timespec& t)
{
    return qint64(t.tv_sec) * 1000000000 + t.tv_nsec;
}

// What a look at a lock file saw: the file and its bytes.
struct Retrato {
    bool existe = false;
    dev_t dispositivo = 0;
    ino_t inode = 0;
    qint64 alterado = 0;   // ns
    QByteArray conteudo;

    bool mesmo(const Retrato& o) const
    {
        return existe == o.existe && dispositivo == o.dispositivo && inode == o.inode && alterado == o.alterado
               && conteudo == o.conteudo;
    }
};

Retrato retrata(const QString& caminho)
{
    Retrato r;
    const int fd = ::open(QFile::encodeName(caminho).constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return r;
    struct stat s {};
    if (::fstat(fd, &s) == 0 && S_ISREG(s.st_mode)) {
        char dados[4096];
        const ssize_t n = ::pread(fd, dados, sizeof dados, 0);
        r.existe = true;
        r.dispositivo = s.st_dev;
        r.inode = s.st_ino;
        r.alterado = ns(s.st_mtim);
        r.conteudo = QByteArray(dados, int(std::max<ssize_t>(n, 0)));
    }
    ::close(fd);
    return r;
}

QByteArray conteudoProprio()
{
    const QString programa = QCoreApplication::applicationName().isEmpty() ? QStringLiteral("vivez")
                                                                            : QCoreApplication::applicationName();
    return QByteArray::number(qint64(::getpid())) + '\n' + programa.toUtf8() + '\n'
           + QSysInfo::machineHostName().toUtf8() + '\n' + QSysInfo::machineUniqueId() + '\n'
           + QSysInfo::bootUniqueId() + '\n';
}

bool processoVivo(qint64 pid)
{
    return pid > 0 && pid <= INT_MAX && (::kill(pid_t(pid), 0) == 0 || errno == EPERM);
}

// Whether the process the lock names is one of this machine, since its
// start, that is gone. A lock without the machine's or the boot's identity
// (as older writers make it) is taken for this machine's by its host name,
// and one without a host name too.
bool processoDaquiMorto(const QByteArray& conteudo)
{
    const QList<QByteArray> linhas = conteudo.split('\n');
    const QByteArray maquina = linhas.value(2).trimmed();
    const QByteArray identidade = linhas.value(3).trimmed();
    const QByteArray boot = linhas.value(4).trimmed();
    if (!maquina.isEmpty() && maquina != QSysInfo::machineHostName().toUtf8())
        return false;
    if (!identidade.isEmpty() && identidade != QSysInfo::machineUniqueId())
        return false;
    if (!boot.isEmpty() && boot != QSysInfo::bootUniqueId())
        return true;   // this machine started again since
    bool ok = false;
    const qint64 pid = linhas.value(0).trimmed().toLongLong(&ok);
    return ok && !processoVivo(pid);
}

enum class Vida { Viva, Morta, SemRelogio };

// Judges the lock `r` against the disk's time now, without watching it.
Vida vida(const Retrato& r, std::optional<qint64> agora, std::chrono::nanoseconds* resta = nullptr)
{
    if (!r.conteudo.isEmpty() && processoDaquiMorto(r.conteudo))
        return Vida::Morta;
    if (!agora)
        return Vida::Viva;
    const std::chrono::nanoseconds idade(*agora - r.alterado);
    const std::chrono::nanoseconds vida = r.conteudo.isEmpty() ? std::chrono::nanoseconds(VidaTravaVazia)
                                                               : std::chrono::nanoseconds(VidaSemRenovar);
    if (idade > vida)
        return Vida::Morta;
    if (idade < -std::chrono::nanoseconds(VidaSemRenovar))
        return Vida::SemRelogio;
    if (resta)
        *resta = vida - idade;
    return Vida::Viva;
}

// A name of its own beside `arquivo`.
QString nomeProprio(const QString& arquivo)
{
    static const char letras[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    QString nome = arquivo + QLatin1Char('.');
    for (int i = 0; i < 6; ++i)
        nome += QLatin1Char(letras[QRandomGenerator::global()->bounded(int(sizeof letras) - 1)]);
    return nome;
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
    if (retrata(nome).mesmo(visto)) {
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

bool TravaMorta(const QString& caminho, std::optional<qint64> agora)
{
    const Retrato r = retrata(caminho);
    return r.existe && vida(r, agora) == Vida::Morta;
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
    bool semRelogio = false;                       // its time cannot be compared with the disk's
};

TravaPasta::TravaPasta(const QString& arquivo) : m_arquivo(arquivo) {}

TravaPasta::~TravaPasta()
{
    solta();
}

TravaPasta::Juizo TravaPasta::tentaUmaVez(Visto& visto)
{
    const QByteArray caminho = QFile::encodeName(m_arquivo);
    for (int tentativa = 0; tentativa < TentativasSeguidas; ++tentativa) {
        errno = 0;
        const int fd = ::open(caminho.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd >= 0) {
            const QByteArray conteudo = conteudoProprio();
            errno = 0;
            if (::write(fd, conteudo.constData(), size_t(conteudo.size())) != conteudo.size()) {
                m_erro = errno ? errno : ENOSPC;
                ::close(fd);
                ::unlink(caminho.constData());
                return Juizo::Falhou;
            }
            m_fd = fd;
            m_renovacao = std::make_unique<Renovacao>();
            m_renovacao->thread = std::thread([r = m_renovacao.get(), fd, conteudo] {
                std::unique_lock<std::mutex> trava(r->mutex);
                while (!r->aviso.wait_for(trava, RenovaTrava, [r] { return r->parar; }))
                    ::pwrite(fd, conteudo.constData(), size_t(conteudo.size()), 0);
            });
            return Juizo::Tomada;
        }
        if (errno != EEXIST) {
            m_erro = errno;
            return Juizo::Falhou;
        }
        const Retrato r = retrata(m_arquivo);
        if (!r.existe)
            continue;   // gone meanwhile
        const auto agora = AgoraNoDisco(QFileInfo(m_arquivo).absolutePath());
        std::chrono::nanoseconds resta{0};
        Vida v = vida(r, agora, &resta);
        const auto instante = std::chrono::steady_clock::now();
        if (!visto.retrato.mesmo(r)) {
            m_renovada = m_renovada || visto.retrato.existe;
            visto.retrato = r;
            visto.desde = instante;
        }
        visto.semRelogio = v == Vida::SemRelogio;
        if (visto.semRelogio && instante - visto.desde >= ObservaSemRelogio)
            v = Vida::Morta;   // not renewed while watched
        if (v == Vida::Morta) {
            if (quebra(m_arquivo, r, &m_erro))
                continue;
            if (m_erro)
                return Juizo::Falhou;
            m_renovada = true;   // a lock made after the look
            return Juizo::Viva;
        }
        m_livreEm = QDateTime();
        if (v == Vida::Viva && agora) {
            QDateTime livre = QDateTime::currentDateTime().addMSecs(
                std::chrono::duration_cast<std::chrono::milliseconds>(resta).count());
            // "from HH:mm": the next whole minute
            if (livre.time().second() != 0 || livre.time().msec() != 0)
                livre = livre.addSecs(60 - livre.time().second()).addMSecs(-livre.time().msec());
            m_livreEm = livre;
        }
        return Juizo::Viva;
    }
    return Juizo::Viva;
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
        switch (tentaUmaVez(visto)) {
        case Juizo::Tomada:
            return Resultado::Tomada;
        case Juizo::Falhou:
            return Resultado::Falhou;
        case Juizo::Viva:
            break;
        }
        // A lock that cannot be judged by its time is watched long enough.
        if (visto.semRelogio)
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

void TravaPasta::solta()
{
    if (m_fd < 0)
        return;
    paraRenovacao();
    // Only the file this lock made: one broken as dead and made again by
    // another run stays.
    struct stat propria {}, agora {};
    const QByteArray caminho = QFile::encodeName(m_arquivo);
    if (::fstat(m_fd, &propria) == 0 && ::lstat(caminho.constData(), &agora) == 0 && propria.st_dev == agora.st_dev
        && propria.st_ino == agora.st_ino)
        ::unlink(caminho.constData());
    ::close(m_fd);
    m_fd = -1;
}

} // namespace vivez
