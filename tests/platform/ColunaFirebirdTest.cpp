#include "platform/ColunaFirebird.h"
#include "common/ValoresLegiveis.h"

#include <gtest/gtest.h>

using namespace vivez;

TEST(ColunaFirebird, LengthInCharactersOfAUtf8Column)
{
    EXPECT_EQ(10, TamanhoEmCaracteres(40));
    EXPECT_EQ(0, TamanhoEmCaracteres(0));
    EXPECT_EQ(7, TamanhoEmCaracteres(7)); // not a whole number of characters: kept
}

TEST(ColunaFirebird, OnlyThePaddingOfACharValueIsCut)
{
    struct Caso {
        const char* valor;
        int tamanho;
        const char* esperado;
        bool cortado;
    };
    const Caso casos[] = {
        {"AB        ", 3, "AB ", true},    // padding beyond the length goes
        {"AB", 3, "AB", true},             // shorter than the length: kept
        {"ABCDEF    ", 3, "ABCDEF    ", false}, // text beyond the length: kept whole
        {"AB   X", 3, "AB   X", false},
        {"AB  ", 0, "AB  ", true},         // no length known: kept
    };
    for (const Caso& c : casos) {
        QString s = QString::fromLatin1(c.valor);
        EXPECT_EQ(c.cortado, CortaPreenchimentoChar(s, c.tamanho)) << c.valor;
        EXPECT_EQ(QString::fromLatin1(c.esperado), s) << c.valor;
    }
}
