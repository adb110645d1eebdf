#include "platform/PastaProvisoria.h"

#include "common/ChamadasSistema.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cerrno>
#include <sys/wait.h>
#include <unistd.h>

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

// Every entry of a folder with its bytes ("<pasta>" for a folder).
QMap<QString, QByteArray> retrato(const QString& pasta)
{
    QMap<QString, QByteArray> r;
    for (const QFileInfo& i : QDir(pasta).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot)) {
        QFile f(i.filePath());
        r.insert(i.fileName(), i.isDir() ? QByteArray("<pasta>") : f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray());
    }
    return r;
}

// The target "saida" inside a folder of the test's own, holding two files.
class PastaProvisoriaTeste : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(QDir(base.path()).mkdir(QStringLiteral("saida")));
        grava(saida() + QStringLiteral("A.txt"), "A antigo");
        grava(saida() + QStringLiteral("B.txt"), "B antigo");
    }
    QString saida() const { return base.path() + QStringLiteral("/saida/"); }
    // A run's folder of its own making beside the target, as a run left it.
    QString sobra(const QString& seis) const { return base.path() + QStringLiteral("/.vivez-saida-") + seis + QLatin1Char('/'); }
    QStringList sobras() const
    {
        return QDir(base.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).filter(QStringLiteral(".vivez-"));
    }

    QTemporaryDir base;
};

} // namespace

TEST_F(PastaProvisoriaTeste, FilesWaitBesideTheTargetAndGoInTogether)
{
    {
        PastaProvisoria p(saida());
        ASSERT_TRUE(p.ok()) << p.erro().toStdString();
        EXPECT_EQ(saida(), p.destino());
        // Beside the target, hidden, on the same disk.
        EXPECT_EQ(QDir::cleanPath(base.path()), QFileInfo(QDir::cleanPath(p.caminho())).absolutePath());
        EXPECT_TRUE(QFileInfo(QDir::cleanPath(p.caminho())).fileName().startsWith(QStringLiteral(".vivez-saida-")));
        grava(p.caminho() + QStringLiteral("A.txt"), "A novo");
        grava(p.caminho() + QStringLiteral("C.txt"), "C novo");
        EXPECT_EQ((QMap<QString, QByteArray>{{"A.txt", "A antigo"}, {"B.txt", "B antigo"}}), retrato(saida()));
        ASSERT_TRUE(p.confirma({QStringLiteral("A.txt"), QStringLiteral("C.txt")})) << p.erro().toStdString();
        EXPECT_EQ((QMap<QString, QByteArray>{{"A.txt", "A novo"}, {"B.txt", "B antigo"}, {"C.txt", "C novo"}}),
                  retrato(saida()));
    }
    EXPECT_EQ(QStringList(), sobras());
}

TEST_F(PastaProvisoriaTeste, NotConfirmedOrFailingTheTargetStaysAsItWas)
{
    const QMap<QString, QByteArray> antes = retrato(saida());
    {   // the run stopped: nothing goes in
        PastaProvisoria p(saida());
        grava(p.caminho() + QStringLiteral("A.txt"), "A novo");
    }
    EXPECT_EQ(antes, retrato(saida()));
    EXPECT_EQ(QStringList(), sobras());

    // A folder of the user's under the name of the second file: the first
    // goes back as it was, the folder stays.
    ASSERT_TRUE(QDir(saida()).mkdir(QStringLiteral("C.txt")));
    const QMap<QString, QByteArray> comPasta = retrato(saida());
    {
        PastaProvisoria p(saida());
        grava(p.caminho() + QStringLiteral("A.txt"), "A novo");
        grava(p.caminho() + QStringLiteral("C.txt"), "C novo");
        EXPECT_FALSE(p.confirma({QStringLiteral("A.txt"), QStringLiteral("C.txt")}));
        EXPECT_EQ(QStringLiteral("Não foi possível gravar o arquivo %1C.txt: existe uma pasta com esse nome.").arg(saida()),
                  p.erro());
    }
    EXPECT_EQ(comPasta, retrato(saida()));
    EXPECT_EQ(QStringList(), sobras());
}

// The root of a disk of its own (as a removable disk's folder): the folder
// beside it would be on another disk, so the files wait hidden inside it.
TEST(PastaProvisoria, AtTheRootOfADiskTheFilesWaitHiddenInsideIt)
{
    const QString shm = QStringLiteral("/dev/shm");
    if (!QFileInfo(shm).isDir() || !QFileInfo(shm).isWritable())
        GTEST_SKIP() << "no /dev/shm";
    const QString nome = QStringLiteral("vivez-teste-%1.txt").arg(QCoreApplication::applicationPid());
    QString propria;
    {
        PastaProvisoria p(shm);
        propria = p.caminho();
        ASSERT_TRUE(p.ok()) << p.erro().toStdString();
        EXPECT_TRUE(p.caminho().startsWith(shm + QStringLiteral("/.vivez-"))) << p.caminho().toStdString();
        grava(p.caminho() + nome, "x");
        ASSERT_TRUE(p.confirma({nome}));
    }
    QFile f(shm + QLatin1Char('/') + nome);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(QByteArray("x"), f.readAll());
    f.remove();
    EXPECT_FALSE(QFileInfo::exists(propria));
}

TEST_F(PastaProvisoriaTeste, TheNextRunRemovesWhatAKilledRunLeftAndNothingElse)
{
    const auto pasta = [this](const QString& nome, const QByteArray& trava) {
        const QString p = base.path() + QLatin1Char('/') + nome;
        EXPECT_TRUE(QDir().mkpath(p));
        if (!trava.isNull())
            grava(p + QStringLiteral("/.trava"), trava);
        grava(p + QStringLiteral("/000123032013Empenhos.txt"), "meio arquivo");
        return p;
    };
    // Killed: its lock names a process that no longer exists.
    pasta(QStringLiteral(".vivez-saida-morta1"), "2147483000\nvivez\n\n");
    // Killed as it ended, its lock gone: the earlier files of a finished
    // move-in are left (there is no list of moves to put back).
    const QString semTrava = pasta(QStringLiteral(".vivez-saida-fim0k1"), QByteArray());
    ASSERT_TRUE(QDir().mkpath(semTrava + QStringLiteral("/.anteriores")));
    for (int i = 1; i <= 34; ++i)
        grava(semTrava + QStringLiteral("/.anteriores/000123032013Arquivo%1.txt").arg(i), "anterior");
    // Killed as it began, before its lock was made.
    ASSERT_TRUE(QDir().mkpath(base.path() + QStringLiteral("/.vivez-saida-Inic10")));
    // Another folder's leftover, a folder of the user's (not a name the
    // program gives), and a leftover inside the target.
    pasta(QStringLiteral(".vivez-outra-morta2"), "2147483000\nvivez\n\n");
    pasta(QStringLiteral(".vivez-saida-dousuario"), QByteArray());
    ASSERT_TRUE(QDir().mkpath(saida() + QStringLiteral(".vivez-morta3")));
    grava(saida() + QStringLiteral(".vivez-morta3/.trava"), "2147483000\nvivez\n\n");

    PastaProvisoria viva(saida());   // a run alive now
    ASSERT_TRUE(viva.ok());
    PastaProvisoria::limpaSobras(saida());
    QStringList restam = sobras();
    restam.sort();
    QStringList esperadas{QStringLiteral(".vivez-outra-morta2"), QStringLiteral(".vivez-saida-dousuario"),
                          QFileInfo(QDir::cleanPath(viva.caminho())).fileName()};
    esperadas.sort();
    EXPECT_EQ(esperadas, restam);
    EXPECT_EQ((QMap<QString, QByteArray>{{"A.txt", "A antigo"}, {"B.txt", "B antigo"}}), retrato(saida()));
    // The live run's folder is whole.
    EXPECT_EQ((QMap<QString, QByteArray>{{".trava", le(viva.caminho() + QStringLiteral(".trava"))}}), retrato(viva.caminho()));
}

// A run killed while it moved its files in, with its lock or after its lock
// went: the next run puts the target back as it was before (what it replaced
// returns, what it added goes), then removes the folder.
TEST_F(PastaProvisoriaTeste, AMoveCutShortIsPutBackByTheNextRun)
{
    const QMap<QString, QByteArray> antes = retrato(saida());
    for (const QByteArray trava : {QByteArray("2147483000\nvivez\n\n"), QByteArray()}) {
        SCOPED_TRACE(trava.isNull() ? "without its lock" : "with a lock of a process that is gone");
        const QString morta = sobra(QStringLiteral("morta4"));
        ASSERT_TRUE(QDir().mkpath(morta + QStringLiteral(".anteriores")));
        if (!trava.isNull())
            grava(morta + QStringLiteral(".trava"), trava);
        grava(morta + QStringLiteral(".anteriores/.lista"), (saida() + QStringLiteral("\nC.txt\nA.txt\nB.txt")).toUtf8());
        // C.txt (new) and A.txt were moved in, A.txt's earlier file set aside;
        // B.txt was not reached.
        grava(saida() + QStringLiteral("C.txt"), "C novo");
        ASSERT_TRUE(QFile::rename(saida() + QStringLiteral("A.txt"), morta + QStringLiteral(".anteriores/A.txt")));
        grava(saida() + QStringLiteral("A.txt"), "A novo");
        grava(morta + QStringLiteral("B.txt"), "B novo");

        PastaProvisoria::limpaSobras(saida());
        EXPECT_EQ(antes, retrato(saida()));
        EXPECT_EQ(QStringList(), sobras());
    }
}

namespace {

// How the target's disk takes the files: with hard links, the file a run
// replaces is linked aside and replaced in one step; a disk without them (a
// removable disk's) refuses the link, and the file is moved aside first.
struct ModoDisco {
    const char* nome;
    bool semLinks;
};
const ModoDisco ModosDisco[] = {{"disk with links", false}, {"disk without links", true}};

int semLinks(const teste::ChamadaSistema& c, const ModoDisco& modo)
{
    return modo.semLinks && c.nome == "link" ? EPERM : 0;
}

} // namespace

// A move that fails (a folder of the user's under the name of the last file)
// leaves the target as it was on either kind of disk.
TEST_F(PastaProvisoriaTeste, AFailedMoveLeavesTheTargetAsItWasOnEitherDisk)
{
    ASSERT_TRUE(QDir(saida()).mkdir(QStringLiteral("C.txt")));
    const QMap<QString, QByteArray> antes = retrato(saida());
    for (const ModoDisco& modo : ModosDisco) {
        SCOPED_TRACE(modo.nome);
        teste::FalhaSistema disco([&](const teste::ChamadaSistema& c) { return semLinks(c, modo); });
        {
            PastaProvisoria p(saida());
            for (const char* nome : {"A.txt", "B.txt", "C.txt", "D.txt"})
                grava(p.caminho() + QLatin1String(nome), QByteArray(nome) + " novo");
            EXPECT_FALSE(p.confirma({QStringLiteral("A.txt"), QStringLiteral("D.txt"), QStringLiteral("B.txt"),
                                     QStringLiteral("C.txt")}));
            EXPECT_EQ(QStringLiteral("Não foi possível gravar o arquivo %1C.txt: existe uma pasta com esse nome.").arg(saida()),
                      p.erro());
            EXPECT_EQ(QString(), p.anterioresGuardados());
            EXPECT_EQ(antes, retrato(saida()));
        }
        EXPECT_EQ(QStringList(), sobras());
    }
}

// A run killed at any point of its move-in, of putting the target back after
// a move that failed, or of its end: the user's folder never lacks a file it
// had where the disk has links (elsewhere the list of moves stays while one
// is missing), and the next run leaves the target as it was before the run,
// or, once every file was in, as the run left it; no folder of the run
// remains.
//
// The run goes on in a child process that dies at its n-th write, rename,
// link, unlink or rmdir in the test's folder; n grows until the run ends.
TEST_F(PastaProvisoriaTeste, ARunKilledAtAnyPointLeavesNoFileLostAndTheNextRunCleansUp)
{
    constexpr int Morta = 77;
    for (const ModoDisco& modo : ModosDisco) {
        for (const bool falha : {false, true}) {
            SCOPED_TRACE(modo.nome);
            SCOPED_TRACE(falha ? "the last file cannot go in" : "every file goes in");
            // A folder of the user's under the name of the last file stops the move.
            QStringList nomes{QStringLiteral("C.txt"), QStringLiteral("A.txt"), QStringLiteral("B.txt")};
            if (falha) {
                nomes << QStringLiteral("D.txt");
                ASSERT_TRUE(QDir(saida()).mkdir(QStringLiteral("D.txt")));
            }
            const QMap<QString, QByteArray> antes = retrato(saida());
            const QMap<QString, QByteArray> depois =
                falha ? antes : QMap<QString, QByteArray>{{"A.txt", "A novo"}, {"B.txt", "B novo"}, {"C.txt", "C novo"}};
            int passo = 1;
            for (;; ++passo) {
                SCOPED_TRACE(passo);
                const pid_t filho = ::fork();
                ASSERT_GE(filho, 0);
                if (filho == 0) {
                    int n = 0;
                    bool armado = false;   // from the run's start, its folder and lock made
                    teste::FalhaSistema f([&](const teste::ChamadaSistema& c) {
                        if (!armado || !c.de.startsWith(base.path()))
                            return 0;
                        if (++n == passo)
                            ::_exit(Morta);
                        return semLinks(c, modo);
                    });
                    bool ok = false;
                    {
                        PastaProvisoria p(saida());
                        armado = true;
                        for (const QString& nome : std::as_const(nomes))
                            grava(p.caminho() + nome, nome.left(1).toLatin1() + " novo");
                        ok = p.confirma(nomes);
                    }
                    ::_exit(ok ? 0 : 1);
                }
                int estado = 0;
                ASSERT_EQ(filho, ::waitpid(filho, &estado, 0));
                ASSERT_TRUE(WIFEXITED(estado));
                const int fim = WEXITSTATUS(estado);
                ASSERT_TRUE(fim == Morta || fim == (falha ? 1 : 0)) << fim;

                QStringList listas;
                for (const QString& s : sobras())
                    if (QFileInfo::exists(base.path() + QLatin1Char('/') + s + QStringLiteral("/.anteriores/.lista")))
                        listas << s;
                const QMap<QString, QByteArray> agora = retrato(saida());
                for (auto it = antes.cbegin(); it != antes.cend(); ++it)
                    EXPECT_TRUE(agora.contains(it.key()) || (modo.semLinks && !listas.isEmpty())) << it.key().toStdString();

                // Killed before the move-in, or while it was on, the run leaves
                // nothing in; once it ended (the list gone), all of it.
                PastaProvisoria::limpaSobras(saida());
                EXPECT_EQ(listas.isEmpty() && agora == depois ? depois : antes, retrato(saida()));
                EXPECT_EQ(QStringList(), sobras());

                // The target as before, for the next point.
                QFile::remove(saida() + QStringLiteral("C.txt"));
                grava(saida() + QStringLiteral("A.txt"), "A antigo");
                grava(saida() + QStringLiteral("B.txt"), "B antigo");
                if (fim != Morta)
                    break;
            }
            // Its files and list written, each file moved in, the list and the
            // folder removed: a run takes that many steps at least.
            EXPECT_GT(passo, 10);
            QDir(saida()).rmdir(QStringLiteral("D.txt"));
        }
    }
}

// The target cannot be put back after a failed move (its earlier files cannot
// return): the run's folder stays with them, the message says where, and the
// next runs try again, removing the folder only once they are back.
TEST_F(PastaProvisoriaTeste, EarlierFilesThatCannotGoBackStayWhereTheMessageSays)
{
    ASSERT_TRUE(QDir(saida()).mkdir(QStringLiteral("C.txt")));   // the last file cannot go in
    const QMap<QString, QByteArray> antes = retrato(saida());
    const auto naoVoltam = [](const teste::ChamadaSistema& c) {
        return c.nome == "rename" && c.de.contains(QStringLiteral("/.anteriores/")) ? EBUSY : 0;
    };
    QString pasta;
    {
        PastaProvisoria p(saida());
        pasta = p.caminho();
        for (const char* nome : {"A.txt", "B.txt", "C.txt"})
            grava(p.caminho() + QLatin1String(nome), QByteArray(nome, 1) + " novo");
        teste::FalhaSistema falha(naoVoltam);
        EXPECT_FALSE(p.confirma({QStringLiteral("A.txt"), QStringLiteral("B.txt"), QStringLiteral("C.txt")}));
        EXPECT_EQ(QStringLiteral("Não foi possível gravar o arquivo %1C.txt: existe uma pasta com esse nome.\n\n"
                                 "A pasta %1 não pôde voltar a ser como era (B.txt: o arquivo está em uso; A.txt: o "
                                 "arquivo está em uso). Os arquivos que estavam nela e não voltaram estão guardados "
                                 "em %2.anteriores/.")
                      .arg(saida(), pasta),
                  p.erro());
        EXPECT_EQ(pasta + QStringLiteral(".anteriores/"), p.anterioresGuardados());
    }
    // Kept, without its lock, with the earlier files.
    const auto guardados = [&] {
        return QMap<QString, QByteArray>{{"A.txt", le(pasta + QStringLiteral(".anteriores/A.txt"))},
                                         {"B.txt", le(pasta + QStringLiteral(".anteriores/B.txt"))}};
    };
    const QMap<QString, QByteArray> anteriores{{"A.txt", "A antigo"}, {"B.txt", "B antigo"}};
    EXPECT_EQ(anteriores, guardados());
    EXPECT_FALSE(QFileInfo::exists(pasta + QStringLiteral(".trava")));

    {   // still they cannot go back: the folder stays
        teste::FalhaSistema falha(naoVoltam);
        PastaProvisoria::limpaSobras(saida());
    }
    EXPECT_EQ(anteriores, guardados());
    EXPECT_FALSE(QFileInfo::exists(pasta + QStringLiteral(".trava")));

    PastaProvisoria::limpaSobras(saida());
    EXPECT_EQ(antes, retrato(saida()));
    EXPECT_EQ(QStringList(), sobras());
}
