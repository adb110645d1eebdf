/*
 * Tests the Windows-1252 text helpers. paraAnsi and deAnsi convert between QString and single
 * bytes, and CaractereNaoAnsi finds the first character a Windows-1252 column cannot hold.
 * ArquivoTextoAnsi writes lines ending in CR LF, and gravaArquivoAnsi writes a list of lines in
 * one call. File cases compare the exact bytes on disk through conteudo. The written-whole mode
 * must make a file appear under its name only after a successful close, and leave no temporary
 * behind.
 */
#include "platform/TextoAnsi.h"

#include "common/NomeCaso.h"
#include "common/ValoresLegiveis.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace vivez;

namespace {
// Returns a marker text when the file cannot be opened, so a missing file fails the comparison
// instead of matching an empty array.
QByteArray conteudo(const QString& caminho)
{
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<ausente>");
}
} // namespace

TEST(TextoAnsi, EncodesPortugueseAndTheHighRangeAsSingleBytes)
{
    const QString texto = QStringLiteral("AÇÃO nº 5 – “São José” €1 œ Ÿ");
    // Each non-ASCII character must become exactly one byte, and decoding those bytes must give
    // back the original text.
    const QByteArray esperado("A\xC7\xC3O n\xBA 5 \x96 \x93S\xE3o Jos\xE9\x94 \x80" "1 \x9C \x9F");
    EXPECT_EQ(esperado, paraAnsi(texto));
    EXPECT_EQ(texto, deAnsi(esperado));
}

TEST(TextoAnsi, CharactersWithoutAByteBecomeQuestionMarks)
{
    // Greek, a CJK character, an emoji (one '?' for its surrogate pair), a C1 control.
    EXPECT_EQ(QByteArray("a?b?c?d?e"),
              paraAnsi(QStringLiteral("a\u03A9b\u4E2Dc") + QString::fromUcs4(U"\U0001F600") + "d" + QChar(0x85) + "e"));
}

TEST(TextoAnsi, EveryByteSurvivesTheRoundTrip)
{
    QByteArray todos;
    // All 256 byte values must decode to 256 characters and encode back unchanged, so no byte is
    // lost or merged.
    for (int b = 0; b < 256; ++b)
        todos.append(static_cast<char>(b));
    const QString texto = deAnsi(todos);
    ASSERT_EQ(256, texto.size());
    EXPECT_EQ(todos, paraAnsi(texto));
}

// What a Windows-1252 column cannot hold as typed: the first character
// with no Windows-1252 byte (a surrogate pair whole) or a control character.
struct CasoNaoAnsi {
    const char* nome;
    QString texto;
    QString esperado;   // empty: the whole text can be saved
};

class CaractereNaoAnsiTest : public ::testing::TestWithParam<CasoNaoAnsi> {};

TEST_P(CaractereNaoAnsiTest, FindsTheFirstCharacterTheColumnCannotHold)
{
    // The expected text is empty when every character can be stored.
    EXPECT_EQ(GetParam().esperado, CaractereNaoAnsi(GetParam().texto));
}

// A memo's text holds tabs and line breaks; every other character is checked alike.
TEST(CaractereNaoAnsi, AMemoKeepsItsLineBreaksAndTabsOnly)
{
    const struct {
        QString texto;
        QString esperado;
    } casos[] = {
        {QStringLiteral("linha 1\r\n\tlinha 2"), QString()},
        {QStringLiteral("a\tb\u0001"), QStringLiteral("\u0001")},
        {QStringLiteral("a\nb\u007F"), QStringLiteral("\u007F")},
        {QStringLiteral("a\nb\u0085"), QStringLiteral("\u0085")},
        {QStringLiteral("a\n") + QString::fromUcs4(U"\U0001F600"), QString::fromUcs4(U"\U0001F600")},
    };
    // With the second argument true, tab, CR and LF pass, while DEL, C0 and C1 controls and
    // characters outside Windows-1252 are still reported.
    for (const auto& c : casos)
        EXPECT_EQ(c.esperado, CaractereNaoAnsi(c.texto, true)) << c.texto.toStdString();
}

namespace {
const QString Emoji = QString::fromUcs4(U"\U0001F600");   // a surrogate pair
// Each half of a surrogate pair on its own, to check that a broken pair is reported by itself.
const QChar AltoSozinho(0xD83D);                          // half of a pair
const QChar BaixoSozinho(0xDE00);
} // namespace

// Printable ASCII, Latin-1 letters and the Windows-1252 extras pass. Every control character is
// reported, tab and line breaks included. A surrogate pair is returned whole and a lone surrogate
// alone, and with several bad characters only the first counts.
INSTANTIATE_TEST_SUITE_P(
    Casos, CaractereNaoAnsiTest,
    ::testing::Values(
        CasoNaoAnsi{"Empty", QString(), QString()},
        CasoNaoAnsi{"PrintableAscii", QStringLiteral(" Prefeitura 123 !\"#$%&'()*+,-./:;<=>?@[\\]^_`{|}~"), QString()},
        CasoNaoAnsi{"Latin1Letters", QStringLiteral("AÇÃO São José nº 5 ª ° ½ ÿ ÀÉÎÕÜ"), QString()},
        CasoNaoAnsi{"Latin1NoBreakSpaceAndSoftHyphen", QStringLiteral("a\u00A0b\u00ADc"), QString()},
        CasoNaoAnsi{"Windows1252Extras", QStringLiteral("€ “São” ‘x’ – — … ™ • ƒ Œ œ Š Ž Ÿ ˆ ˜ ‰ ‹ › „ ‚ † ‡"), QString()},
        CasoNaoAnsi{"Tab", QStringLiteral("a\tb"), QStringLiteral("\t")},
        CasoNaoAnsi{"LineBreakFirstOfTwo", QStringLiteral("linha\r\nnova"), QStringLiteral("\r")},
        CasoNaoAnsi{"Delete", QStringLiteral("abc\u007F"), QStringLiteral("\u007F")},
        // A C1 control, also one whose byte Windows-1252 leaves unassigned.
        CasoNaoAnsi{"C1Control", QStringLiteral("a\u0085b"), QStringLiteral("\u0085")},
        CasoNaoAnsi{"C1ControlOfAnUnassignedByte", QStringLiteral("a\u0081b"), QStringLiteral("\u0081")},
        CasoNaoAnsi{"Greek", QStringLiteral("ok Ω x"), QStringLiteral("Ω")},
        CasoNaoAnsi{"MinusSignPastedFromAWordProcessor", QStringLiteral("R$ −5,00"), QStringLiteral("−")},
        CasoNaoAnsi{"Cjk", QStringLiteral("a中"), QStringLiteral("中")},
        CasoNaoAnsi{"ReplacementCharacter", QStringLiteral("a\uFFFDb"), QStringLiteral("\uFFFD")},
        CasoNaoAnsi{"EmojiWhole", QStringLiteral("oi ") + Emoji + QStringLiteral(" tchau"), Emoji},
        CasoNaoAnsi{"FirstOfSeveral", QStringLiteral("€ é Ω 中"), QStringLiteral("Ω")},
        CasoNaoAnsi{"ControlBeforeAForeignLetter", QStringLiteral("a\nΩ"), QStringLiteral("\n")},
        CasoNaoAnsi{"LoneHighSurrogate", QStringLiteral("a") + AltoSozinho + QStringLiteral("b"), QString(AltoSozinho)},
        CasoNaoAnsi{"HighSurrogateAtTheEnd", QStringLiteral("a") + AltoSozinho, QString(AltoSozinho)},
        CasoNaoAnsi{"LoneLowSurrogate", QStringLiteral("a") + BaixoSozinho + QStringLiteral("b"), QString(BaixoSozinho)}),
    vivez::teste::nomePorTexto([](const CasoNaoAnsi& c) { return c.nome; }));

TEST(ArquivoTextoAnsi, WritesLinesWithCrLfInWindows1252)
{
    QTemporaryDir dir;
    const QString caminho = dir.filePath("saida.txt");
    ArquivoTextoAnsi arq(caminho);
    ASSERT_TRUE(arq.estaAberto()) << arq.erro().toStdString();
    // escreve adds no line end; escreveLinha appends CR LF, and with no argument writes CR LF
    // alone.
    EXPECT_TRUE(arq.escreve("000123"));
    EXPECT_TRUE(arq.escreve(QStringLiteral("AÇÃO")));
    EXPECT_TRUE(arq.escreveLinha("000000"));
    EXPECT_TRUE(arq.escreveLinha());
    EXPECT_TRUE(arq.escreve("fim"));
    EXPECT_TRUE(arq.fecha());
    EXPECT_EQ(QByteArray("000123A\xC7\xC3O000000\r\n\r\nfim"), conteudo(caminho));
}

TEST(ArquivoTextoAnsi, LargeOutputIsCompleteAndAnExistingFileIsEmptiedFirst)
{
    QTemporaryDir dir;
    const QString caminho = dir.filePath("grande.txt");
    // A 500000-character file exists first, so opening ArquivoTextoAnsi on it must empty it; none
    // of those characters may remain.
    ASSERT_TRUE(gravaArquivoAnsi(caminho, {QString(500000, u'x')}));
    ArquivoTextoAnsi arq(caminho);
    QByteArray esperado;
    for (int i = 0; i < 20000; ++i) {
        // Each line is i padded with zeros to 10 digits, so 42 gives 0000000042, followed by CR
        // LF; 20000 lines make 240000 bytes.
        const QString linha = QString::number(i).rightJustified(10, u'0');
        ASSERT_TRUE(arq.escreveLinha(linha));
        esperado += linha.toLatin1() + "\r\n";
    }
    ASSERT_TRUE(arq.fecha());
    EXPECT_EQ(esperado, conteudo(caminho));
}

TEST(ArquivoTextoAnsi, FailuresAreReportedNotLost)
{
    QTemporaryDir dir;
    ArquivoTextoAnsi semPasta(dir.filePath("nao/existe/a.txt"));
    EXPECT_FALSE(semPasta.estaAberto());
    EXPECT_FALSE(semPasta.erro().isEmpty());
    // A file that failed to open refuses writes and close, and erro says why.
    EXPECT_FALSE(semPasta.escreveLinha("x"));
    EXPECT_FALSE(semPasta.fecha());

    if (QFile::exists("/dev/full")) { // a device that refuses every write: a full disk
        ArquivoTextoAnsi cheio("/dev/full");
        ASSERT_TRUE(cheio.estaAberto());
        bool ok = true;
        // Writes may be buffered, so the failure can come at a write or only at close; the loop
        // stops at the first failed write.
        for (int i = 0; i < 10000 && ok; ++i)
            ok = cheio.escreveLinha(QString(100, u'x'));
        // Either a write or the close must have failed; a second close fails too, and the error
        // names the path.
        EXPECT_FALSE(ok && cheio.fecha());
        EXPECT_FALSE(cheio.fecha());
        EXPECT_TRUE(cheio.erro().contains("/dev/full"));
    }
}

TEST(GravaArquivoAnsi, ReplacesTheWholeFileOrLeavesItAsItWas)
{
    QTemporaryDir dir;
    const QString caminho = dir.filePath("a.txt");
    // Every line gets CR LF, the last one included.
    ASSERT_TRUE(gravaArquivoAnsi(caminho, {QStringLiteral("é"), "b"}));
    EXPECT_EQ(QByteArray("\xE9\r\nb\r\n"), conteudo(caminho));

    QString erro;
    // On failure the error text, filled through the optional pointer, names the path.
    EXPECT_FALSE(gravaArquivoAnsi(dir.filePath("falta/a.txt"), {"x"}, &erro));
    EXPECT_TRUE(erro.contains("falta/a.txt"));
    EXPECT_EQ(QStringList{"a.txt"}, QDir(dir.path()).entryList(QDir::Files)); // no temporary left behind
}

// Written whole: the file takes its name only when closed well; until then,
// and after a failure or a discard, nothing is under that name (an earlier
// file there stays as it was) and no temporary file is left.
TEST(ArquivoTextoAnsi, WrittenWholeTheFileAppearsOnlyWhenComplete)
{
    QTemporaryDir dir;
    const QString caminho = dir.filePath("Dotacao.txt");
    // Hidden files are listed too, so a temporary left beside the target would be seen.
    const auto entradas = [&dir] { return QDir(dir.path()).entryList(QDir::Files | QDir::Hidden); };

    {   // closed: the whole file under its name
        ArquivoTextoAnsi arq(caminho, ArquivoTextoAnsi::Gravacao::Inteira);
        ASSERT_TRUE(arq.escreveLinha(QStringLiteral("DOTAÇÃO")));
        // While the file is still open, nothing exists under its final name.
        EXPECT_FALSE(QFile::exists(caminho));
        EXPECT_TRUE(arq.fecha()) << arq.erro().toStdString();
    }
    QFile f(caminho);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(QByteArray("DOTA\xC7\xC3O\r\n"), f.readAll());
    f.close();

    {   // discarded, or dropped without closing: the earlier file stays
        ArquivoTextoAnsi arq(caminho, ArquivoTextoAnsi::Gravacao::Inteira);
        // Some data reaches the temporary before descarta, which must still remove it.
        arq.escreveLinha(QString(100000, QLatin1Char('X')));   // more than the buffer
        arq.descarta();
    }
    {
        // Dropped without fecha or descarta: going out of scope must also discard, not publish.
        ArquivoTextoAnsi arq(caminho, ArquivoTextoAnsi::Gravacao::Inteira);
        arq.escreveLinha(QString(100000, QLatin1Char('Y')));
    }
    EXPECT_EQ(QStringList{"Dotacao.txt"}, entradas());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(QByteArray("DOTA\xC7\xC3O\r\n"), f.readAll());

    // A folder that does not exist: refused at once.
    ArquivoTextoAnsi semPasta(dir.filePath("nao/existe.txt"), ArquivoTextoAnsi::Gravacao::Inteira);
    // In this mode a missing folder shows up in ok() right after construction.
    EXPECT_FALSE(semPasta.ok());
    EXPECT_FALSE(semPasta.fecha());
}
