/*
 * Checks that the amount field of a SAGRES record is rounded to two decimals on the exact amount,
 * written without sign and zero-padded to its width, and carries the same digits that the report
 * formatters print, whichever decimal separator the locale has.
 */
#include "sagres/GeradorSagres.h"
#include "common/ValoresLegiveis.h"

#include "platform/Locale.h"
#include "platform/report/MascaraRelatorio.h"
#include "text/UFuncoesTexto.h"

#include <gtest/gtest.h>

using namespace vivez;

namespace {

class CampoValorSagres : public ::testing::Test {
protected:
    // The separator is process-wide, so each test resets it after it changes it.
    void TearDown() override { fixaSeparadorDecimal(QChar()); }
};

Dinheiro D(const char* t)
{
    // Parses the amount from its text; value() takes the result to be present, so every literal
    // below must parse.
    return Dinheiro::DeTexto(QString::fromLatin1(t)).value();
}

// The digits of a text as a number, so "0000000002,68", "268" and "2,68" agree.
qlonglong numeroDosDigitos(const QString& texto)
{
    return SoNumeros(texto).toLongLong();
}

} // namespace

TEST_F(CampoValorSagres, TwoDecimalsRoundedOnTheExactAmountUnderEitherSeparator)
{
    struct Caso { const char* valor; const char* virgula; const char* ponto; };
    // A half rounds away from zero on the decimal amount: 2.675 gives 2,68. The field drops the
    // sign, so -2.675 writes the same digits. With ',' a width of 16 is thirteen digits, the comma
    // and two decimals; with '.' there is no separator and sixteen digits. 99999999.995 carries
    // over to 100000000,00.
    const Caso casos[] = {
        {"2.675", "0000000000002,68", "0000000000000268"},
        {"-2.675", "0000000000002,68", "0000000000000268"}, // the field has no sign
        {"-0.005", "0000000000000,01", "0000000000000001"},
        {"0.004", "0000000000000,00", "0000000000000000"},
        {"1234567.8949", "0000001234567,89", "0000000123456789"},
        {"99999999.995", "0000100000000,00", "0000010000000000"},
    };
    for (const QChar separador : {QChar(u','), QChar(u'.')}) {
        // Every case runs under both separators; TearDown puts the default back afterwards.
        fixaSeparadorDecimal(separador);
        for (const Caso& c : casos) {
            const QString campo = RegistroSagres().valor(D(c.valor), 16).conteudo();
            EXPECT_EQ(QString::fromLatin1(separador == u',' ? c.virgula : c.ponto), campo) << c.valor;
            // a report prints the same digits for the same amount
            EXPECT_EQ(numeroDosDigitos(campo), numeroDosDigitos(FormataMascara(D(c.valor), QStringLiteral("#,0.00"))))
                << c.valor;
            EXPECT_EQ(numeroDosDigitos(campo),
                      numeroDosDigitos(FormataValorRelatorio(QVariant::fromValue(D(c.valor)), QStringLiteral("0.00"))))
                << c.valor;
        }
    }
}
