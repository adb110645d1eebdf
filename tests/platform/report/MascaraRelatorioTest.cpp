/*
 * Tests the report formatting functions with Brazilian separators, "." for thousands and "," for
 * decimals. Number masks are checked on both a double and the same amount converted to Dinheiro.
 * The tests also cover date masks, the long date form, and how null, zero, dates, integers and
 * text are formatted with or without a mask.
 */
#include "platform/report/MascaraRelatorio.h"
#include "common/NomeCaso.h"
#include "common/ValoresLegiveis.h"

#include <gtest/gtest.h>

using namespace vivez;

namespace {

struct CasoNumero {
    double valor;
    const char* mascara;
    const char* esperado;
};

class MascaraNumero : public ::testing::TestWithParam<CasoNumero> {};

TEST_P(MascaraNumero, FormataComoEmPortugues)
{
    const CasoNumero& c = GetParam();
    EXPECT_EQ(QString::fromUtf8(c.esperado), FormataMascara(c.valor, QString::fromUtf8(c.mascara)))
        << c.valor << " " << c.mascara;
    // the same amount held exactly prints the same
    const std::optional<Dinheiro> d = Dinheiro::DeDouble(c.valor);
    // Every case value must convert to Dinheiro, or the exact-amount half of the check cannot run.
    ASSERT_TRUE(d.has_value());
    EXPECT_EQ(QString::fromUtf8(c.esperado), FormataMascara(*d, QString::fromUtf8(c.mascara)))
        << c.valor << " " << c.mascara;
}

// The cases show the mask rules the formatter follows. ';' separates the positive, negative and
// zero sections. '0' is a required digit and '#' an optional one, so "#.00" on 0.25 gives ",25".
// Quoted text prints literally. Rounding goes half up on the decimal digits, so 2.675 becomes
// 2,68. A negative that rounds to zero prints with no sign.
INSTANTIATE_TEST_SUITE_P(
    Casos, MascaraNumero,
    ::testing::Values(
        CasoNumero{1234567.891, "#,0.00;-#,0.00", "1.234.567,89"},
        CasoNumero{-1234.5, "#,0.00;-#,0.00", "-1.234,50"},
        CasoNumero{0.0, "#,0.00;-#,0.00", "0,00"},
        CasoNumero{0.5, "#,0.00;-#,0.00", "0,50"},
        CasoNumero{-0.004, "#,0.00;-#,0.00", "0,00"},        // never "-0,00"
        CasoNumero{2.675, "#,0.00;-#,0.00", "2,68"},         // rounded on decimal digits
        CasoNumero{999.995, "#,0.00", "1.000,00"},
        CasoNumero{-1234.5, "#,0.00;(#,0.00)", "(1.234,50)"},
        CasoNumero{1234.5, "#,0.00;(#,0.00)", "1.234,50"},
        CasoNumero{1234.5, ",0.00", "1.234,50"},
        CasoNumero{-1234.5, ",0.00", "-1.234,50"},
        CasoNumero{-1234.5, "#,0.00;-#0,0.00", "-1.234,50"},
        CasoNumero{5, "00", "05"},
        CasoNumero{123, "00", "123"},
        CasoNumero{42, "00000", "00042"},
        CasoNumero{42, "OP 00000", "OP 00042"},
        CasoNumero{42, "'TR' 00000", "TR 00042"},
        CasoNumero{1.5, "0.##", "1,5"},
        CasoNumero{2, "0.##", "2"},
        CasoNumero{0.25, "#.00", ",25"},
        CasoNumero{0, "#,0.00;-#,0.00;\"zero\"", "zero"},
        CasoNumero{1e12, "#,0.00", "1.000.000.000.000,00"}),
    // Named by the text the mask gives; "menos" marks a negative value the text shows without its sign.
    teste::nomePorTexto([](const CasoNumero& c) {
        // A negative value whose expected text has no leading '-' gets the "menos " prefix. For
        // example, -1234.5 with "(#,0.00)" is named "menos (1.234,50)" and -0.004 is named "menos
        // 0,00".
        return (c.valor < 0 && *c.esperado != '-' ? "menos " : "") + std::string(c.esperado);
    }));

TEST(MascaraData, MascarasEDataPorExtenso)
{
    // 2 January 2013 fell on a Wednesday. The mask letters work in either case, and "mm" means
    // month here.
    const QDate d(2013, 1, 2);
    EXPECT_EQ("02/01/2013", FormataDataMascara(d, "dd/mm/yyyy"));
    EXPECT_EQ("02/01/2013", FormataDataMascara(d, "DD/MM/YYYY"));
    EXPECT_EQ("2/1/13", FormataDataMascara(d, "d/m/yy"));
    // Four m's give the full month name in lower case, and the quoted "de" prints as is.
    EXPECT_EQ("janeiro de 2013", FormataDataMascara(d, "mmmm 'de' yyyy"));
    EXPECT_EQ(QString::fromUtf8("quarta-feira, 2 de janeiro de 2013"), DataPorExtenso(d));
    EXPECT_EQ(QString::fromUtf8("quarta-feira, 2 de janeiro de 2013"), FormataDataMascara(d, "dddddd"));
    EXPECT_EQ(QString::fromUtf8("sábado, 31 de março de 2012"), DataPorExtenso(QDate(2012, 3, 31)));
    // After "hh", "mm" gives the minutes, so 14:05 prints as "14:05" and not as the month.
    EXPECT_EQ("02/01/2013 14:05", FormataDataMascara(QDateTime(d, QTime(14, 5)), "dd/mm/yyyy hh:mm"));
}

TEST(MascaraValor, NuloZeroETiposDiferentes)
{
    // A null value prints empty unless nuloComoZero is set. brancoSeZero blanks a real zero but
    // leaves other values alone. With an empty mask, dates use dd/mm/yyyy and doubles use a
    // decimal comma. Text ignores a numeric mask.
    EXPECT_EQ("", FormataValorRelatorio(QVariant(), "#,0.00"));
    EXPECT_EQ("0,00", FormataValorRelatorio(QVariant(), "#,0.00", /*nuloComoZero*/ true));
    EXPECT_EQ("", FormataValorRelatorio(0.0, "#,0.00", false, /*brancoSeZero*/ true));
    EXPECT_EQ("1,50", FormataValorRelatorio(1.5, "#,0.00", false, true));
    EXPECT_EQ("31/12/2013", FormataValorRelatorio(QDate(2013, 12, 31), QString()));
    EXPECT_EQ("7", FormataValorRelatorio(7, QString()));
    EXPECT_EQ("1,25", FormataValorRelatorio(1.25, QString()));
    EXPECT_EQ("texto", FormataValorRelatorio(QStringLiteral("texto"), "#,0.00"));
}

} // namespace
