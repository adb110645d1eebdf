/*
 * Checks the text-to-integer conversions: textoParaInteiro gives an optional int that is empty for
 * anything that is not a whole number in int range, paraInteiro raises ErroConversao quoting the
 * text, and paraInteiroPadrao returns the given default instead.
 */
#include "platform/Conversao.h"
#include "common/ValoresLegiveis.h"
#include "platform/Excecao.h"

#include <gtest/gtest.h>

using namespace vivez;

TEST(Conversao, WholeNumbersAsTheSettingsFilesWriteThem)
{
    struct Caso { const char* texto; std::optional<int> valor; };
    // Leading blanks and a sign are accepted and both $ and 0x mark hexadecimal, while trailing
    // blanks, decimals, an exponent, a bare sign or one past the int maximum give no value.
    const Caso casos[] = {
        {"2013", 2013}, {"  -7", -7}, {"+3", 3}, {"$1F", 31}, {"0x1f", 31}, {"0", 0},
        {"2147483647", 2147483647}, {"-2147483648", -2147483647 - 1},
        {"", std::nullopt}, {"abc", std::nullopt}, {"2013 ", std::nullopt}, {"20.13", std::nullopt},
        {"-", std::nullopt}, {"$", std::nullopt}, {"2147483648", std::nullopt}, {"1e3", std::nullopt},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(c.valor, textoParaInteiro(QString::fromUtf8(c.texto))) << c.texto;
}

TEST(Conversao, NotANumberRaisesTheConversionError)
{
    try {
        paraInteiro("20x3");
        FAIL() << "no exception";
    } catch (const ErroConversao& e) {
        EXPECT_EQ(QStringLiteral("'20x3' não é um valor inteiro válido"), e.texto());
    }
    EXPECT_EQ(5, paraInteiroPadrao("x", 5));
}
