// The lock of a shared file: another program's, one left behind, and what is
// not a lock at all under its name.
#include "platform/ArquivoCompartilhado.h"
#include "platform/ClientDataSetErro.h"
#include "platform/PastaAberta.h"
#include "platform/TravaPasta.h"
#include "common/ValoresLegiveis.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <future>
#include <memory>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

using namespace vivez;

namespace {

QByteArray le(const QString& caminho)
{
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void escreve(const QString& caminho, const QByteArray& bytes)
{
    QFile f(caminho);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(bytes.size(), f.write(bytes));
}

// A lock file as a program left it, last changed `segundos` ago.
void poeTrava(const QString& caminho, const QByteArray& conteudo, int segundos)
{
    QFile f(caminho);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(conteudo);
    f.flush();
    ASSERT_TRUE(f.setFileTime(QDateTime::currentDateTime().addSecs(-segundos), QFileDevice::FileModificationTime));
}

// What the lock file of the older versions of the program holds: process,
// program, host name.
const QByteArray TravaAntiga = "4242\nvivez\nother-host\n";

// Saves "lista nova" over what `lida` says `lista` holds: the user's message
// when refused, empty when written.
QString grava(const QString& lista, const MarcaArquivo& lida)
{
    try {
        EXPECT_EQ(MarcaArquivo::deBytes("lista nova"), GravaSeInalterado(lista, "lista nova", lida));
    } catch (const ErroArquivoAlterado& e) {
        return QStringLiteral("changed: ") + e.texto();
    } catch (const ErroDataSet& e) {
        return e.texto();
    }
    return QString();
}

QString textoOcupada(const QString& lista)
{
    return QStringLiteral("O arquivo %1 está sendo gravado por outro usuário. Nada foi gravado; tente novamente.")
        .arg(lista);
}

// Another program that takes the kernel's lock on the file `arquivo` (made
// when missing, `conteudo` written into it) and holds it until it is killed.
// It runs in a process of its own, and the child makes system calls only.
class OutroPrograma {
public:
    OutroPrograma(const QString& arquivo, const QByteArray& conteudo = QByteArray())
    {
        const QByteArray nativo = QFile::encodeName(arquivo);
        int canal[2];
        if (::pipe(canal) != 0)
            return;
        m_pid = ::fork();
        if (m_pid == 0) {
            ::close(canal[0]);
            const int fd = ::open(nativo.constData(), O_RDWR | O_CREAT, 0600);
            struct flock trava {};
            trava.l_type = F_WRLCK;
            trava.l_whence = SEEK_SET;
            if (fd < 0 || ::write(fd, conteudo.constData(), conteudo.size()) != conteudo.size()
                || ::fcntl(fd, F_OFD_SETLK, &trava) != 0 || ::write(canal[1], "1", 1) != 1)
                ::_exit(1);
            for (;;)
                ::pause();
        }
        ::close(canal[1]);
        char c = 0;
        m_tomou = m_pid > 0 && ::read(canal[0], &c, 1) == 1;
        ::close(canal[0]);
    }
    ~OutroPrograma() { mata(); }
    OutroPrograma(const OutroPrograma&) = delete;
    OutroPrograma& operator=(const OutroPrograma&) = delete;

    bool tomou() const { return m_tomou; }
    void mata()
    {
        if (m_pid <= 0)
            return;
        ::kill(m_pid, SIGKILL);
        ::waitpid(m_pid, nullptr, 0);
        m_pid = -1;
    }

private:
    pid_t m_pid = -1;
    bool m_tomou = false;
};

} // namespace

// A save meets the lock of another program saving the list, of this process or
// of another: it waits for it, writes once the lock is let go (or its program
// killed) while it waits, and when the lock is held all that time says the
// file is being saved, writes nothing and leaves the other's lock alone. The
// lock is the one of the folder the list is written in, however the save
// names the list: through a link to its folder, the same lock.
TEST(ArquivoCompartilhado, ASaveWaitsForAnotherProgramsLockAndRefusesWhenItIsNeverLetGo)
{
    QTemporaryDir dir;
    enum class Dono { Trava, Processo };
    struct Caso {
        const char* nome;
        Dono dono;
        bool solta;       // let go (its program killed) while the save waits
        bool pelaLigacao; // the save names the list through a link to its folder
    };
    const Caso casos[] = {
        {"held by this process all the time", Dono::Trava, false, false},
        {"held by another process all the time", Dono::Processo, false, false},
        {"let go by this process while the save waits", Dono::Trava, true, false},
        {"its process killed while the save waits", Dono::Processo, true, false},
        {"held all the time, saved through a link to the folder", Dono::Trava, false, true},
        {"let go while the save waits, saved through a link to the folder", Dono::Trava, true, true},
    };
    const auto pasta = [&](size_t i) { return dir.filePath(QString::number(i)); };
    const auto lista = [&](size_t i) {
        return (casos[i].pelaLigacao ? pasta(i) + QStringLiteral("-ligacao") : pasta(i)) + QStringLiteral("/LISTA.XML");
    };
    for (size_t i = 0; i < std::size(casos); ++i) {
        ASSERT_TRUE(QDir(dir.path()).mkdir(QString::number(i)));
        ASSERT_TRUE(QFile::link(pasta(i), pasta(i) + QStringLiteral("-ligacao")));
        escreve(pasta(i) + QStringLiteral("/LISTA.XML"), "lista lida");
    }
    // The other processes first: a child keeps the locks its parent holds.
    std::vector<std::unique_ptr<OutroPrograma>> processos(std::size(casos));
    for (size_t i = 0; i < std::size(casos); ++i) {
        if (casos[i].dono == Dono::Processo) {
            processos[i] = std::make_unique<OutroPrograma>(pasta(i) + QStringLiteral("/LISTA.XML.lock"));
            ASSERT_TRUE(processos[i]->tomou()) << casos[i].nome;
        }
    }
    std::vector<PastaAberta> abertas;
    abertas.reserve(std::size(casos));
    std::vector<std::unique_ptr<TravaPasta>> travas(std::size(casos));
    for (size_t i = 0; i < std::size(casos); ++i) {
        if (casos[i].dono == Dono::Trava) {
            abertas.emplace_back(pasta(i));
            travas[i] = std::make_unique<TravaPasta>();
            ASSERT_EQ(TravaPasta::Resultado::Tomada, travas[i]->toma(abertas.back(), QStringLiteral("LISTA.XML.lock")))
                << casos[i].nome;
        }
    }
    // All at once, each in a folder of its own: a refused save waits for the lock first.
    std::vector<std::future<QString>> erros;
    for (size_t i = 0; i < std::size(casos); ++i)
        erros.push_back(std::async(std::launch::async, [l = lista(i)] { return grava(l, MarcaArquivo::deBytes("lista lida")); }));
    std::this_thread::sleep_for(std::chrono::seconds(1));
    for (size_t i = 0; i < std::size(casos); ++i) {
        SCOPED_TRACE(casos[i].nome);
        EXPECT_EQ(std::future_status::timeout, erros[i].wait_for(std::chrono::seconds(0))) << "it did not wait";
        if (!casos[i].solta)
            continue;
        if (processos[i])
            processos[i]->mata();
        if (travas[i])
            travas[i]->solta();
    }
    for (size_t i = 0; i < std::size(casos); ++i) {
        const Caso& c = casos[i];
        SCOPED_TRACE(c.nome);
        EXPECT_EQ(c.solta ? QString() : textoOcupada(lista(i)), erros[i].get());
        EXPECT_EQ(c.solta ? QByteArray("lista nova") : QByteArray("lista lida"), le(lista(i)));
        // The other's lock is left where it was; a save leaves none of its own.
        EXPECT_EQ(!c.solta, QFileInfo::exists(pasta(i) + QStringLiteral("/LISTA.XML.lock")));
    }
}

// A lock file left by a program that ended, killed while it held the lock or
// however, never holds a save up, whatever its age or what it holds (the
// older versions' process, program and host name among them): the save
// writes at once and leaves no lock file behind.
TEST(ArquivoCompartilhado, ALockFileLeftBehindNeverHoldsASaveUp)
{
    QTemporaryDir dir;
    struct Caso {
        const char* nome;
        bool morto;         // left by a program killed while it held the lock
        QByteArray conteudo;
        int segundos;       // else: left this long ago
    };
    const Caso casos[] = {
        {"its program killed, the file as it made it", true, QByteArray(), 0},
        {"its program killed, the older versions' contents", true, TravaAntiga, 0},
        {"the older versions' contents, an hour old", false, TravaAntiga, 3600},
        {"the older versions' contents, made just now", false, TravaAntiga, 0},
    };
    for (size_t i = 0; i < std::size(casos); ++i) {
        const Caso& c = casos[i];
        SCOPED_TRACE(c.nome);
        ASSERT_TRUE(QDir(dir.path()).mkdir(QString::number(i)));
        const QString lista = dir.filePath(QStringLiteral("%1/LISTA.XML").arg(i));
        const QString arquivoTrava = lista + QStringLiteral(".lock");
        escreve(lista, "lista lida");
        if (c.morto) {
            OutroPrograma outro(arquivoTrava, c.conteudo);
            ASSERT_TRUE(outro.tomou());
        } else {
            poeTrava(arquivoTrava, c.conteudo, c.segundos);
        }
        ASSERT_EQ(c.conteudo, le(arquivoTrava));
        EXPECT_EQ(QString(), grava(lista, MarcaArquivo::atual(lista)));
        EXPECT_EQ(QByteArray("lista nova"), le(lista));
        EXPECT_FALSE(QFileInfo::exists(arquivoTrava));
    }
}

// What stands under the lock's name and is not a lock file (a folder, a link,
// a pipe) refuses the save with what it is: nothing is written, neither the
// list nor what a link leads to, nor is anything made where a link leads, and
// the entry is left as it was.
TEST(ArquivoCompartilhado, AnEntryUnderTheLocksNameThatIsNotALockFileRefusesTheSave)
{
    QTemporaryDir dir;
    enum class Tipo { Pasta, Ligacao, LigacaoSemAlvo, Fifo };
    struct Caso {
        const char* nome;
        Tipo tipo;
        const char* oQueE;
    };
    const Caso casos[] = {
        {"a folder", Tipo::Pasta, "é uma pasta"},
        {"a link to a file", Tipo::Ligacao, "é um atalho"},
        {"a link to nothing", Tipo::LigacaoSemAlvo, "é um atalho"},
        {"a pipe", Tipo::Fifo, "não é um arquivo comum"},
    };
    for (size_t i = 0; i < std::size(casos); ++i) {
        const Caso& c = casos[i];
        SCOPED_TRACE(c.nome);
        const QString pasta = dir.filePath(QString::number(i));
        ASSERT_TRUE(QDir(dir.path()).mkdir(QString::number(i)));
        const QString lista = pasta + QStringLiteral("/LISTA.XML");
        const QString arquivoTrava = lista + QStringLiteral(".lock");
        const QString alvo = dir.filePath(QStringLiteral("alvo%1").arg(i));
        escreve(lista, "lista lida");
        switch (c.tipo) {
        case Tipo::Pasta:
            ASSERT_TRUE(QDir(pasta).mkdir(QStringLiteral("LISTA.XML.lock")));
            break;
        case Tipo::Ligacao:
            escreve(alvo, "alvo");
            [[fallthrough]];
        case Tipo::LigacaoSemAlvo:
            ASSERT_TRUE(QFile::link(alvo, arquivoTrava));
            break;
        case Tipo::Fifo:
            ASSERT_EQ(0, ::mkfifo(QFile::encodeName(arquivoTrava).constData(), 0600));
            break;
        }
        EXPECT_EQ(QStringLiteral("O arquivo %1 não pôde ser gravado: %2 não é a trava deste programa (%3). Nada foi "
                                 "gravado; remova-o ou dê outro nome a ele e tente novamente.")
                      .arg(lista, arquivoTrava, QString::fromUtf8(c.oQueE)),
                  grava(lista, MarcaArquivo::atual(lista)));
        EXPECT_EQ(QByteArray("lista lida"), le(lista));
        const QFileInfo entrada(arquivoTrava);
        switch (c.tipo) {
        case Tipo::Pasta:
            EXPECT_TRUE(entrada.isDir() && !entrada.isSymLink());
            EXPECT_TRUE(QDir(arquivoTrava).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot));
            break;
        case Tipo::Ligacao:
        case Tipo::LigacaoSemAlvo:
            EXPECT_EQ(alvo, entrada.symLinkTarget());
            EXPECT_EQ(c.tipo == Tipo::Ligacao ? QByteArray("alvo") : QByteArray(), le(alvo));
            EXPECT_EQ(c.tipo == Tipo::Ligacao, QFileInfo::exists(alvo));
            break;
        case Tipo::Fifo: {
            struct stat s {};
            ASSERT_EQ(0, ::lstat(QFile::encodeName(arquivoTrava).constData(), &s));
            EXPECT_TRUE(S_ISFIFO(s.st_mode));
            break;
        }
        }
    }
}
