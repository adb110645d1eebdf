// Whole numbers in Portuguese words.
#include "text/ValorExtenso.h"
#include "common/ValoresLegiveis.h"

#include <gtest/gtest.h>

using namespace vivez;

namespace {

// The cases 1200 and 1201 show both joins: 1200 ends "mil e duzentos", but in 1201 the thousands
// are followed by a comma and the "e" moves inside the last group, "duzentos e um".
TEST(NumeroPorExtenso, JoinsGroupsWithEOrAComma)
{
    const std::pair<std::int64_t, const char*> casos[] = {
        {0, "zero"},
        {1, "um"},
        {16, "dezesseis"},
        {100, "cem"},
        {101, "cento e um"},
        {999, "novecentos e noventa e nove"},
        {1000, "mil"},
        {1001, "mil e um"},
        {1200, "mil e duzentos"},
        {1201, "mil, duzentos e um"},
        {2000000, "dois milhões"},
        {1000001, "um milhão e um"},
        {1002000, "um milhão e dois mil"},
        {3000000000LL, "três bilhões"},
    };
    // The number is streamed into the failure message, so a failing row shows which input it came
    // from.
    for (const auto& [n, texto] : casos)
        EXPECT_EQ(NumeroPorExtenso(n), QString::fromUtf8(texto)) << n;
}

} // namespace
