/*
 * Tests the padding and cutting helpers, digit-only codes with and without a sign, money
 * formatting under a decimal separator the test fixes, dates, accent removal and LimpaTexto. Money
 * cases use Dinheiro values parsed from decimal text, so the exact decimal is rounded and not a
 * nearby double. The FormataValorTest fixture clears the fixed separator after each test.
 * LimpaTexto is checked both on chosen cases and against a step-by-step reference on 20000
 * pseudo-random texts.
 */
#include "text/UFuncoesTexto.h"
#include "common/ValoresLegiveis.h"

#include "platform/Locale.h"

#include <gtest/gtest.h>

using namespace vivez;

TEST(UFuncoesTexto, CuttingAndPaddingToAWidth)
{
    struct Caso { QString obtido, esperado; };
    // CompletaEspacos cuts to the width or pads on the right, and a width of zero or less gives an
    // empty string. CompletaZerosDireita keeps the first characters when it cuts. ZerosEsquerda
    // only pads and never cuts.
    const Caso casos[] = {
        {CompletaEspacos(5, "ABCDEFG"), "ABCDE"},
        {CompletaEspacos(5, "AB"), "AB   "},
        {CompletaEspacos(5, ""), "     "},
        {CompletaEspacos(0, "AB"), ""},
        {CompletaEspacos(-3, "AB"), ""},
        {CompletaZerosEsquerda("12345", 3), "123"},
        {CompletaZerosEsquerda("7", 3), "007"},
        {CompletaZerosEsquerda("7", 0), ""},
        {CompletaZerosDireita("7", 3), "700"},
        {CompletaZerosDireita("12345", 3), "123"},
        {CompletaZerosDireita("7", -1), ""},
        {ZerosEsquerda("12345", 3), "12345"},
        {ZerosEsquerda("45", 4), "0045"},
        {ZerosEsquerda("45", 0), "45"},
        {ZerosEsquerda("45", -2), "45"},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(c.esperado, c.obtido);
}

TEST(UFuncoesTexto, CodesAndSignedCodes)
{
    // Dots, dashes and blanks are dropped and the remaining digits are left-padded with zeros to
    // the width.
    EXPECT_EQ("00012345", FormataCodigo("1.2.3-4 5", 8));
    EXPECT_EQ("12345", FormataCodigo(" 12.345 ", 3)); // never cut
    EXPECT_EQ("00001250", FormataCodigo("-12.50", 8));   // the sign is dropped
    // The minus goes first and counts toward the width: "-" plus 7 characters makes 8.
    EXPECT_EQ("-0001250", FormataCodigoSinal("-12.50", 8));
    EXPECT_EQ("00001250", FormataCodigoSinal("12.50", 8));
    // A comma is kept in the code, unlike a dot.
    EXPECT_EQ("0001234,50", FormataCodigoSinal("1234,50", 10));
}

class FormataValorTest : public ::testing::Test {
protected:
    // Sets a null QChar so a separator fixed by one test does not carry into later tests.
    void TearDown() override { fixaSeparadorDecimal(QChar()); }
};

namespace {
Dinheiro D(const char* t)
{
    // value() takes the parsed amount directly, so every literal passed here must parse.
    return Dinheiro::DeTexto(QString::fromLatin1(t)).value();
}
} // namespace

TEST_F(FormataValorTest, FixedPointWithTheLocaleSeparatorAndAHalfRoundedAway)
{
    // Each case lists the expected text under a comma separator and under a full stop.
    struct Caso { const char* valor; int decimais; const char* virgula; const char* ponto; };
    const Caso casos[] = {
        {"1234.5", 2, "1234,50", "1234.50"},
        {"0.125", 2, "0,13", "0.13"},           // an exact half goes up
        {"-0.125", 2, "-0,13", "-0.13"},
        {"0.5", 0, "1", "1"},
        {"2.675", 2, "2,68", "2.68"},           // the exact value, not the double below it
        {"-0.005", 2, "-0,01", "-0.01"},
        {"0.004", 2, "0,00", "0.00"},
        {"-0.001", 2, "0,00", "0.00"},          // no sign on a zero
        {"0", 2, "0,00", "0.00"},
        {"99.996", 2, "100,00", "100.00"},
        {"1234.5", 0, "1235", "1235"},
        {"123456789012.34", 2, "123456789012,34", "123456789012.34"},
        {"0.00001", 4, "0,0000", "0.0000"},
        {"0.3333", 18, "0,333300000000000000", "0.333300000000000000"},
    };
    // Every case runs once under each separator.
    for (const QChar separador : {QChar(u','), QChar(u'.')}) {
        fixaSeparadorDecimal(separador);
        for (const Caso& c : casos)
            EXPECT_EQ(QString::fromLatin1(separador == u',' ? c.virgula : c.ponto), FormataValor(D(c.valor), c.decimais))
                << c.valor;
    }
    // ArredondaValor applies the same half-away-from-zero rule, but returns an amount rather than
    // text.
    EXPECT_EQ(D("0.13"), ArredondaValor(D("0.125"), 2));
    EXPECT_EQ(D("-1234.57"), ArredondaValor(D("-1234.5678"), 2));
    EXPECT_EQ(D("2.68"), ArredondaValor(D("2.675"), 2));
}

TEST_F(FormataValorTest, AmountFieldOfTheCourtFilesFollowsTheSeparator)
{
    // A comma stays in the field; a full stop is removed, the decimals implied.
    fixaSeparadorDecimal(u',');
    // "1234,50" keeps its comma, 7 characters padded to 16.
    EXPECT_EQ("000000000" "1234,50", FormataCodigo(FormataValor(D("1234.5"), 2), 16));
    fixaSeparadorDecimal(u'.');
    // "1234.50" loses its dot to give "123450", so the two decimals are implied.
    EXPECT_EQ("0000000000" "123450", FormataCodigo(FormataValor(D("1234.5"), 2), 16));
    // "-125.50" gives "-" plus "12550" padded to 15 characters.
    EXPECT_EQ("-0000000000" "12550", FormataCodigoSinal(FormataValor(D("-125.5"), 2), 16));
}

TEST(UFuncoesTexto, Dates)
{
    // Day, month and four-digit year with no separators, and an invalid date gives an empty
    // string.
    EXPECT_EQ("05032013", FormataDataDDMMAAAA(QDate(2013, 3, 5)));
    EXPECT_EQ("", FormataDataDDMMAAAA(QDate()));
    EXPECT_FALSE(DataValida(QDate()));
    EXPECT_FALSE(DataValida(QDate(2013, 2, 29)));
    EXPECT_TRUE(DataValida(QDate(2012, 2, 29)));
    EXPECT_EQ(29, UltimoDiaMes(2, 2012));
    EXPECT_EQ(28, UltimoDiaMes(2, 2013));
    EXPECT_EQ(31, UltimoDiaMes(12, 2013));
    // A month outside 1–12 gives 0.
    EXPECT_EQ(0, UltimoDiaMes(13, 2013));
}

TEST(UFuncoesTexto, DigitsLineBreaksAndAccents)
{
    EXPECT_EQ("12345678909", SoNumeros("123.456.789-09"));
    // Both CR and LF are removed, not replaced by a blank.
    EXPECT_EQ("ab", RemoveQuebraLinha("a\r\nb\n"));
    // Only the listed accented Latin letters are mapped to their base letter, and ª, º, € and ß
    // pass through unchanged.
    EXPECT_EQ(QStringLiteral("aaaaaa AAAAAA eeee EEEE iiii IIII ooooo OOOOO uuuu UUUU c C n N yy Y ªº€ß"),
              RemoveAcentos(QStringLiteral("áâãàäå ÁÂÃÀÄÅ éêèë ÉÊÈË íîìï ÍÎÌÏ óôõòö ÓÔÕÒÖ úûùü ÚÛÙÜ ç Ç ñ Ñ ýÿ Ý ªº€ß")));
}

TEST(UFuncoesTexto, LimpaTextoCleansFreeTextForTheCourtFiles)
{
    struct Caso { QString texto, esperado; };
    const Caso casos[] = {
        {QStringLiteral("  José D'Ávila – Silva/Filho  "), "JOSE D AVILA SILVA FILHO"},
        {"A     B", "A  B"},                                 // two passes over pairs of blanks
        {QStringLiteral("Rua \"Nova\"\\nº 5-A_b`c´d"), QStringLiteral("RUA NOVA Nº 5ABCD")},
        {"linha 1\r\nlinha 2", "LINHA 1 \nLINHA 2"},          // CR to a blank, the line feed stays
        {QStringLiteral("\t ação \n"), "ACAO"},               // control characters trimmed at the ends
        {"", ""},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(c.esperado, LimpaTexto(c.texto)) << c.texto.toStdString();
}

// LimpaTexto cleans in one pass; these are its steps one after the other.
QString LimpaTextoPorPassos(const QString& texto)
{
    // Quotes, slashes and CR become blanks before any character is removed.
    QString s = texto;
    for (QChar c : {u'\'', u'"', u'\\', u'/', u'\r'})
        s.replace(c, u' ');
    // The quote characters in this list are already gone by this point, so only the dash,
    // backquote, acute accent, en dash and underscore can still be removed here.
    for (QChar c : {u'-', u'`', u'\u00B4', u'"', u'\'', u'\u2013', u'_'})
        s.remove(c);
    // Exactly two passes, so a run of five or more blanks is not reduced to one.
    s.replace(QStringLiteral("  "), QStringLiteral(" "));
    s.replace(QStringLiteral("  "), QStringLiteral(" "));
    // Accents are removed before uppercasing, so 'ç' becomes 'c' and then 'C'.
    return AparaTexto(MaiusculasAscii(RemoveAcentos(s)));
}

TEST(UFuncoesTexto, LimpaTextoGivesWhatItsStepsGiveInTurn)
{
    // Texts made of the characters each step looks at, long runs of blanks
    // among them, in a fixed pseudo-random sequence.
    const QString alfabeto = QStringLiteral("     aZz9'\"\\/\r\n\t-`\u00B4\u2013_çÇãÁÿ\u00A0\u2014\u0001~");
    quint32 semente = 12345;
    const auto sorteio = [&semente](quint32 n) {
        // A fixed-seed linear congruential generator, so every run tests the same 20000 texts and
        // a failure can be repeated.
        semente = semente * 1103515245u + 12345u;
        // Uses the upper 16 bits, which vary more than the low bits of this generator.
        return (semente >> 16) % n;
    };
    for (int i = 0; i < 20000; ++i) {
        QString t;
        // Lengths run from 0 to 39, so empty texts are included.
        const int tamanho = int(sorteio(40));
        for (int k = 0; k < tamanho; ++k)
            t += alfabeto.at(int(sorteio(quint32(alfabeto.size()))));
        ASSERT_EQ(LimpaTextoPorPassos(t), LimpaTexto(t)) << t.toStdString();
    }
}
