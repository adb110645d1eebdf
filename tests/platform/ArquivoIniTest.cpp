/*
 * Tests the INI reader and writer by writing raw bytes into a temporary file, opening an
 * `ArquivoIni` on that path, and checking either the values it reads or the exact bytes left on
 * disk. Reads ignore case and surrounding blanks, strip enclosing quotes, decode Windows-1252, and
 * take only the first section of a repeated name. Writes must change only the line they touch,
 * follow the file's existing line ends, keep its permissions, and on failure report an error and
 * leave everything as it was.
 */
#include "platform/ArquivoIni.h"
#include "common/ValoresLegiveis.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace vivez;

namespace {
// `dir` is declared before `caminho`, so the temporary folder exists by the time `caminho` is
// built from it; each test gets a folder of its own.
class ArquivoIniTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString caminho = dir.filePath("VURN.INI");

    // A failed ASSERT here only returns from this helper, not from the test that called it.
    void grava(const QByteArray& b)
    {
        QFile f(caminho);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(b);
    }
    // A missing file reads as "<ausente>", so it never matches expected bytes, not even an empty
    // array.
    QByteArray conteudo() const
    {
        QFile f(caminho);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<ausente>");
    }
};

// CRLF line ends, blanks around '=', an indented comment that contains '=', a byte that must
// decode as "ã", and a second [VURN] whose Ano=1999 must never be seen.
const QByteArray kArquivo =
    "; configuracao do sistema\r\n"
    "[VURN]\r\n"
    "Ano = 2013 \r\n"
    "Servidor=\r\n"
    "  ; comentario = nao e chave\r\n"
    "Caminho_Base_Dados=\"/dados/VURN_8/\"\r\n"
    "\r\n"
    "[vivez]\r\n"
    "BLOCO_NOTAS=/usr/bin/gedit\r\n"
    "Nome=Jo\xE3o\r\n"
    "[VURN]\r\n"
    "Ano=1999\r\n";
} // namespace

TEST_F(ArquivoIniTest, ReadsWithWindowsProfileRules)
{
    grava(kArquivo);
    ArquivoIni ini(caminho);
    struct Caso { const char* secao; const char* chave; QString esperado; };
    const Caso casos[] = {
        {"VURN", "Ano", "2013"},                          // trimmed; the first section of a name counts
        {"vurn", "ANO", "2013"},                          // case-insensitive
        {" VURN ", " ano ", "2013"},
        {"VURN", "Caminho_Base_Dados", "/dados/VURN_8/"}, // enclosing quotes removed
        {"VURN", "Servidor", ""},
        {"VURN", "; comentario", "<padrão>"},
        {"VURN", "BLOCO_NOTAS", "<padrão>"},              // another section's key
        {"VIVEZ", "Nome", QStringLiteral("João")},        // Windows-1252 text
        {"OUTRA", "Ano", "<padrão>"},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(c.esperado, ini.leTexto(c.secao, c.chave, QStringLiteral("<padrão>"))) << c.secao << "/" << c.chave;
    EXPECT_EQ(2013, ini.leInteiro("VURN", "Ano", 0));
    EXPECT_EQ(-1, ini.leInteiro("VIVEZ", "Nome", -1));
    // Only the first [VURN] is listed, in file order and with the file's own case; the comment
    // line is not a key.
    EXPECT_EQ(QStringList({"Ano", "Servidor", "Caminho_Base_Dados"}), ini.leSecao("vurn"));
    EXPECT_TRUE(ini.chaveExiste("VIVEZ", "bloco_notas"));
    EXPECT_FALSE(ini.chaveExiste("VIVEZ", "Ano"));
    EXPECT_TRUE(ini.secaoExiste("Vivez"));
    EXPECT_FALSE(ini.secaoExiste("OUTRA"));
}

TEST_F(ArquivoIniTest, BooleansAreNumbers)
{
    grava("[S]\nUm=1\nZero=0\nDois=2\nTexto=True\n");
    ArquivoIni ini(caminho);
    EXPECT_TRUE(ini.leBool("S", "Um", false));
    EXPECT_FALSE(ini.leBool("S", "Zero", true));
    EXPECT_TRUE(ini.leBool("S", "Dois", false));
    EXPECT_FALSE(ini.leBool("S", "Texto", false)); // not a number: the default
    EXPECT_TRUE(ini.leBool("S", "Falta", true));
}

// The key keeps its case from the file even though "ANO" is asked for; blanks are dropped, the
// value is written as Windows-1252, and CRLF is kept.
TEST_F(ArquivoIniTest, UpdatingAKeyKeepsEveryOtherByte)
{
    grava(kArquivo);
    ArquivoIni ini(caminho);
    ASSERT_TRUE(ini.escreveTexto("vurn", "ANO", QStringLiteral("2014 São")));
    QByteArray esperado = kArquivo;
    esperado.replace("Ano = 2013 \r\n", "Ano=2014 S\xE3o\r\n");
    EXPECT_EQ(esperado, conteudo());
    EXPECT_EQ(QStringLiteral("2014 São"), ini.leTexto("VURN", "Ano"));
}

// A missing final line end is added before appending. A new key goes after the section's last key,
// ahead of the blank line, and every added line ends in LF like the rest.
TEST_F(ArquivoIniTest, NewKeysGoAtTheEndOfTheirSectionAndNewSectionsAtTheEndOfTheFile)
{
    grava("[A]\nx=1\n\n[B]\ny=2"); // LF line ends, no line end at the end of the file
    ArquivoIni ini(caminho);
    ASSERT_TRUE(ini.escreveInteiro("a", "z", 7));
    ASSERT_TRUE(ini.escreveTexto("B", "w", "3"));
    ASSERT_TRUE(ini.escreveBool("C", "v", true));
    EXPECT_EQ(QByteArray("[A]\nx=1\nz=7\n\n[B]\ny=2\nw=3\n[C]\nv=1\n"), conteudo());
}

// With no file to follow, writes use CRLF.
TEST_F(ArquivoIniTest, MissingFileIsCreatedWithCrLf)
{
    ArquivoIni ini(caminho);
    EXPECT_EQ("d", ini.leTexto("VIVEZ", "PASTA", "d"));
    ASSERT_TRUE(ini.escreveTexto("VIVEZ", "PASTA", "/tmp/saida/"));
    ASSERT_TRUE(ini.escreveTexto("VIVEZ", "UG", "123"));
    EXPECT_EQ(QByteArray("[VIVEZ]\r\nPASTA=/tmp/saida/\r\nUG=123\r\n"), conteudo());
}

TEST_F(ArquivoIniTest, DeletingAKeyRemovesOnlyItsLine)
{
    grava(kArquivo);
    ArquivoIni ini(caminho);
    ASSERT_TRUE(ini.apagaChave("VIVEZ", "bloco_notas"));
    QByteArray esperado = kArquivo;
    esperado.replace("BLOCO_NOTAS=/usr/bin/gedit\r\n", "");
    EXPECT_EQ(esperado, conteudo());
    // Deleting a key that is not there still succeeds and changes no byte.
    ASSERT_TRUE(ini.apagaChave("VIVEZ", "NaoExiste"));
    EXPECT_EQ(esperado, conteudo());
}

// Line breaks in a value must not start new lines, so no [VURN] section appears.
TEST_F(ArquivoIniTest, AValueCannotAddLinesToTheFile)
{
    ArquivoIni ini(caminho);
    ASSERT_TRUE(ini.escreveTexto("VIVEZ", "PASTA", "a\r\n[VURN]\nServidor=x"));
    EXPECT_EQ(QStringList{"PASTA"}, ini.leSecao("VIVEZ"));
    EXPECT_FALSE(ini.secaoExiste("VURN"));
}

TEST_F(ArquivoIniTest, AFailedWriteIsReported)
{
    grava(kArquivo);
    ArquivoIni ini(caminho + "/sub.ini"); // its folder is a file: nothing can be written there
    EXPECT_FALSE(ini.escreveTexto("VURN", "Ano", "2020"));
    EXPECT_TRUE(ini.erro().contains("sub.ini"));
    EXPECT_EQ(kArquivo, conteudo());
    // No temporary or partial file is left beside the original.
    EXPECT_EQ(QStringList{"VURN.INI"}, QDir(dir.path()).entryList(QDir::Files));
}

TEST_F(ArquivoIniTest, AWriteKeepsTheFilePermissions)
{
    grava(kArquivo);
    const auto soDono = QFile::ReadOwner | QFile::WriteOwner;
    ASSERT_TRUE(QFile::setPermissions(caminho, soDono));
    ASSERT_TRUE(ArquivoIni(caminho).escreveTexto("VURN", "Ano", "2014"));
    // Group and other read bits are included in the mask to show the write did not widen access.
    EXPECT_EQ(soDono, QFile::permissions(caminho) & (soDono | QFile::ReadGroup | QFile::ReadOther));
}
