/*
 * Checks the text helpers that build SQL filter fragments, test and pad strings, and the call that
 * starts an external program, by comparing each result with a literal expected value. The
 * ExecutaPrograma tests start real programs under /bin and then poll for a file the program
 * writes, because that file may not exist yet when the call returns. The password test changes
 * process environment variables and puts them back before any assertion can stop it.
 */
#include "text/UFuncoesGerais.h"
#include "common/ValoresLegiveis.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

using namespace vivez;

TEST(FiltroLike, PrefixThenAnywhereJoinedByAnd)
{
    // The text is split on ';'. The first term becomes a prefix match and each later term a match
    // anywhere, all uppercased and joined by AND.
    EXPECT_EQ(" (Upper(NOME) like 'ANA%') AND  (Upper(NOME) like '%SILVA%')", FiltroLike("NOME", "ana;silva"));
    // Blanks around the first term are dropped, but the trailing blank of a later term stays
    // inside its pattern.
    EXPECT_EQ(" (Upper(NOME) like 'ANA%') AND  (Upper(NOME) like '%SILVA %')", FiltroLike("NOME", " ana ;silva "));
    // An empty search still gives one condition, and that condition matches every value.
    EXPECT_EQ(" (Upper(NOME) like '%')", FiltroLike("NOME", ""));
    // Only ASCII letters are raised, so 'ã' stays lowercase.
    EXPECT_EQ(QStringLiteral(" (Upper(NOME) like 'JOãO%')"), FiltroLike("NOME", QStringLiteral("joão")));
}

TEST(FiltroLike, AQuoteInTheSearchTextStaysInsideTheString)
{
    // Each single quote is doubled, so the injected text stays part of the literal.
    EXPECT_EQ(" (Upper(NOME) like 'D''AVILA%') AND  (Upper(NOME) like '%X'') OR 1=1 --%')",
              FiltroLike("NOME", "d'avila;x') or 1=1 --"));
}

TEST(FiltroCheckList, ConditionsJoinedByOr)
{
    // Each value becomes an equality test, joined by or and wrapped in parentheses.
    EXPECT_EQ("(  DESCON.TIPO = 'FM' or   DESCON.TIPO = 'FO')", FiltroCheckList({"FM", "FO"}, "DESCON.TIPO"));
    // An empty value becomes IS NULL instead of a comparison with ''.
    EXPECT_EQ("(  DESCON.TIPO IS NULL)", FiltroCheckList({""}, "DESCON.TIPO"));
    // An empty list gives an empty string, with no parentheses.
    EXPECT_EQ("", FiltroCheckList({}, "DESCON.TIPO"));
    EXPECT_EQ("(  T = 'A''B')", FiltroCheckList({"A'B"}, "T"));
    QStringList muitos;
    for (int i = 0; i < 20; ++i)
        muitos << QString::number(i);
    EXPECT_EQ(20, FiltroCheckList(muitos, "T").count(" = '")); // none dropped
}

TEST(UFuncoesGerais, TextHelpers)
{
    EXPECT_EQ("ANEXO_I_2013", TrocaEspacos("ANEXO I 2013"));
    EXPECT_EQ("1234", TiraPontos("1.2.3.4"));
    EXPECT_TRUE(EstaEmBranco(""));
    EXPECT_TRUE(EstaEmBranco("   "));
    EXPECT_FALSE(EstaEmBranco(QString(254, u' ') + "x"));
    // 255 blanks followed by 'x' counts as blank, because the check stops before the 'x'.
    EXPECT_TRUE(EstaEmBranco(QString(255, u' ') + "x")); // only the first 255 characters count
    EXPECT_TRUE(EhDigito("7"));
    EXPECT_FALSE(EhDigito("a"));
    EXPECT_FALSE(EhDigito(""));
    EXPECT_EQ("lo", Direita("Olá mundo lo", 2));
    EXPECT_EQ("abc", Direita("abc", 5));
    EXPECT_EQ("", Direita("abc", 0));
    // Only the digits are kept and padded on the left. When there are more digits than the width,
    // the rightmost ones are kept, so "123" at width 2 gives "23".
    EXPECT_EQ("000123", DigitosZerosEsquerda("12-3", 6));
    EXPECT_EQ("23", DigitosZerosEsquerda("12-3", 2));
    EXPECT_EQ("03", DigitosZerosEsquerda("3", 2));
    EXPECT_EQ("***", ReplicaCaractere(3, u'*'));
    // A negative count gives an empty string.
    EXPECT_EQ("", ReplicaCaractere(-1, u'*'));
}

TEST(ExecutaPrograma, StartsWithoutAShellAndReportsAMissingProgram)
{
    QTemporaryDir dir;
    const QString marca = dir.filePath("feito");
    // With -c, the argument after the script becomes $0, so the marker path reaches the script
    // unchanged.
    EXPECT_TRUE(ExecutaPrograma("/bin/sh", {"-c", "echo ok > \"$0\"", marca}));
    // Polls up to 500 × 10 ms, about five seconds, for the program to finish writing.
    for (int i = 0; i < 500 && !QFile::exists(marca); ++i)
        QThread::msleep(10);
    EXPECT_TRUE(QFile::exists(marca));

    // The arguments reach the program as they are: nothing is expanded.
    EXPECT_TRUE(ExecutaPrograma("/bin/touch", {dir.filePath("a;b $(x)")}));
    for (int i = 0; i < 500 && !QFile::exists(dir.filePath("a;b $(x)")); ++i)
        QThread::msleep(10);
    EXPECT_TRUE(QFile::exists(dir.filePath("a;b $(x)")));

    // Both a missing program and an empty path report false.
    EXPECT_FALSE(ExecutaPrograma(dir.filePath("nao-existe"), {"x"}));
    EXPECT_FALSE(ExecutaPrograma(""));
}

TEST(ExecutaPrograma, TheProgramStartsWithoutTheDatabasePassword)
{
    // Saves whether each variable was set and its value, so the environment can be restored
    // exactly afterwards.
    const bool tinhaSenha = qEnvironmentVariableIsSet("VIVEZ_SENHA_BANCO");
    const QByteArray senha = qgetenv("VIVEZ_SENHA_BANCO");
    const bool tinhaArquivo = qEnvironmentVariableIsSet("VIVEZ_SENHA_ARQUIVO");
    const QByteArray arquivo = qgetenv("VIVEZ_SENHA_ARQUIVO");
    qputenv("VIVEZ_SENHA_BANCO", "segredo");
    qputenv("VIVEZ_SENHA_ARQUIVO", "/caminho/da/senha");
    QTemporaryDir dir;
    const QString saida = dir.filePath("ambiente");
    // The output is written to a .tmp file and then renamed, so the file only appears once it is
    // complete.
    const bool iniciou = ExecutaPrograma("/bin/sh", {"-c", "env > \"$0.tmp\" && mv \"$0.tmp\" \"$0\"", saida});
    // The program's own environment keeps the setting.
    EXPECT_EQ(QByteArray("segredo"), qgetenv("VIVEZ_SENHA_BANCO"));
    // Restored before ASSERT_TRUE, so a failed start cannot leave the test password in the
    // environment.
    tinhaSenha ? qputenv("VIVEZ_SENHA_BANCO", senha) : qunsetenv("VIVEZ_SENHA_BANCO");
    tinhaArquivo ? qputenv("VIVEZ_SENHA_ARQUIVO", arquivo) : qunsetenv("VIVEZ_SENHA_ARQUIVO");
    ASSERT_TRUE(iniciou);
    for (int i = 0; i < 500 && !QFile::exists(saida); ++i)
        QThread::msleep(10);
    QFile f(saida);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QStringList variaveis = QString::fromUtf8(f.readAll()).split(u'\n');
    // The name of the password file is no secret and goes on; the password does not.
    EXPECT_TRUE(variaveis.contains("VIVEZ_SENHA_ARQUIVO=/caminho/da/senha"));
    // Every line of the child's environment is checked, not just the first match.
    for (const QString& v : variaveis)
        EXPECT_FALSE(v.startsWith("VIVEZ_SENHA_BANCO=")) << v.toStdString();
}
