// The lock of a shared file that another program left beside it.
#include "platform/ArquivoCompartilhado.h"
#include "platform/ClientDataSetErro.h"

#include <QDateTime>
#include <QFile>
#include <QLockFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace vivez;

namespace {

QByteArray le(const QString& caminho)
{
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A lock file as a program wrote it, last changed `segundos` ago.
void trava(const QString& caminho, const QByteArray& conteudo, int segundos)
{
    QFile f(caminho);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(conteudo);
    f.flush();
    ASSERT_TRUE(f.setFileTime(QDateTime::currentDateTime().addSecs(-segundos), QFileDevice::FileModificationTime));
}

} // namespace

// A save meets a lock file another program left beside the list. A lock of a
// program of this machine that still runs is never taken as left behind,
// however old: the save waits, then says the file is being saved and writes
// nothing. One of another machine, whose program cannot be asked, counts as
// left behind only when older than any save: then the save writes.
TEST(ArquivoCompartilhado, ALockIsBrokenOnlyWhenItsProgramCannotStillBeSaving)
{
    QTemporaryDir dir;
    const QString lista = dir.filePath(QStringLiteral("LISTA.XML"));
    const QString arquivoTrava = lista + QStringLiteral(".lock");
    // What a lock of a running program of this machine holds: this program's.
    QByteArray destaMaquina;
    {
        QLockFile propria(arquivoTrava);
        ASSERT_TRUE(propria.tryLock(0));
        destaMaquina = le(arquivoTrava);
        propria.unlock();
    }
    const QByteArray outraMaquina = "4242\nvivez\noutra-estacao\n0123456789abcdef0123456789abcdef\n";
    const QString emUso =
        QStringLiteral("O arquivo %1 está sendo gravado por outro usuário. Nada foi gravado; tente novamente.").arg(lista);
    struct Caso {
        const char* nome;
        QByteArray trava;
        int segundos;     // the lock's age
        QString erro;     // empty: written
    };
    const Caso casos[] = {
        {"a running program of this machine, two minutes", destaMaquina, 120, emUso},
        {"another machine, two minutes", outraMaquina, 120, emUso},
        {"another machine, ten minutes", outraMaquina, 600, {}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        QFile::remove(lista);
        trava(arquivoTrava, c.trava, c.segundos);
        QString erro;
        try {
            GravaSeInalterado(lista, "lista nova", MarcaArquivo());
        } catch (const ErroDataSet& e) {
            erro = e.texto();
        }
        EXPECT_EQ(c.erro, erro);
        EXPECT_EQ(c.erro.isEmpty() ? QByteArray("lista nova") : QByteArray(), le(lista));
        // A lock the save did not take is left as it was.
        EXPECT_EQ(c.erro.isEmpty() ? QByteArray() : c.trava, le(arquivoTrava));
        QFile::remove(arquivoTrava);
    }
}
