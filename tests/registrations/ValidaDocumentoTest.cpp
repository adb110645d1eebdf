/*
 * Tests ValidaCPF and ValidaCNPJ against tables of inputs, each marked valid or not. Dots, dashes
 * and slashes are accepted around the digits, and for CPF blanks too. A wrong check digit, the
 * wrong digit count, a letter, a CPF given as a CNPJ, or an empty string are all refused.
 */
#include "registrations/ValidaDocumento.h"
#include "common/ValoresLegiveis.h"

#include <gtest/gtest.h>

using namespace vivez;

TEST(ValidaDocumento, CpfByItsCheckDigits)
{
    const struct {
        const char* cpf;
        bool valido;
    } casos[] = {
        {"52998224725", true},
        {"529.982.247-25", true},
        {" 529 982 247 25 ", true},
        {"11144477735", true},
        {"00000000000", true},     // correct check digits, so accepted
        {"529.982.247-24", false}, // second digit wrong
        {"529.982.247-15", false}, // first digit wrong
        {"5299822472", false},     // ten digits
        {"529982247250", false},   // twelve digits
        {"529.982.247-2X", false},
        {"", false},
    };
    // Each input is converted from UTF-8; a failure prints the input that gave the wrong answer.
    for (const auto& c : casos)
        EXPECT_EQ(c.valido, ValidaCPF(QString::fromUtf8(c.cpf))) << c.cpf;
}

TEST(ValidaDocumento, CnpjByItsCheckDigits)
{
    const struct {
        const char* cnpj;
        bool valido;
    } casos[] = {
        {"11222333000181", true},
        {"11.222.333/0001-81", true},
        {"45.997.418/0001-53", true},
        {"11.222.333/0001-82", false},
        {"11.222.333/0001-71", false},
        {"1122233300018", false},
        {"52998224725", false}, // a CPF is no CNPJ
        {"11.222.333/0001-8A", false},
        {"", false},
    };
    for (const auto& c : casos)
        EXPECT_EQ(c.valido, ValidaCNPJ(QString::fromUtf8(c.cnpj))) << c.cnpj;
}
