// The folder's lock: the kernel's lock on a file of the folder. Another run
// of this process or of any other is refused while it is held, the kernel
// frees it the moment its run ends however it ends, and two runs never hold
// it together while each removes its file as it lets it go.
#include "platform/TravaPasta.h"

#include "common/ArquivosTeste.h"
#include "common/ChamadasSistema.h"
#include "common/DiscoFuse.h"
#include "common/NomeCaso.h"
#include "common/ValoresLegiveis.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QSaveFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <new>
#include <optional>
#include <poll.h>
#include <sched.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace vivez {

// A result by its name in a test's message.
static void PrintTo(TravaPasta::Resultado r, std::ostream* os)
{
    switch (r) {
    case TravaPasta::Resultado::Tomada: *os << "Tomada"; return;
    case TravaPasta::Resultado::Ocupada: *os << "Ocupada"; return;
    case TravaPasta::Resultado::NaoEhTrava: *os << "NaoEhTrava"; return;
    case TravaPasta::Resultado::SemTravas: *os << "SemTravas"; return;
    case TravaPasta::Resultado::Falhou: *os << "Falhou"; return;
    }
    *os << "Resultado(" << int(r) << ')';
}

} // namespace vivez

using namespace vivez;
using teste::grava;
using teste::le;
using R = TravaPasta::Resultado;

namespace {

const QString Nome = QStringLiteral(".trava");

// A folder of the test's own, held open.
struct Pasta {
    QTemporaryDir dir;
    PastaAberta aberta{dir.path()};

    QString arquivo(const QString& nome = Nome) const { return dir.filePath(nome); }
};

// Each entry of a folder by its name: "arquivo <bytes>", "pasta",
// "ligacao <target>" or "outro".
using Retrato = QMap<QString, QString>;

Retrato retrato(const QString& pasta)
{
    Retrato r;
    const QDir d(pasta);
    for (const QString& nome : d.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
        const QByteArray caminho = QFile::encodeName(d.filePath(nome));
        struct stat s {};
        ::lstat(caminho.constData(), &s);
        char alvo[4096];
        const ssize_t n = S_ISLNK(s.st_mode) ? ::readlink(caminho.constData(), alvo, sizeof alvo) : 0;
        const QString ligacao = QFile::decodeName(QByteArray(alvo, int(std::max<ssize_t>(n, 0))));
        r.insert(nome, S_ISLNK(s.st_mode)   ? QStringLiteral("ligacao ") + ligacao
                       : S_ISDIR(s.st_mode) ? QStringLiteral("pasta")
                       : S_ISREG(s.st_mode) ? QStringLiteral("arquivo ") + QString::fromUtf8(le(d.filePath(nome)))
                                            : QStringLiteral("outro"));
    }
    return r;
}

// The entry `caminho` as it is (a link is a link); none when it is not there.
std::optional<struct stat> estado(const QString& caminho)
{
    struct stat s {};
    if (::lstat(QFile::encodeName(caminho).constData(), &s) != 0)
        return std::nullopt;
    return s;
}

// What of an entry a change would show: its file, kind, permissions, size
// and time of change.
QString marca(const QString& caminho)
{
    const auto s = estado(caminho);
    return s ? QStringLiteral("%1 %2 %3 %4.%5")
                   .arg(s->st_ino)
                   .arg(s->st_mode, 0, 8)
                   .arg(s->st_size)
                   .arg(s->st_mtim.tv_sec)
                   .arg(s->st_mtim.tv_nsec)
             : QStringLiteral("ausente");
}

// Waits up to `ms` milliseconds for the child `pid` to end; true when it has.
bool esperaFim(pid_t pid, int ms, int* estadoFinal = nullptr)
{
    QElapsedTimer relogio;
    relogio.start();
    for (;;) {
        int estado = 0;
        const pid_t r = ::waitpid(pid, &estado, WNOHANG);
        if (r == pid || (r < 0 && errno != EINTR)) {
            if (estadoFinal)
                *estadoFinal = estado;
            return true;
        }
        if (relogio.elapsed() > ms)
            return false;
        QThread::msleep(10);
    }
}

// What a child says of itself through a pipe.
struct Aviso {
    // 't': its toma ran, `valor` its result; 'p': `valor` is the id of the
    // process that holds the lock, seen from here; 'e': it could not start,
    // `valor` says why (errno).
    int tipo;
    int valor;
    int pid;   // the id of the process that holds the lock, as it sees it
};

// Writes `texto` into the file `caminho` of /proc (a user namespace's maps).
bool escreveProc(const char* caminho, const QByteArray& texto)
{
    const int fd = ::open(caminho, O_WRONLY | O_CLOEXEC);
    const bool ok = fd >= 0 && ::write(fd, texto.constData(), size_t(texto.size())) == texto.size();
    if (fd >= 0)
        ::close(fd);
    return ok;
}

// Another run that takes the lock of the folder `pasta` and holds it until
// it is killed: a child of this process, or with `outroNamespace` the first
// process of a PID namespace of its own, where none of this one's processes
// can be seen (a run in a Flatpak or a container under this host name).
class OutraExecucao {
public:
    OutraExecucao(const QString& pasta, bool outroNamespace)
    {
        int canal[2];
        if (::pipe2(canal, O_CLOEXEC) != 0) {
            m_motivo = QStringLiteral("no pipe");
            return;
        }
        const uid_t uid = ::geteuid();
        const gid_t gid = ::getegid();
        m_filho = ::fork();
        if (m_filho == 0) {
            ::close(canal[0]);
            ::prctl(PR_SET_PDEATHSIG, SIGKILL);
            if (!outroNamespace)
                segura(pasta, canal[1]);
            // Without root, a user namespace of its own, where this user is
            // itself, gives it the right to make the PID namespace.
            const QByteArray usuario = QByteArray::number(uid) + ' ' + QByteArray::number(uid) + " 1";
            const QByteArray grupo = QByteArray::number(gid) + ' ' + QByteArray::number(gid) + " 1";
            const bool proprio = uid == 0
                                 || (::unshare(CLONE_NEWUSER) == 0 && escreveProc("/proc/self/setgroups", "deny")
                                     && escreveProc("/proc/self/uid_map", usuario) && escreveProc("/proc/self/gid_map", grupo));
            const pid_t neto = proprio && ::unshare(CLONE_NEWPID) == 0 ? ::fork() : -1;
            if (neto < 0) {
                const Aviso aviso{'e', errno, 0};
                (void)!::write(canal[1], &aviso, sizeof aviso);
                ::_exit(0);
            }
            if (neto == 0)
                segura(pasta, canal[1]);
            const Aviso aviso{'p', int(neto), 0};
            (void)!::write(canal[1], &aviso, sizeof aviso);
            int estado = 0;
            ::waitpid(neto, &estado, 0);
            ::_exit(0);
        }
        ::close(canal[1]);
        if (m_filho < 0) {
            ::close(canal[0]);
            m_motivo = QStringLiteral("no fork");
            return;
        }
        m_pid = outroNamespace ? -1 : m_filho;
        // Its avisos: its lock, and in another namespace its id seen from here.
        QElapsedTimer relogio;
        relogio.start();
        while (m_motivo.isEmpty() && (!m_resultado || m_pid < 0)) {
            struct pollfd p {canal[0], POLLIN, 0};
            Aviso aviso {};
            if (::poll(&p, 1, int(std::max<qint64>(0, 20000 - relogio.elapsed()))) <= 0
                || ::read(canal[0], &aviso, sizeof aviso) != ssize_t(sizeof aviso)) {
                m_motivo = QStringLiteral("the child said nothing");
            } else if (aviso.tipo == 'e') {
                m_motivo = QStringLiteral("no PID namespace could be made: ")
                           + QString::fromLocal8Bit(::strerror(aviso.valor));
            } else if (aviso.tipo == 'p') {
                m_pid = aviso.valor;
            } else {
                m_resultado = R(aviso.valor);
                m_pidProprio = aviso.pid;
            }
        }
        ::close(canal[0]);
    }

    ~OutraExecucao()
    {
        if (m_filho <= 0)
            return;
        if (m_pid > 0)
            ::kill(m_pid, SIGKILL);
        if (!esperaFim(m_filho, 10000)) {
            ::kill(m_filho, SIGKILL);
            esperaFim(m_filho, 10000);
        }
    }

    OutraExecucao(const OutraExecucao&) = delete;
    OutraExecucao& operator=(const OutraExecucao&) = delete;

    // Why it could not start; empty when it runs.
    QString motivo() const { return m_motivo; }
    // What its toma gave.
    std::optional<R> resultado() const { return m_resultado; }
    // Its process id, as it sees it.
    pid_t pidProprio() const { return m_pidProprio; }

    // Stops it, as a debugger or a suspended session does.
    void para()
    {
        if (m_pid > 0)
            ::kill(m_pid, SIGSTOP);
    }

    // Kills it; true once it is gone.
    bool mata()
    {
        if (m_pid <= 0 || m_filho <= 0)
            return false;
        ::kill(m_pid, SIGKILL);
        const bool foi = esperaFim(m_filho, 10000);
        if (foi)
            m_filho = -1;
        return foi;
    }

private:
    // The run itself: takes the lock, says so, and waits to be killed (a
    // minute at most, should the test never kill it).
    [[noreturn]] static void segura(const QString& pasta, int canal)
    {
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        PastaAberta p(pasta);
        TravaPasta t;
        const Aviso aviso{'t', int(t.toma(p, Nome)), int(::getpid())};
        (void)!::write(canal, &aviso, sizeof aviso);
        for (int i = 0; i < 60; ++i)
            ::sleep(1);
        ::_exit(0);
    }

    pid_t m_filho = -1;   // the child of this process
    pid_t m_pid = -1;     // the run, as this process sees it
    QString m_motivo;
    std::optional<R> m_resultado;
    pid_t m_pidProprio = -1;
};

} // namespace

// One run holds the lock; another, of this same process, is refused it, at
// once or after its wait; when the first lets it go, its file goes too, and
// the other takes it anew.
TEST(TravaPasta, IsHeldUntilLetGoAndItsFileGoesWithIt)
{
    Pasta d;
    TravaPasta a;
    ASSERT_EQ(R::Tomada, a.toma(d.aberta, Nome));
    EXPECT_TRUE(a.tomada());
    EXPECT_EQ(d.arquivo(), a.arquivo());
    EXPECT_EQ((Retrato{{Nome, QStringLiteral("arquivo ")}}), retrato(d.dir.path()));
    {
        TravaPasta b;
        EXPECT_EQ(R::Ocupada, b.toma(d.aberta, Nome));
        EXPECT_EQ(R::Ocupada, b.toma(d.aberta, Nome, 600));
        EXPECT_FALSE(b.tomada());
        a.solta();
        EXPECT_FALSE(a.tomada());
        EXPECT_EQ(Retrato(), retrato(d.dir.path()));
        EXPECT_EQ(R::Tomada, b.toma(d.aberta, Nome));
        EXPECT_EQ(R::Ocupada, a.toma(d.aberta, Nome));
    }
    // Gone with the object that held it.
    EXPECT_EQ(Retrato(), retrato(d.dir.path()));
    EXPECT_EQ(R::Tomada, a.toma(d.aberta, Nome));
}

// A run waiting for the lock takes it once the run that held it lets it go.
TEST(TravaPasta, AWaitingRunTakesItOnceItIsLetGo)
{
    Pasta d;
    TravaPasta a;
    ASSERT_EQ(R::Tomada, a.toma(d.aberta, Nome));
    std::thread soltura([&a] {
        QThread::msleep(500);
        a.solta();
    });
    TravaPasta b;
    EXPECT_EQ(R::Tomada, b.toma(d.aberta, Nome, 30000));
    soltura.join();
    EXPECT_TRUE(b.tomada());
}

// Letting it go removes only the file it holds: whatever stands under its
// name since (put there by hand) stays, and so does the file itself when it
// was moved away.
TEST(TravaPasta, LettingItGoRemovesOnlyTheFileItHolds)
{
    struct Caso {
        const char* nome;
        std::function<void(const QString& arquivo)> depois;   // what happens to it while held
        Retrato fica;
    };
    const QString movida = Nome + QStringLiteral(".movida");
    const Caso casos[] = {
        {"as it was made", [](const QString&) {}, {}},
        {"replaced by another file",
         [](const QString& arquivo) {
             QFile::remove(arquivo);
             grava(arquivo, "outro");
         },
         {{Nome, QStringLiteral("arquivo outro")}}},
        {"replaced by a folder",
         [](const QString& arquivo) {
             QFile::remove(arquivo);
             QDir().mkdir(arquivo);
         },
         {{Nome, QStringLiteral("pasta")}}},
        {"moved away, a link to it under its name",
         [&movida](const QString& arquivo) {
             QFile::rename(arquivo, QFileInfo(arquivo).dir().filePath(movida));
             ::symlink(QFile::encodeName(movida).constData(), QFile::encodeName(arquivo).constData());
         },
         {{Nome, QStringLiteral("ligacao ") + movida}, {movida, QStringLiteral("arquivo ")}}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        Pasta d;
        TravaPasta t;
        ASSERT_EQ(R::Tomada, t.toma(d.aberta, Nome));
        c.depois(d.arquivo());
        t.solta();
        EXPECT_EQ(c.fica, retrato(d.dir.path()));
    }
}

// A new lock file gets its folder's permissions to read and write, whatever
// the umask: whoever may write the folder may open it to lock it. A file
// left there keeps its own: only the file a run makes is given them.
TEST(TravaPasta, ItsFileTakesItsFoldersPermissions)
{
    struct Caso {
        mode_t pasta;
        std::optional<mode_t> deixado;   // the permissions of a file left there
        mode_t trava;
    };
    const Caso casos[] = {{0700, {}, 0600},   {0750, {}, 0640},   {0770, {}, 0660},
                          {0755, {}, 0644},   {01777, {}, 0666},  {0770, 0600, 0600}};
    const mode_t umask = ::umask(077);
    for (const Caso& c : casos) {
        SCOPED_TRACE(testing::Message() << "folder " << std::oct << c.pasta << ", a file left " << c.deixado.value_or(0));
        Pasta d;
        ASSERT_EQ(0, ::chmod(QFile::encodeName(d.dir.path()).constData(), c.pasta));
        if (c.deixado) {
            grava(d.arquivo(), "");
            ASSERT_EQ(0, ::chmod(QFile::encodeName(d.arquivo()).constData(), *c.deixado));
        }
        TravaPasta t;
        ASSERT_EQ(R::Tomada, t.toma(d.aberta, Nome));
        EXPECT_EQ(c.trava, estado(d.arquivo())->st_mode & 07777);
    }
    ::umask(umask);
}

// A run's lock, in another process, holds while that run lives, even stopped
// for seconds, also when it runs in a PID namespace of its own or on a FAT
// disk of a driver in user space; once it is killed the lock is free at once,
// its file left for the next run to take.
struct CasoExecucao {
    const char* nome;
    bool outroNamespace;
    bool fat;   // on a FAT disk mounted through FUSE
};

class TravaDeOutraExecucao : public testing::TestWithParam<CasoExecucao> {};

TEST_P(TravaDeOutraExecucao, HoldsWhileItsRunLivesAndIsFreeAtOnceWhenItIsKilled)
{
    const CasoExecucao& c = GetParam();
    QTemporaryDir dir;
    QString pasta = dir.path();
    std::optional<teste::DiscoFuse> fat;
    if (c.fat) {
        fat.emplace(teste::DiscoFuse::Tipo::Fat);
        if (!fat->motivo().isEmpty())
            GTEST_SKIP() << "no FAT disk through FUSE: " << fat->motivo().toStdString();
        pasta = fat->pasta();
    }
    PastaAberta aberta(pasta);
    ASSERT_TRUE(aberta.ok());
    OutraExecucao outra(pasta, c.outroNamespace);
    if (c.outroNamespace && outra.motivo().startsWith(QStringLiteral("no PID namespace")))
        GTEST_SKIP() << outra.motivo().toStdString();
    ASSERT_EQ(QString(), outra.motivo());
    ASSERT_EQ(R::Tomada, outra.resultado());
    if (c.outroNamespace) {
        EXPECT_EQ(1, outra.pidProprio());
    }
    TravaPasta t;
    EXPECT_EQ(R::Ocupada, t.toma(aberta, Nome));
    outra.para();
    EXPECT_EQ(R::Ocupada, t.toma(aberta, Nome, 1500));
    ASSERT_TRUE(outra.mata());
    EXPECT_TRUE(aberta.ehArquivo(Nome));
    EXPECT_EQ(R::Tomada, t.toma(aberta, Nome));
    t.solta();
    EXPECT_FALSE(aberta.existe(Nome));
}

INSTANTIATE_TEST_SUITE_P(Casos, TravaDeOutraExecucao,
                         testing::Values(CasoExecucao{"a child process", false, false},
                                         CasoExecucao{"a process in another PID namespace", true, false},
                                         CasoExecucao{"a child process on a FUSE FAT disk", false, true}),
                         teste::nomePorTexto([](const CasoExecucao& c) { return c.nome; }));

// Runs of several processes never hold the lock together: two that wait for
// it, and two that try it again and again, each letting it go at once and
// so removing its file, which the next one makes anew.
TEST(TravaPasta, RunsOfSeveralProcessesNeverHoldItTogether)
{
    struct Placar {
        std::atomic<int> dentro;
        std::atomic<int> juntas;   // takes while another held it
        std::atomic<int> tomadas;
        std::atomic<int> falhas;
    };
    static_assert(std::atomic<int>::is_always_lock_free);
    void* memoria = ::mmap(nullptr, sizeof(Placar), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(MAP_FAILED, memoria);
    Placar* placar = new (memoria) Placar{};
    Pasta d;
    struct Execucao {
        bool espera;
        int vezes;
    };
    const Execucao execucoes[] = {{true, 10}, {true, 10}, {false, 400}, {false, 400}, {false, 400}, {false, 400}};
    int vezes = 0;
    for (const Execucao& e : execucoes)
        vezes += e.vezes;
    std::vector<pid_t> filhos;
    for (const Execucao& e : execucoes) {
        const pid_t filho = ::fork();
        if (filho == 0) {
            ::prctl(PR_SET_PDEATHSIG, SIGKILL);
            PastaAberta p(d.dir.path());
            QElapsedTimer relogio;
            relogio.start();
            for (int feitas = 0; feitas < e.vezes && relogio.elapsed() < 60000;) {
                TravaPasta t;
                const R r = t.toma(p, Nome, e.espera ? 30000 : 0);
                if (r == R::Ocupada && !e.espera) {
                    ::sched_yield();
                    continue;
                }
                if (r != R::Tomada) {
                    ++placar->falhas;
                    ::_exit(1);
                }
                if (placar->dentro.fetch_add(1) != 0)
                    ++placar->juntas;
                ++placar->tomadas;
                ::usleep(useconds_t(feitas % 5 * 20));
                --placar->dentro;
                t.solta();
                ++feitas;
                ::usleep(useconds_t(feitas % 3 * 100));
            }
            ::_exit(0);
        }
        ASSERT_GT(filho, 0);
        filhos.push_back(filho);
    }
    for (const pid_t filho : filhos) {
        int estado = -1;
        if (!esperaFim(filho, 90000, &estado)) {
            ::kill(filho, SIGKILL);
            esperaFim(filho, 10000);
            ADD_FAILURE() << "a run did not end";
        }
        EXPECT_TRUE(WIFEXITED(estado) && WEXITSTATUS(estado) == 0);
    }
    EXPECT_EQ(0, placar->juntas.load());
    EXPECT_EQ(0, placar->falhas.load());
    EXPECT_EQ(vezes, placar->tomadas.load());
    EXPECT_EQ(Retrato(), retrato(d.dir.path()));
    ::munmap(memoria, sizeof(Placar));
}

// A name taken by what is not a lock file is not one: the lock is not
// taken, and what is there, or what a link points to outside the folder, is
// left as it was, never made, changed nor removed.
TEST(TravaPasta, ANameTakenByWhatIsNotALockFileIsLeftAlone)
{
    struct Caso {
        const char* nome;
        std::function<void(const QString& arquivo, const QString& fora)> cria;
    };
    const Caso casos[] = {
        {"a folder", [](const QString& arquivo, const QString&) { QDir().mkdir(arquivo); }},
        {"a named pipe", [](const QString& arquivo, const QString&) { ::mkfifo(QFile::encodeName(arquivo).constData(), 0666); }},
        {"a socket",
         [](const QString& arquivo, const QString&) {
             const int s = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
             struct sockaddr_un endereco {};
             endereco.sun_family = AF_UNIX;
             ::strncpy(endereco.sun_path, QFile::encodeName(arquivo).constData(), sizeof endereco.sun_path - 1);
             ::bind(s, reinterpret_cast<const struct sockaddr*>(&endereco), sizeof endereco);
             ::close(s);
         }},
        {"a link to nothing",
         [](const QString& arquivo, const QString& fora) {
             ::symlink(QFile::encodeName(fora).constData(), QFile::encodeName(arquivo).constData());
         }},
        {"a link to a file outside the folder",
         [](const QString& arquivo, const QString& fora) {
             grava(fora, "");
             ::symlink(QFile::encodeName(fora).constData(), QFile::encodeName(arquivo).constData());
         }},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        Pasta d;
        QTemporaryDir outra;
        const QString fora = outra.filePath(QStringLiteral("de-fora"));
        c.cria(d.arquivo(), fora);
        ASSERT_TRUE(estado(d.arquivo()));
        const Retrato antes = retrato(d.dir.path());
        const QString marcaAntes = marca(d.arquivo());
        const QString foraAntes = marca(fora);
        TravaPasta t;
        EXPECT_EQ(R::NaoEhTrava, t.toma(d.aberta, Nome, 1000));
        EXPECT_FALSE(t.tomada());
        t.solta();
        EXPECT_EQ(antes, retrato(d.dir.path()));
        EXPECT_EQ(marcaAntes, marca(d.arquivo()));
        EXPECT_EQ(foraAntes, marca(fora));
    }
}

// A disk that refuses locks (a network share without its lock service, a
// driver without them) gives no lock, and the lock file this run made goes:
// nothing is left of a run that cannot lock. A lock call that fails for
// another cause gives none either; its file stays, as a run elsewhere may
// hold it.
TEST(TravaPasta, ADiskThatRefusesLocksGivesNone)
{
    struct Caso {
        const char* nome;
        std::string_view chamada;   // the call that fails
        int erro;
        R esperado;
        bool feito;   // whether the lock file made stays
    };
    const Caso casos[] = {
        {"no lock service", "fcntl", ENOLCK, R::SemTravas, false},
        {"a driver without locks", "fcntl", EOPNOTSUPP, R::SemTravas, false},
        {"a lock that fails", "fcntl", EIO, R::Falhou, true},
        {"a file that cannot be made", "openat", EROFS, R::Falhou, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        Pasta d;
        QStringList vistas;
        TravaPasta t;
        {
            teste::FalhaSistema disco([&](const teste::ChamadaSistema& ch) {
                if (ch.nome != c.chamada)
                    return 0;
                vistas << ch.de;
                return c.erro;
            });
            EXPECT_EQ(c.esperado, t.toma(d.aberta, Nome, 1000));
        }
        EXPECT_EQ(QStringList{d.arquivo()}, vistas);
        EXPECT_FALSE(t.tomada());
        EXPECT_EQ(c.erro, t.erro());
        EXPECT_EQ(c.feito ? (Retrato{{Nome, QStringLiteral("arquivo ")}}) : Retrato(), retrato(d.dir.path()));
        EXPECT_EQ(R::Tomada, t.toma(d.aberta, Nome));
        t.solta();
        EXPECT_EQ(Retrato(), retrato(d.dir.path()));
    }
}

// In a folder shared by users (sticky, open to all), a lock file made with
// the folder's permissions serves any of them, whoever made it: held, it is
// refused to the others; free, another takes it, and only its owner may
// remove it. One that the other user cannot write is a failure that names
// its owner.
TEST(TravaPasta, InASharedFolderAnotherUsersLockFileServes)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root, to run as another user";
    constexpr uid_t Ninguem = 65534;
    struct Caso {
        const char* nome;
        uid_t dono;         // of the lock file there
        mode_t modo;
        bool seguraRoot;    // root holds it meanwhile
        bool outroToma;     // the other user takes it, else root does
        QString visto;
        bool fica;          // whether the file is there after
    };
    const Caso casos[] = {
        {"root's, with the folder's permissions", 0, 0666, false, true, QStringLiteral("Tomada"), true},
        {"root's, held by root", 0, 0666, true, true, QStringLiteral("Ocupada"), false},
        {"root's, that others may only read", 0, 0644, false, true, QStringLiteral("Falhou %1 root").arg(EACCES), true},
        {"the other user's, with the folder's permissions, taken by root", Ninguem, 0666, false, false,
         QStringLiteral("Tomada"), false},
    };
    const auto descreve = [](R r, const TravaPasta& t) {
        switch (r) {
        case R::Tomada: return QStringLiteral("Tomada");
        case R::Ocupada: return QStringLiteral("Ocupada");
        case R::Falhou: return QStringLiteral("Falhou %1 %2").arg(t.erro()).arg(t.dono());
        default: return QStringLiteral("outro %1").arg(int(r));
        }
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        QTemporaryDir dir;
        const QString pasta = dir.path();
        ASSERT_EQ(0, ::chmod(QFile::encodeName(pasta).constData(), 01777));
        PastaAberta aberta(pasta);
        const int fd = ::openat(aberta.fd(), QFile::encodeName(Nome).constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(0, ::fchmod(fd, c.modo));
        ASSERT_EQ(0, ::fchown(fd, c.dono, c.dono));
        ::close(fd);
        TravaPasta deRoot;
        if (c.seguraRoot) {
            ASSERT_EQ(R::Tomada, deRoot.toma(aberta, Nome));
        }
        QString visto;
        if (c.outroToma) {
            int canal[2];
            ASSERT_EQ(0, ::pipe(canal));
            const int fim = teste::ComoOutroUsuario([&] {
                PastaAberta p(pasta);
                TravaPasta t;
                const QByteArray texto = descreve(t.toma(p, Nome), t).toUtf8();
                t.solta();
                return ::write(canal[1], texto.constData(), size_t(texto.size())) == texto.size() ? 0 : 4;
            });
            ::close(canal[1]);
            char lido[256];
            const ssize_t n = ::read(canal[0], lido, sizeof lido);
            ::close(canal[0]);
            EXPECT_EQ(0, fim);
            visto = QString::fromUtf8(lido, int(std::max<ssize_t>(n, 0)));
        } else {
            TravaPasta t;
            visto = descreve(t.toma(aberta, Nome), t);
        }
        EXPECT_EQ(c.visto, visto);
        deRoot.solta();
        EXPECT_EQ(c.fica, aberta.existe(Nome));
        // Nothing holds it: the next run takes it.
        TravaPasta depois;
        EXPECT_EQ(R::Tomada, depois.toma(aberta, Nome));
    }
}

// A hook made while another lives takes its place until it goes; the calls
// of Qt's QFile::rename and QSaveFile::commit reach them.
TEST(ChamadasSistema, ANestedHookGivesTheOuterOneBackAndQtsRenamesAndLinksReachThem)
{
    QTemporaryDir d;
    const QString a = d.filePath(QStringLiteral("a")), b = d.filePath(QStringLiteral("b")), c = d.filePath(QStringLiteral("c"));
    grava(a, "a");
    QStringList fora, dentro;
    const auto anota = [](QStringList& l) {
        return [&l](const teste::ChamadaSistema& ch) {
            if (ch.nome == "rename" || ch.nome == "link")
                l << QStringLiteral("%1 %2").arg(QString::fromLatin1(ch.nome.data(), qsizetype(ch.nome.size())), ch.para);
            return 0;
        };
    };
    teste::FalhaSistema externo(anota(fora));
    {
        teste::FalhaSistema interno(anota(dentro));
        EXPECT_TRUE(QFile::rename(a, b));
    }
    EXPECT_TRUE(QFile::rename(b, a));
    QSaveFile s(c);
    ASSERT_TRUE(s.open(QIODevice::WriteOnly));
    s.write("c");
    ASSERT_TRUE(s.commit());
    EXPECT_EQ(QStringList{QStringLiteral("rename ") + b}, dentro);
    EXPECT_EQ((QStringList{QStringLiteral("rename ") + a, QStringLiteral("link ") + c}), fora);
}

// Hooks see the opens of entries of an open folder, the folders made there
// and the locks set, by their paths, and can make them fail; a file or
// folder made gets the mode asked for, and fcntl's other commands run as
// usual, unseen.
TEST(ChamadasSistema, HooksSeeOpensFoldersMadeAndLocksInAnOpenFolder)
{
    Pasta d;
    const int pasta = d.aberta.fd();
    QStringList vistas;
    int erro = 0;
    const mode_t umask = ::umask(0);
    std::optional<teste::FalhaSistema> gancho(std::in_place, [&](const teste::ChamadaSistema& c) {
        if (c.nome != "openat" && c.nome != "mkdirat" && c.nome != "fcntl")
            return 0;
        vistas << QString::fromLatin1(c.nome.data(), qsizetype(c.nome.size())) + QLatin1Char(' ')
                      + QDir(d.dir.path()).relativeFilePath(c.de);
        return erro;
    });
    const int fd = ::openat(pasta, "a", O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0640);
    ASSERT_GE(fd, 0);
    struct flock trava {};
    trava.l_type = F_WRLCK;
    EXPECT_EQ(0, ::fcntl(fd, F_OFD_SETLK, &trava));
    EXPECT_EQ(FD_CLOEXEC, ::fcntl(fd, F_GETFD));
    const int semNome = ::openat(pasta, ".", O_RDWR | O_TMPFILE | O_CLOEXEC, 0604);
    ASSERT_GE(semNome, 0);
    EXPECT_EQ(0, ::mkdirat(pasta, "p", 0750));
    erro = EACCES;
    errno = 0;
    EXPECT_EQ(-1, ::openat(pasta, "b", O_RDWR | O_CREAT | O_CLOEXEC, 0600));
    EXPECT_EQ(EACCES, errno);
    erro = ENOLCK;
    errno = 0;
    EXPECT_EQ(-1, ::fcntl(fd, F_OFD_SETLK, &trava));
    EXPECT_EQ(ENOLCK, errno);
    gancho.reset();
    ::umask(umask);
    struct stat a {}, p {}, t {};
    ::fstat(fd, &a);
    ::fstat(semNome, &t);
    ::lstat(QFile::encodeName(d.arquivo(QStringLiteral("p"))).constData(), &p);
    ::close(fd);
    ::close(semNome);
    EXPECT_EQ(0640u, a.st_mode & 07777);
    EXPECT_EQ(0604u, t.st_mode & 07777);
    EXPECT_EQ(0750u, p.st_mode & 07777);
    EXPECT_EQ((QStringList{QStringLiteral("openat a"), QStringLiteral("fcntl a"), QStringLiteral("openat ."),
                           QStringLiteral("mkdirat p"), QStringLiteral("openat b"), QStringLiteral("fcntl a")}),
              vistas);
    EXPECT_FALSE(QFileInfo::exists(d.arquivo(QStringLiteral("b"))));
}
