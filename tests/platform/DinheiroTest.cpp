/*
 * Tests Dinheiro, an exact decimal amount built from text, scaled integers, doubles or QVariants,
 * checking its text, rounding, sums, ratios and overflow against decimal strings. Each expected
 * value is built through the helper D, so a literal that fails to parse shows up as a test
 * failure. Rounding goes half away from zero on the exact decimal value, and each texto case is
 * checked with both separators.
 */
#include "platform/Dinheiro.h"
#include "common/ValoresLegiveis.h"
#include "platform/Excecao.h"

#include <gtest/gtest.h>

#include <QDate>
#include <limits>

using namespace vivez;

namespace {
// Parses a literal that the test expects to be a valid amount. On refusal it records a failure
// naming the text and returns a default Dinheiro, so the test can go on.
Dinheiro D(const char* t)
{
    auto d = Dinheiro::DeTexto(QString::fromLatin1(t));
    EXPECT_TRUE(d.has_value()) << t;
    return d.value_or(Dinheiro());
}
} // namespace

TEST(Dinheiro, RoundsHalfAwayFromZeroOnTheExactDecimalValue)
{
    // virgula and ponto hold the same expected text, written with each of the two separators texto
    // takes.
    struct Caso { const char* valor; int decimais; const char* virgula; const char* ponto; };
    const Caso casos[] = {
        {"2.675", 2, "2,68", "2.68"},
        {"-2.675", 2, "-2,68", "-2.68"},
        {"-0.005", 2, "-0,01", "-0.01"},
        {"0.004", 2, "0,00", "0.00"},
        {"-0.004", 2, "0,00", "0.00"},   // never "-0,00"
        {"1234567.8912", 2, "1234567,89", "1234567.89"},
        {"0.5", 0, "1", "1"},
        {"-0.5", 0, "-1", "-1"},
        {"12.3456", 4, "12,3456", "12.3456"},
        {"12.3456", 6, "12,345600", "12.345600"},
        {"0", 2, "0,00", "0.00"},
        {"7", 0, "7", "7"},
    };
    for (const Caso& c : casos) {
        EXPECT_EQ(QString::fromLatin1(c.virgula), D(c.valor).texto(c.decimais, u',')) << c.valor;
        EXPECT_EQ(QString::fromLatin1(c.ponto), D(c.valor).texto(c.decimais, u'.')) << c.valor;
    }
}

TEST(Dinheiro, ReadsScaledIntegersAsTheEngineGivesThem)
{
    EXPECT_EQ(D("2.67"), Dinheiro::DeEscalado(267, 2));
    EXPECT_EQ(D("-2.6751"), Dinheiro::DeEscalado(-26751, 4));
    // A negative scale multiplies, so 15 at scale -2 is 1500. A scale of 5 is read at four
    // decimals: 5 (0.00005) rounds away from zero to 0.0001, and 4 rounds to zero.
    EXPECT_EQ(D("1500"), Dinheiro::DeEscalado(15, -2));
    EXPECT_EQ(D("0.0001"), Dinheiro::DeEscalado(5, 5));      // 0,00005 rounds away from zero
    EXPECT_EQ(D("-0.0001"), Dinheiro::DeEscalado(-5, 5));
    EXPECT_EQ(D("0"), Dinheiro::DeEscalado(4, 5));
    EXPECT_EQ(268, D("2.675").escalado(2));
    EXPECT_EQ(-268, D("-2.675").escalado(2));
}

TEST(Dinheiro, SumsAndMultiplesStayExact)
{
    // A tenth of a cent added a thousand times is one real, to the digit.
    Dinheiro s;
    // An exact whole real after a thousand additions shows that no error builds up, as it would
    // with binary fractions of 0.001.
    for (int i = 0; i < 1000; ++i)
        s += D("0.001");
    EXPECT_EQ(Dinheiro::DeInteiro(1), s);
    Dinheiro t;
    for (int i = 0; i < 10; ++i)
        t += D("0.1");
    EXPECT_EQ(Dinheiro::DeInteiro(1), t);
    EXPECT_EQ(D("30.03"), D("10.01") * 3);
    EXPECT_EQ(D("-0.02"), D("0.01") - D("0.03"));
    EXPECT_EQ(D("2.68"), D("2.675").arredondado(2));
    EXPECT_LT(D("-1"), D("0.5"));
}

TEST(Dinheiro, TextThatIsNoAmountIsRefused)
{
    // These are refused: empty, blank, sign-only, multiple separators, exponent, currency prefix,
    // and a value beyond the stored range.
    const char* ruins[] = {"", " ", "-", "1,2,3", "1e3", "abc", "1.2.3", "R$ 1", "99999999999999999999"};
    for (const char* t : ruins)
        EXPECT_FALSE(Dinheiro::DeTexto(QString::fromLatin1(t)).has_value()) << t;
    // Surrounding spaces are trimmed, and a leading separator means a zero integer part.
    EXPECT_EQ(D("1234.5"), Dinheiro::DeTexto(u" 1234,5 ").value());
    EXPECT_EQ(D("0.12"), Dinheiro::DeTexto(u",12").value());
    EXPECT_EQ(D("0.0001"), Dinheiro::DeTexto(u"0.00005").value());
    EXPECT_EQ(D("-0.0001"), Dinheiro::DeTexto(u"-0.00005").value());
}

TEST(Dinheiro, DoublesAreTakenAtTheirShortestDecimalText)
{
    // 2.675 has no exact double. Going through the shortest decimal text still yields exactly
    // 2.675. 0.1 + 0.2 gives 0.30000000000000004, which arredondado(4) brings to 0.3.
    EXPECT_EQ(D("2.675"), Dinheiro::DeDouble(2.675).value());
    EXPECT_EQ(D("0.3"), Dinheiro::DeDouble(0.1 + 0.2).value_or(Dinheiro()).arredondado(4));
    EXPECT_FALSE(Dinheiro::DeDouble(std::numeric_limits<double>::quiet_NaN()).has_value());
}

TEST(Dinheiro, OverflowRaisesInsteadOfWrapping)
{
    // This is the largest int64 count of ten-thousandths. One more step or a doubling must throw
    // ErroConversao rather than wrap.
    const Dinheiro grande = Dinheiro::DeDecimosMilesimos(std::numeric_limits<std::int64_t>::max());
    EXPECT_THROW(grande + D("0.0001"), ErroConversao);
    EXPECT_THROW(grande * 2, ErroConversao);
    // razao returns the quotient as a double, and 0 when the divisor is zero.
    EXPECT_EQ(0.25, razao(D("1"), D("4")));
    EXPECT_EQ(0.0, razao(D("1"), Dinheiro()));
}

TEST(Dinheiro, ShortTextDropsOnlyTheZerosTheValueDoesNotNeed)
{
    struct Caso { const char* valor; const char* virgula; };
    const Caso casos[] = {
        {"1234.5", "1234,5"}, {"100", "100"}, {"-0.0001", "-0,0001"}, {"0", "0"},
        {"-0.00004", "0"}, {"10.1000", "10,1"}, {"-922337203685477.5807", "-922337203685477,5807"},
    };
    // -0.00004 rounds to zero at four decimals and loses its sign, so it prints as "0".
    for (const Caso& c : casos)
        EXPECT_EQ(QString::fromLatin1(c.virgula), D(c.valor).textoCurto(u',')) << c.valor;
}

// Values as datasets, queries and reports hand them over: an amount, a whole
// number, a double (as the database driver gives NUMERIC today), a text.
TEST(Dinheiro, ReadsAnAmountFromAnyValueAQVariantHolds)
{
    // nullopt marks a value DeVariant refuses. An empty QVariant and a null Dinheiro variant both
    // read as zero.
    struct Caso { QVariant valor; std::optional<Dinheiro> esperado; };
    const Caso casos[] = {
        {QVariant::fromValue(D("2.675")), D("2.675")},
        {QVariant(qlonglong(123456789012345LL)), D("123456789012345")},
        {QVariant(7), D("7")},
        {QVariant(2.675), D("2.675")},
        {QVariant(1234.56), D("1234.56")},
        {QVariant(QStringLiteral("-0,005")), D("-0.005")},
        {QVariant(), Dinheiro()},
        {QVariant(QMetaType::fromType<Dinheiro>()), Dinheiro()},
        {QVariant(QStringLiteral("abc")), std::nullopt},
        {QVariant(std::numeric_limits<double>::infinity()), std::nullopt},
        {QVariant(QDate(2013, 1, 1)), std::nullopt},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(c.esperado, Dinheiro::DeVariant(c.valor)) << c.valor.toString().toStdString();

    // code that only shows the number or takes a ratio reads it as double or text
    const QVariant v = QVariant::fromValue(D("-1234.5"));
    // A Dinheiro inside a QVariant still converts to double and text.
    EXPECT_DOUBLE_EQ(-1234.5, v.toDouble());
    EXPECT_EQ("-1234.5", v.toString());
    EXPECT_TRUE(QVariant(QMetaType::fromType<Dinheiro>()).isNull());
}
