#include "platform/PastaProvisoria.h"
#include "platform/TravaPasta.h"

#include "common/ChamadasSistema.h"
#include "common/ValoresLegiveis.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QProcess>
#include <QRegularExpression>
#include <QMap>
#include <QSaveFile>
#include <QSemaphore>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <grp.h>
#include <functional>
#include <memory>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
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

// The mark a run writes in its folder `pasta` for the target folder named
// `destino`: a line of the program's own, then the names of its files.
QByteArray textoMarca(const QStringList& nomes, const QString& destino = QStringLiteral("saida"))
{
    return (QStringList{QStringLiteral("vivez-geracao\t") + destino} + nomes).join(QLatin1Char('\n')).toUtf8();
}

void marca(const QString& pasta, const QStringList& nomes, const QString& destino = QStringLiteral("saida"))
{
    grava(pasta + QStringLiteral(".geracao"), textoMarca(nomes, destino));
}

// The time of last change of `caminho`, in nanoseconds, as the list keeps it.
qint64 alterado(const QString& caminho)
{
    struct stat s {};
    EXPECT_EQ(0, ::lstat(QFile::encodeName(caminho).constData(), &s)) << caminho.toStdString();
    return qint64(s.st_mtim.tv_sec) * 1000000000 + s.st_mtim.tv_nsec;
}

// Sets the time of last change of `caminho` (nanoseconds).
void defineAlterado(const QString& caminho, qint64 ns)
{
    const struct timespec tempos[2] = {{0, UTIME_OMIT}, {time_t(ns / 1000000000), long(ns % 1000000000)}};
    ASSERT_EQ(0, ::utimensat(AT_FDCWD, QFile::encodeName(caminho).constData(), tempos, 0)) << caminho.toStdString();
}

// The list of moves of a run, as the run writes it: each name with the time
// of last change and the digest of the run's file, now at `arquivos` (same
// order).
QByteArray listaMovimentos(const QStringList& nomes, const QStringList& arquivos)
{
    QStringList linhas{QStringLiteral("vivez-movimentos")};
    for (qsizetype i = 0; i < nomes.size(); ++i)
        linhas << QStringLiteral("%1\t%2\t%3")
                      .arg(nomes.at(i))
                      .arg(alterado(arquivos.at(i)))
                      .arg(QLatin1String(QCryptographicHash::hash(le(arquivos.at(i)), QCryptographicHash::Sha256).toHex()));
    return linhas.join(QLatin1Char('\n')).toUtf8();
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
        PastaProvisoria p(saida(), {QStringLiteral("A.txt"), QStringLiteral("C.txt")});
        ASSERT_TRUE(p.ok()) << p.erro().toStdString();
        EXPECT_EQ(saida(), p.destino());
        // Beside the target, hidden, on the same disk.
        EXPECT_EQ(QDir::cleanPath(base.path()), QFileInfo(QDir::cleanPath(p.caminho())).absolutePath());
        EXPECT_TRUE(QFileInfo(QDir::cleanPath(p.caminho())).fileName().startsWith(QStringLiteral(".vivez-saida-")));
        grava(p.caminho() + QStringLiteral("A.txt"), "A novo");
        grava(p.caminho() + QStringLiteral("C.txt"), "C novo");
        EXPECT_EQ((QMap<QString, QByteArray>{{"A.txt", "A antigo"}, {"B.txt", "B antigo"}}), retrato(saida()));
        ASSERT_TRUE(p.confirma()) << p.erro().toStdString();
        EXPECT_EQ((QMap<QString, QByteArray>{{"A.txt", "A novo"}, {"B.txt", "B antigo"}, {"C.txt", "C novo"}}),
                  retrato(saida()));
    }
    EXPECT_EQ(QStringList(), sobras());
}

TEST_F(PastaProvisoriaTeste, NotConfirmedOrFailingTheTargetStaysAsItWas)
{
    const QMap<QString, QByteArray> antes = retrato(saida());
    {   // the run stopped: nothing goes in
        PastaProvisoria p(saida(), {QStringLiteral("A.txt")});
        grava(p.caminho() + QStringLiteral("A.txt"), "A novo");
    }
    EXPECT_EQ(antes, retrato(saida()));
    EXPECT_EQ(QStringList(), sobras());

    // A folder of the user's under the name of the second file: the first
    // goes back as it was, the folder stays.
    ASSERT_TRUE(QDir(saida()).mkdir(QStringLiteral("C.txt")));
    const QMap<QString, QByteArray> comPasta = retrato(saida());
    {
        PastaProvisoria p(saida(), {QStringLiteral("A.txt"), QStringLiteral("C.txt")});
        grava(p.caminho() + QStringLiteral("A.txt"), "A novo");
        grava(p.caminho() + QStringLiteral("C.txt"), "C novo");
        EXPECT_FALSE(p.confirma());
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
        PastaProvisoria p(shm, {nome});
        propria = p.caminho();
        ASSERT_TRUE(p.ok()) << p.erro().toStdString();
        EXPECT_TRUE(p.caminho().startsWith(shm + QStringLiteral("/.vivez-"))) << p.caminho().toStdString();
        grava(p.caminho() + nome, "x");
        ASSERT_TRUE(p.confirma());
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
        marca(p + QLatin1Char('/'), {QStringLiteral("000123032013Empenhos.txt")});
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
    QStringList nomes{QStringLiteral("000123032013Empenhos.txt")};
    for (int i = 1; i <= 34; ++i) {
        nomes << QStringLiteral("000123032013Arquivo%1.txt").arg(i);
        grava(semTrava + QStringLiteral("/.anteriores/") + nomes.last(), "anterior");
    }
    marca(semTrava + QLatin1Char('/'), nomes);
    // Killed as it began, before its lock was made.
    ASSERT_TRUE(QDir().mkpath(base.path() + QStringLiteral("/.vivez-saida-Inic10")));
    // Another folder's leftover, a folder of the user's (not a name the
    // program gives), and a leftover inside the target.
    pasta(QStringLiteral(".vivez-outra-morta2"), "2147483000\nvivez\n\n");
    pasta(QStringLiteral(".vivez-saida-dousuario"), QByteArray());
    ASSERT_TRUE(QDir().mkpath(saida() + QStringLiteral(".vivez-morta3")));
    marca(saida() + QStringLiteral(".vivez-morta3/"), {});
    grava(saida() + QStringLiteral(".vivez-morta3/.trava"), "2147483000\nvivez\n\n");

    PastaProvisoria viva(saida(), {QStringLiteral("A.txt")});   // a run alive now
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
    EXPECT_EQ((QMap<QString, QByteArray>{{".geracao", textoMarca({QStringLiteral("A.txt")})},
                                         {".trava", le(viva.caminho() + QStringLiteral(".trava"))}}),
              retrato(viva.caminho()));
}

// A folder that a run did not make is never emptied, moved or removed,
// whatever its name; in a run's folder only what a run writes there goes,
// and the folder stays when anything else is in it.
TEST_F(PastaProvisoriaTeste, FoldersARunDidNotMakeAndFilesItDidNotWriteAreNeverTouched)
{
    const QByteArray morto = "2147483000\nvivez\n\n";   // the lock of a process that is gone
    struct Caso {
        const char* nome;
        QString pasta;                        // under the test's folder
        QMap<QString, QByteArray> antes;      // its files
        QMap<QString, QByteArray> depois;     // empty: as before
    };
    const QMap<QString, QByteArray> doUsuario{{"copia.txt", "do usuário"}, {"000123032013Empenhos.txt", "de março"}};
    const QByteArray marcaEmpenhos = textoMarca({QStringLiteral("000123032013Empenhos.txt")});
    const Caso casos[] = {
        {"the user's folder inside the target", QStringLiteral("saida/.vivez-backup"), doUsuario, {}},
        {"the user's folder beside the target", QStringLiteral(".vivez-saida-backup"), doUsuario, {}},
        {"the user's folder beside the target with a lock file in it", QStringLiteral(".vivez-saida-backup"),
         {{"copia.txt", "do usuário"}, {".trava", morto}}, {}},
        {"the user's folder inside the target with a file of the user's named as the mark",
         QStringLiteral("saida/.vivez-abc123"), {{".geracao", "A.txt\nB.txt\ncopia.txt"}, {"copia.txt", "do usuário"}}, {}},
        {"the user's folder beside the target with a file of the user's named as the mark",
         QStringLiteral(".vivez-saida-abc123"), {{".geracao", "000123032013Empenhos.txt"}, {".trava", morto}, {"000123032013Empenhos.txt", "de março"}}, {}},
        {"a mark for another folder of that name's leftovers", QStringLiteral(".vivez-saida-abc124"),
         {{".geracao", textoMarca({QStringLiteral("000123032013Empenhos.txt")}, QStringLiteral("outra"))}, {".trava", morto},
          {"000123032013Empenhos.txt", "de março"}}, {}},
        {"a lock of a process that is gone beside a mark that is not the program's", QStringLiteral(".vivez-saida-abc125"),
         {{".geracao", "notas do usuário"}, {".trava", morto}}, {}},
        {"a lock of a process that is gone beside a mark for another folder", QStringLiteral(".vivez-saida-abc126"),
         {{".geracao", textoMarca({}, QStringLiteral("outra"))}, {".trava", morto}}, {}},
        {"a killed run's folder with a file of the user's in it", QStringLiteral(".vivez-saida-morta5"),
         {{".geracao", marcaEmpenhos}, {".trava", morto}, {"000123032013Empenhos.txt", "meio arquivo"},
          {"000123032013Empenhos.txt.AbCdEf", "meio arquivo"}, {"nota.txt", "do usuário"}},
         {{".geracao", marcaEmpenhos}, {"nota.txt", "do usuário"}}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        const QString pasta = base.path() + QLatin1Char('/') + c.pasta + QLatin1Char('/');
        ASSERT_TRUE(QDir().mkpath(pasta));
        for (auto it = c.antes.cbegin(); it != c.antes.cend(); ++it)
            grava(pasta + it.key(), it.value());
        const QMap<QString, QByteArray> saidaAntes = retrato(saida());

        EXPECT_EQ(QString(), PastaProvisoria::limpaSobras(saida()));
        EXPECT_EQ(c.depois.isEmpty() ? c.antes : c.depois, retrato(pasta));
        EXPECT_EQ(saidaAntes, retrato(saida()));
        ASSERT_TRUE(QDir(pasta).removeRecursively());
    }
}

// A run killed while it moved its files in, with its lock or after its lock
// went: the next run puts the target back as it was before (what it replaced
// returns, what it added goes), then removes the folder; but only where the
// target still holds the file the killed run moved in: a file changed by hand
// since stays, and so does the earlier copy, kept where the message says
// and never removed by a later run.
TEST_F(PastaProvisoriaTeste, AMoveCutShortIsPutBackByTheNextRunOnlyOverItsOwnFiles)
{
    struct Caso {
        const char* nome;
        QByteArray trava;        // null: none
        bool substituidos;       // A.txt and C.txt replaced by hand since
    };
    const Caso casos[] = {
        {"without its lock", QByteArray(), false},
        {"with a lock of a process that is gone", "2147483000\nvivez\n\n", false},
        {"files replaced by hand since", "2147483000\nvivez\n\n", true},
    };
    const QMap<QString, QByteArray> antes = retrato(saida());
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        const QString morta = sobra(QStringLiteral("morta4"));
        ASSERT_TRUE(QDir().mkpath(morta + QStringLiteral(".anteriores")));
        const QStringList nomes{QStringLiteral("C.txt"), QStringLiteral("A.txt"), QStringLiteral("B.txt")};
        marca(morta, nomes);
        if (!c.trava.isNull())
            grava(morta + QStringLiteral(".trava"), c.trava);
        // C.txt (new) and A.txt were moved in, A.txt's earlier file set aside;
        // B.txt was not reached.
        grava(saida() + QStringLiteral("C.txt"), "C novo");
        ASSERT_TRUE(QFile::rename(saida() + QStringLiteral("A.txt"), morta + QStringLiteral(".anteriores/A.txt")));
        grava(saida() + QStringLiteral("A.txt"), "A novo");
        grava(morta + QStringLiteral("B.txt"), "B novo");
        grava(morta + QStringLiteral(".anteriores/.lista"),
              listaMovimentos(nomes,
                              {saida() + QStringLiteral("C.txt"), saida() + QStringLiteral("A.txt"), morta + QStringLiteral("B.txt")}));
        QMap<QString, QByteArray> depois = antes;
        if (c.substituidos) {
            for (const char* nome : {"A.txt", "C.txt"}) {
                const QString alvo = saida() + QLatin1String(nome);
                grava(alvo + QStringLiteral(".posterior"), "posterior");
                ASSERT_TRUE(QFile::remove(alvo));
                ASSERT_TRUE(QFile::rename(alvo + QStringLiteral(".posterior"), alvo));
                depois.insert(QLatin1String(nome), "posterior");
            }
        }

        const QString guardado = QStringLiteral("Na pasta %1, A.txt foi alterado depois de uma geração interrompida e "
                                                "ficou como está; o arquivo que estava no lugar dele antes daquela "
                                                "geração foi guardado em %2.guardados/.")
                                     .arg(saida(), morta);
        EXPECT_EQ(c.substituidos ? guardado : QString(), PastaProvisoria::limpaSobras(saida()));
        EXPECT_EQ(depois, retrato(saida()));
        if (c.substituidos) {
            // The kept copy stays through later runs.
            EXPECT_EQ(QString(), PastaProvisoria::limpaSobras(saida()));
            EXPECT_EQ((QMap<QString, QByteArray>{{".geracao", textoMarca(nomes)}, {".guardados", "<pasta>"}}), retrato(morta));
            EXPECT_EQ(QByteArray("A antigo"), le(morta + QStringLiteral(".guardados/A.txt")));
            ASSERT_TRUE(QDir(morta).removeRecursively());
        }
        EXPECT_EQ(QStringList(), sobras());
        QFile::remove(saida() + QStringLiteral("C.txt"));
        grava(saida() + QStringLiteral("A.txt"), "A antigo");
    }
}

namespace {

// Gives the file `caminho` the time of change `quando`.
void defineAlteradoEm(const QString& caminho, const QDateTime& quando)
{
    defineAlterado(caminho, quando.toMSecsSinceEpoch() * 1000000);
}

// The time "HH:mm" that `texto` gives after "a partir das ", as the next such
// time from `desde`.
QDateTime horaDoTexto(const QString& texto, const QDateTime& desde)
{
    const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("a partir das (\\d\\d):(\\d\\d)")).match(texto);
    if (!m.hasMatch())
        return QDateTime();
    QDateTime hora(desde.date(), QTime(m.captured(1).toInt(), m.captured(2).toInt()));
    return hora < desde.addSecs(-60) ? hora.addDays(1) : hora;
}

} // namespace

// A run killed on another workstation (its own host name and machine id)
// while it moved its files in: its locks are no longer renewed. A run at
// once is refused, saying from when a run will put the killed one back; at
// that time a run does, then writes its own files.
TEST_F(PastaProvisoriaTeste, AKilledRunOfAnotherWorkstationIsPutBackFromTheTimeTheMessageGives)
{
    const QStringList janeiro{QStringLiteral("A.txt"), QStringLiteral("B.txt"), QStringLiteral("C.txt")};
    const QString morta = sobra(QStringLiteral("outra1"));
    ASSERT_TRUE(QDir().mkpath(morta + QStringLiteral(".anteriores")));
    marca(morta, janeiro);
    const QByteArray outraEstacao = "4242\nvivez\noutra-estacao\n0123456789abcdef0123456789abcdef\n";
    grava(morta + QStringLiteral(".trava"), outraEstacao);
    grava(saida() + QStringLiteral(".vivez-trava"), outraEstacao);
    // Killed after A.txt went in over its earlier file, and C.txt (new).
    ASSERT_TRUE(QFile::rename(saida() + QStringLiteral("A.txt"), morta + QStringLiteral(".anteriores/A.txt")));
    grava(saida() + QStringLiteral("A.txt"), "A da interrompida");
    grava(saida() + QStringLiteral("C.txt"), "C da interrompida");
    grava(morta + QStringLiteral("B.txt"), "B da interrompida");
    grava(morta + QStringLiteral(".anteriores/.lista"),
          listaMovimentos(janeiro, {saida() + QStringLiteral("A.txt"), morta + QStringLiteral("B.txt"), saida() + QStringLiteral("C.txt")}));
    // Its locks last renewed half a minute ago.
    const QDateTime renovada = QDateTime::currentDateTime().addSecs(-30);
    for (const QString& trava : {morta + QStringLiteral(".trava"), saida() + QStringLiteral(".vivez-trava")})
        defineAlteradoEm(trava, renovada);
    const QMap<QString, QByteArray> misturada = retrato(saida());

    const auto fevereiro = [this](bool esperado) {
        PastaProvisoria p(saida(), {QStringLiteral("F.txt")});
        grava(p.caminho() + QStringLiteral("F.txt"), "F de fevereiro");
        EXPECT_EQ(esperado, p.confirma()) << p.erro().toStdString();
        EXPECT_EQ(QString(), p.aviso());
        return p.erro();
    };
    const QString recusa = fevereiro(false);
    EXPECT_EQ(misturada, retrato(saida()));
    const QDateTime hora = horaDoTexto(recusa, renovada);
    ASSERT_TRUE(hora.isValid()) << recusa.toStdString();
    EXPECT_EQ(QStringLiteral("A pasta %1 guarda parte dos arquivos de uma geração interrompida, que uma nova geração "
                             "desfará a partir das %2. Nenhum arquivo desta geração foi gravado nela.")
                  .arg(saida(), hora.toString(QStringLiteral("HH:mm"))),
              recusa);
    // Not before the locks are two minutes unrenewed, nor much after.
    EXPECT_GE(renovada.secsTo(hora), 120);
    EXPECT_LE(renovada.secsTo(hora), 190);

    // The clock at that time: the locks as old as they will then be.
    const qint64 falta = QDateTime::currentDateTime().secsTo(hora);
    for (const QString& trava : {morta + QStringLiteral(".trava"), saida() + QStringLiteral(".vivez-trava")})
        defineAlteradoEm(trava, renovada.addSecs(-falta - 1));
    fevereiro(true);
    EXPECT_EQ((QMap<QString, QByteArray>{{"A.txt", "A antigo"}, {"B.txt", "B antigo"}, {"F.txt", "F de fevereiro"}}),
              retrato(saida()));
    EXPECT_EQ(QStringList(), sobras());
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
            PastaProvisoria p(saida(), {QStringLiteral("A.txt"), QStringLiteral("D.txt"), QStringLiteral("B.txt"),
                                        QStringLiteral("C.txt")});
            for (const char* nome : {"A.txt", "B.txt", "C.txt", "D.txt"})
                grava(p.caminho() + QLatin1String(nome), QByteArray(nome) + " novo");
            EXPECT_FALSE(p.confirma());
            EXPECT_EQ(QStringLiteral("Não foi possível gravar o arquivo %1C.txt: existe uma pasta com esse nome.").arg(saida()),
                      p.erro());
            EXPECT_TRUE(p.destinoComoEra());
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
                        // A lock file killed before its first bytes is taken
                        // as held until it is old: Qt's, not a step of the run.
                        if (!armado || !c.de.startsWith(base.path()) || (c.nome == "write" && c.de.endsWith(QStringLiteral(".vivez-trava"))))
                            return 0;
                        if (++n == passo)
                            ::_exit(Morta);
                        return semLinks(c, modo);
                    });
                    bool ok = false;
                    {
                        PastaProvisoria p(saida(), nomes);
                        armado = true;
                        for (const QString& nome : std::as_const(nomes))
                            grava(p.caminho() + nome, nome.left(1).toLatin1() + " novo");
                        ok = p.confirma();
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
                QMap<QString, QByteArray> agora = retrato(saida());
                agora.remove(QStringLiteral(".vivez-trava"));   // the lock of its moves, if it was killed holding it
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
// return, or a new file cannot leave it): the run's folder stays, the message
// says what stayed where, and the next runs try again, removing the folder
// only once all is back. A put-back that brought every file back is told as
// such, even when its list cannot go afterwards.
TEST_F(PastaProvisoriaTeste, WhatCannotGoBackIsNamedAndTheNextRunTriesAgain)
{
    ASSERT_TRUE(QDir(saida()).mkdir(QStringLiteral("D.txt")));   // the last file cannot go in
    const QMap<QString, QByteArray> antes = retrato(saida());
    struct Caso {
        const char* nome;
        std::function<int(const teste::ChamadaSistema&)> falha;
        QString naoVoltou;   // "%1" the target, "%2" the run's folder; empty: all went back
    };
    const Caso casos[] = {
        {"earlier files cannot return",
         [](const teste::ChamadaSistema& c) {
             return c.nome == "rename" && c.de.contains(QStringLiteral("/.anteriores/")) ? EBUSY : 0;
         },
         QStringLiteral("A pasta %1 não pôde voltar a ser como era (B.txt: o arquivo está em uso; A.txt: o arquivo está "
                        "em uso). Os arquivos que estavam nela e não voltaram estão guardados em %2.anteriores/.")},
        {"a new file cannot leave the target",
         [this](const teste::ChamadaSistema& c) {
             return c.nome == "rename" && c.de == saida() + QStringLiteral("C.txt") ? EBUSY : 0;
         },
         QStringLiteral("A pasta %1 não pôde voltar a ser como era (C.txt: o arquivo está em uso). A próxima geração "
                        "para esta pasta tentará de novo.")},
        {"a folder of the put-back cannot reach the disk",
         [this](const teste::ChamadaSistema& c) { return c.nome == "fsync" && c.de == QDir::cleanPath(saida()) ? EIO : 0; },
         QString()},
        {"the list cannot go after all went back",
         [](const teste::ChamadaSistema& c) { return c.nome == "unlink" && c.de.endsWith(QStringLiteral("/.lista")) ? EBUSY : 0; },
         QString()},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        QString pasta;
        {
            PastaProvisoria p(saida(), {QStringLiteral("A.txt"), QStringLiteral("B.txt"), QStringLiteral("C.txt"),
                                        QStringLiteral("D.txt")});
            pasta = p.caminho();
            for (const char* nome : {"A.txt", "B.txt", "C.txt", "D.txt"})
                grava(p.caminho() + QLatin1String(nome), QByteArray(nome, 1) + " novo");
            teste::FalhaSistema falha(c.falha);
            EXPECT_FALSE(p.confirma());
            const QString erro = QStringLiteral("Não foi possível gravar o arquivo %1D.txt: existe uma pasta com esse nome.").arg(saida());
            EXPECT_EQ(c.naoVoltou.isEmpty() ? erro : erro + QStringLiteral("\n\n") + c.naoVoltou.arg(saida(), pasta), p.erro());
            EXPECT_EQ(c.naoVoltou.isEmpty(), p.destinoComoEra());
            if (c.naoVoltou.isEmpty())
                EXPECT_EQ(antes, retrato(saida()));
        }
        // Kept, without its lock.
        EXPECT_TRUE(QFileInfo::exists(pasta + QStringLiteral(".anteriores/.lista")));
        EXPECT_FALSE(QFileInfo::exists(pasta + QStringLiteral(".trava")));
        const QMap<QString, QByteArray> ficou = retrato(saida());

        {   // still it cannot be done: all stays, and the clean-up says so
            teste::FalhaSistema falha(c.falha);
            EXPECT_EQ(c.naoVoltou.isEmpty() ? QString()
                                            : QStringLiteral("Não foi possível desfazer o que uma geração interrompida "
                                                             "deixou em %1: ")
                                                      .arg(pasta)
                                                  + c.naoVoltou.arg(saida(), pasta),
                      PastaProvisoria::limpaSobras(saida()));
        }
        EXPECT_EQ(ficou, retrato(saida()));
        EXPECT_TRUE(QFileInfo::exists(pasta + QStringLiteral(".anteriores/.lista")));

        EXPECT_EQ(QString(), PastaProvisoria::limpaSobras(saida()));
        EXPECT_EQ(antes, retrato(saida()));
        EXPECT_EQ(QStringList(), sobras());
    }
}

// The list of moves, and the folders it is in, reach the disk before the
// first move; the folders the moves changed, before the list goes. A sync
// that fails stops the move-in: before the first move nothing moves; after
// the moves, they are put back.
TEST_F(PastaProvisoriaTeste, AMoveInWhoseListOrFoldersDoNotReachTheDiskStops)
{
    struct Caso {
        const char* nome;
        QString falha;   // the file or folder whose sync fails, under the run's folder ("%1") or the target ("%2")
        QString erro;    // "%1" the run's folder, "%2" the target
        bool moveu;
    };
    const QString naoGravou = QStringLiteral("Não foi possível gravar o arquivo %1.anteriores/.lista: erro de leitura ou "
                                             "gravação no disco.");
    const Caso casos[] = {
        {"the list", QStringLiteral("%1.anteriores/.lista"), naoGravou, false},
        {"the list's folder", QStringLiteral("%1.anteriores"), naoGravou, false},
        {"the run's folder", QStringLiteral("%1"), naoGravou, false},
        {"the target after the moves", QStringLiteral("%2"),
         QStringLiteral("Não foi possível gravar no disco a pasta %2: erro de leitura ou gravação no disco."), true},
    };
    const QMap<QString, QByteArray> antes = retrato(saida());
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        PastaProvisoria p(saida(), {QStringLiteral("A.txt"), QStringLiteral("C.txt")});
        grava(p.caminho() + QStringLiteral("A.txt"), "A novo");
        grava(p.caminho() + QStringLiteral("C.txt"), "C novo");
        const auto nomeia = [&](QString texto) {
            return texto.replace(QStringLiteral("%1"), p.caminho()).replace(QStringLiteral("%2"), saida());
        };
        const QString falha = QDir::cleanPath(nomeia(c.falha));
        bool moveu = false;
        teste::FalhaSistema disco([&](const teste::ChamadaSistema& ch) {
            moveu = moveu || ((ch.nome == "rename" || ch.nome == "link") && ch.para.startsWith(saida()));
            return ch.nome == "fsync" && ch.de == falha ? EIO : 0;
        });
        EXPECT_FALSE(p.confirma());
        EXPECT_EQ(nomeia(c.erro), p.erro());
        EXPECT_EQ(c.moveu, moveu);
        EXPECT_TRUE(p.destinoComoEra());
        EXPECT_EQ(antes, retrato(saida()));
    }
}

// Two runs into one folder at once: the one that fails while it moves its
// files in puts the folder back before the other moves its own in, never
// over them. A run that finds the folder's moves held longer than a while
// gives up, saying so, and leaves the folder as it was.
TEST_F(PastaProvisoriaTeste, TwoRunsIntoOneFolderNeverUndoEachOther)
{
    const QStringList nomes{QStringLiteral("A.txt"), QStringLiteral("B.txt"), QStringLiteral("D.txt")};
    PastaProvisoria falha(saida(), nomes);
    PastaProvisoria boa(saida(), nomes);
    for (const QString& nome : nomes) {
        grava(falha.caminho() + nome, nome.left(1).toLatin1() + " da que falha");
        grava(boa.caminho() + nome, nome.left(1).toLatin1() + " da boa");
    }
    QSemaphore movendo;
    std::atomic<bool> pausou{false};
    // The failing run stops a while at its first move in, and cannot move its
    // last file.
    teste::FalhaSistema f([&](const teste::ChamadaSistema& c) {
        if (c.nome != "rename" || !c.de.startsWith(falha.caminho()))
            return 0;
        if (!pausou.exchange(true)) {
            movendo.release();
            QThread::msleep(500);
        }
        return c.de.endsWith(QStringLiteral("D.txt")) ? EIO : 0;
    });
    bool okFalha = true;
    std::thread primeira([&] { okFalha = falha.confirma(); });
    movendo.acquire();
    const bool okBoa = boa.confirma();
    primeira.join();
    EXPECT_FALSE(okFalha);
    EXPECT_TRUE(falha.destinoComoEra()) << falha.erro().toStdString();
    EXPECT_TRUE(okBoa) << boa.erro().toStdString();
    EXPECT_EQ((QMap<QString, QByteArray>{{"A.txt", "A da boa"}, {"B.txt", "B da boa"}, {"D.txt", "D da boa"}}),
              retrato(saida()));

    // A run slowed in its moves holds the folder longer than another waits:
    // the other stops, saying that a run writes there now; the slow one ends
    // well.
    PastaProvisoria lenta(saida(), nomes);
    PastaProvisoria tardia(saida(), nomes);
    for (const QString& nome : nomes) {
        grava(lenta.caminho() + nome, nome.left(1).toLatin1() + " da lenta");
        grava(tardia.caminho() + nome, "tardia");
    }
    QSemaphore lentaMovendo, tardiaDesistiu;
    teste::FalhaSistema devagar([&](const teste::ChamadaSistema& c) {
        if (c.nome == "rename" && c.de == lenta.caminho() + QStringLiteral("A.txt")) {
            lentaMovendo.release();
            tardiaDesistiu.acquire();
        }
        return 0;
    });
    bool okLenta = false;
    std::thread emAndamento([&] { okLenta = lenta.confirma(); });
    lentaMovendo.acquire();
    EXPECT_FALSE(tardia.confirma());
    tardiaDesistiu.release();
    emAndamento.join();
    EXPECT_EQ(QStringLiteral("A pasta %1 está sendo gravada agora por outra geração dos arquivos: aguarde o fim dela e "
                             "gere os arquivos de novo. Nenhum arquivo desta geração foi gravado nela.")
                  .arg(saida()),
              tardia.erro());
    EXPECT_FALSE(tardia.destinoComoEra());
    EXPECT_TRUE(okLenta) << lenta.erro().toStdString();
    EXPECT_EQ((QMap<QString, QByteArray>{{"A.txt", "A da lenta"}, {"B.txt", "B da lenta"}, {"D.txt", "D da lenta"}}),
              retrato(saida()));
}

namespace {

// What a run killed while it moved its files in leaves in `raiz`, which holds
// the target "saida" with A.txt and B.txt: C.txt (new) and A.txt and D.txt
// moved in over their earlier files, B.txt not reached; its lock names a
// process that is gone. Its folder is `pastaRun` (by default beside the
// target), its mark names the target `nomeNaMarca`. Returns the run's folder.
QString deixaInterrompida(const QString& raiz, const QString& pastaRun = QString(),
                          const QString& nomeNaMarca = QStringLiteral("saida"))
{
    const QString saida = raiz + QStringLiteral("/saida/");
    const QString morta = pastaRun.isEmpty() ? raiz + QStringLiteral("/.vivez-saida-morta6/") : pastaRun;
    EXPECT_TRUE(QDir().mkpath(morta + QStringLiteral(".anteriores")));
    const QStringList nomes{QStringLiteral("C.txt"), QStringLiteral("A.txt"), QStringLiteral("D.txt"), QStringLiteral("B.txt")};
    marca(morta, nomes, nomeNaMarca);
    grava(morta + QStringLiteral(".trava"), "2147483000\nvivez\n\n");
    grava(saida + QStringLiteral("D.txt"), "D antigo");
    for (const char* nome : {"A.txt", "D.txt"}) {
        EXPECT_TRUE(QFile::rename(saida + QLatin1String(nome), morta + QStringLiteral(".anteriores/") + QLatin1String(nome)));
        grava(saida + QLatin1String(nome), QByteArray(nome, 1) + " novo");
    }
    grava(saida + QStringLiteral("C.txt"), "C novo");
    grava(morta + QStringLiteral("B.txt"), "B novo");
    grava(morta + QStringLiteral(".anteriores/.lista"),
          listaMovimentos(nomes, {saida + QStringLiteral("C.txt"), saida + QStringLiteral("A.txt"),
                                  saida + QStringLiteral("D.txt"), morta + QStringLiteral("B.txt")}));
    return morta;
}

// Replaces the file `caminho` by a new one, as a later run's move-in does.
void substitui(const QString& caminho, const QByteArray& bytes)
{
    grava(caminho + QStringLiteral(".posterior"), bytes);
    ASSERT_TRUE(QFile::remove(caminho));
    ASSERT_TRUE(QFile::rename(caminho + QStringLiteral(".posterior"), caminho));
}

} // namespace

// A killed run's move-in is put back the same way whatever the disk's mount:
// under another path (another workstation's path to the shared folder), with
// its files numbered afresh (a disk mounted again, a FAT disk), on another
// device, or with other times (a FAT disk keeps local time, read in another
// time zone; some of its drivers give a moved file the time of its move);
// its own files go back, a file changed by hand since stays, the earlier
// copy kept beside.
TEST_F(PastaProvisoriaTeste, AKilledRunsMoveIsPutBackFromAnyMountOnlyOverItsOwnFiles)
{
    struct Caso {
        const char* nome;
        bool copia;       // copied (new inodes, the times kept), else renamed
        QString para;     // where the tree goes; empty: beside it, under the test's folder
        qint64 horas;     // every time of the target's files moved by this many hours
    };
    const QString shm = QStringLiteral("/dev/shm");
    const Caso casos[] = {
        {"the disk under another path", false, QString(), 0},
        {"the disk mounted again, its files numbered afresh", true, QString(), 0},
        {"another device", true, QFileInfo(shm).isDir() && QFileInfo(shm).isWritable() ? shm : QString(), 0},
        {"a FAT disk read three hours east", true, QString(), 3},
        {"a FAT disk read five hours west", false, QString(), -5},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        const QString raiz = base.path() + QStringLiteral("/disco");
        ASSERT_TRUE(QDir().mkpath(raiz + QStringLiteral("/saida")));
        grava(raiz + QStringLiteral("/saida/A.txt"), "A antigo");
        grava(raiz + QStringLiteral("/saida/B.txt"), "B antigo");
        const QString morta = deixaInterrompida(raiz);
        substitui(raiz + QStringLiteral("/saida/D.txt"), "D posterior");
        for (const QString& nome : QDir(raiz + QStringLiteral("/saida")).entryList(QDir::Files)) {
            const QString arquivo = raiz + QStringLiteral("/saida/") + nome;
            defineAlterado(arquivo, alterado(arquivo) + c.horas * 3600 * 1000000000);
        }
        QTemporaryDir outro((c.para.isEmpty() ? base.path() : c.para) + QStringLiteral("/montagem-XXXXXX"));
        ASSERT_TRUE(outro.isValid());
        const QString novo = outro.path() + QStringLiteral("/disco");
        if (c.copia) {
            ASSERT_EQ(0, QProcess::execute(QStringLiteral("cp"), {QStringLiteral("-a"), raiz, novo}));
            ASSERT_TRUE(QDir(raiz).removeRecursively());
        } else {
            ASSERT_TRUE(QFile::rename(raiz, novo));
        }

        const QString guardados = novo + QLatin1Char('/') + QFileInfo(QDir::cleanPath(morta)).fileName() + QLatin1Char('/');
        EXPECT_EQ(QStringLiteral("Na pasta %1/saida/, D.txt foi alterado depois de uma geração interrompida e ficou como "
                                 "está; o arquivo que estava no lugar dele antes daquela geração foi guardado em %2.guardados/.")
                      .arg(novo, guardados),
                  PastaProvisoria::limpaSobras(novo + QStringLiteral("/saida")));
        EXPECT_EQ((QMap<QString, QByteArray>{{"A.txt", "A antigo"}, {"B.txt", "B antigo"}, {"D.txt", "D posterior"}}),
                  retrato(novo + QStringLiteral("/saida")));
        EXPECT_EQ(QByteArray("D antigo"), le(guardados + QStringLiteral(".guardados/D.txt")));
    }
}

namespace {

// Runs, in a child process, a run of A.txt, B.txt and C.txt into `destino`
// (any path that leads to the target), killed once `movidos` of its files
// have gone in.
void mataAoMover(const QString& destino, int movidos)
{
    const pid_t filho = ::fork();
    ASSERT_GE(filho, 0);
    if (filho == 0) {
        PastaProvisoria p(destino, {QStringLiteral("C.txt"), QStringLiteral("A.txt"), QStringLiteral("B.txt")});
        for (const char* nome : {"A.txt", "B.txt", "C.txt"})
            grava(p.caminho() + QLatin1String(nome), QByteArray(nome, 1) + " novo");
        int n = 0;
        teste::FalhaSistema f([&](const teste::ChamadaSistema& c) {
            if (c.nome == "rename" && c.de.startsWith(p.caminho()) && !c.para.contains(QStringLiteral("/.anteriores/"))
                && n++ == movidos)
                ::_exit(77);
            return 0;
        });
        p.confirma();
        ::_exit(0);
    }
    int estado = 0;
    ASSERT_EQ(filho, ::waitpid(filho, &estado, 0));
    ASSERT_TRUE(WIFEXITED(estado) && WEXITSTATUS(estado) == 77);
}

} // namespace

// Whatever path led a killed run to the target (a link to it, the target's
// own path, a disk's root under the name of an earlier mount), the next run
// by any other path finds its folder and puts the target itself back; the
// folder around it stays as it was.
TEST_F(PastaProvisoriaTeste, AKilledRunIsPutBackByAnyPathThatLeadsToTheTarget)
{
    const QString real = saida();
    ASSERT_TRUE(QDir().mkpath(base.path() + QStringLiteral("/atalhos")));
    const QString atalho = base.path() + QStringLiteral("/atalhos/saida");
    ASSERT_TRUE(QFile::link(QStringLiteral("../saida"), atalho));
    struct Caso {
        const char* nome;
        std::function<void()> mata;
        QString depois;   // the path of the next run
    };
    const Caso casos[] = {
        {"through a link, then by the real path", [&] { mataAoMover(atalho, 2); }, real},
        {"by the real path, then through a link", [&] { mataAoMover(real, 2); }, atalho},
        {"inside a disk's root, named by an earlier mount",
         [&] { deixaInterrompida(base.path(), real + QStringLiteral(".vivez-Pen123/"), QStringLiteral("PENDRIVE")); },
         real},
    };
    grava(real + QStringLiteral("D.txt"), "D antigo");
    const QMap<QString, QByteArray> antes = retrato(real);
    const QMap<QString, QByteArray> fora = retrato(base.path());
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        c.mata();
        ASSERT_NE(antes, retrato(real));
        EXPECT_EQ(QString(), PastaProvisoria::limpaSobras(c.depois));
        EXPECT_EQ(antes, retrato(real));
        EXPECT_EQ(fora, retrato(base.path()));
        EXPECT_EQ(QStringList(), sobras());
        EXPECT_EQ(QStringList{QStringLiteral("saida")},
                  QDir(base.path() + QStringLiteral("/atalhos")).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot));
    }
}

// A run killed while it moved its files in, as another system user: a run
// of this user puts it back where that run's folder took the target's
// permissions; where it cannot read the folder (only its user may), it moves
// nothing in and says whose folder it is and who can put it back.
TEST_F(PastaProvisoriaTeste, AKilledRunOfAnotherUserIsPutBackOrSaidByTheNextUsersRun)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root, to run as another user";
    constexpr uid_t Ninguem = 65534;
    for (const QString& pasta : {base.path(), saida()})
        ASSERT_EQ(0, ::chmod(QFile::encodeName(pasta).constData(), 0777));
    struct Caso {
        const char* nome;
        bool legivel;   // the killed run's folder, by the other user
    };
    const Caso casos[] = {{"a folder with the target's permissions", true}, {"a folder only its user can read", false}};
    const QMap<QString, QByteArray> antes = retrato(saida());
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        mataAoMover(saida(), 2);
        const QStringList deixadas = sobras();
        ASSERT_EQ(1, deixadas.size());
        const QString morta = base.path() + QLatin1Char('/') + deixadas.first() + QLatin1Char('/');
        if (!c.legivel)
            ASSERT_EQ(0, ::chmod(QFile::encodeName(morta).constData(), 0700));
        QMap<QString, QByteArray> misturada = retrato(saida());
        misturada.remove(QStringLiteral(".vivez-trava"));   // the killed run's, broken by the next one
        const QString resposta = base.path() + QStringLiteral("/resposta");
        const pid_t filho = ::fork();
        ASSERT_GE(filho, 0);
        if (filho == 0) {
            if (::setgroups(0, nullptr) != 0 || ::setgid(Ninguem) != 0 || ::setuid(Ninguem) != 0)
                ::_exit(3);
            bool ok = false;
            {
                PastaProvisoria p(saida(), {QStringLiteral("F.txt")});
                grava(p.caminho() + QStringLiteral("F.txt"), "F de fevereiro");
                ok = p.confirma();
                grava(resposta, (p.erro() + p.aviso()).toUtf8());
            }
            ::_exit(ok ? 0 : 1);
        }
        int estado = 0;
        ASSERT_EQ(filho, ::waitpid(filho, &estado, 0));
        ASSERT_TRUE(WIFEXITED(estado));
        if (c.legivel) {
            EXPECT_EQ(0, WEXITSTATUS(estado)) << le(resposta).toStdString();
            QMap<QString, QByteArray> depois = antes;
            depois.insert(QStringLiteral("F.txt"), "F de fevereiro");
            EXPECT_EQ(depois, retrato(saida()));
            EXPECT_EQ(QStringList(), sobras());
            QFile::remove(saida() + QStringLiteral("F.txt"));
        } else {
            EXPECT_EQ(1, WEXITSTATUS(estado));
            EXPECT_EQ(QStringLiteral("A pasta %1, deixada por uma geração dos arquivos do usuário root, não pode ser lida "
                                     "por esta geração: ela pode guardar arquivos que estavam na pasta %2 antes de uma "
                                     "geração interrompida, que uma geração do usuário root para esta pasta porá de volta.")
                          .arg(morta, saida()),
                      QString::fromUtf8(le(resposta)));
            EXPECT_EQ(misturada, retrato(saida()));
            EXPECT_EQ(QString(), PastaProvisoria::limpaSobras(saida()));   // its own user's run
            EXPECT_EQ(antes, retrato(saida()));
        }
        QFile::remove(resposta);
    }
}

// A run started while another moved its files in, which was then killed:
// the later run puts the killed one's files back before its own moves, of
// the same month (the same names, the same bytes or others) or of another;
// no put-back afterwards ever undoes the later run's files.
TEST_F(PastaProvisoriaTeste, ALaterRunPutsAKilledRunBackBeforeItsOwnMovesAndIsNeverUndone)
{
    struct Caso {
        const char* nome;
        QStringList nomes;        // the later run's files
        QByteArray bytes;         // their bytes; null: the killed run's own
        QMap<QString, QByteArray> depois;
    };
    const QMap<QString, QByteArray> antes{{"A.txt", "A antigo"}, {"B.txt", "B antigo"}, {"D.txt", "D antigo"}};
    const QStringList mesmoMes{QStringLiteral("C.txt"), QStringLiteral("A.txt"), QStringLiteral("D.txt"), QStringLiteral("B.txt")};
    const Caso casos[] = {
        {"the same month, the same bytes", mesmoMes, QByteArray(),
         {{"A.txt", "A novo"}, {"B.txt", "B novo"}, {"C.txt", "C novo"}, {"D.txt", "D novo"}}},
        {"the same month, other bytes", mesmoMes, "posterior",
         {{"A.txt", "posterior"}, {"B.txt", "posterior"}, {"C.txt", "posterior"}, {"D.txt", "posterior"}}},
        {"another month", {QStringLiteral("F.txt")}, "posterior",
         {{"A.txt", "A antigo"}, {"B.txt", "B antigo"}, {"D.txt", "D antigo"}, {"F.txt", "posterior"}}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        {
            // Started before the other run was killed.
            PastaProvisoria posterior(saida(), c.nomes);
            for (const QString& nome : c.nomes)
                grava(posterior.caminho() + nome, c.bytes.isNull() ? nome.left(1).toLatin1() + " novo" : c.bytes);
            deixaInterrompida(base.path());
            ASSERT_TRUE(posterior.confirma()) << posterior.erro().toStdString();
            EXPECT_EQ(QString(), posterior.aviso());
        }
        EXPECT_EQ(c.depois, retrato(saida()));
        EXPECT_EQ(QStringList(), sobras());
        EXPECT_EQ(QString(), PastaProvisoria::limpaSobras(saida()));
        EXPECT_EQ(c.depois, retrato(saida()));
        for (const QString& nome : QDir(saida()).entryList(QDir::Files | QDir::Hidden))
            QFile::remove(saida() + nome);
        grava(saida() + QStringLiteral("A.txt"), "A antigo");
        grava(saida() + QStringLiteral("B.txt"), "B antigo");
    }
}

// A leftover that cannot be put back now (its run's lock is renewed, on
// another workstation): a run of another month goes in and says which files
// of the folder mix two runs, where their earlier files are and from when
// they go back; a run of the same month moves nothing in and says the same.
TEST_F(PastaProvisoriaTeste, ARunOverALeftoverItCannotPutBackSaysSoAndNeverMovesInOverItsNames)
{
    const QString morta = deixaInterrompida(base.path());
    grava(morta + QStringLiteral(".trava"), "4242\nvivez\noutra-estacao\n0123456789abcdef0123456789abcdef\n");
    struct Caso {
        const char* nome;
        QStringList nomes;
        bool gravada;
    };
    const Caso casos[] = {
        {"another month", {QStringLiteral("F.txt")}, true},
        {"the same month", {QStringLiteral("A.txt"), QStringLiteral("B.txt")}, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        const QMap<QString, QByteArray> misturada = retrato(saida());
        PastaProvisoria p(saida(), c.nomes);
        for (const QString& nome : c.nomes)
            grava(p.caminho() + nome, "posterior");
        const QDateTime agora = QDateTime::currentDateTime();
        EXPECT_EQ(c.gravada, p.confirma());
        const QString texto = c.gravada ? p.aviso() : p.erro();
        const QDateTime hora = horaDoTexto(texto, agora);
        ASSERT_TRUE(hora.isValid()) << texto.toStdString();
        EXPECT_GE(agora.secsTo(hora), 110);
        EXPECT_EQ(QStringLiteral("Na pasta %1, os arquivos C.txt, A.txt, D.txt são de uma geração interrompida, e os "
                                 "arquivos que estavam no lugar deles antes dela estão guardados em %2.anteriores/. Uma "
                                 "nova geração para esta pasta os porá de volta a partir das %3.")
                      .arg(saida(), morta, hora.toString(QStringLiteral("HH:mm"))),
                  texto);
        QMap<QString, QByteArray> depois = misturada;
        if (c.gravada)
            depois.insert(QStringLiteral("F.txt"), "posterior");
        EXPECT_EQ(depois, retrato(saida()));
    }
}

// A run says it succeeded only once the list of its moves is gone from the
// disk (its folder forced), and its earlier files go only after that: a
// power cut after the message cannot bring the list back, nor the earlier
// files over the new ones. Where the list's removal cannot be forced, the
// run puts the target back and says so.
TEST_F(PastaProvisoriaTeste, SuccessIsSaidOnlyOnceTheListsRemovalIsOnTheDisk)
{
    const QMap<QString, QByteArray> antes = retrato(saida());
    QString pasta;
    {
        PastaProvisoria p(saida(), {QStringLiteral("A.txt"), QStringLiteral("C.txt")});
        pasta = p.caminho();
        grava(p.caminho() + QStringLiteral("A.txt"), "A novo");
        grava(p.caminho() + QStringLiteral("C.txt"), "C novo");
        const QString anteriores = p.caminho() + QStringLiteral(".anteriores");
        bool removida = false;
        teste::FalhaSistema disco([&](const teste::ChamadaSistema& c) {
            removida = removida || (c.nome == "unlink" && c.de == anteriores + QStringLiteral("/.lista"));
            return removida && c.nome == "fsync" && c.de == anteriores ? EIO : 0;
        });
        EXPECT_FALSE(p.confirma());
        EXPECT_EQ(QStringLiteral("Não foi possível gravar no disco a pasta %1/: erro de leitura ou gravação no disco.").arg(anteriores),
                  p.erro());
        EXPECT_TRUE(p.destinoComoEra());
        EXPECT_EQ(antes, retrato(saida()));
    }
    // The list stays until the next run's clean-up can force its removal.
    EXPECT_TRUE(QFileInfo::exists(pasta + QStringLiteral(".anteriores/.lista")));
    EXPECT_EQ(QString(), PastaProvisoria::limpaSobras(saida()));
    EXPECT_EQ(antes, retrato(saida()));
    EXPECT_EQ(QStringList(), sobras());

    // The order of a run that ends well.
    QStringList passos;
    {
        QString anteriores = QStringLiteral("<nenhuma>");
        teste::FalhaSistema disco([&](const teste::ChamadaSistema& c) {
            if ((c.nome == "unlink" || c.nome == "fsync") && c.de.startsWith(anteriores))
                passos << QString::fromLatin1(c.nome.data(), qsizetype(c.nome.size())) + QLatin1Char(' ')
                              + c.de.mid(anteriores.size());
            return 0;
        });
        PastaProvisoria p(saida(), {QStringLiteral("A.txt")});
        grava(p.caminho() + QStringLiteral("A.txt"), "A novo");
        anteriores = p.caminho() + QStringLiteral(".anteriores");
        ASSERT_TRUE(p.confirma()) << p.erro().toStdString();
        passos << QStringLiteral("sucesso");
    }
    EXPECT_EQ((QStringList{QStringLiteral("fsync /.lista"), QStringLiteral("fsync "), QStringLiteral("fsync "),
                           QStringLiteral("unlink /.lista"), QStringLiteral("fsync "), QStringLiteral("sucesso"),
                           QStringLiteral("unlink /A.txt")}),
              passos);
}

// A run's start-up never takes another run's new folder for a leftover,
// whatever step of its start that run is at; each run starts beside the
// target.
TEST_F(PastaProvisoriaTeste, AStartingRunsFolderIsNeverTakenForALeftover)
{
    const QString pastas[] = {QStringLiteral(".trava"), QStringLiteral(".geracao")};
    for (const QString& arquivo : pastas) {
        SCOPED_TRACE(arquivo.toStdString());
        QStringList limpezas;
        // Another run's clean-up as the run writes in its lock or its mark.
        teste::FalhaSistema outra([&](const teste::ChamadaSistema& c) {
            if (c.nome == "write" && c.de.contains(QStringLiteral("/.vivez-")) && c.de.endsWith(QLatin1Char('/') + arquivo))
                limpezas << PastaProvisoria::limpaSobras(saida());
            return 0;
        });
        PastaProvisoria p(saida(), {QStringLiteral("A.txt")});
        ASSERT_TRUE(p.ok()) << p.erro().toStdString();
        EXPECT_EQ(QStringList{QString()}, limpezas);
        EXPECT_EQ(QStringList{QFileInfo(QDir::cleanPath(p.caminho())).fileName()}, sobras());
        EXPECT_EQ((QStringList{QStringLiteral(".geracao"), QStringLiteral(".trava")}),
                  QDir(p.caminho()).entryList(QDir::Files | QDir::Hidden, QDir::Name));
    }
}

// Runs that start and end one after another beside clean-ups that run all
// the while: every one starts.
TEST_F(PastaProvisoriaTeste, RunsStartingBesideCleanUpsAllStart)
{
    std::atomic<bool> fim{false};
    std::thread limpeza([&] {
        while (!fim)
            PastaProvisoria::limpaSobras(saida());
    });
    int falhas = 0;
    for (int i = 0; i < 300; ++i) {
        PastaProvisoria p(saida(), {QStringLiteral("A.txt")});
        falhas += p.ok() ? 0 : 1;
    }
    fim = true;
    limpeza.join();
    EXPECT_EQ(0, falhas);
}

// A run killed at a step of its start leaves a folder that the next run
// removes; a run starting now keeps its own.
TEST_F(PastaProvisoriaTeste, AKilledStartIsRemovedAndAStartingRunIsKept)
{
    const qint64 minutoAtras = (QDateTime::currentMSecsSinceEpoch() - 60000) * 1000000;
    struct Caso {
        const char* nome;
        QMap<QString, QByteArray> itens;
        bool travaAntiga;   // the lock made a minute ago
        bool viva;          // its lock held by a live run
        bool fica;
    };
    const QByteArray morto = "2147483000\nvivez\n\n";
    const Caso casos[] = {
        {"killed as it made its lock", {{".trava", ""}}, true, false, false},
        {"killed before its mark", {{".trava", morto}}, false, false, false},
        {"killed as it made its mark", {{".trava", morto}, {".geracao", ""}}, false, false, false},
        {"starting, making its lock", {{".trava", ""}}, false, false, true},
        {"starting, writing its mark", {{".geracao", ""}}, false, true, true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        const QString pasta = sobra(QStringLiteral("Inic20"));
        ASSERT_TRUE(QDir().mkpath(pasta));
        for (auto it = c.itens.cbegin(); it != c.itens.cend(); ++it)
            grava(pasta + it.key(), it.value());
        if (c.travaAntiga)
            defineAlterado(pasta + QStringLiteral(".trava"), minutoAtras);
        QLockFile viva(pasta + QStringLiteral(".trava"));
        if (c.viva)
            ASSERT_TRUE(viva.tryLock(0));
        const QMap<QString, QByteArray> antes = retrato(pasta);

        EXPECT_EQ(QString(), PastaProvisoria::limpaSobras(saida()));
        EXPECT_EQ(c.fica ? QStringList{QStringLiteral(".vivez-saida-Inic20")} : QStringList(), sobras());
        if (c.fica)
            EXPECT_EQ(antes, retrato(pasta));
        viva.unlock();
        QDir(pasta).removeRecursively();
    }
}

// A lock of the target's moves left empty (its run killed between making it
// and writing in it) and older than a few seconds holds no run back.
TEST_F(PastaProvisoriaTeste, AnEmptyMoveLockLeftByAKilledRunIsBroken)
{
    grava(saida() + QStringLiteral(".vivez-trava"), QByteArray());
    defineAlterado(saida() + QStringLiteral(".vivez-trava"), (QDateTime::currentMSecsSinceEpoch() - 60000) * 1000000);
    PastaProvisoria p(saida(), {QStringLiteral("A.txt")});
    grava(p.caminho() + QStringLiteral("A.txt"), "A novo");
    EXPECT_TRUE(p.confirma()) << p.erro().toStdString();
    EXPECT_EQ((QMap<QString, QByteArray>{{"A.txt", "A novo"}, {"B.txt", "B antigo"}}), retrato(saida()));
}

// Two runs break the dead lock of the folder's moves at once: the one that
// looked first never breaks the lock the other made since, which holds.
TEST_F(PastaProvisoriaTeste, ARunNeverBreaksALockMadeAfterItSawTheOldOneDead)
{
    const QString trava = saida() + QStringLiteral(".vivez-trava");
    grava(trava, "2147483000\nvivez\n\n");
    std::unique_ptr<PastaProvisoria> outra;
    QByteArray daOutra;
    // The other run breaks it and takes it between this one's look and break.
    teste::FalhaSistema troca([&](const teste::ChamadaSistema& c) {
        if (!outra && (c.nome == "rename" || c.nome == "unlink") && c.de == trava) {
            QFile::remove(trava);
            outra = std::make_unique<PastaProvisoria>(saida(), QStringList{QStringLiteral("A.txt")});
            grava(trava, daOutra = QByteArray::number(qint64(::getpid())) + "\nvivez\n\n");
        }
        return 0;
    });
    const QString erro = PastaProvisoria::limpaSobras(saida());
    ASSERT_TRUE(outra);
    EXPECT_EQ(daOutra, le(trava));
    EXPECT_TRUE(erro.startsWith(QStringLiteral("A pasta %1 está sendo gravada").arg(saida()))) << erro.toStdString();
}
