#include "platform/PastaProvisoria.h"
#include "platform/TravaPasta.h"

#include "common/ArquivosTeste.h"
#include "common/ChamadasSistema.h"
#include "common/DiscoFuse.h"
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
using teste::grava;
using teste::le;

namespace {

// Every entry of a folder with its bytes ("<pasta>" for a folder), but a
// run's own folder (sobras() shows those).
QMap<QString, QByteArray> retrato(const QString& pasta)
{
    static const QRegularExpression PastaDeRun(QStringLiteral("^\\.vivez-[A-Za-z0-9]{6}$"));
    QMap<QString, QByteArray> r;
    for (const QFileInfo& i : QDir(pasta).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
        if (i.isDir() && !i.isSymLink() && PastaDeRun.match(i.fileName()).hasMatch())
            continue;
        QFile f(i.filePath());
        r.insert(i.fileName(), i.isSymLink() ? QByteArray("<atalho>")
                               : i.isDir()   ? QByteArray("<pasta>")
                               : !i.isFile() ? QByteArray("<outro>")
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

// What a lock file left by a killed run may hold: nothing (this program's),
// or anything another program wrote under its name; no one holds it.
const QByteArray TravaLargada = QByteArrayLiteral("4242\nvivez\noutra-estacao\n");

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
    const PastaProvisoria p(destino, {});
    return p.aviso();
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
    // A run's folder in the target, as a run left it.
    QString sobra(const QString& seis) const { return saida() + QStringLiteral(".vivez-") + seis + QLatin1Char('/'); }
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

TEST_F(PastaProvisoriaTeste, FilesWaitHiddenInTheTargetAndGoInTogether)
{
    const mode_t mascara = ::umask(0);   // the run's folder is its user's alone, whatever the umask
    {
        PastaProvisoria p(saida(), {QStringLiteral("A.txt"), QStringLiteral("C.txt")});
        ::umask(mascara);
        ASSERT_TRUE(p.ok()) << p.erro().toStdString();
        EXPECT_EQ(saida(), p.destino());
        // Inside the target, hidden, its user's alone.
        EXPECT_EQ(QDir::cleanPath(saida()), QFileInfo(QDir::cleanPath(p.caminho())).absolutePath());
        EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\.vivez-[A-Za-z0-9]{6}$")).match(QFileInfo(QDir::cleanPath(p.caminho())).fileName()).hasMatch());
        EXPECT_EQ(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner | QFileDevice::ReadUser
                      | QFileDevice::WriteUser | QFileDevice::ExeUser,
                  QFileInfo(QDir::cleanPath(p.caminho())).permissions());
        // Its writers' path leads to it, wherever it is.
        EXPECT_EQ(QFileInfo(QDir::cleanPath(p.caminho())).canonicalFilePath(),
                  QFileInfo(QDir::cleanPath(p.caminhoGravacao())).canonicalFilePath());
        grava(p.caminhoGravacao() + QStringLiteral("A.txt"), "A novo");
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

    // A folder, a link or a pipe of the user's under the name of the second
    // file: nothing moves, and they stay.
    ASSERT_TRUE(QDir(saida()).mkdir(QStringLiteral("C.txt")));
    ASSERT_TRUE(QFile::link(QStringLiteral("A.txt"), saida() + QStringLiteral("E.txt")));
    ASSERT_EQ(0, ::mkfifo(QFile::encodeName(saida() + QStringLiteral("G.txt")).constData(), 0644));
    const QMap<QString, QByteArray> comPasta = retrato(saida());
    struct Caso {
        const char* nome;
        QString erro;
    };
    const Caso casos[] = {
        {"C.txt", QStringLiteral("existe uma pasta com esse nome")},
        {"E.txt", QStringLiteral("existe um atalho com esse nome")},
        {"G.txt", QStringLiteral("existe com esse nome algo que não é um arquivo comum")},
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

// The root of a disk of its own (as a removable disk's folder): nothing
// above it is needed.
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

// The folders of this user's dead runs in the target, known as a run's by
// their mark, their lock file or nothing in them, go when the next run
// starts; a live run's stays whole, and so does any folder beside the
// target, whatever its name.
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
    pasta(QStringLiteral("saida/.vivez-morta1"), QByteArray(""));   // killed
    pasta(QStringLiteral("saida/.vivez-morta2"), TravaLargada);      // a lock file of anyone's: no one holds it
    pasta(QStringLiteral("saida/.vivez-fim0k1"), QByteArray());      // killed as it ended, its lock gone
    ASSERT_TRUE(QDir().mkpath(saida() + QStringLiteral(".vivez-Vazia1")));   // killed before its lock
    // Beside the target: never looked at.
    const QString fora = pasta(QStringLiteral(".vivez-saida-morta3"), QByteArray(""));

    PastaProvisoria viva(saida(), {QStringLiteral("A.txt")});   // a run alive now
    ASSERT_TRUE(viva.ok());
    EXPECT_EQ(QString(), limpa(saida()));
    EXPECT_EQ((QStringList{QStringLiteral(".vivez-saida-morta3"), QStringLiteral("saida/") + QFileInfo(QDir::cleanPath(viva.caminho())).fileName()}),
              sobras());
    EXPECT_EQ(4, retrato(fora).size());
    EXPECT_EQ((QMap<QString, QByteArray>{{"A.txt", "A antigo"}, {"B.txt", "B antigo"}}), retrato(saida()));
    // The live run's folder is whole.
    EXPECT_EQ((QMap<QString, QByteArray>{{".geracao", textoMarca({QStringLiteral("A.txt")})}, {".trava", ""}}),
              retrato(viva.caminho()));
}

// A folder that a run of this user did not make is never emptied, moved or
// removed, whatever its name; in a run's folder only what a run writes there
// goes, and the folder stays when anything else is in it.
TEST_F(PastaProvisoriaTeste, FoldersARunDidNotMakeAndFilesItDidNotWriteAreNeverTouched)
{
    struct Caso {
        const char* nome;
        QString pasta;                        // under the test's folder
        QMap<QString, QByteArray> antes;      // its files
        QMap<QString, QByteArray> depois;     // empty: as before
        uid_t dono = 0;                       // another user's (needs root), when not 0
    };
    const QMap<QString, QByteArray> doUsuario{{"copia.txt", "do usuário"}, {"000123032013Empenhos.txt", "de março"}};
    const QByteArray marcaEmpenhos = textoMarca({QStringLiteral("000123032013Empenhos.txt")});
    QList<Caso> casos{
        {"the user's folder inside the target", QStringLiteral("saida/.vivez-backup"), doUsuario, {}},
        {"the user's folder under a run's name", QStringLiteral("saida/.vivez-abc123"), doUsuario, {}},
        {"the user's folder inside the target with a file of the user's named as the mark",
         QStringLiteral("saida/.vivez-abc123"), {{".geracao", "A.txt\nB.txt\ncopia.txt"}, {"copia.txt", "do usuário"}}, {}},
        {"a lock file beside a mark that is not the program's", QStringLiteral("saida/.vivez-abc125"),
         {{".geracao", "notas do usuário"}, {".trava", ""}, {"copia.txt", "do usuário"}}, {}},
        {"the user's folder inside the target under a journal's name, without a list",
         QStringLiteral("saida/.vivez-diario-abc123"), {{"A.txt", "do usuário"}}, {}},
        {"a killed run's folder with a file of the user's in it", QStringLiteral("saida/.vivez-morta5"),
         {{".geracao", marcaEmpenhos}, {".trava", ""}, {"000123032013Empenhos.txt", "meio arquivo"},
          {"000123032013Empenhos.txt.AbCdEf", "meio arquivo"}, {"nota.txt", "do usuário"}},
         {{".geracao", marcaEmpenhos}, {"nota.txt", "do usuário"}}},
    };
    if (::geteuid() == 0)
        casos << Caso{"another user's killed run's folder", QStringLiteral("saida/.vivez-outro1"),
                      {{".geracao", marcaEmpenhos}, {"000123032013Empenhos.txt", "meio arquivo"}}, {}, 65534};
    for (const Caso& c : std::as_const(casos)) {
        SCOPED_TRACE(c.nome);
        const QString pasta = base.path() + QLatin1Char('/') + c.pasta + QLatin1Char('/');
        ASSERT_TRUE(QDir().mkpath(pasta));
        for (auto it = c.antes.cbegin(); it != c.antes.cend(); ++it)
            grava(pasta + it.key(), it.value());
        if (c.dono)
            ASSERT_EQ(0, ::chown(QFile::encodeName(pasta).constData(), c.dono, c.dono));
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
// journal is never followed nor moved. Each made-up list fails one check
// alone, and would otherwise remove or replace a file.
TEST_F(PastaProvisoriaTeste, AMadeUpListOrMarkNeverTouchesAFileOutsideTheFolder)
{
    const QString casa = base.path() + QStringLiteral("/colega/");
    ASSERT_TRUE(QDir().mkpath(casa + QStringLiteral("autostart")));
    grava(casa + QStringLiteral("tese.odt"), "a tese");
    grava(casa + QStringLiteral("planta.desktop"), "plantado");
    const QString fora = QStringLiteral("../../../../../../../../../../..") + casa;
    const QByteArray a = resumo("A antigo");
    enum Aviso { Nenhum, NaoConfere, NaoDesfez };
    struct Caso {
        const char* nome;
        std::function<void(const QString& diario)> faz;   // given the journal's folder, made already
        Aviso aviso;
        QString falha;   // NaoDesfez: what the message says of the name
    };
    const auto lista = [](const QString& d, const QByteArray& texto) { grava(d + QStringLiteral(".lista"), texto); };
    const Caso casos[] = {
        {"a name leading outside", [&](const QString& d) { lista(d, "vivez-movimentos\n" + (fora + QStringLiteral("tese.odt")).toUtf8() + '\t' + resumo("a tese") + "\t0\n"); },
         NaoConfere},
        {"a name planting a file into a folder outside",
         [&](const QString& d) {
             grava(d + QStringLiteral("planta.desktop"), "plantado");
             lista(d, "vivez-movimentos\n" + (fora + QStringLiteral("autostart/planta.desktop")).toUtf8() + '\t' + resumo("x") + "\t1\n");
         },
         NaoConfere},
        {"a name through a link in the target to a folder outside",
         [&](const QString& d) {
             QFile::link(casa, saida() + QStringLiteral("atalho"));
             lista(d, "vivez-movimentos\natalho/tese.odt\t" + resumo("a tese") + "\t0\n");
         },
         NaoConfere},
        {"a hidden name", [&](const QString& d) {
             grava(saida() + QStringLiteral(".oculto"), "do usuário");
             lista(d, "vivez-movimentos\n.oculto\t" + resumo("do usuário") + "\t0\n");
         },
         NaoConfere},
        {"a name with a control character", [&](const QString& d) {
             grava(saida() + QStringLiteral("A\x01.txt"), "do usuário");
             lista(d, "vivez-movimentos\nA\x01.txt\t" + resumo("do usuário") + "\t0\n");
         },
         NaoConfere},
        {"a name twice", [&](const QString& d) { lista(d, "vivez-movimentos\nA.txt\t" + a + "\t0\nA.txt\t" + a + "\t0\n"); }, NaoConfere},
        {"a last line without its end", [&](const QString& d) { lista(d, "vivez-movimentos\nA.txt\t" + a + "\t0"); }, NaoConfere},
        {"another first line", [&](const QString& d) { lista(d, "vivez-movimento\nA.txt\t" + a + "\t0\n"); }, NaoConfere},
        {"a digest that is not 64 hexadecimal digits",
         [&](const QString& d) {
             grava(d + QStringLiteral("A.txt"), "de outro");
             lista(d, "vivez-movimentos\nA.txt\t" + a.toUpper() + "\t1\n");
         },
         NaoConfere},
        {"a third field other than 0 or 1", [&](const QString& d) { lista(d, "vivez-movimentos\nA.txt\t" + a + "\t2\n"); }, NaoConfere},
        {"a list over the size limit whose first part is a whole list",
         [&](const QString& d) {
             const auto linha = [](const QByteArray& nome) { return nome + '\t' + resumo("x") + "\t0\n"; };
             QByteArray texto = "vivez-movimentos\nA.txt\t" + a + "\t0\n";
             // One line padded so that lines of one length end right at the limit.
             const qsizetype passo = linha("X000000.txt").size();
             texto += linha("Y" + QByteArray(((1 << 20) - texto.size() - linha("Y.txt").size()) % passo, 'y') + ".txt");
             for (int i = 0; texto.size() <= (1 << 20); ++i)
                 texto += linha(QStringLiteral("X%1.txt").arg(i, 6, 10, QLatin1Char('0')).toUtf8());
             lista(d, texto);
         },
         NaoConfere},
        {"a list that is a link to a list outside",
         [&](const QString& d) {
             grava(casa + QStringLiteral("lista"), "vivez-movimentos\nA.txt\t" + a + "\t0\n");
             QFile::link(casa + QStringLiteral("lista"), d + QStringLiteral(".lista"));
         },
         NaoConfere},
        {"an earlier file that is a link to a file outside",
         [&](const QString& d) {
             QFile::link(casa + QStringLiteral("tese.odt"), d + QStringLiteral("H.txt"));
             lista(d, textoLista({{"H.txt", "x", true}}));
         },
         NaoDesfez, QStringLiteral("H.txt: o que está em %1H.txt no lugar dele não é um arquivo")},
        {"the folder of kept copies a link to a folder outside",
         [&](const QString& d) {
             QFile::link(casa + QStringLiteral("autostart"), saida() + QStringLiteral(".vivez-guardados"));
             grava(d + QStringLiteral("A.txt"), "A de antes");
             lista(d, textoLista({{"A.txt", "A de outra", true}}));
         },
         NaoDesfez, QStringLiteral("A.txt: %2.vivez-guardados/ não é uma pasta")},
        {"a journal that is a link to a folder outside", {}, Nenhum},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        const QString diario = saida() + QStringLiteral(".vivez-diario-Zz99Yy/");
        if (c.faz) {
            ASSERT_TRUE(QDir().mkpath(diario));
            c.faz(diario);
        } else {
            QDir().mkpath(casa + QStringLiteral("falso"));
            grava(casa + QStringLiteral("falso/.lista"), textoLista({{"tese.odt", "a tese", false}}));
            QFile::link(casa + QStringLiteral("falso"), QDir::cleanPath(diario));
        }
        const QMap<QString, QByteArray> casaAntes = retrato(casa);
        const QMap<QString, QByteArray> autostart = retrato(casa + QStringLiteral("autostart"));
        const QMap<QString, QByteArray> antes = retrato(saida());
        const QMap<QString, QByteArray> noDiario = retrato(diario);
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
                                                            "deixou em %1: A pasta %2 não pôde voltar a ser como era (%3).")
                                                  .arg(diario, saida(), QString(c.falha).replace(QStringLiteral("%1"), diario).replace(QStringLiteral("%2"), saida()))))
                << p.aviso().toStdString();
        }
        EXPECT_EQ(casaAntes, retrato(casa));
        EXPECT_EQ(autostart, retrato(casa + QStringLiteral("autostart")));
        QMap<QString, QByteArray> depois = antes;
        depois.insert(QStringLiteral("F.txt"), "F de fevereiro");
        EXPECT_EQ(depois, retrato(saida()));
        if (c.aviso == NaoConfere)
            EXPECT_EQ(noDiario, retrato(diario));
        for (const QString& s : QDir(saida()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
            const QFileInfo i(saida() + s);
            if (s == QLatin1String("A.txt") || s == QLatin1String("B.txt"))
                continue;
            i.isSymLink() || !i.isDir() ? (void)QFile::remove(i.filePath()) : (void)QDir(i.filePath()).removeRecursively();
        }
        grava(saida() + QStringLiteral("A.txt"), "A antigo");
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
            // A copy kept before under the same name stays: the new one is numbered.
            ASSERT_TRUE(QDir().mkpath(saida() + QStringLiteral(".vivez-guardados")));
            grava(saida() + QStringLiteral(".vivez-guardados/A.txt"), "guardado antes");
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
                                                "geração foi guardado em %2A.txt.1.")
                                     .arg(saida(), guardados)
                               : QString(),
                  texto);
        if (substituidos) {
            depois.insert(QStringLiteral(".vivez-guardados"), "<pasta>");
            // The kept copy is on the disk before the list is marked done.
            const qsizetype guardou = passos.indexOf(QStringLiteral("fsync ") + QDir::cleanPath(guardados));
            const qsizetype lista = passos.indexOf(QStringLiteral("rename ") + diario + QStringLiteral(".volta"));
            EXPECT_GE(guardou, 0) << passos.join(QLatin1Char('\n')).toStdString();
            EXPECT_LT(guardou, lista) << passos.join(QLatin1Char('\n')).toStdString();
        }
        EXPECT_EQ(depois, retrato(saida()));
        if (substituidos) {
            // The kept copy stays through later runs.
            EXPECT_EQ(QString(), limpa(saida()));
            EXPECT_EQ((QMap<QString, QByteArray>{{"A.txt", "guardado antes"}, {"A.txt.1", "A antigo"}}), retrato(guardados));
            ASSERT_TRUE(QDir(guardados).removeRecursively());
        }
        EXPECT_EQ(QStringList(), sobras());
        for (const QString& nome : QDir(saida()).entryList(QDir::Files))
            QFile::remove(saida() + nome);
        grava(saida() + QStringLiteral("A.txt"), "A antigo");
        grava(saida() + QStringLiteral("B.txt"), "B antigo");
    }
}

// A killed run's lock file of the target's moves, whatever it holds and
// however old or new, holds no run back: no one holds the lock.
TEST_F(PastaProvisoriaTeste, AKilledRunsLockFileHoldsNoRunBack)
{
    for (const QByteArray& trava : {QByteArray(), TravaLargada}) {
        SCOPED_TRACE(trava.toStdString());
        deixaInterrompida(saida());
        grava(saida() + QStringLiteral(".vivez-trava"), trava);
        PastaProvisoria p(saida(), {QStringLiteral("F.txt")});
        grava(p.caminho() + QStringLiteral("F.txt"), "F de fevereiro");
        EXPECT_TRUE(p.confirma()) << p.erro().toStdString();
        EXPECT_EQ(QString(), p.aviso());
        EXPECT_EQ((QMap<QString, QByteArray>{{"A.txt", "A antigo"}, {"B.txt", "B antigo"}, {"D.txt", "D antigo"}, {"F.txt", "F de fevereiro"}}),
                  retrato(saida()));
        QFile::remove(saida() + QStringLiteral("D.txt"));
        QFile::remove(saida() + QStringLiteral("F.txt"));
    }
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
// The run goes on in a child process that dies at its n-th open, folder
// made, lock, write, rename, link, unlink, rmdir or fsync in the test's
// folder; n grows until the run ends.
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

                QMap<QString, QByteArray> agora = retrato(saida());
                agora.remove(QStringLiteral(".vivez-trava"));   // the lock of its moves, if it was killed holding it
                bool lista = false;
                for (auto it = agora.begin(); it != agora.end();) {
                    if (it.key().startsWith(QStringLiteral(".vivez-diario-"))) {
                        lista = lista || QFileInfo::exists(saida() + it.key() + QStringLiteral("/.lista"))
                                || QFileInfo::exists(saida() + it.key() + QStringLiteral("/.volta"));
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
                // Nothing of the run remains, an empty folder of its included.
                EXPECT_EQ(QStringList(), sobras());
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
         [](const teste::ChamadaSistema& c) { return c.nome == "rename" && c.de.endsWith(QStringLiteral("/.volta")) ? EBUSY : 0; },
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
        // The journal stays with its list, its put-back begun.
        ASSERT_FALSE(diario.isEmpty());
        EXPECT_TRUE(QFileInfo::exists(diario + QStringLiteral(".volta")));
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
        EXPECT_TRUE(QFileInfo::exists(diario + QStringLiteral(".volta")));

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
                if ((c.nome == "fsync" || c.nome == "rename" || c.nome == "link" || c.nome == "unlink" || c.nome == "rmdir")
                    && (c.de.startsWith(QDir::cleanPath(saida())) || c.de.startsWith(QDir::cleanPath(p.caminho())))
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
        {"the journal", QStringLiteral("J"), 1, naoForcou, false},
        {"the journal's entry in the target", QStringLiteral("S"), 1,
         QStringLiteral("Não foi possível gravar no disco a pasta %2: erro de leitura ou gravação no disco."), false},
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
                                 "está; o arquivo que estava no lugar dele antes daquela geração foi guardado em %1.vivez-guardados/D.txt.")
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
    // Unmounted however the test ends.
    const std::unique_ptr<const QString, void (*)(const QString*)> desmonta(
        montou ? &montagem : nullptr, [](const QString* m) { ::umount2(QFile::encodeName(*m).constData(), MNT_DETACH); });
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
    if (!montou)
        std::cout << "[  NOTE    ] no bind mount here: its rows were skipped\n";
}

// In a folder every user may write (the system's temporary folder, a
// group's share, sticky or not), a journal is obeyed only from its own user:
// its folder and list, and the run's folder, are that user's alone whatever
// the umask; another user's journal is named, with who can put it back, and
// holds back only a run that would write a name it may still put back; a
// folder of kept copies of another user's is not used.
TEST_F(PastaProvisoriaTeste, AJournalIsObeyedOnlyFromItsOwnUser)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root, to run as another user";
    for (const QString& pasta : {base.path(), saida()})
        ASSERT_EQ(0, ::chmod(QFile::encodeName(pasta).constData(), 01777));
    const QString resposta = base.path() + QStringLiteral("/resposta");
    // The target's files but the lock file of its moves, which no run can
    // remove in a sticky folder when another user made it.
    const auto arquivos = [this] {
        QMap<QString, QByteArray> r = retrato(saida());
        r.remove(QStringLiteral(".vivez-trava"));
        return r;
    };
    const auto diarioDe = [this] {
        for (const QString& s : sobras())
            if (s.startsWith(QStringLiteral("saida/.vivez-diario-")))
                return base.path() + QLatin1Char('/') + s + QLatin1Char('/');
        return QString();
    };
    const QMap<QString, QByteArray> antes = arquivos();

    {
        SCOPED_TRACE("a killed run of root, then a run of another user");
        const mode_t mascara = ::umask(0);
        mataAoMover(saida(), 2);
        ::umask(mascara);
        const QString diario = diarioDe();
        ASSERT_FALSE(diario.isEmpty());
        EXPECT_EQ(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner | QFileDevice::ReadUser
                      | QFileDevice::WriteUser | QFileDevice::ExeUser,
                  QFileInfo(diario).permissions());
        EXPECT_EQ(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser | QFileDevice::WriteUser,
                  QFileInfo(diario + QStringLiteral(".lista")).permissions());
        const QMap<QString, QByteArray> misturada = arquivos();
        EXPECT_EQ(1, teste::ComoOutroUsuario([&] { return fevereiro(resposta, false); }));
        EXPECT_EQ(QStringLiteral("A pasta %1 foi deixada por uma geração interrompida do usuário root: a pasta %2 pode "
                                 "guardar parte dos arquivos daquela geração no lugar dos que estavam nela, e só uma "
                                 "geração do usuário root para esta pasta pode pô-los de volta. Esta geração não pode ler "
                                 "a lista do que aquela geração moveu, e por isso não grava nenhum arquivo na pasta %2.")
                      .arg(diario, saida()),
                  QString::fromUtf8(le(resposta)));
        EXPECT_EQ(misturada, arquivos());
        // Its own user's next run puts it back.
        EXPECT_EQ(QString(), limpa(saida()));
        EXPECT_EQ(antes, arquivos());
        EXPECT_EQ(QStringList(), sobras());
    }
    {
        SCOPED_TRACE("another user's made-up journal naming the target's files");
        const QString diario = saida() + QStringLiteral(".vivez-diario-Zz9Zz9/");
        ASSERT_EQ(0, teste::ComoOutroUsuario([&] {
                      QDir().mkpath(diario);
                      grava(diario + QStringLiteral("A.txt"), "A do outro");
                      grava(diario + QStringLiteral(".lista"), textoLista({{"A.txt", "A antigo", true}, {"B.txt", "B antigo", false}}));
                      return ::chmod(QFile::encodeName(diario).constData(), 0777);
                  }));
        const QString texto = QStringLiteral("A pasta %1 foi deixada por uma geração interrompida do usuário nobody: a pasta "
                                             "%2 pode guardar parte dos arquivos daquela geração no lugar dos que estavam "
                                             "nela, e só uma geração do usuário nobody para esta pasta pode pô-los de volta. "
                                             "Esta geração não grava na pasta %2 nenhum arquivo que aquela geração tenha movido.")
                                  .arg(diario, saida());
        // A run of other names goes on, and says so.
        EXPECT_EQ(0, fevereiro(resposta, true));
        EXPECT_EQ(texto, QString::fromUtf8(le(resposta)));
        QMap<QString, QByteArray> depois = antes;
        depois.insert(QStringLiteral(".vivez-diario-Zz9Zz9"), "<pasta>");
        depois.insert(QStringLiteral("F.txt"), "F de fevereiro");
        EXPECT_EQ(depois, arquivos());
        // A run that would write a name it names writes nothing.
        {
            PastaProvisoria p(saida(), {QStringLiteral("A.txt")});
            grava(p.caminho() + QStringLiteral("A.txt"), "A novo");
            EXPECT_FALSE(p.confirma());
            EXPECT_EQ(texto, p.erro());
        }
        EXPECT_EQ(depois, arquivos());
        EXPECT_EQ(QByteArray("A do outro"), le(diario + QStringLiteral("A.txt")));
        ASSERT_TRUE(QDir(diario).removeRecursively());
        QFile::remove(saida() + QStringLiteral("F.txt"));
    }
    {
        SCOPED_TRACE("another user's folder of kept copies");
        const QString guardados = saida() + QStringLiteral(".vivez-guardados/");
        ASSERT_EQ(0, teste::ComoOutroUsuario([&] {
                      QDir().mkpath(guardados);
                      return ::chmod(QFile::encodeName(guardados).constData(), 0777);
                  }));
        const QString diario = deixaInterrompida(saida());
        substitui(saida() + QStringLiteral("A.txt"), "posterior");
        EXPECT_EQ(0, fevereiro(resposta, true));
        EXPECT_TRUE(QString::fromUtf8(le(resposta)).startsWith(
            QStringLiteral("Não foi possível desfazer o que uma geração interrompida deixou em %1: A pasta %2 não pôde "
                           "voltar a ser como era (A.txt: a pasta %3 é do usuário nobody). Os arquivos que estavam nela "
                           "e não voltaram estão guardados em %1.")
                .arg(diario, saida(), guardados)))
            << le(resposta).toStdString();
        EXPECT_EQ(QByteArray("A antigo"), le(diario + QStringLiteral("A.txt")));
        EXPECT_TRUE(QDir(guardados).isEmpty());
    }
}

// A lock file of the target's moves that this user may not write (another
// user's, made so by hand): the run writes nothing and says whose it is.
TEST_F(PastaProvisoriaTeste, ALockFileThisUserMayNotWriteIsNamedWithItsOwner)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root, to run as another user";
    for (const QString& pasta : {base.path(), saida()})
        ASSERT_EQ(0, ::chmod(QFile::encodeName(pasta).constData(), 01777));
    const QString trava = saida() + QStringLiteral(".vivez-trava");
    grava(trava, QByteArray());
    ASSERT_EQ(0, ::chmod(QFile::encodeName(trava).constData(), 0644));
    const QMap<QString, QByteArray> antes = retrato(saida());
    const QString resposta = base.path() + QStringLiteral("/resposta");
    EXPECT_EQ(1, teste::ComoOutroUsuario([&] { return fevereiro(resposta, false); }));
    EXPECT_EQ(QStringLiteral("Não foi possível gravar na pasta %1: a trava %2 é do usuário root e esta geração não tem "
                             "permissão para gravá-la.")
                  .arg(saida(), trava),
              QString::fromUtf8(le(resposta)));
    EXPECT_EQ(antes, retrato(saida()));
    EXPECT_EQ(QStringList{QStringLiteral("saida/.vivez-trava")}, sobras());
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
        // A run puts back what it can as it starts, then tries again as it
        // moves its files in: it says what is left.
        {"another month", {QStringLiteral("F.txt")}, true, QStringLiteral("Os arquivos D.txt, B.txt são")},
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
// whatever step of its start that run is at: a clean-up that finds it still
// empty, before its lock, has another one made.
TEST_F(PastaProvisoriaTeste, AStartingRunsFolderIsNeverTakenForALeftover)
{
    const char* momentos[] = {"fcntl", "write"};
    for (const char* momento : momentos) {
        SCOPED_TRACE(momento);
        QStringList limpezas;
        bool dentro = false;
        // Another run's clean-up as the run takes its lock, or writes its mark.
        teste::FalhaSistema outra([&](const teste::ChamadaSistema& c) {
            if (!dentro && limpezas.isEmpty() && c.nome == momento && c.de.startsWith(saida() + QStringLiteral(".vivez-"))
                && (c.de.endsWith(QStringLiteral("/.trava")) || c.de.endsWith(QStringLiteral("/.geracao")))) {
                dentro = true;
                limpezas << limpa(saida());
                dentro = false;
            }
            return 0;
        });
        PastaProvisoria p(saida(), {QStringLiteral("A.txt")});
        ASSERT_TRUE(p.ok()) << p.erro().toStdString();
        EXPECT_EQ(QStringList{QString()}, limpezas);
        EXPECT_EQ(QStringList{QStringLiteral("saida/") + QFileInfo(QDir::cleanPath(p.caminho())).fileName()}, sobras());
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

// A run killed at a step of its start leaves a folder of its user's that the
// next run removes, known as a run's by what it holds; a run starting now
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
        {"killed before its lock", {}, false, false},
        {"killed before its mark", {{".trava", ""}}, false, false},
        {"killed as it made its mark", {{".trava", ""}, {".geracao", ""}}, false, false},
        {"starting, writing its mark", {{".geracao", ""}}, true, true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        const QString pasta = sobra(QStringLiteral("Inic20"));
        ASSERT_TRUE(QDir().mkpath(pasta));
        for (auto it = c.itens.cbegin(); it != c.itens.cend(); ++it)
            grava(pasta + it.key(), it.value());
        const PastaAberta aberta(pasta);
        TravaPasta viva;
        if (c.viva)
            ASSERT_EQ(TravaPasta::Resultado::Tomada, viva.toma(aberta, QStringLiteral(".trava")));
        const QMap<QString, QByteArray> antes = retrato(pasta);

        EXPECT_EQ(QString(), limpa(saida()));
        EXPECT_EQ(c.fica ? QStringList{QStringLiteral("saida/.vivez-Inic20")} : QStringList(), sobras());
        if (c.fica)
            EXPECT_EQ(antes, retrato(pasta));
        viva.solta();
        QDir(pasta).removeRecursively();
    }
}

// The name of the target's lock taken by a folder, a pipe or a link that
// leads nowhere: no run writes there, each says what stands under the name,
// and it stays as it is.
TEST_F(PastaProvisoriaTeste, ALockNameTakenByAnotherKindOfFileIsNamedAndNothingIsWritten)
{
    const QString trava = saida() + QStringLiteral(".vivez-trava");
    struct Caso {
        const char* nome;
        std::function<void()> faz;
        QString oQueE;
    };
    const Caso casos[] = {
        {"a folder", [&] { QDir().mkpath(trava); }, QStringLiteral("é uma pasta")},
        {"a pipe", [&] { ::mkfifo(QFile::encodeName(trava).constData(), 0666); }, QStringLiteral("não é um arquivo comum")},
        {"a link that leads nowhere", [&] { QFile::link(base.path() + QStringLiteral("/nada"), trava); }, QStringLiteral("é um atalho")},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        c.faz();
        const QMap<QString, QByteArray> antes = retrato(saida());
        {
            PastaProvisoria p(saida(), {QStringLiteral("A.txt")});
            EXPECT_FALSE(p.ok());
            EXPECT_EQ(QStringLiteral("Não foi possível gravar na pasta %1: %2 não é a trava deste programa (%3). Remova-o "
                                     "ou dê outro nome a ele e gere os arquivos de novo.")
                          .arg(saida(), trava, c.oQueE),
                      p.erro());
        }
        EXPECT_EQ(antes, retrato(saida()));
        EXPECT_FALSE(QFileInfo::exists(base.path() + QStringLiteral("/nada")));
        QFileInfo(trava).isDir() && !QFileInfo(trava).isSymLink() ? (void)QDir().rmdir(trava) : (void)QFile::remove(trava);
        EXPECT_EQ(QStringList(), sobras());
    }
}

// A disk that refuses locks: no run writes there, and each says why.
TEST_F(PastaProvisoriaTeste, ADiskThatRefusesLocksIsNamedAndNothingIsWritten)
{
    const QMap<QString, QByteArray> antes = retrato(saida());
    for (const bool noInicio : {true, false}) {
        SCOPED_TRACE(noInicio ? "as the run starts" : "as its files move in");
        bool recusa = noInicio;
        teste::FalhaSistema disco([&](const teste::ChamadaSistema& c) { return recusa && c.nome == "fcntl" ? ENOLCK : 0; });
        PastaProvisoria p(saida(), {QStringLiteral("A.txt")});
        const QString texto = QStringLiteral("Não foi possível gravar na pasta %1: o disco dela não permite travar um "
                                             "arquivo, e sem a trava outra geração poderia gravar nela ao mesmo tempo. "
                                             "Escolha uma pasta de outro disco.")
                                  .arg(saida());
        if (noInicio) {
            EXPECT_FALSE(p.ok());
            EXPECT_EQ(texto, p.erro());
        } else {
            ASSERT_TRUE(p.ok());
            grava(p.caminho() + QStringLiteral("A.txt"), "A novo");
            recusa = true;
            EXPECT_FALSE(p.confirma());
            EXPECT_EQ(texto, p.erro());
            EXPECT_TRUE(p.destinoComoEra());
        }
    }
    EXPECT_EQ(antes, retrato(saida()));
    EXPECT_EQ(QStringList(), sobras());
}

// A file changed by hand after a killed run, then the same month run again:
// the put-back leaves the edited file as it is and keeps the earlier one;
// the run keeps the edited one too before it replaces it. Each copy is on
// the disk where the message says.
TEST_F(PastaProvisoriaTeste, AFileEditedAfterAKilledRunIsKeptBeforeTheSameMonthReplacesIt)
{
    mataAoMover(saida(), 2);   // C.txt and A.txt moved in
    ASSERT_EQ(QByteArray("A novo"), le(saida() + QStringLiteral("A.txt")));
    {
        QFile a(saida() + QStringLiteral("A.txt"));
        ASSERT_TRUE(a.open(QIODevice::Append));
        a.write(" e editado");
    }
    const QString guardados = saida() + QStringLiteral(".vivez-guardados/");
    {
        PastaProvisoria p(saida(), {QStringLiteral("C.txt"), QStringLiteral("A.txt"), QStringLiteral("B.txt")});
        for (const char* nome : {"A.txt", "B.txt", "C.txt"})
            grava(p.caminho() + QLatin1String(nome), QByteArray(nome, 1) + " de novo");
        ASSERT_TRUE(p.confirma()) << p.erro().toStdString();
        EXPECT_EQ(QStringLiteral("Na pasta %1, A.txt foi alterado depois de uma geração interrompida e ficou como está; o "
                                 "arquivo que estava no lugar dele antes daquela geração foi guardado em %2A.txt.\n\n"
                                 "Na pasta %1, A.txt (alterado depois de uma geração interrompida) foi guardado em "
                                 "%2A.txt.1 antes que esta geração o substituísse.")
                      .arg(saida(), guardados),
                  p.aviso());
    }
    EXPECT_EQ((QMap<QString, QByteArray>{{".vivez-guardados", "<pasta>"}, {"A.txt", "A de novo"}, {"B.txt", "B de novo"}, {"C.txt", "C de novo"}}),
              retrato(saida()));
    EXPECT_EQ((QMap<QString, QByteArray>{{"A.txt", "A antigo"}, {"A.txt.1", "A novo e editado"}}), retrato(guardados));
    EXPECT_EQ(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner | QFileDevice::ReadUser
                  | QFileDevice::WriteUser | QFileDevice::ExeUser,
              QFileInfo(QDir::cleanPath(guardados)).permissions());
    EXPECT_EQ(QStringList{QStringLiteral("saida/.vivez-guardados")}, sobras());
}

// A killed run's journal that lost an earlier file (removed by hand): that
// name is not back while the target holds the run's file there. It is
// named, and all stays as it is, holding back runs of the names of that
// run: which files the move went past shows only while the others wait in
// the journal.
TEST_F(PastaProvisoriaTeste, AnEarlierFileMissingFromTheJournalIsNamedAsNotBack)
{
    const QString diario = deixaInterrompida(saida());
    ASSERT_TRUE(QFile::remove(diario + QStringLiteral("A.txt")));
    const QMap<QString, QByteArray> misturada = retrato(saida());
    const QString texto = QStringLiteral("Não foi possível desfazer o que uma geração interrompida deixou em %1: A pasta %2 "
                                         "não pôde voltar a ser como era (A.txt: o arquivo que estava no lugar dele não está "
                                         "em %1). Os arquivos que estavam nela e não voltaram estão guardados em %1. Corrija o "
                                         "que impediu cada arquivo de voltar e gere os arquivos de novo: a próxima geração "
                                         "para esta pasta tentará de novo. Os arquivos C.txt, A.txt, D.txt, B.txt são daquela "
                                         "geração ou estão fora do lugar.")
                              .arg(diario, saida());
    EXPECT_EQ(texto, limpa(saida()));
    EXPECT_EQ(misturada, retrato(saida()));
    // Again, and for a run that would write one of its names.
    PastaProvisoria p(saida(), {QStringLiteral("B.txt")});
    grava(p.caminho() + QStringLiteral("B.txt"), "B posterior");
    EXPECT_FALSE(p.confirma());
    EXPECT_EQ(texto, p.erro());
    EXPECT_EQ(misturada, retrato(saida()));
}

// A file that appears, under a name the run's list has as new, between the
// run's look and its move: it is set aside like an earlier file, so that a
// move that fails later puts it back.
TEST_F(PastaProvisoriaTeste, AFileThatAppearsDuringTheMoveIsSetAsideLikeAnEarlierOne)
{
    for (const ModoDisco& modo : ModosDisco) {
        for (const bool falha : {false, true}) {
            SCOPED_TRACE(modo.nome);
            SCOPED_TRACE(falha ? "a later file cannot go in" : "every file goes in");
            const QMap<QString, QByteArray> antes = retrato(saida());
            {
                PastaProvisoria p(saida(), {QStringLiteral("A.txt"), QStringLiteral("C.txt"), QStringLiteral("D.txt")});
                for (const char* nome : {"A.txt", "C.txt", "D.txt"})
                    grava(p.caminho() + QLatin1String(nome), QByteArray(nome, 1) + " novo");
                bool copiou = false;
                teste::FalhaSistema usuario([&](const teste::ChamadaSistema& c) {
                    if (c.nome == "rename" && c.de == p.caminho() + QStringLiteral("C.txt") && !copiou) {
                        copiou = true;
                        grava(saida() + QStringLiteral("C.txt"), "C do usuário");
                    }
                    return semLinks(c, modo) + (falha ? naoEntra(c, saida(), QStringLiteral("D.txt")) : 0);
                });
                EXPECT_EQ(!falha, p.confirma()) << p.erro().toStdString();
                EXPECT_TRUE(copiou);
                EXPECT_TRUE(p.destinoComoEra());
            }
            QMap<QString, QByteArray> depois = antes;
            if (falha) {
                depois.insert(QStringLiteral("C.txt"), "C do usuário");
            } else {
                depois = {{"A.txt", "A novo"}, {"B.txt", "B antigo"}, {"C.txt", "C novo"}, {"D.txt", "D novo"}};
            }
            EXPECT_EQ(depois, retrato(saida()));
            EXPECT_EQ(QStringList(), sobras());
            for (const char* nome : {"C.txt", "D.txt"})
                QFile::remove(saida() + QLatin1String(nome));
            grava(saida() + QStringLiteral("A.txt"), "A antigo");
        }
    }
}

// The disk full right after a run was killed as it moved its files in: the
// next run puts them back first, which takes no room, then says it cannot
// make its own folder.
TEST_F(PastaProvisoriaTeste, AKilledRunIsPutBackBeforeAnythingThatNeedsRoomOnTheDisk)
{
    const QMap<QString, QByteArray> antes = retrato(saida());
    mataAoMover(saida(), 2);
    ASSERT_NE(antes, retrato(saida()));
    // What the target holds as the run makes its folder.
    std::optional<QMap<QString, QByteArray>> aoCriar;
    teste::FalhaSistema cheio([&](const teste::ChamadaSistema& c) {
        if (c.nome != "mkdirat")
            return 0;
        if (!aoCriar)
            aoCriar = retrato(saida());
        return ENOSPC;
    });
    PastaProvisoria p(saida(), {QStringLiteral("F.txt")});
    EXPECT_EQ(antes, aoCriar);
    EXPECT_FALSE(p.ok());
    EXPECT_EQ(QStringLiteral("Não foi possível criar uma pasta de trabalho em %1: não há espaço livre no disco.").arg(saida()),
              p.erro());
    EXPECT_EQ(QString(), p.aviso());
    EXPECT_EQ(antes, retrato(saida()));
    EXPECT_EQ(QStringList(), sobras());
}

// A dead run's folder swapped, between the look at it and the clean-up's
// use, for a link to a private folder or for another folder (a run's that
// starts now, still empty): the clean-up goes on in the folder it looked
// at, wherever it was moved, and what stands under its name now is
// untouched.
TEST_F(PastaProvisoriaTeste, AFolderSwappedAfterTheLookIsNeverWorkedOnThroughItsName)
{
    const QString casa = base.path() + QStringLiteral("/casa/");
    ASSERT_TRUE(QDir().mkpath(casa));
    const QStringList nomes{QStringLiteral("tese.pdf"), QStringLiteral("orcamento-2014.ods")};
    for (const QString& nome : nomes)
        grava(casa + nome, "do usuário");
    ASSERT_EQ(0, ::chmod(QFile::encodeName(casa).constData(), 0700));
    const QMap<QString, QByteArray> casaAntes = retrato(casa);
    const QString morta = sobra(QStringLiteral("AbCdEf"));
    const QString movida = saida() + QStringLiteral("movida");
    struct Caso {
        const char* nome;
        bool atalho;   // a link to the private folder, else an empty folder
    };
    const Caso casos[] = {{"a link to a private folder", true}, {"a starting run's folder", false}};
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        ASSERT_TRUE(QDir().mkpath(morta));
        grava(morta + QStringLiteral(".geracao"), textoMarca(nomes));
        for (const QString& nome : nomes)
            grava(morta + nome, "meio arquivo");
        bool trocou = false;
        {
            teste::FalhaSistema troca([&](const teste::ChamadaSistema& c) {
                if (!trocou && c.nome == "openat" && c.de == morta + QStringLiteral(".geracao")) {
                    trocou = true;
                    EXPECT_TRUE(QFile::rename(QDir::cleanPath(morta), movida));
                    EXPECT_TRUE(caso.atalho ? QFile::link(QDir::cleanPath(casa), QDir::cleanPath(morta)) : QDir().mkdir(morta));
                }
                return 0;
            });
            limpa(saida());
        }
        ASSERT_TRUE(trocou);
        EXPECT_EQ(casaAntes, retrato(casa));
        const QFileInfo agora(QDir::cleanPath(morta));
        EXPECT_TRUE(caso.atalho ? agora.isSymLink() : agora.isDir() && !agora.isSymLink());
        // The folder looked at lost its run's files, and nothing else.
        EXPECT_EQ(QStringList(), QDir(movida).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot));
        caso.atalho ? (void)QFile::remove(QDir::cleanPath(morta)) : (void)QDir().rmdir(morta);
        QDir().rmdir(movida);
    }
}

// A folder's path that ends in a link, with its final "/" or without: not
// opened, so that nothing is done through the link.
TEST(PastaAberta, APathWhoseLastStepIsALinkIsNotOpened)
{
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("real")));
    ASSERT_TRUE(QFile::link(dir.filePath(QStringLiteral("real")), dir.filePath(QStringLiteral("atalho"))));
    for (const QString& caminho : {dir.filePath(QStringLiteral("atalho")), dir.filePath(QStringLiteral("atalho/")),
                                   dir.filePath(QStringLiteral("atalho//"))}) {
        SCOPED_TRACE(caminho.toStdString());
        const PastaAberta p(caminho);
        EXPECT_FALSE(p.ok());
        EXPECT_TRUE(p.erro() == ELOOP || p.erro() == ENOTDIR) << p.erro();
    }
    EXPECT_TRUE(PastaAberta(dir.filePath(QStringLiteral("real/"))).ok());
    EXPECT_TRUE(PastaAberta(QStringLiteral("/")).ok());
}

// The target renamed while a run moves its files in, and a run stopped (as a
// suspended laptop) while another starts and ends in the same target: each
// run works on the folders it opened, and ends well.
TEST_F(PastaProvisoriaTeste, ARunWorksOnTheFoldersItOpenedWhateverHappensAroundIt)
{
    const QString renomeada = base.path() + QStringLiteral("/renomeada/");
    {
        PastaProvisoria p(saida(), {QStringLiteral("A.txt"), QStringLiteral("C.txt")});
        grava(p.caminho() + QStringLiteral("A.txt"), "A novo");
        grava(p.caminho() + QStringLiteral("C.txt"), "C novo");
        bool renomeou = false;
        teste::FalhaSistema troca([&](const teste::ChamadaSistema& c) {
            if (!renomeou && c.nome == "rename" && c.de.endsWith(QStringLiteral("/A.txt")) && c.de.contains(QStringLiteral("/.vivez-"))) {
                renomeou = true;
                EXPECT_TRUE(QFile::rename(QDir::cleanPath(saida()), QDir::cleanPath(renomeada)));
            }
            return 0;
        });
        EXPECT_TRUE(p.confirma()) << p.erro().toStdString();
        EXPECT_TRUE(renomeou);
    }
    EXPECT_EQ((QMap<QString, QByteArray>{{"A.txt", "A novo"}, {"B.txt", "B antigo"}, {"C.txt", "C novo"}}), retrato(renomeada));
    EXPECT_TRUE(QDir(renomeada).entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot).isEmpty());
    ASSERT_TRUE(QFile::rename(QDir::cleanPath(renomeada), QDir::cleanPath(saida())));

    PastaProvisoria parada(saida(), {QStringLiteral("D.txt")});
    grava(parada.caminho() + QStringLiteral("D.txt"), "D da parada");
    {
        PastaProvisoria outra(saida(), {QStringLiteral("F.txt")});
        grava(outra.caminho() + QStringLiteral("F.txt"), "F de fevereiro");
        EXPECT_TRUE(outra.confirma()) << outra.erro().toStdString();
    }
    EXPECT_TRUE(parada.confirma()) << parada.erro().toStdString();
    EXPECT_EQ(QString(), parada.aviso());
    EXPECT_EQ(QByteArray("D da parada"), le(saida() + QStringLiteral("D.txt")));
    EXPECT_EQ(QByteArray("F de fevereiro"), le(saida() + QStringLiteral("F.txt")));
}

// A run made again over an unchanged month, killed as it moved its files in
// on a disk without links (each earlier file set aside just before it is
// replaced): the files it had not reached hold the same bytes as its own,
// and are the earlier ones; the next run puts the folder back without a word.
TEST_F(PastaProvisoriaTeste, AMonthMadeAgainOverAnUnchangedOneIsPutBackOnADiskWithoutLinks)
{
    for (const char* nome : {"A.txt", "B.txt", "C.txt"})
        grava(saida() + QLatin1String(nome), QByteArray(nome, 1) + " novo");
    const QMap<QString, QByteArray> antes = retrato(saida());
    {
        teste::FalhaSistema semLinks([](const teste::ChamadaSistema& c) { return c.nome == "link" ? EPERM : 0; });
        mataAoMover(saida(), 1);
    }
    EXPECT_EQ(QString(), limpa(saida()));
    EXPECT_EQ(antes, retrato(saida()));
    EXPECT_EQ(QStringList(), sobras());
}

// On a pen drive's disk, mounted through a driver in user space where the
// test may mount: a FAT disk (no links, no modes kept) and an exFAT one
// (every entry shown open to all): a killed run, of other bytes or of the
// same, is put back by the next run, which then ends well.
TEST_F(PastaProvisoriaTeste, AKilledRunIsPutBackOnAFatOrExfatDisk)
{
    for (const auto tipo : {teste::DiscoFuse::Tipo::Fat, teste::DiscoFuse::Tipo::ExFat}) {
        SCOPED_TRACE(tipo == teste::DiscoFuse::Tipo::Fat ? "FAT" : "exFAT");
        teste::DiscoFuse disco(tipo);
        if (!disco.motivo().isEmpty()) {
            std::cout << "[  NOTE    ] no such disk here (" << disco.motivo().toStdString() << "): skipped\n";
            continue;
        }
        const QString alvo = disco.pasta() + QStringLiteral("/saida/");
        ASSERT_TRUE(QDir().mkpath(alvo));
        for (const bool mesmos : {false, true}) {
            SCOPED_TRACE(mesmos ? "the same bytes" : "other bytes");
            for (const char* nome : {"A.txt", "B.txt"})
                grava(alvo + QLatin1String(nome), QByteArray(nome, 1) + (mesmos ? " novo" : " antigo"));
            const QMap<QString, QByteArray> antes = retrato(alvo);
            mataAoMover(alvo, 2);
            ASSERT_NE(QStringList(), QDir(alvo).entryList({QStringLiteral(".vivez-diario-*")}, QDir::Dirs | QDir::Hidden));
            {
                PastaProvisoria p(alvo, {QStringLiteral("F.txt")});
                ASSERT_TRUE(p.ok()) << p.erro().toStdString();
                EXPECT_EQ(QString(), p.aviso());
                grava(p.caminho() + QStringLiteral("F.txt"), "F de fevereiro");
                EXPECT_TRUE(p.confirma()) << p.erro().toStdString();
            }
            QMap<QString, QByteArray> depois = antes;
            depois.insert(QStringLiteral("F.txt"), "F de fevereiro");
            // A file removed while open (the lock's, removed as it is let go)
            // stays a moment under a hidden name of the driver's, until the
            // driver hears it was closed.
            for (int i = 0; i < 100 && !QDir(alvo).entryList({QStringLiteral(".fuse_hidden*")}, QDir::Files | QDir::Hidden).isEmpty(); ++i)
                QThread::msleep(50);
            EXPECT_EQ(depois, retrato(alvo));
            EXPECT_EQ(QStringList(), QDir(alvo).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).filter(QStringLiteral(".vivez-")));
            for (const QString& nome : QDir(alvo).entryList(QDir::Files))
                QFile::remove(alvo + nome);
        }
    }
}
