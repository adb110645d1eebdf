#include "platform/PastaProvisoria.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace vivez;

namespace {

void grava(const QString& caminho, const QByteArray& bytes)
{
    QFile f(caminho);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << caminho.toStdString();
    f.write(bytes);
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
    };
    // Killed: its lock names a process that no longer exists.
    pasta(QStringLiteral(".vivez-saida-morta1"), "2147483000\nvivez\n\n");
    // Another folder's leftover, a folder of the user's without a lock, and a
    // leftover inside the target.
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
}

// A run killed while it moved its files in: the next run puts the target back
// as it was before (what it replaced returns, what it added goes).
TEST_F(PastaProvisoriaTeste, AMoveCutShortIsPutBackByTheNextRun)
{
    const QMap<QString, QByteArray> antes = retrato(saida());
    const QString morta = base.path() + QStringLiteral("/.vivez-saida-morta");
    ASSERT_TRUE(QDir().mkpath(morta + QStringLiteral("/.anteriores")));
    grava(morta + QStringLiteral("/.trava"), "2147483000\nvivez\n\n");
    grava(morta + QStringLiteral("/.anteriores/.lista"), (saida() + QStringLiteral("\nC.txt\nA.txt\nB.txt")).toUtf8());
    // C.txt (new) and A.txt were moved in, A.txt's earlier file set aside;
    // B.txt was not reached.
    grava(saida() + QStringLiteral("C.txt"), "C novo");
    ASSERT_TRUE(QFile::rename(saida() + QStringLiteral("A.txt"), morta + QStringLiteral("/.anteriores/A.txt")));
    grava(saida() + QStringLiteral("A.txt"), "A novo");
    grava(morta + QStringLiteral("/B.txt"), "B novo");

    PastaProvisoria::limpaSobras(saida());
    EXPECT_EQ(antes, retrato(saida()));
    EXPECT_EQ(QStringList(), sobras());
}
