#include "platform/TravaPasta.h"

#include "common/ChamadasSistema.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QSysInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <system_error>
#include <thread>
#include <unistd.h>
#include <vector>

using namespace vivez;

namespace {

void grava(const QString& caminho, const QByteArray& bytes)
{
    QFile f(caminho);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << caminho.toStdString();
    f.write(bytes);
}

QByteArray le(const QString& caminho)
{
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<ausente>");
}

// Sets the time of last change of `caminho` (nanoseconds).
void defineAlterado(const QString& caminho, qint64 ns)
{
    const struct timespec tempos[2] = {{0, UTIME_OMIT}, {time_t(ns / 1000000000), long(ns % 1000000000)}};
    ASSERT_EQ(0, ::utimensat(AT_FDCWD, QFile::encodeName(caminho).constData(), tempos, 0)) << caminho.toStdString();
}

// Gives the file `caminho` the time of change `quando`.
void defineAlteradoEm(const QString& caminho, const QDateTime& quando)
{
    defineAlterado(caminho, quando.toMSecsSinceEpoch() * 1000000);
}

} // namespace

// Another's lock is a dead run's, and broken, by what this machine can tell
// of it: its process (this machine's), or how long it has not been renewed,
// told by the disk's own clock; one whose time is far ahead of the disk's
// is watched for renewal instead. A live one holds.
TEST(TravaPasta, AnotherRunsLockIsBrokenOnlyWhenItsRunIsDead)
{
    const QByteArray outra = "4242\nvivez\noutra-estacao\n0123456789abcdef0123456789abcdef\n";
    const QByteArray clone = "4242\nvivez\n" + QSysInfo::machineHostName().toUtf8() + "\n0123456789abcdef0123456789abcdef\n";
    const QByteArray outroBoot = QByteArray::number(qint64(::getpid())) + "\nvivez\n" + QSysInfo::machineHostName().toUtf8()
                                 + '\n' + QSysInfo::machineUniqueId() + "\nnao-e-este-boot\n";
    const QByteArray viva = QByteArray::number(qint64(::getpid())) + "\nvivez\n\n";
    struct Caso {
        const char* nome;
        QByteArray conteudo;
        qint64 segundos;   // its time of change, from now
        bool quebrada;
    };
    const Caso casos[] = {
        {"this machine, a process that is gone", "2147483000\nvivez\n\n", 0, true},
        {"this machine, a live process", viva, 0, false},
        {"this machine since before its start", outroBoot, 0, true},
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
        EXPECT_EQ((QStringList{QStringLiteral(".."), QStringLiteral(".")}), QDir(d.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System, QDir::Reversed));
    }
}

// A held lock is renewed every few seconds, and another's wait sees it.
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
    viva.solta();
    EXPECT_FALSE(QFileInfo::exists(arquivo));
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
