#include "platform/PastaProvisoria.h"
#include "platform/TravaPasta.h"

#include "common/ArquivosTeste.h"
#include "common/ChamadasSistema.h"
#include "common/ValoresLegiveis.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QSemaphore>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <functional>
#include <grp.h>
#include <iostream>
#include <memory>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using namespace vivez;
using teste::defineAlterado;
using teste::defineAlteradoEm;
using teste::grava;
using teste::le;

namespace {

// Every entry of a folder with its bytes ("<pasta>" for a folder).
QMap<QString, QByteArray> retrato(const QString& pasta)
{
    QMap<QString, QByteArray> r;
    for (const QFileInfo& i : QDir(pasta).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
        QFile f(i.filePath());
        r.insert(i.fileName(), i.isSymLink() ? QByteArray("<atalho>")
                               : i.isDir()   ? QByteArray("<pasta>")
                               : f.open(QIODevice::ReadOnly) ? f.readAll()
                                                             : QByteArray());
    }
    return r;
}

// The mark a run writes in its folder: a line of the program's own, then
// the names of its files.
QByteArray textoMarca(const QStringList& nomes, const QString& destino = QStringLiteral("saida"))
{
    return (QStringList{QStringLiteral("vivez-geracao\t") + destino} + nomes).join(QLatin1Char('\n')).toUtf8();
}

// A lock as this program writes it, of the process `pid` of the machine
// `maquina` (host name, machine id, boot id; empty: this one's).
QByteArray textoTrava(qint64 pid, const QByteArray& host = QByteArray(), const QByteArray& maquina = QByteArray(),
                      const QByteArray& boot = QByteArray())
{
    return teste::TextoTrava(pid, host.isNull() ? QSysInfo::machineHostName().toUtf8() : host,
                             maquina.isNull() ? QSysInfo::machineUniqueId() : maquina,
                             boot.isNull() ? QSysInfo::bootUniqueId() : boot);
}
// The lock of a run of this machine from before its start: dead at once.
const QByteArray TravaMortaAqui = textoTrava(2147483000, QByteArray(), QByteArray(), "nao-e-este-boot");
const QByteArray TravaOutraEstacao = textoTrava(4242, "outra-estacao", "0123456789abcdef0123456789abcdef", "boot");

QByteArray resumo(const QByteArray& bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex();
}

// One move of a journal: the name, the bytes of the run's file moved in
// under it, and whether an earlier file of that name was set aside.
struct Linha {
    const char* nome;
    QByteArray bytes;
    bool anterior;
};

QByteArray textoLista(std::initializer_list<Linha> linhas)
{
    QByteArray texto = "vivez-movimentos\n";
    for (const Linha& l : linhas)
        texto += QByteArray(l.nome) + '\t' + resumo(l.bytes) + '\t' + (l.anterior ? "1" : "0") + '\n';
    return texto;
}

// What a run killed while it moved its files in leaves in the target
// `saida` (holding A.txt and B.txt): its journal, C.txt (new) and A.txt and
// D.txt moved in over their earlier files, B.txt set aside (on a disk
// without links) but not replaced yet. Returns the journal's folder.
QString deixaInterrompida(const QString& saida, const QString& nome = QStringLiteral(".vivez-diario-morta6"))
{
    const QString diario = saida + nome + QLatin1Char('/');
    EXPECT_TRUE(QDir().mkpath(diario));
    grava(saida + QStringLiteral("D.txt"), "D antigo");
    for (const char* n : {"A.txt", "D.txt"}) {
        EXPECT_TRUE(QFile::rename(saida + QLatin1String(n), diario + QLatin1String(n)));
        grava(saida + QLatin1String(n), QByteArray(n, 1) + " novo");
    }
    grava(saida + QStringLiteral("C.txt"), "C novo");
    EXPECT_TRUE(QFile::rename(saida + QStringLiteral("B.txt"), diario + QStringLiteral("B.txt")));
    grava(diario + QStringLiteral(".lista"), textoLista({{"C.txt", "C novo", false},
                                                         {"A.txt", "A novo", true},
                                                         {"D.txt", "D novo", true},
                                                         {"B.txt", "B novo", true}}));
    return diario;
}

// Replaces the file `caminho` by a new one, as a later run's move-in does.
void substitui(const QString& caminho, const QByteArray& bytes)
{
    grava(caminho + QStringLiteral(".posterior"), bytes);
    ASSERT_TRUE(QFile::remove(caminho));
    ASSERT_TRUE(QFile::rename(caminho + QStringLiteral(".posterior"), caminho));
}

// What a run does as it starts in `destino`, where no other run moves files
// in: what it says of the leftovers it found.
QString limpa(const QString& destino)
{
    PastaProvisoria p(destino, {});
    p.limpaSobras();
    return p.aviso();
}

// Ages by a minute every lock under `raiz` (the target's folder, and those
// beside it): as a killed run's locks are when that long has passed, no
// longer renewed.
void envelhece(const QString& raiz)
{
    QDirIterator it(raiz, {QStringLiteral(".trava"), QStringLiteral(".vivez-trava")}, QDir::Files | QDir::Hidden,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        defineAlteradoEm(it.next(), QDateTime::currentDateTime().addSecs(-60));
}

// Runs, in a child process, a run of C.txt, A.txt and B.txt into `destino`
// (any path that leads to the target), killed once `movidos` of its files
// have gone in; its files have the permissions `modo`.
void mataAoMover(const QString& destino, int movidos, QFileDevice::Permissions modo = QFileDevice::Permissions())
{
    const pid_t filho = ::fork();
    ASSERT_GE(filho, 0);
    if (filho == 0) {
        PastaProvisoria p(destino, {QStringLiteral("C.txt"), QStringLiteral("A.txt"), QStringLiteral("B.txt")});
        for (const char* nome : {"A.txt", "B.txt", "C.txt"}) {
            grava(p.caminho() + QLatin1String(nome), QByteArray(nome, 1) + " novo");
            if (modo)
                QFile::setPermissions(p.caminho() + QLatin1String(nome), modo);
        }
        int n = 0;
        teste::FalhaSistema f([&](const teste::ChamadaSistema& c) {
            if (c.nome == "rename" && c.de.startsWith(p.caminho()) && n++ == movidos)
                ::_exit(77);
            return 0;
        });
        p.confirma();
        ::_exit(0);
    }
    int estado = 0;
    ASSERT_EQ(filho, ::waitpid(filho, &estado, 0));
    ASSERT_TRUE(WIFEXITED(estado) && WEXITSTATUS(estado) == 77);
    envelhece(QFileInfo(QFileInfo(destino).canonicalFilePath()).absolutePath());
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
    // A February run into the target: 0 when it ends well, else 1; what it
    // says (its error, and with `aviso` its notice) goes to `resposta`.
    int fevereiro(const QString& resposta, bool aviso) const
    {
        bool ok = false;
        {
            PastaProvisoria p(saida(), {QStringLiteral("F.txt")});
            teste::grava(p.caminho() + QStringLiteral("F.txt"), "F de fevereiro");
            ok = p.confirma();
            teste::grava(resposta, (p.erro() + (aviso ? p.aviso() : QString())).toUtf8());
        }
        return ok ? 0 : 1;
    }
    // A run's folder beside the target, as a run left it.
    QString sobra(const QString& seis) const { return base.path() + QStringLiteral("/.vivez-saida-") + seis + QLatin1Char('/'); }
    // What the program made beside the target, and inside it.
    QStringList sobras() const
    {
        QStringList r = QDir(base.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).filter(QStringLiteral(".vivez-"));
        for (const QString& s : QDir(saida()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).filter(QStringLiteral(".vivez-")))
            r << QStringLiteral("saida/") + s;
        return r;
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
        EXPECT_EQ(QString(), p.aviso());
        // Nothing of the move is left in the target.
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

    // A folder or a link of the user's under the name of the second file:
    // nothing moves, and they stay.
    ASSERT_TRUE(QDir(saida()).mkdir(QStringLiteral("C.txt")));
    ASSERT_TRUE(QFile::link(QStringLiteral("A.txt"), saida() + QStringLiteral("E.txt")));
    const QMap<QString, QByteArray> comPasta = retrato(saida());
    struct Caso {
        const char* nome;
        QString erro;
    };
    const Caso casos[] = {
        {"C.txt", QStringLiteral("existe uma pasta com esse nome")},
        {"E.txt", QStringLiteral("existe um atalho com esse nome")},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        {
            PastaProvisoria p(saida(), {QStringLiteral("A.txt"), QLatin1String(c.nome)});
            grava(p.caminho() + QStringLiteral("A.txt"), "A novo");
            grava(p.caminho() + QLatin1String(c.nome), "novo");
            EXPECT_FALSE(p.confirma());
            EXPECT_EQ(QStringLiteral("Não foi possível gravar o arquivo %1%2: %3.").arg(saida(), QLatin1String(c.nome), c.erro),
                      p.erro());
            EXPECT_TRUE(p.destinoComoEra());
        }
        EXPECT_EQ(comPasta, retrato(saida()));
        EXPECT_EQ(QStringList(), sobras());
    }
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

// The folders of dead runs, known as a run's by their mark or lock, go when
// the next run starts; a live run's stays whole, and so does any folder
// that is not known as a run's by what it holds, whatever its name.
TEST_F(PastaProvisoriaTeste, TheNextRunRemovesWhatAKilledRunLeftAndNothingElse)
{
    const auto pasta = [this](const QString& nome, const QByteArray& trava) {
        const QString p = base.path() + QLatin1Char('/') + nome + QLatin1Char('/');
        EXPECT_TRUE(QDir().mkpath(p));
        grava(p + QStringLiteral(".geracao"), textoMarca({QStringLiteral("000123032013Empenhos.txt")}));
        if (!trava.isNull())
            grava(p + QStringLiteral(".trava"), trava);
        grava(p + QStringLiteral("000123032013Empenhos.txt"), "meio arquivo");
        grava(p + QStringLiteral("000123032013Empenhos.txt.AbCdEf"), "meio arquivo");   // a writer's
        return p;
    };
    pasta(QStringLiteral(".vivez-saida-morta1"), TravaMortaAqui);   // killed
    pasta(QStringLiteral(".vivez-saida-fim0k1"), QByteArray());     // killed as it ended, its lock gone
    // A dead run's folder for a folder of another name (the target renamed
    // since), an empty folder under a run's name, and a dead run's folder
    // inside the target.
    pasta(QStringLiteral(".vivez-outra-morta2"), TravaMortaAqui);
    ASSERT_TRUE(QDir().mkpath(base.path() + QStringLiteral("/.vivez-saida-Vazia1")));
    const QString dentro = pasta(QStringLiteral("saida/.vivez-morta3"), TravaMortaAqui);

    PastaProvisoria viva(saida(), {QStringLiteral("A.txt")});   // a run alive now
    ASSERT_TRUE(viva.ok());
    EXPECT_EQ(QString(), limpa(saida()));
    QStringList restam = sobras();
    restam.sort();
    QStringList esperadas{QStringLiteral(".vivez-saida-Vazia1"), QFileInfo(QDir::cleanPath(viva.caminho())).fileName()};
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
        {"the user's empty folder under a run's name", QStringLiteral(".vivez-saida-abc123"), {}, {}},
        {"the user's lock file alone under a run's name", QStringLiteral(".vivez-saida-abc123"),
         {{".trava", "2147483000\nvivez\n\n"}}, {}},
        {"the user's folder inside the target with a file of the user's named as the mark",
         QStringLiteral("saida/.vivez-abc123"), {{".geracao", "A.txt\nB.txt\ncopia.txt"}, {"copia.txt", "do usuário"}}, {}},
        {"a lock of a dead run beside a mark that is not the program's", QStringLiteral(".vivez-saida-abc125"),
         {{".geracao", "notas do usuário"}, {".trava", TravaMortaAqui}, {"copia.txt", "do usuário"}},
         {{".geracao", "notas do usuário"}, {"copia.txt", "do usuário"}}},
        {"the user's folder inside the target under a journal's name, without a list",
         QStringLiteral("saida/.vivez-diario-abc123"), {{"A.txt", "do usuário"}}, {}},
        {"a killed run's folder with a file of the user's in it", QStringLiteral(".vivez-saida-morta5"),
         {{".geracao", marcaEmpenhos}, {".trava", TravaMortaAqui}, {"000123032013Empenhos.txt", "meio arquivo"},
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

        EXPECT_EQ(QString(), limpa(saida()));
        EXPECT_TRUE(QFileInfo(pasta).isDir());
        EXPECT_EQ(c.depois.isEmpty() ? c.antes : c.depois, retrato(pasta));
        EXPECT_EQ(saidaAntes, retrato(saida()));
        ASSERT_TRUE(QDir(pasta).removeRecursively());
    }
}

// A list of moves or a mark that anyone may have written reaches nothing
// outside the target and the run's own folder: a list that fails a check
// is left as it is, and the run says which folder holds it; a link in a
// journal is never followed nor moved.
TEST_F(PastaProvisoriaTeste, AMadeUpListOrMarkNeverTouchesAFileOutsideTheFolder)
{
    const QString casa = base.path() + QStringLiteral("/colega/");
    ASSERT_TRUE(QDir().mkpath(casa + QStringLiteral("autostart")));
    grava(casa + QStringLiteral("tese.odt"), "a tese");
    grava(casa + QStringLiteral("planta.desktop"), "plantado");
    const QString fora = QStringLiteral("../../../../../../../../../../..") + casa;
    enum Aviso { Nenhum, NaoConfere, NaoDesfez };
    struct Caso {
        const char* nome;
        std::function<QString()> faz;   // returns the folder the run must name, if any
        Aviso aviso;
    };
    const Caso casos[] = {
        {"beside the target, an old-style leftover naming a file outside",
         [&] {
             const QString p = sobra(QStringLiteral("Zz99Yy"));
             QDir().mkpath(p + QStringLiteral(".anteriores"));
             grava(p + QStringLiteral(".geracao"), textoMarca({fora + QStringLiteral("tese.odt")}, QStringLiteral("saida")));
             grava(p + QStringLiteral(".trava"), TravaMortaAqui);
             grava(p + QStringLiteral(".anteriores/.lista"), "vivez-movimentos\n" + (fora + QStringLiteral("tese.odt")).toUtf8() + "\tabc\n");
             return QString();
         },
         Nenhum},
        {"a journal naming a file outside",
         [&] {
             const QString d = saida() + QStringLiteral(".vivez-diario-Zz99Yy/");
             QDir().mkpath(d);
             grava(d + QStringLiteral(".lista"), "vivez-movimentos\n" + (fora + QStringLiteral("tese.odt")).toUtf8() + '\t'
                                                     + resumo("a tese") + "\t0\n");
             return d;
         },
         NaoConfere},
        {"a journal planting a file into a folder outside",
         [&] {
             const QString d = saida() + QStringLiteral(".vivez-diario-Zz99Yx/");
             QDir().mkpath(d);
             grava(d + QStringLiteral("planta.desktop"), "plantado");
             grava(d + QStringLiteral(".lista"), "vivez-movimentos\n" + (fora + QStringLiteral("autostart/planta.desktop")).toUtf8()
                                                     + '\t' + resumo("x") + "\t1\n");
             return d;
         },
         NaoConfere},
        {"a journal with hidden and control-character names",
         [&] {
             const QString d = saida() + QStringLiteral(".vivez-diario-Zz99Yw/");
             QDir().mkpath(d);
             grava(d + QStringLiteral(".lista"), "vivez-movimentos\n.geracao\t" + resumo("x") + "\t0\nA\x01.txt\t" + resumo("x") + "\t0\n");
             return d;
         },
         NaoConfere},
        {"a journal whose earlier file is a link to a file outside",
         [&] {
             const QString d = saida() + QStringLiteral(".vivez-diario-Zz99Yv/");
             QDir().mkpath(d);
             QFile::link(casa + QStringLiteral("tese.odt"), d + QStringLiteral("H.txt"));
             grava(d + QStringLiteral(".lista"), textoLista({{"H.txt", "x", true}}));
             return d;
         },
         NaoDesfez},
        {"a journal that is a link to a folder outside",
         [&] {
             QDir().mkpath(casa + QStringLiteral("falso"));
             grava(casa + QStringLiteral("falso/.lista"), textoLista({{"tese.odt", "a tese", false}}));
             QFile::link(casa + QStringLiteral("falso"), saida() + QStringLiteral(".vivez-diario-Zz99Yu"));
             return QString();
         },
         Nenhum},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        const QString diario = c.faz();
        const QMap<QString, QByteArray> casaAntes = retrato(casa);
        const QMap<QString, QByteArray> autostart = retrato(casa + QStringLiteral("autostart"));
        const QMap<QString, QByteArray> antes = retrato(saida());
        PastaProvisoria p(saida(), {QStringLiteral("F.txt")});
        grava(p.caminho() + QStringLiteral("F.txt"), "F de fevereiro");
        ASSERT_TRUE(p.confirma()) << p.erro().toStdString();
        switch (c.aviso) {
        case Nenhum:
            EXPECT_EQ(QString(), p.aviso());
            break;
        case NaoConfere:
            EXPECT_EQ(QStringLiteral("A pasta %1 guarda uma lista de arquivos movidos que não confere com o que esta "
                                     "geração escreve, e nada do que ela diz foi feito: veja o que a pasta guarda antes "
                                     "de removê-la.")
                          .arg(diario),
                      p.aviso());
            break;
        case NaoDesfez:
            EXPECT_TRUE(p.aviso().startsWith(QStringLiteral("Não foi possível desfazer o que uma geração interrompida "
                                                            "deixou em %1: A pasta %2 não pôde voltar a ser como era "
                                                            "(H.txt: não é um arquivo).")
                                                  .arg(diario, saida())))
                << p.aviso().toStdString();
        }
        EXPECT_EQ(casaAntes, retrato(casa));
        EXPECT_EQ(autostart, retrato(casa + QStringLiteral("autostart")));
        QMap<QString, QByteArray> depois = antes;
        depois.insert(QStringLiteral("F.txt"), "F de fevereiro");
        EXPECT_EQ(depois.keys(), retrato(saida()).keys());
        for (const QString& s : sobras())
            QFileInfo(base.path() + QLatin1Char('/') + s).isSymLink() || !QFileInfo(base.path() + QLatin1Char('/') + s).isDir()
                ? (void)QFile::remove(base.path() + QLatin1Char('/') + s)
                : (void)QDir(base.path() + QLatin1Char('/') + s).removeRecursively();
        QFile::remove(saida() + QStringLiteral("F.txt"));
    }
}

// A run killed while it moved its files in: the next run puts the target
// back as it was before (what it replaced returns, what it added goes), but
// only where the target still holds the file the killed run moved in: a
// file changed by hand since stays, and so does the earlier copy, kept
// where the message says and never removed by a later run.
TEST_F(PastaProvisoriaTeste, AMoveCutShortIsPutBackByTheNextRunOnlyOverItsOwnFiles)
{
    const QMap<QString, QByteArray> antes{{"A.txt", "A antigo"}, {"B.txt", "B antigo"}, {"D.txt", "D antigo"}};
    for (const bool substituidos : {false, true}) {
        SCOPED_TRACE(substituidos ? "files replaced by hand since" : "the run's own files");
        const QString diario = deixaInterrompida(saida());
        QMap<QString, QByteArray> depois = antes;
        if (substituidos) {
            for (const char* nome : {"A.txt", "C.txt"}) {
                substitui(saida() + QLatin1String(nome), "posterior");
                depois.insert(QLatin1String(nome), "posterior");
            }
        }
        QStringList passos;
        QString texto;
        {
            teste::FalhaSistema disco([&](const teste::ChamadaSistema& c) {
                if (c.nome == "fsync" || c.nome == "rename")
                    passos << QString::fromLatin1(c.nome.data(), qsizetype(c.nome.size())) + QLatin1Char(' ') + c.de;
                return 0;
            });
            texto = limpa(saida());
        }
        const QString guardados = saida() + QStringLiteral(".vivez-guardados/");
        EXPECT_EQ(substituidos ? QStringLiteral("Na pasta %1, A.txt foi alterado depois de uma geração interrompida e "
                                                "ficou como está; o arquivo que estava no lugar dele antes daquela "
                                                "geração foi guardado em %2.")
                                     .arg(saida(), guardados)
                               : QString(),
                  texto);
        if (substituidos) {
            depois.insert(QStringLiteral(".vivez-guardados"), "<pasta>");
            // The kept copy is on the disk before the list is marked done.
            const qsizetype guardou = passos.indexOf(QStringLiteral("fsync ") + QDir::cleanPath(guardados));
            const qsizetype lista = passos.indexOf(QStringLiteral("rename ") + diario + QStringLiteral(".lista"));
            EXPECT_GE(guardou, 0) << passos.join(QLatin1Char('\n')).toStdString();
            EXPECT_LT(guardou, lista) << passos.join(QLatin1Char('\n')).toStdString();
        }
        EXPECT_EQ(depois, retrato(saida()));
        if (substituidos) {
            // The kept copy stays through later runs.
            EXPECT_EQ(QString(), limpa(saida()));
            EXPECT_EQ((QMap<QString, QByteArray>{{"A.txt", "A antigo"}}), retrato(guardados));
            ASSERT_TRUE(QDir(guardados).removeRecursively());
        }
        EXPECT_EQ(QStringList(), sobras());
        for (const QString& nome : QDir(saida()).entryList(QDir::Files))
            QFile::remove(saida() + nome);
        grava(saida() + QStringLiteral("A.txt"), "A antigo");
        grava(saida() + QStringLiteral("B.txt"), "B antigo");
    }
}

namespace {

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
// while it moved its files in: its lock of moves is no longer renewed. A run
// at once is refused, saying from when a run will put the killed one back;
// at that time a run does, then writes its own files.
TEST_F(PastaProvisoriaTeste, AKilledRunOfAnotherWorkstationIsPutBackFromTheTimeTheMessageGives)
{
    deixaInterrompida(saida());
    const QString trava = saida() + QStringLiteral(".vivez-trava");
    grava(trava, TravaOutraEstacao);
    const QDateTime renovada = QDateTime::currentDateTime().addSecs(-30);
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
    // Not before the lock is two minutes unrenewed, nor a minute after.
    EXPECT_GE(renovada.secsTo(hora), 120);
    EXPECT_LE(renovada.secsTo(hora), 180);

    // The clock at that time: the lock as old as it will then be.
    defineAlteradoEm(trava, renovada.addSecs(-QDateTime::currentDateTime().secsTo(hora) - 1));
    fevereiro(true);
    EXPECT_EQ((QMap<QString, QByteArray>{{"A.txt", "A antigo"}, {"B.txt", "B antigo"}, {"D.txt", "D antigo"}, {"F.txt", "F de fevereiro"}}),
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

// The run's file `nome` cannot go in.
int naoEntra(const teste::ChamadaSistema& c, const QString& saida, const QString& nome)
{
    return c.nome == "rename" && c.para == saida + nome ? EIO : 0;
}

} // namespace

// A move that fails leaves the target as it was on either kind of disk.
TEST_F(PastaProvisoriaTeste, AFailedMoveLeavesTheTargetAsItWasOnEitherDisk)
{
    const QMap<QString, QByteArray> antes = retrato(saida());
    for (const ModoDisco& modo : ModosDisco) {
        SCOPED_TRACE(modo.nome);
        {
            PastaProvisoria p(saida(), {QStringLiteral("A.txt"), QStringLiteral("D.txt"), QStringLiteral("B.txt"),
                                        QStringLiteral("C.txt")});
            for (const char* nome : {"A.txt", "B.txt", "C.txt", "D.txt"})
                grava(p.caminho() + QLatin1String(nome), QByteArray(nome) + " novo");
            teste::FalhaSistema disco([&](const teste::ChamadaSistema& c) {
                return semLinks(c, modo) + naoEntra(c, saida(), QStringLiteral("C.txt"));
            });
            EXPECT_FALSE(p.confirma());
            EXPECT_EQ(QStringLiteral("Não foi possível gravar o arquivo %1C.txt: erro de leitura ou gravação no disco.").arg(saida()),
                      p.erro());
            EXPECT_TRUE(p.destinoComoEra());
            EXPECT_EQ(antes, retrato(saida()));
        }
        EXPECT_EQ(QStringList(), sobras());
    }
}

// A run killed at any point of its move-in, of putting the target back after
// a move that failed, or of its end: the user's folder never lacks a file it
// had where the disk has links (elsewhere the journal stays while one is
// missing), and the next run leaves the target as it was before the run,
// or, once every file was in, as the run left it; nothing of the run
// remains.
//
// The run goes on in a child process that dies at its n-th write, rename,
// link, unlink, rmdir or fsync in the test's folder; n grows until the run ends.
TEST_F(PastaProvisoriaTeste, ARunKilledAtAnyPointLeavesNoFileLostAndTheNextRunCleansUp)
{
    constexpr int Morta = 77;
    for (const ModoDisco& modo : ModosDisco) {
        for (const bool falha : {false, true}) {
            SCOPED_TRACE(modo.nome);
            SCOPED_TRACE(falha ? "the last file cannot go in" : "every file goes in");
            QStringList nomes{QStringLiteral("C.txt"), QStringLiteral("A.txt"), QStringLiteral("B.txt")};
            if (falha)
                nomes << QStringLiteral("D.txt");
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
                        if (!armado || !c.de.startsWith(base.path()) || c.de.endsWith(QStringLiteral(".vivez-trava")))
                            return 0;
                        if (++n == passo)
                            ::_exit(Morta);
                        return semLinks(c, modo) + naoEntra(c, saida(), QStringLiteral("D.txt"));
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
                envelhece(base.path());

                QMap<QString, QByteArray> agora = retrato(saida());
                agora.remove(QStringLiteral(".vivez-trava"));   // the lock of its moves, if it was killed holding it
                bool lista = false;
                for (auto it = agora.begin(); it != agora.end();) {
                    if (it.key().startsWith(QStringLiteral(".vivez-diario-"))) {
                        lista = lista || QFileInfo::exists(saida() + it.key() + QStringLiteral("/.lista"));
                        it = agora.erase(it);
                    } else {
                        ++it;
                    }
                }
                for (auto it = antes.cbegin(); it != antes.cend(); ++it)
                    EXPECT_TRUE(agora.contains(it.key()) || (modo.semLinks && lista)) << it.key().toStdString();

                // Killed before the move-in ended, the run leaves nothing in;
                // once it ended (its list done), all of it.
                EXPECT_EQ(QString(), limpa(saida()));
                // Nothing of the run remains but, killed between the last file
                // of its folder or journal and that folder's removal, the empty
                // folder, which no run takes for a run's by its name alone.
                for (const QString& s : sobras()) {
                    EXPECT_TRUE(QDir(base.path() + QLatin1Char('/') + s).isEmpty()) << s.toStdString();
                    QDir(base.path()).rmdir(s);
                }
                EXPECT_EQ(!lista && agora == depois ? depois : antes, retrato(saida()));

                // The target as before, for the next point.
                QFile::remove(saida() + QStringLiteral("C.txt"));
                grava(saida() + QStringLiteral("A.txt"), "A antigo");
                grava(saida() + QStringLiteral("B.txt"), "B antigo");
                if (fim != Morta)
                    break;
            }
            // Its journal written, each file moved in, the journal removed: a
            // run takes that many steps at least.
            EXPECT_GT(passo, 10);
        }
    }
}

// The target cannot be put back after a failed move (its earlier files cannot
// return, or a new file cannot leave it): the journal stays, the message
// says what stayed where and what to do, and the next runs try again,
// removing the journal only once all is back. A put-back that brought every
// file back is told as such, even when its list cannot go afterwards.
TEST_F(PastaProvisoriaTeste, WhatCannotGoBackIsNamedAndTheNextRunTriesAgain)
{
    const QMap<QString, QByteArray> antes = retrato(saida());
    const QString corrija = QStringLiteral(" Corrija o que impediu cada arquivo de voltar e gere os arquivos de novo: a "
                                           "próxima geração para esta pasta tentará de novo.");
    struct Caso {
        const char* nome;
        std::function<int(const teste::ChamadaSistema&)> falha;
        QString naoVoltou;   // "%1" the target, "%2" the journal; empty: all went back
        QString fora;        // the files the leftover's message names
    };
    const auto doDiario = [](const teste::ChamadaSistema& c) { return c.de.contains(QStringLiteral("/.vivez-diario-")); };
    const Caso casos[] = {
        {"earlier files cannot return",
         [&](const teste::ChamadaSistema& c) { return c.nome == "rename" && doDiario(c) && !c.de.contains(QStringLiteral("/.lista")) ? EBUSY : 0; },
         QStringLiteral("A pasta %1 não pôde voltar a ser como era (B.txt: o arquivo está em uso; A.txt: o arquivo está "
                        "em uso). Os arquivos que estavam nela e não voltaram estão guardados em %2.")
             + corrija,
         QStringLiteral(" Os arquivos A.txt, B.txt são daquela geração ou estão fora do lugar.")},
        {"a new file cannot leave the target",
         [this](const teste::ChamadaSistema& c) { return c.nome == "unlink" && c.de == saida() + QStringLiteral("C.txt") ? EBUSY : 0; },
         QStringLiteral("A pasta %1 não pôde voltar a ser como era (C.txt: o arquivo está em uso).") + corrija,
         QStringLiteral(" O arquivo C.txt é daquela geração ou está fora do lugar.")},
        {"a folder of the put-back cannot reach the disk",
         [this](const teste::ChamadaSistema& c) { return c.nome == "fsync" && c.de == QDir::cleanPath(saida()) ? EIO : 0; },
         QString(), QString()},
        {"the list's end cannot be written after all went back",
         [](const teste::ChamadaSistema& c) { return c.nome == "rename" && c.de.endsWith(QStringLiteral("/.lista")) ? EBUSY : 0; },
         QString(), QString()},
    };
    const auto nomeia = [this](QString texto, const QString& diario) {
        return texto.replace(QStringLiteral("%1"), saida()).replace(QStringLiteral("%2"), diario);
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        QString diario;
        {
            PastaProvisoria p(saida(), {QStringLiteral("A.txt"), QStringLiteral("B.txt"), QStringLiteral("C.txt"),
                                        QStringLiteral("D.txt")});
            for (const char* nome : {"A.txt", "B.txt", "C.txt", "D.txt"})
                grava(p.caminho() + QLatin1String(nome), QByteArray(nome, 1) + " novo");
            // The put-back after D.txt could not go in fails so.
            bool desfazendo = false;
            teste::FalhaSistema falha([&](const teste::ChamadaSistema& ch) {
                if (diario.isEmpty() && ch.nome == "rename" && ch.para.endsWith(QStringLiteral("/.lista")))
                    diario = QFileInfo(ch.para).absolutePath() + QLatin1Char('/');
                if (naoEntra(ch, saida(), QStringLiteral("D.txt"))) {
                    desfazendo = true;
                    return EIO;
                }
                return desfazendo ? c.falha(ch) : 0;
            });
            EXPECT_FALSE(p.confirma());
            const QString erro = QStringLiteral("Não foi possível gravar o arquivo %1D.txt: erro de leitura ou gravação no disco.").arg(saida());
            EXPECT_EQ(c.naoVoltou.isEmpty() ? erro : erro + QStringLiteral("\n\n") + nomeia(c.naoVoltou, diario), p.erro());
            EXPECT_EQ(c.naoVoltou.isEmpty(), p.destinoComoEra());
        }
        // The journal stays with its list.
        ASSERT_FALSE(diario.isEmpty());
        EXPECT_TRUE(QFileInfo::exists(diario + QStringLiteral(".lista")));
        const QMap<QString, QByteArray> ficou = retrato(saida());

        {   // still it cannot be done: all stays, and the clean-up says so
            teste::FalhaSistema falha(c.falha);
            EXPECT_EQ(c.naoVoltou.isEmpty() ? QString()
                                            : QStringLiteral("Não foi possível desfazer o que uma geração interrompida "
                                                             "deixou em %1: ")
                                                      .arg(diario)
                                                  + nomeia(c.naoVoltou, diario) + c.fora,
                      limpa(saida()));
        }
        EXPECT_EQ(ficou, retrato(saida()));
        EXPECT_TRUE(QFileInfo::exists(diario + QStringLiteral(".lista")));

        EXPECT_EQ(QString(), limpa(saida()));
        EXPECT_EQ(antes, retrato(saida()));
        EXPECT_EQ(QStringList(), sobras());
    }
}

// Each step the put-back relies on reaches the disk before the step that
// depends on it, on a disk with links and on one without (where the earlier
// file is moved aside, and a power cut between the steps could lose it):
// the list, then its folder, then the folder's entry in the target, before
// the first file is set aside; each file set aside before it is replaced;
// the moves before the list is marked done; success only once that mark is
// on the disk, and the earlier files go only after.
TEST_F(PastaProvisoriaTeste, EachStepOfAMoveInReachesTheDiskBeforeTheStepThatReliesOnIt)
{
    for (const ModoDisco& modo : ModosDisco) {
        SCOPED_TRACE(modo.nome);
        QStringList passos;
        {
            PastaProvisoria p(saida(), {QStringLiteral("A.txt"), QStringLiteral("C.txt")});
            grava(p.caminho() + QStringLiteral("A.txt"), "A novo");
            grava(p.caminho() + QStringLiteral("C.txt"), "C novo");
            const QRegularExpression diario(QRegularExpression::escape(QDir::cleanPath(saida())) + QStringLiteral("/\\.vivez-diario-[A-Za-z0-9]{6}"));
            const auto nomeia = [&](QString c) {
                return c.replace(diario, QStringLiteral("J")).replace(QDir::cleanPath(p.caminho()), QStringLiteral("P"))
                    .replace(QDir::cleanPath(saida()), QStringLiteral("S"));
            };
            teste::FalhaSistema disco([&](const teste::ChamadaSistema& c) {
                if (c.nome != "write" && (c.de.startsWith(QDir::cleanPath(saida())) || c.de.startsWith(QDir::cleanPath(p.caminho())))
                    && !c.de.contains(QStringLiteral(".vivez-trava")) && !c.de.endsWith(QStringLiteral(".trava")))
                    passos << (QString::fromLatin1(c.nome.data(), qsizetype(c.nome.size())) + QLatin1Char(' ') + nomeia(c.de)
                               + (c.para.isEmpty() ? QString() : QLatin1Char(' ') + nomeia(c.para)));
                return semLinks(c, modo);
            });
            ASSERT_TRUE(p.confirma()) << p.erro().toStdString();
            passos << QStringLiteral("sucesso");
        }
        QStringList esperados{QStringLiteral("fsync J/.lista.nova"), QStringLiteral("rename J/.lista.nova J/.lista"),
                              QStringLiteral("fsync J"), QStringLiteral("fsync S"), QStringLiteral("link S/A.txt J/A.txt"),
                              QStringLiteral("fsync J")};
        if (modo.semLinks)   // the link refused: moved aside just before it is replaced
            esperados << QStringLiteral("rename S/A.txt J/A.txt") << QStringLiteral("fsync J");
        esperados << QStringLiteral("rename P/A.txt S/A.txt") << QStringLiteral("rename P/C.txt S/C.txt") << QStringLiteral("fsync S")
                  << QStringLiteral("rename J/.lista J/.feita") << QStringLiteral("fsync J")
                  << QStringLiteral("unlink J/A.txt") << QStringLiteral("unlink J/.feita");
        const qsizetype fim = passos.indexOf(QStringLiteral("unlink J/.feita"));
        ASSERT_GE(fim, 0) << passos.join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(esperados, passos.mid(0, fim + 1)) << passos.join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(QStringLiteral("sucesso"), passos.last());
        EXPECT_EQ((QMap<QString, QByteArray>{{"A.txt", "A novo"}, {"B.txt", "B antigo"}, {"C.txt", "C novo"}}), retrato(saida()));
        grava(saida() + QStringLiteral("A.txt"), "A antigo");
        QFile::remove(saida() + QStringLiteral("C.txt"));
    }
}

// A sync that fails stops the move-in: before the first move nothing moves;
// after the moves, they are put back. A run whose list's end cannot reach
// the disk puts the target back and says so.
TEST_F(PastaProvisoriaTeste, AMoveInWhoseJournalOrFoldersDoNotReachTheDiskStops)
{
    struct Caso {
        const char* nome;
        QString falha;   // the file or folder whose sync fails: "J" the journal, "S" the target
        int vez;         // its n-th sync
        QString erro;    // "%1" the journal, "%2" the target
        bool moveu;
    };
    const QString naoGravou = QStringLiteral("Não foi possível gravar o arquivo %1.lista: erro de leitura ou gravação no disco.");
    const QString naoForcou = QStringLiteral("Não foi possível gravar no disco a pasta %1: erro de leitura ou gravação no disco.");
    const Caso casos[] = {
        {"the list", QStringLiteral("J/.lista.nova"), 1, naoGravou, false},
        {"the journal", QStringLiteral("J"), 1, naoGravou, false},
        {"the journal's entry in the target", QStringLiteral("S"), 1, naoGravou, false},
        {"the files set aside", QStringLiteral("J"), 2, naoForcou, false},
        {"the target after the moves", QStringLiteral("S"), 2,
         QStringLiteral("Não foi possível gravar no disco a pasta %2: erro de leitura ou gravação no disco."), true},
        {"the list's end", QStringLiteral("J"), 3, naoForcou, true},
    };
    const QMap<QString, QByteArray> antes = retrato(saida());
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        QString diario;
        {
            PastaProvisoria p(saida(), {QStringLiteral("A.txt"), QStringLiteral("C.txt")});
            grava(p.caminho() + QStringLiteral("A.txt"), "A novo");
            grava(p.caminho() + QStringLiteral("C.txt"), "C novo");
            bool moveu = false;
            int vez = 0;
            teste::FalhaSistema disco([&](const teste::ChamadaSistema& ch) {
                if (ch.nome == "rename" && ch.de.startsWith(p.caminho()))
                    moveu = true;
                const QRegularExpressionMatch m =
                    QRegularExpression(QRegularExpression::escape(saida()) + QStringLiteral("\\.vivez-diario-[A-Za-z0-9]{6}")).match(ch.de + QLatin1Char(' ') + ch.para);
                if (m.hasMatch())
                    diario = m.captured() + QLatin1Char('/');
                QString nome = ch.de;
                nome.replace(QRegularExpression(QRegularExpression::escape(QDir::cleanPath(saida())) + QStringLiteral("/\\.vivez-diario-[A-Za-z0-9]{6}")), QStringLiteral("J"))
                    .replace(QDir::cleanPath(saida()), QStringLiteral("S")).replace(QDir::cleanPath(p.caminho()), QStringLiteral("P"));
                return ch.nome == "fsync" && nome == c.falha && ++vez == c.vez ? EIO : 0;
            });
            EXPECT_FALSE(p.confirma());
            EXPECT_EQ(QString(c.erro).replace(QStringLiteral("%1"), diario).replace(QStringLiteral("%2"), saida()),
                      p.erro());
            EXPECT_EQ(c.moveu, moveu);
            EXPECT_TRUE(p.destinoComoEra());
        }
        EXPECT_EQ(antes, retrato(saida()));
        EXPECT_EQ(QStringList(), sobras());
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

// A run whose lock of moves another run broke while it moved its files in
// (a run of this machine in another PID namespace sees its process as gone)
// stops at its next move, touches nothing more, and says what happened; the
// other run puts its moves back and writes its own.
TEST_F(PastaProvisoriaTeste, ARunWhoseLockWasBrokenStopsAtItsNextMoveAndSaysSo)
{
    const QStringList nomes{QStringLiteral("C.txt"), QStringLiteral("A.txt"), QStringLiteral("B.txt")};
    PastaProvisoria lenta(saida(), nomes);
    for (const QString& nome : nomes)
        grava(lenta.caminho() + nome, nome.left(1).toLatin1() + " da lenta");
    QSemaphore movendo, quebrada;
    bool pausou = false;
    teste::FalhaSistema devagar([&](const teste::ChamadaSistema& c) {
        if (c.nome == "rename" && c.de == lenta.caminho() + QStringLiteral("A.txt") && !pausou) {
            pausou = true;
            movendo.release();
            quebrada.acquire();
        }
        return 0;
    });
    bool ok = true;
    std::thread emAndamento([&] { ok = lenta.confirma(); });
    movendo.acquire();
    // The other run breaks the lock, as one that took it for a dead run's.
    ASSERT_TRUE(QFile::remove(saida() + QStringLiteral(".vivez-trava")));
    {
        PastaProvisoria outra(saida(), {QStringLiteral("F.txt")});
        grava(outra.caminho() + QStringLiteral("F.txt"), "F de fevereiro");
        quebrada.release();
        QThread::msleep(100);   // the slow run goes on meanwhile, to its next move
        EXPECT_TRUE(outra.confirma()) << outra.erro().toStdString();
    }
    emAndamento.join();
    EXPECT_FALSE(ok);
    EXPECT_FALSE(lenta.destinoComoEra());
    EXPECT_EQ(QStringLiteral("A trava %1.vivez-trava desta geração foi desfeita por outra geração enquanto os arquivos "
                             "eram movidos para a pasta %1: aquela geração põe de volta o que esta moveu. Aguarde o fim "
                             "dela e gere os arquivos de novo.")
                  .arg(saida()),
              lenta.erro());
    EXPECT_EQ((QMap<QString, QByteArray>{{"A.txt", "A antigo"}, {"B.txt", "B antigo"}, {"F.txt", "F de fevereiro"}}),
              retrato(saida()));
}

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
        deixaInterrompida(raiz + QStringLiteral("/saida/"));
        substitui(raiz + QStringLiteral("/saida/D.txt"), "D posterior");
        QDirIterator it(raiz + QStringLiteral("/saida"), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString arquivo = it.next();
            struct stat s {};
            ASSERT_EQ(0, ::lstat(QFile::encodeName(arquivo).constData(), &s));
            defineAlterado(arquivo, (qint64(s.st_mtim.tv_sec) + c.horas * 3600) * 1000000000 + s.st_mtim.tv_nsec);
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
        const QString saidaNova = novo + QStringLiteral("/saida/");
        EXPECT_EQ(QStringLiteral("Na pasta %1, D.txt foi alterado depois de uma geração interrompida e ficou como "
                                 "está; o arquivo que estava no lugar dele antes daquela geração foi guardado em %1.vivez-guardados/.")
                      .arg(saidaNova),
                  limpa(saidaNova));
        EXPECT_EQ((QMap<QString, QByteArray>{{"A.txt", "A antigo"}, {"B.txt", "B antigo"}, {"D.txt", "D posterior"}, {".vivez-guardados", "<pasta>"}}),
                  retrato(saidaNova));
        EXPECT_EQ(QByteArray("D antigo"), le(saidaNova + QStringLiteral(".vivez-guardados/D.txt")));
    }
}

// Whatever path led a killed run to the target (a link to it, the target's
// own path, a bind mount of it, the target under a name it had before), the
// next run by any other path puts the target itself back; the folder around
// it stays as it was, and a later run is never undone.
TEST_F(PastaProvisoriaTeste, AKilledRunIsPutBackByAnyPathThatLeadsToTheTarget)
{
    const QString real = saida();
    ASSERT_TRUE(QDir().mkpath(base.path() + QStringLiteral("/atalhos")));
    const QString atalho = base.path() + QStringLiteral("/atalhos/saida");
    ASSERT_TRUE(QFile::link(QStringLiteral("../saida"), atalho));
    // A bind mount of the target, where the test may mount.
    const QString montagem = base.path() + QStringLiteral("/compartilhada");
    ASSERT_TRUE(QDir().mkpath(montagem));
    const bool montou = ::mount(QFile::encodeName(QDir::cleanPath(real)).constData(), QFile::encodeName(montagem).constData(),
                                nullptr, MS_BIND, nullptr)
                        == 0;
    struct Caso {
        const char* nome;
        QString mata;     // the killed run's path
        QString depois;   // the next run's path
        bool renomeia;    // the target renamed in between to the next run's path
    };
    QList<Caso> casos{
        {"through a link, then by the real path", atalho, real, false},
        {"by the real path, then through a link", real, atalho, false},
        {"by the real path, the target renamed since", real, base.path() + QStringLiteral("/saida2/"), true},
    };
    if (montou) {
        casos << Caso{"through a bind mount, then by the real path", montagem + QLatin1Char('/'), real, false}
              << Caso{"by the real path, then through a bind mount", real, montagem + QLatin1Char('/'), false};
    }
    grava(real + QStringLiteral("D.txt"), "D antigo");
    const QMap<QString, QByteArray> antes = retrato(real);
    const QMap<QString, QByteArray> fora = retrato(base.path());
    for (const Caso& c : std::as_const(casos)) {
        SCOPED_TRACE(c.nome);
        mataAoMover(c.mata, 2);
        if (c.renomeia)
            ASSERT_TRUE(QFile::rename(QDir::cleanPath(real), QDir::cleanPath(c.depois)));
        ASSERT_NE(antes, retrato(c.depois));
        {
            PastaProvisoria p(c.depois, {QStringLiteral("F.txt")});
            grava(p.caminho() + QStringLiteral("F.txt"), "F de fevereiro");
            ASSERT_TRUE(p.confirma()) << p.erro().toStdString();
            EXPECT_EQ(QString(), p.aviso());
        }
        QMap<QString, QByteArray> depois = antes;
        depois.insert(QStringLiteral("F.txt"), "F de fevereiro");
        EXPECT_EQ(depois, retrato(c.depois));
        // Nothing of it is put back again, by any path.
        EXPECT_EQ(QString(), limpa(c.mata));
        EXPECT_EQ(depois, retrato(c.depois));
        QFile::remove(c.depois + QStringLiteral("F.txt"));
        if (c.renomeia)
            ASSERT_TRUE(QFile::rename(QDir::cleanPath(c.depois), QDir::cleanPath(real)));
        // The killed run's own folder, of new files only, is housekeeping:
        // gone by the path that finds it.
        limpa(real);
        EXPECT_EQ(fora, retrato(base.path()));
        EXPECT_EQ(QStringList(), sobras());
        EXPECT_EQ(QStringList{QStringLiteral("saida")},
                  QDir(base.path() + QStringLiteral("/atalhos")).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot));
    }
    if (montou)
        ::umount2(QFile::encodeName(montagem).constData(), MNT_DETACH);
    else
        std::cout << "[  NOTE    ] no bind mount here: its rows were skipped\n";
}

// A run killed while it moved its files in, as another system user whose
// umask lets only them read what they make: a run of this user puts it
// back, the journal and the lock having taken the target's permissions.
// Where it cannot read the journal (made so by hand), it moves nothing in
// and says whose it is and who can put it back; where it cannot read that
// run's files, it cannot know them for that run's: it names them and why,
// and a run of another month goes on. The other user's run puts them back.
TEST_F(PastaProvisoriaTeste, AKilledRunOfAnotherUserIsPutBackOrSaidByTheNextUsersRun)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root, to run as another user";
    for (const QString& pasta : {base.path(), saida()})
        ASSERT_EQ(0, ::chmod(QFile::encodeName(pasta).constData(), 0777));
    enum Fim { Devolvida, Recusada, Avisada };
    struct Caso {
        const char* nome;
        bool diarioLegivel;     // the killed run's journal, by the other user
        bool arquivosLegiveis;  // its files
        Fim fim;
    };
    const Caso casos[] = {
        {"a journal and a lock with the target's permissions", true, true, Devolvida},
        {"a journal only its user can read", false, true, Recusada},
        {"files only their user can read", true, false, Avisada},
    };
    const QMap<QString, QByteArray> antes = retrato(saida());
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        const mode_t mascara = ::umask(077);
        mataAoMover(saida(), 2,
                    c.arquivosLegiveis ? QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther
                                       : QFileDevice::Permissions());
        ::umask(mascara);
        QString diario;
        for (const QString& s : sobras())
            if (s.startsWith(QStringLiteral("saida/.vivez-diario-")))
                diario = base.path() + QLatin1Char('/') + s + QLatin1Char('/');
        ASSERT_FALSE(diario.isEmpty());
        if (!c.diarioLegivel)
            ASSERT_EQ(0, ::chmod(QFile::encodeName(diario).constData(), 0700));
        QMap<QString, QByteArray> misturada = retrato(saida());
        misturada.remove(QStringLiteral(".vivez-trava"));   // the killed run's, broken by the next one
        const QString resposta = base.path() + QStringLiteral("/resposta");
        const int fim = teste::ComoOutroUsuario([&] { return fevereiro(resposta, true); });
        QMap<QString, QByteArray> depois = antes;
        depois.insert(QStringLiteral("F.txt"), "F de fevereiro");
        switch (c.fim) {
        case Devolvida:
            EXPECT_EQ(0, fim) << le(resposta).toStdString();
            EXPECT_EQ(QByteArray(), le(resposta));
            EXPECT_EQ(depois, retrato(saida()));
            break;
        case Recusada:
            EXPECT_EQ(1, fim);
            EXPECT_EQ(QStringLiteral("A pasta %1, deixada por uma geração dos arquivos do usuário root, não pode ser lida "
                                     "por esta geração: ela pode guardar arquivos que estavam na pasta %2 antes de uma "
                                     "geração interrompida, que uma geração do usuário root para esta pasta porá de volta.")
                          .arg(diario, saida()),
                      QString::fromUtf8(le(resposta)));
            EXPECT_EQ(misturada, retrato(saida()));
            depois.remove(QStringLiteral("F.txt"));
            break;
        case Avisada:
            EXPECT_EQ(0, fim) << le(resposta).toStdString();
            EXPECT_EQ(QStringLiteral("Não foi possível desfazer o que uma geração interrompida deixou em %1: A pasta %2 não "
                                     "pôde voltar a ser como era (A.txt: não há permissão para ler o arquivo; C.txt: não "
                                     "há permissão para ler o arquivo). Os arquivos que estavam nela e não voltaram estão "
                                     "guardados em %1. Corrija o que impediu cada arquivo de voltar e gere os arquivos de "
                                     "novo: a próxima geração para esta pasta tentará de novo. Os arquivos C.txt, A.txt são "
                                     "daquela geração ou estão fora do lugar.")
                          .arg(diario, saida()),
                      QString::fromUtf8(le(resposta)))
                << le(resposta).toStdString();
            misturada.insert(QStringLiteral("F.txt"), "F de fevereiro");
            EXPECT_EQ(misturada, retrato(saida()));
        }
        EXPECT_EQ(QString(), limpa(saida()));   // its own user's run
        EXPECT_EQ(depois, retrato(saida()));
        EXPECT_EQ(QStringList(), sobras());
        QFile::remove(saida() + QStringLiteral("F.txt"));
        QFile::remove(resposta);
    }
}

// The lock of a killed run's moves that this user cannot read (another
// user's, made under a umask that keeps it to them, as by a version that did
// not give it the folder's permissions) holds the folder until it is two
// minutes old by its time alone; the run says so, whose lock it is and the
// way out.
TEST_F(PastaProvisoriaTeste, AnUnreadableLockOfAKilledRunIsJudgedByItsTimeAndNamesItsOwner)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root, to run as another user";
    for (const QString& pasta : {base.path(), saida()})
        ASSERT_EQ(0, ::chmod(QFile::encodeName(pasta).constData(), 0777));
    const QString trava = saida() + QStringLiteral(".vivez-trava");
    grava(trava, textoTrava(2147483000));
    ASSERT_EQ(0, ::chmod(QFile::encodeName(trava).constData(), 0600));
    const QDateTime renovada = QDateTime::currentDateTime().addSecs(-30);
    const QString resposta = base.path() + QStringLiteral("/resposta");
    for (const bool envelhecida : {false, true}) {
        SCOPED_TRACE(envelhecida ? "three minutes old" : "renewed half a minute ago");
        defineAlteradoEm(trava, envelhecida ? renovada.addSecs(-150) : renovada);
        const int fim = teste::ComoOutroUsuario([&] { return fevereiro(resposta, false); });
        const QString texto = QString::fromUtf8(le(resposta));
        if (envelhecida) {
            EXPECT_EQ(0, fim) << texto.toStdString();
            EXPECT_EQ(QByteArray("F de fevereiro"), le(saida() + QStringLiteral("F.txt")));
            continue;
        }
        EXPECT_EQ(1, fim);
        const QDateTime hora = horaDoTexto(texto, renovada);
        ASSERT_TRUE(hora.isValid()) << texto.toStdString();
        EXPECT_EQ(QStringLiteral("A pasta %1 guarda parte dos arquivos de uma geração interrompida, que uma nova geração "
                                 "desfará a partir das %2. A trava %3 daquela geração é do usuário root e esta geração não "
                                 "pode lê-la; se aquela geração não está mais aberta em nenhum computador, o usuário root "
                                 "pode removê-la antes. Nenhum arquivo desta geração foi gravado nela.")
                      .arg(saida(), hora.toString(QStringLiteral("HH:mm")), trava),
                  texto);
        EXPECT_FALSE(QFileInfo::exists(saida() + QStringLiteral("F.txt")));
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
            deixaInterrompida(saida());
            ASSERT_TRUE(posterior.confirma()) << posterior.erro().toStdString();
            EXPECT_EQ(QString(), posterior.aviso());
        }
        EXPECT_EQ(c.depois, retrato(saida()));
        EXPECT_EQ(QStringList(), sobras());
        EXPECT_EQ(QString(), limpa(saida()));
        EXPECT_EQ(c.depois, retrato(saida()));
        for (const QString& nome : QDir(saida()).entryList(QDir::Files | QDir::Hidden))
            QFile::remove(saida() + nome);
        grava(saida() + QStringLiteral("A.txt"), "A antigo");
        grava(saida() + QStringLiteral("B.txt"), "B antigo");
    }
}

// A leftover that cannot be put back now (its earlier files cannot return):
// a run of another month goes in and says which files of the folder mix two
// runs, where their earlier files are and what to do; a run of the same
// month moves nothing in and says the same.
TEST_F(PastaProvisoriaTeste, ARunOverALeftoverItCannotPutBackSaysSoAndNeverMovesInOverItsNames)
{
    const QString diario = deixaInterrompida(saida());
    struct Caso {
        const char* nome;
        QStringList nomes;
        bool gravada;
        QString fora;   // the files named as the killed run's, or out of place
    };
    const Caso casos[] = {
        {"another month", {QStringLiteral("F.txt")}, true, QStringLiteral("Os arquivos C.txt, A.txt, D.txt, B.txt são")},
        // after the first run put back what it could
        {"the same month", {QStringLiteral("A.txt"), QStringLiteral("B.txt")}, false, QStringLiteral("Os arquivos D.txt, B.txt são")},
    };
    // Two earlier files cannot leave the journal: one replaced by the killed
    // run's, one set aside only.
    teste::FalhaSistema falha([](const teste::ChamadaSistema& c) {
        return c.nome == "rename" && (c.de.endsWith(QStringLiteral("-morta6/D.txt")) || c.de.endsWith(QStringLiteral("-morta6/B.txt"))) ? EACCES : 0;
    });
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        const QMap<QString, QByteArray> misturada = retrato(saida());
        PastaProvisoria p(saida(), c.nomes);
        for (const QString& nome : c.nomes)
            grava(p.caminho() + nome, "posterior");
        EXPECT_EQ(c.gravada, p.confirma());
        EXPECT_EQ(QStringLiteral("Não foi possível desfazer o que uma geração interrompida deixou em %1: A pasta %2 não "
                                 "pôde voltar a ser como era (B.txt: não há permissão para gravar nesse local; D.txt: "
                                 "não há permissão para gravar nesse local). Os "
                                 "arquivos que estavam nela e não voltaram estão guardados em %1. Corrija o que impediu "
                                 "cada arquivo de voltar e gere os arquivos de novo: a próxima geração para esta pasta "
                                 "tentará de novo. %3 daquela geração ou estão fora do lugar.")
                      .arg(diario, saida(), c.fora),
                  c.gravada ? p.aviso() : p.erro());
        QMap<QString, QByteArray> depois = misturada;
        // What could go back did.
        depois.insert(QStringLiteral("A.txt"), "A antigo");
        depois.remove(QStringLiteral("C.txt"));
        if (c.gravada)
            depois.insert(QStringLiteral("F.txt"), "posterior");
        EXPECT_EQ(depois, retrato(saida()));
    }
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
        bool dentro = false;
        // Another run's clean-up as the run writes in its lock or its mark.
        teste::FalhaSistema outra([&](const teste::ChamadaSistema& c) {
            if (!dentro && c.nome == "write" && c.de.contains(QStringLiteral("/.vivez-saida-")) && c.de.endsWith(QLatin1Char('/') + arquivo)) {
                dentro = true;
                limpezas << limpa(saida());
                dentro = false;
            }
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
            limpa(saida());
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
// removes once it is known as a run's by what it holds; a run starting now
// keeps its own.
TEST_F(PastaProvisoriaTeste, AKilledStartIsRemovedAndAStartingRunIsKept)
{
    struct Caso {
        const char* nome;
        QMap<QString, QByteArray> itens;
        bool viva;          // its lock held by a live run
        bool fica;
    };
    const Caso casos[] = {
        {"killed as it made its lock: not known as a run's", {{".trava", ""}}, false, true},
        {"killed before its mark", {{".trava", TravaMortaAqui}}, false, false},
        {"killed as it made its mark", {{".trava", TravaMortaAqui}, {".geracao", ""}}, false, false},
        {"starting, writing its mark", {{".geracao", ""}}, true, true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        const QString pasta = sobra(QStringLiteral("Inic20"));
        ASSERT_TRUE(QDir().mkpath(pasta));
        for (auto it = c.itens.cbegin(); it != c.itens.cend(); ++it)
            grava(pasta + it.key(), it.value());
        TravaPasta viva(pasta + QStringLiteral(".trava"));
        if (c.viva)
            ASSERT_EQ(TravaPasta::Resultado::Tomada, viva.tenta());
        const QMap<QString, QByteArray> antes = retrato(pasta);

        EXPECT_EQ(QString(), limpa(saida()));
        EXPECT_EQ(c.fica ? QStringList{QStringLiteral(".vivez-saida-Inic20")} : QStringList(), sobras());
        if (c.fica)
            EXPECT_EQ(antes, retrato(pasta));
        viva.solta();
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
    grava(trava, TravaMortaAqui);
    std::unique_ptr<TravaPasta> outra;
    // The other run breaks it and takes it between this one's look and break.
    teste::FalhaSistema troca([&](const teste::ChamadaSistema& c) {
        if (!outra && (c.nome == "rename" || c.nome == "unlink") && c.de == trava) {
            QFile::remove(trava);
            outra = std::make_unique<TravaPasta>(trava);
            EXPECT_EQ(TravaPasta::Resultado::Tomada, outra->tenta());
        }
        return 0;
    });
    PastaProvisoria p(saida(), {QStringLiteral("A.txt")});
    grava(p.caminho() + QStringLiteral("A.txt"), "A novo");
    EXPECT_FALSE(p.confirma());
    ASSERT_TRUE(outra);
    EXPECT_TRUE(outra->propria());
    EXPECT_TRUE(p.erro().startsWith(QStringLiteral("A pasta %1 está sendo gravada").arg(saida()))) << p.erro().toStdString();
    EXPECT_EQ((QMap<QString, QByteArray>{{".vivez-trava", le(trava)}, {"A.txt", "A antigo"}, {"B.txt", "B antigo"}}), retrato(saida()));
}

// With the user's process limit reached, a run cannot keep its lock alive:
// it says so, and the folder is as it was, nothing of the run left.
TEST_F(PastaProvisoriaTeste, ARunThatCannotRenewItsLockSaysSoAndLeavesTheFolderAsItWas)
{
    const QMap<QString, QByteArray> antes = retrato(saida());
    {
        PastaProvisoria p(saida(), {QStringLiteral("A.txt")});
        grava(p.caminho() + QStringLiteral("A.txt"), "A novo");
        teste::FalhaSistema limite([](const teste::ChamadaSistema& c) { return c.nome == "pthread_create" ? EAGAIN : 0; });
        EXPECT_FALSE(p.confirma());
        EXPECT_EQ(QStringLiteral("Não foi possível gravar na pasta %1: o limite de processos do usuário foi atingido.").arg(saida()),
                  p.erro());
        EXPECT_TRUE(p.destinoComoEra());
    }
    {
        teste::FalhaSistema limite([](const teste::ChamadaSistema& c) { return c.nome == "pthread_create" ? EAGAIN : 0; });
        PastaProvisoria p(saida(), {QStringLiteral("A.txt")});
        EXPECT_FALSE(p.ok());
        EXPECT_EQ(QStringLiteral("Não foi possível criar uma pasta de trabalho em %1: o limite de processos do usuário foi atingido.").arg(saida()),
                  p.erro());
    }
    EXPECT_EQ(antes, retrato(saida()));
    EXPECT_EQ(QStringList(), sobras());
}
