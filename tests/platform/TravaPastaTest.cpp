#include "platform/TravaPasta.h"

#include "common/ArquivosTeste.h"
#include "common/ChamadasSistema.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QSaveFile>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <functional>
#include <grp.h>
#include <memory>
#include <optional>
#include <signal.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <system_error>
#include <thread>
#include <unistd.h>
#include <vector>

using namespace vivez;
using teste::defineAlterado;
using teste::defineAlteradoEm;
using teste::grava;
using teste::le;
using namespace std::chrono_literals;

namespace {

constexpr qint64 Segundo = 1000000000;

// The bytes of a lock of this program.
QByteArray trava(qint64 pid, const QByteArray& maquina, const QByteArray& identidade, const QByteArray& boot,
                 const QByteArray& token = "0123456789abcdef0123456789abcdef")
{
    return teste::TextoTrava(pid, maquina, identidade, boot, token);
}

// A lock of this machine, since its start unless `boot` says otherwise.
QByteArray travaDaqui(qint64 pid, const QByteArray& boot = QSysInfo::bootUniqueId())
{
    return trava(pid, QSysInfo::machineHostName().toUtf8(), QSysInfo::machineUniqueId(), boot);
}

// A lock of another workstation.
QByteArray travaDeFora(const QByteArray& token = "0123456789abcdef0123456789abcdef")
{
    return trava(4242, "outra-estacao", "fedcba9876543210fedcba9876543210", "outro-boot", token);
}

// The time of last change of `caminho`, in nanoseconds.
qint64 alterado(const QString& caminho)
{
    struct stat s {};
    EXPECT_EQ(0, ::lstat(QFile::encodeName(caminho).constData(), &s)) << caminho.toStdString();
    return qint64(s.st_mtim.tv_sec) * 1000000000 + s.st_mtim.tv_nsec;
}

// The entries of `pasta`, by name.
QStringList itens(const QString& pasta)
{
    return QDir(pasta).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

} // namespace

// A lock's judgement by its bytes (none: unreadable), its time and the
// disk's time now, on a machine whose process 100 is alive.
TEST(TravaPasta, ALockIsJudgedByItsBytesItsTimeTheDisksTimeAndThisMachine)
{
    using Vida = JuizoTrava::Vida;
    const Maquina aqui{"esta", "m1", "b1", [](qint64 pid) { return pid == 100; }};
    const QByteArray daqui = trava(100, "esta", "m1", "b1");
    const QByteArray semProcesso = trava(200, "esta", "m1", "b1");
    const QByteArray deFora = trava(200, "outra", "m2", "b2");
    struct Caso {
        const char* nome;
        std::optional<QByteArray> conteudo;
        qint64 segundos;   // its time of change from the disk's time now
        bool semAgora;     // the disk's time cannot be told
        Vida vida;
        std::optional<qint64> resta;   // seconds
    };
    const Caso casos[] = {
        {"another workstation, renewed 30 s ago", deFora, -30, false, Vida::Viva, 90},
        {"another workstation, not renewed for 2 min 1 s", deFora, -121, false, Vida::Morta, {}},
        {"another workstation, 1 min ahead of the disk", deFora, 60, false, Vida::Viva, 180},
        {"another workstation, 3 min ahead of the disk", deFora, 180, false, Vida::Observar, {}},
        {"another workstation, the disk's time unknown", deFora, -600, true, Vida::Viva, {}},
        {"another machine under this host name, its process number gone", trava(200, "esta", "m2", "b1"), -13, false,
         Vida::Viva, 107},
        {"another host name with this machine id, another boot", trava(200, "outra", "m1", "b2"), 0, false, Vida::Viva, 120},
        {"this machine, its process alive, renewed 100 s ago", daqui, -100, false, Vida::Viva, 20},
        {"this machine, its process alive, not renewed for 3 min", daqui, -180, false, Vida::Morta, {}},
        {"this machine, another boot", trava(100, "esta", "m1", "b0"), 0, false, Vida::Morta, {}},
        {"this machine, another boot, the disk's time unknown", trava(100, "esta", "m1", "b0"), 0, true, Vida::Morta, {}},
        {"this machine, its process gone, renewed 10 s ago", semProcesso, -10, false, Vida::Viva, 2},
        {"this machine, its process gone, not renewed for 13 s", semProcesso, -13, false, Vida::Morta, {}},
        {"this machine, its process gone, the disk's time unknown", semProcesso, -13, true, Vida::Viva, {}},
        {"empty, made 4 s ago", QByteArray(), -4, false, Vida::Viva, 1},
        {"empty, made 6 s ago", QByteArray(), -6, false, Vida::Morta, {}},
        {"unreadable, renewed 30 s ago", std::nullopt, -30, false, Vida::Viva, 90},
        {"unreadable, not renewed for 3 min", std::nullopt, -180, false, Vida::Morta, {}},
        {"unreadable, 3 min ahead of the disk", std::nullopt, 180, false, Vida::Observar, {}},
        {"another program's file in the same layout, naming another boot",
         QByteArray("outro-programa\n0123\n100\nvivez\nesta\nm1\nb0\n"), -30, false, Vida::Viva, 90},
    };
    const qint64 agora = 1700000000 * Segundo;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        const JuizoTrava j = JulgaTrava(c.conteudo, agora + c.segundos * Segundo,
                                        c.semAgora ? std::nullopt : std::optional<qint64>(agora), aqui);
        EXPECT_EQ(c.vida, j.vida);
        EXPECT_EQ(c.resta, j.resta ? std::optional<qint64>(j.resta->count() / Segundo) : std::nullopt);
    }
}

// Whether a file is a lock of this program, by its first line; a link to
// one is not.
TEST(TravaPasta, ALockOfThisProgramIsKnownByItsFirstLine)
{
    QTemporaryDir d;
    const QString arquivo = d.filePath(QStringLiteral(".vivez-trava"));
    TravaPasta t(arquivo);
    ASSERT_EQ(TravaPasta::Resultado::Tomada, t.tenta());
    EXPECT_TRUE(le(arquivo).startsWith("vivez-trava\n"));
    ASSERT_TRUE(QFile::link(arquivo, d.filePath(QStringLiteral("ligacao"))));
    grava(d.filePath(QStringLiteral("outro")), "2147483000\nvivez\n\n");
    grava(d.filePath(QStringLiteral("vazio")), "");
    ASSERT_TRUE(QDir(d.path()).mkdir(QStringLiteral("pasta")));
    const QMap<QString, bool> esperado{{".vivez-trava", true}, {"ligacao", false}, {"outro", false},
                                       {"vazio", false},       {"pasta", false},   {"ausente", false}};
    QMap<QString, bool> visto;
    for (auto it = esperado.cbegin(); it != esperado.cend(); ++it)
        visto.insert(it.key(), TravaDoPrograma(d.filePath(it.key())));
    EXPECT_EQ(esperado, visto);
}

// Another's lock is a dead run's, and broken, by what this machine can tell
// of it: its process (this machine's) together with its renewal, or how long
// it has not been renewed, told by the disk's own clock; one whose time is
// far ahead of the disk's is watched for renewal instead. A live one holds.
TEST(TravaPasta, AnotherRunsLockIsBrokenOnlyWhenItsRunIsDead)
{
    const QByteArray outra = travaDeFora();
    const QByteArray clone = trava(4242, QSysInfo::machineHostName().toUtf8(), "0123456789abcdef0123456789abcdef",
                                   QSysInfo::bootUniqueId());
    struct Caso {
        const char* nome;
        QByteArray conteudo;
        qint64 segundos;   // its time of change, from now
        bool quebrada;
    };
    const Caso casos[] = {
        {"this machine, a process that is gone, not renewed for 20 s", travaDaqui(2147483000), -20, true},
        {"this machine, a process that is gone, renewed now", travaDaqui(2147483000), 0, false},
        {"this machine, a live process", travaDaqui(::getpid()), 0, false},
        {"this machine since before its start", travaDaqui(::getpid(), "nao-e-este-boot"), 0, true},
        {"another workstation, renewed 30 s ago", outra, -30, false},
        {"another workstation, not renewed for 3 min", outra, -180, true},
        {"a clone under this host name, renewed 30 s ago", clone, -30, false},
        {"a clone under this host name, not renewed for 3 min", clone, -180, true},
        {"empty, made now", "", 0, false},
        {"empty, made a minute ago", "", -60, true},
        {"another workstation's clock 3 hours ahead, not renewed while watched", outra, 3 * 3600, true},
    };
    QTemporaryDir d;
    const QString arquivo = d.filePath(QStringLiteral(".vivez-trava"));
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        grava(arquivo, c.conteudo);
        defineAlteradoEm(arquivo, QDateTime::currentDateTime().addSecs(c.segundos));
        TravaPasta t(arquivo);
        EXPECT_EQ(c.quebrada ? TravaPasta::Resultado::Tomada : TravaPasta::Resultado::Ocupada, t.tenta());
        EXPECT_EQ(c.quebrada, le(arquivo) != c.conteudo);
        t.solta();
        QFile::remove(arquivo);
        EXPECT_EQ(QStringList(), itens(d.path()));
    }
}

// A run in another PID namespace of this machine (a Flatpak's, a container
// under the same host name) sees a live run's process as gone: the lock
// holds while it is renewed, and is broken once it is not for a few
// renewals.
TEST(TravaPasta, ALockWhoseProcessLooksGoneHoldsWhileItIsRenewed)
{
    QTemporaryDir d;
    const QString arquivo = d.filePath(QStringLiteral(".vivez-trava"));
    TravaPasta viva(arquivo);
    ASSERT_EQ(TravaPasta::Resultado::Tomada, viva.tenta());
    const QString pid = QString::number(::getpid());
    teste::FalhaSistema outroNamespace([&](const teste::ChamadaSistema& c) { return c.nome == "kill" && c.de == pid ? ESRCH : 0; });
    TravaPasta outra(arquivo);
    EXPECT_EQ(TravaPasta::Resultado::Ocupada, outra.tenta());
    // Its run stops renewing it: the same lock, last renewed 13 s ago.
    const QByteArray bytes = le(arquivo);
    viva.solta();
    grava(arquivo, bytes);
    defineAlterado(arquivo, *AgoraNoDisco(d.path()) - 13 * Segundo);
    EXPECT_EQ(TravaPasta::Resultado::Tomada, outra.tenta());
    EXPECT_NE(bytes, le(arquivo));
}

// A held lock is renewed every few seconds, each period again, and
// another's wait sees it.
TEST(TravaPasta, AHeldLockIsRenewedAndTheWaitSeesIt)
{
    QTemporaryDir d;
    const QString arquivo = d.filePath(QStringLiteral(".vivez-trava"));
    TravaPasta viva(arquivo);
    ASSERT_EQ(TravaPasta::Resultado::Tomada, viva.tenta());
    defineAlteradoEm(arquivo, QDateTime::currentDateTime().addSecs(-60));
    TravaPasta outra(arquivo);
    EXPECT_EQ(TravaPasta::Resultado::Ocupada, outra.tenta());
    EXPECT_FALSE(outra.renovada());
    EXPECT_EQ(TravaPasta::Resultado::Ocupada, outra.espera(4000));
    EXPECT_TRUE(outra.renovada());
    EXPECT_GT(QFileInfo(arquivo).lastModified(), QDateTime::currentDateTime().addSecs(-10));
    for (int periodo = 0; periodo < 3; ++periodo) {
        SCOPED_TRACE(periodo);
        const qint64 antes = *AgoraNoDisco(d.path()) - 60 * Segundo;
        defineAlterado(arquivo, antes);
        for (int i = 0; i < 40 && alterado(arquivo) == antes; ++i)   // a renewal period, and some
            QThread::msleep(100);
        EXPECT_GT(alterado(arquivo), antes);
    }
    viva.solta();
    EXPECT_FALSE(QFileInfo::exists(arquivo));
}

// A lock's age, and from when it counts as dead, follow the disk's clock,
// whatever this process's clock says: to the next whole minute after its
// last renewal and VidaSemRenovar.
TEST(TravaPasta, ALocksAgeAndFromWhenItIsFreeFollowTheDisksClock)
{
    struct Caso {
        qint64 segundos;   // since its last renewal
        std::chrono::minutes relogio;   // this process's clock, ahead of the disk's
    };
    const Caso casos[] = {{30, 0min}, {100, 0min}, {30, 10min}, {100, 10min}};
    QTemporaryDir d;
    const QString arquivo = d.filePath(QStringLiteral(".vivez-trava"));
    for (const Caso& c : casos) {
        SCOPED_TRACE(testing::Message() << c.segundos << " s ago, clock " << c.relogio.count() << " min ahead");
        grava(arquivo, travaDeFora());
        defineAlterado(arquivo, *AgoraNoDisco(d.path()) - c.segundos * Segundo);
        const QDateTime renovada = QDateTime::fromMSecsSinceEpoch(alterado(arquivo) / 1000000);
        teste::RelogioDeslocado relogio(c.relogio);
        TravaPasta t(arquivo);
        EXPECT_EQ(TravaPasta::Resultado::Ocupada, t.tenta());
        const QDateTime livre = t.livreEm();
        EXPECT_LE(renovada.addSecs(120), livre);
        EXPECT_GE(renovada.addSecs(180), livre);
        EXPECT_EQ(0, livre.time().second() + livre.time().msec());
    }
}

// A FAT disk gives a renamed file the time of its rename: the dead lock is
// known by its bytes all the same, and broken at the first try.
TEST(TravaPasta, ADeadLockIsBrokenWhateverTimeItsRenameGivesIt)
{
    QTemporaryDir d;
    const QString arquivo = d.filePath(QStringLiteral(".vivez-trava"));
    grava(arquivo, travaDeFora());
    defineAlteradoEm(arquivo, QDateTime::currentDateTime().addSecs(-180));
    int renomeadas = 0;
    teste::FalhaSistema fat([&](const teste::ChamadaSistema& c) {
        if (c.nome == "rename" && c.de == arquivo) {
            ++renomeadas;
            ::utimensat(AT_FDCWD, QFile::encodeName(c.de).constData(), nullptr, 0);
        }
        return 0;
    });
    TravaPasta t(arquivo);
    EXPECT_EQ(TravaPasta::Resultado::Tomada, t.tenta());
    EXPECT_EQ(1, renomeadas);
    EXPECT_TRUE(t.propria());
    EXPECT_EQ(QStringList{QStringLiteral(".vivez-trava")}, itens(d.path()));
}

// A lock seen dead, broken and made again by another run before this one
// renames it: this one puts it back, never over a third lock made under its
// name meanwhile, on a disk that renames without replacing or one that only
// links.
TEST(TravaPasta, APutBackNeverReplacesALockMadeMeanwhile)
{
    struct Caso {
        const char* nome;
        int erroDaDevolucao;   // of the rename that puts it back
    };
    const Caso casos[] = {{"renamed back", 0}, {"linked back", EINVAL}};
    const QByteArray segunda = travaDeFora("22222222222222222222222222222222");
    const QByteArray terceira = travaDeFora("33333333333333333333333333333333");
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        QTemporaryDir d;
        const QString arquivo = d.filePath(QStringLiteral(".vivez-trava"));
        grava(arquivo, travaDeFora());
        defineAlteradoEm(arquivo, QDateTime::currentDateTime().addSecs(-180));
        teste::FalhaSistema outras([&](const teste::ChamadaSistema& ch) {
            if (ch.nome != "rename")
                return 0;
            if (ch.de == arquivo) {   // this one's break: the second lock stands there now
                grava(arquivo, segunda);
                return 0;
            }
            if (ch.para == arquivo && !QFileInfo::exists(arquivo))   // its put-back: a third one stands there
                grava(arquivo, terceira);
            return c.erroDaDevolucao;
        });
        TravaPasta t(arquivo);
        EXPECT_EQ(TravaPasta::Resultado::Ocupada, t.tenta());
        EXPECT_EQ(terceira, le(arquivo));
        QStringList bytes;
        for (const QString& item : itens(d.path()))
            bytes << QString::fromUtf8(le(d.filePath(item)));
        EXPECT_EQ((QStringList{QString::fromUtf8(terceira), QString::fromUtf8(segunda)}), bytes);
    }
}

// A lock is its own while its bytes stand under its name, whatever number
// the disk gives the file; releasing it removes only that.
TEST(TravaPasta, ReleasingRemovesOnlyTheLocksOwnBytes)
{
    struct Caso {
        const char* nome;
        // What happens to it while held; `outra`, a lock of this same process.
        std::function<void(const QString& arquivo, const QByteArray& proprio, std::unique_ptr<TravaPasta>& outra)> depois;
        bool propria;
    };
    const Caso casos[] = {
        {"as it was made", [](const QString&, const QByteArray&, auto&) {}, true},
        {"numbered afresh by the disk",
         [](const QString& arquivo, const QByteArray& proprio, auto&) {
             QFile::remove(arquivo);
             grava(arquivo, proprio);
         },
         true},
        {"broken, another run's made since",
         [](const QString& arquivo, const QByteArray&, auto&) {
             QFile::remove(arquivo);
             grava(arquivo, travaDeFora());
         },
         false},
        {"broken, another of this process made since",
         [](const QString& arquivo, const QByteArray&, std::unique_ptr<TravaPasta>& outra) {
             QFile::remove(arquivo);
             outra = std::make_unique<TravaPasta>(arquivo);
             ASSERT_EQ(TravaPasta::Resultado::Tomada, outra->tenta());
         },
         false},
        {"broken, a link to its bytes under its name",
         [](const QString& arquivo, const QByteArray& proprio, auto&) {
             QFile::remove(arquivo);
             grava(arquivo + QStringLiteral(".copia"), proprio);
             QFile::link(arquivo + QStringLiteral(".copia"), arquivo);
         },
         false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        QTemporaryDir d;
        const QString arquivo = d.filePath(QStringLiteral(".vivez-trava"));
        TravaPasta t(arquivo);
        ASSERT_EQ(TravaPasta::Resultado::Tomada, t.tenta());
        const QByteArray proprio = le(arquivo);
        std::unique_ptr<TravaPasta> outra;
        c.depois(arquivo, proprio, outra);
        const QByteArray antes = le(arquivo);
        EXPECT_EQ(c.propria, t.propria());
        t.solta();
        EXPECT_EQ(c.propria ? QByteArray("<ausente>") : antes, le(arquivo));
    }
}

// A lock takes its folder's permissions, whatever the process's umask:
// whoever may write the folder may read it.
TEST(TravaPasta, ALockTakesItsFoldersPermissions)
{
    const std::pair<mode_t, mode_t> casos[] = {{0700, 0600}, {0750, 0640}, {0770, 0660}, {0777, 0666}, {0755, 0644}};
    const mode_t umask = ::umask(077);
    for (const auto& [pasta, trava] : casos) {
        SCOPED_TRACE(testing::Message() << std::oct << pasta);
        QTemporaryDir d;
        ASSERT_EQ(0, ::chmod(QFile::encodeName(d.path()).constData(), pasta));
        const QString arquivo = d.filePath(QStringLiteral(".vivez-trava"));
        TravaPasta t(arquivo);
        ASSERT_EQ(TravaPasta::Resultado::Tomada, t.tenta());
        struct stat s {};
        ASSERT_EQ(0, ::stat(QFile::encodeName(arquivo).constData(), &s));
        EXPECT_EQ(trava, s.st_mode & 0777);
    }
    ::umask(umask);
}

// With the user's process limit reached, the lock's renewal cannot start:
// the lock is not taken, and its file goes.
TEST(TravaPasta, ALockWhoseRenewalCannotStartIsNotTaken)
{
    QTemporaryDir d;
    const QString arquivo = d.filePath(QStringLiteral(".vivez-trava"));
    TravaPasta t(arquivo);
    {
        teste::FalhaSistema limite([](const teste::ChamadaSistema& c) { return c.nome == "pthread_create" ? EAGAIN : 0; });
        EXPECT_EQ(TravaPasta::Resultado::Falhou, t.tenta());
    }
    EXPECT_EQ(EAGAIN, t.erro());
    EXPECT_FALSE(t.tomada());
    EXPECT_EQ(QStringList(), itens(d.path()));
    EXPECT_EQ(TravaPasta::Resultado::Tomada, t.tenta());
}

// Another user's lock that this one cannot read is judged by its time alone:
// renewed a while ago, it holds until a time that can be told, and says
// whose it is; not renewed for long, it is broken.
TEST(TravaPasta, AnotherUsersUnreadableLockIsJudgedByItsTime)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root, to run as another user";
    struct Caso {
        const char* nome;
        qint64 segundos;   // since its last renewal
        const char* visto;   // by the other user: result, owner, whether livreEm() is valid
    };
    const Caso casos[] = {{"renewed 30 s ago", 30, "Ocupada root sim"}, {"not renewed for 3 min", 180, "Tomada  nao"}};
    QTemporaryDir d;
    ASSERT_EQ(0, ::chmod(QFile::encodeName(d.path()).constData(), 0777));
    const QString arquivo = d.filePath(QStringLiteral(".vivez-trava"));
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        grava(arquivo, travaDeFora());
        ASSERT_EQ(0, ::chmod(QFile::encodeName(arquivo).constData(), 0600));
        defineAlterado(arquivo, *AgoraNoDisco(d.path()) - c.segundos * Segundo);
        int canal[2];
        ASSERT_EQ(0, ::pipe(canal));
        const int fim = teste::ComoOutroUsuario([&] {
            TravaPasta t(arquivo);
            const TravaPasta::Resultado r = t.tenta();
            const QByteArray visto = QStringLiteral("%1 %2 %3")
                                         .arg(r == TravaPasta::Resultado::Tomada    ? QStringLiteral("Tomada")
                                              : r == TravaPasta::Resultado::Ocupada ? QStringLiteral("Ocupada")
                                                                                    : QStringLiteral("Falhou"),
                                              t.dono(), t.livreEm().isValid() ? QStringLiteral("sim") : QStringLiteral("nao"))
                                         .toUtf8();
            t.solta();
            return ::write(canal[1], visto.constData(), size_t(visto.size())) == visto.size() ? 0 : 4;
        });
        ::close(canal[1]);
        char lido[256];
        const ssize_t n = ::read(canal[0], lido, sizeof lido);
        ::close(canal[0]);
        EXPECT_EQ(0, fim);
        EXPECT_EQ(QByteArray(c.visto), QByteArray(lido, int(std::max<ssize_t>(n, 0))));
        QFile::remove(arquivo);
        EXPECT_EQ(QStringList(), itens(d.path()));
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

// A hook on kill sees the process id and can make a live process look gone.
TEST(ChamadasSistema, AHookOnKillMakesALiveProcessLookGone)
{
    const QString pid = QString::number(::getpid());
    QStringList vistos;
    {
        teste::FalhaSistema gone([&](const teste::ChamadaSistema& c) {
            if (c.nome != "kill")
                return 0;
            vistos << c.de;
            return ESRCH;
        });
        errno = 0;
        EXPECT_EQ(-1, ::kill(::getpid(), 0));
        EXPECT_EQ(ESRCH, errno);
    }
    EXPECT_EQ(QStringList{pid}, vistos);
    EXPECT_EQ(0, ::kill(::getpid(), 0));
}

// A hook on pthread_create makes std::thread fail as the user's process
// limit does; errno stays as it was.
TEST(ChamadasSistema, AHookOnPthreadCreateMakesAThreadFailToStart)
{
    {
        teste::FalhaSistema limite([](const teste::ChamadaSistema& c) { return c.nome == "pthread_create" ? EAGAIN : 0; });
        errno = 0;
        try {
            std::thread t([] {});
            t.join();
            ADD_FAILURE() << "the thread started";
        } catch (const std::system_error& e) {
            EXPECT_EQ(EAGAIN, e.code().value());
        }
        EXPECT_EQ(0, errno);
    }
    bool rodou = false;
    std::thread([&] { rodou = true; }).join();
    EXPECT_TRUE(rodou);
}

// A shifted clock moves every time of day the process reads, and only while
// it lives; a file written meanwhile gets the real time from the kernel.
TEST(ChamadasSistema, AShiftedClockMovesTheTimeOfDayButNotTheTimesOfFiles)
{
    using namespace std::chrono;
    const auto leituras = [] {
        struct timeval tv {};
        ::gettimeofday(&tv, nullptr);
        return std::vector<qint64>{QDateTime::currentMSecsSinceEpoch(),
                                   duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count(),
                                   qint64(::time(nullptr)) * 1000, qint64(tv.tv_sec) * 1000 + tv.tv_usec / 1000};
    };
    // Each reading less `real`, within the few seconds the reads take.
    const auto desvios = [](const std::vector<qint64>& lidas, qint64 real) {
        std::vector<qint64> d;
        for (const qint64 l : lidas)
            d.push_back(std::abs(l - real) <= 2000 ? 0 : l - real);
        return d;
    };
    const qint64 dezMinutos = duration_cast<milliseconds>(minutes(10)).count();
    QTemporaryDir d;
    const QString arquivo = d.filePath(QStringLiteral("agora"));
    {
        const qint64 real = QDateTime::currentMSecsSinceEpoch();
        teste::RelogioDeslocado r(minutes(10));
        EXPECT_EQ(std::vector<qint64>(4, 0), desvios(leituras(), real + dezMinutos));
        grava(arquivo, "a");
        EXPECT_EQ(std::vector<qint64>{0}, desvios({QFileInfo(arquivo).lastModified().toMSecsSinceEpoch()}, real));
    }
    EXPECT_EQ(std::vector<qint64>(4, 0), desvios(leituras(), QFileInfo(arquivo).lastModified().toMSecsSinceEpoch()));
}
