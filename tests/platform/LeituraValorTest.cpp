/*
 * Tests how a value becomes text, an integer, a number, an amount or a date-time, depending on
 * whether it is read as from the database or as from a dataset. The fixture sets a comma as the
 * decimal separator before each test and clears it afterwards, while the typed-number test sets
 * the separator for each case itself. erroDe runs one reading and returns the text of whichever of
 * the two error classes it raised, reporting which class it was. The typed-text readers for
 * amounts and for numbers must accept and refuse the same strings.
 */
#include "platform/ClientDataSetErro.h"
#include "platform/LeituraValor.h"
#include "platform/Locale.h"
#include "common/ValoresLegiveis.h"

#include <functional>

#include <gtest/gtest.h>

using namespace vivez;

namespace {

// Short names for the two origins that every reading function takes as its last argument.
constexpr OrigemValor banco = OrigemValor::Banco;
constexpr OrigemValor dataSet = OrigemValor::DataSet;

// The declared type used for text values, including the null text values in the first test.
QMetaType texto() { return QMetaType::fromType<QString>(); }

// The error a reading raises: its class and text, or "" when it raises none.
template <typename F>
QString erroDe(F&& leitura, bool* doBanco = nullptr)
{
    // Only ErroDataSet and ErroConversao are caught, so any other exception escapes and fails the
    // test; doBanco is left untouched when nothing is raised.
    try {
        leitura();
    } catch (const ErroDataSet& e) {
        // A dataset error sets doBanco to false and a conversion error sets it to true, which is
        // how a test tells the database side from the dataset side.
        if (doBanco)
            *doBanco = false;
        return e.texto();
    } catch (const ErroConversao& e) {
        if (doBanco)
            *doBanco = true;
        return e.texto();
    }
    return QString();
}

class LeituraValor : public ::testing::Test {
protected:
    // A comma separator makes the expected texts read like "1234,5"; TearDown clears it with a
    // null QChar so later tests do not inherit it.
    void SetUp() override { fixaSeparadorDecimal(u','); }
    void TearDown() override { fixaSeparadorDecimal(QChar()); }
};

} // namespace

TEST_F(LeituraValor, ValuesOfTheirOwnTypeReadAlikeFromEitherSide)
{
    const QVariant valor = QVariant::fromValue(Dinheiro::DeEscalado(123450, 2));
    const QVariant data = QDate(2013, 1, 2);
    const QVariant momento = QDateTime(QDate(2013, 1, 2), QTime(10, 30, 5));
    for (OrigemValor o : {banco, dataSet}) {
        // DeEscalado(123450, 2) is 1234.50: its text drops the trailing zero to give "1234,5", and
        // read as an integer it rounds to 1235.
        EXPECT_EQ("1234,5", textoDoValor(valor, valor.metaType(), o));
        EXPECT_EQ(1235, inteiroDoValor(valor, valor.metaType(), o));
        EXPECT_DOUBLE_EQ(1234.5, numeroDoValor(valor, valor.metaType(), o));
        EXPECT_EQ(Dinheiro::DeEscalado(123450, 2), dinheiroDoValor(valor, valor.metaType(), o));
        EXPECT_EQ("0,1", textoDoValor(0.1, QMetaType::fromType<double>(), o));
        // A half reads away from zero, so -2.5 gives -3.
        EXPECT_EQ(-3, inteiroDoValor(-2.5, QMetaType::fromType<double>(), o));
        EXPECT_EQ("02/01/2013", textoDoValor(data, data.metaType(), o));
        EXPECT_EQ(QDateTime(QDate(2013, 1, 2), QTime(0, 0)), dataHoraDoValor(data, data.metaType(), o));
        EXPECT_EQ("02/01/2013 10:30:05", textoDoValor(momento, momento.metaType(), o));
        EXPECT_EQ("True", textoDoValor(true, QMetaType::fromType<bool>(), o));
        EXPECT_EQ(42, inteiroDoValor(" 42 ", texto(), o));
        // A null value of text type reads as empty text, zero, an empty amount and an invalid
        // date-time on both sides.
        EXPECT_EQ("", textoDoValor(QVariant(texto()), texto(), o));
        EXPECT_EQ(0, inteiroDoValor(QVariant(texto()), texto(), o));
        EXPECT_EQ(Dinheiro(), dinheiroDoValor(QVariant(texto()), texto(), o));
        EXPECT_FALSE(dataHoraDoValor(QVariant(texto()), texto(), o).isValid());
    }
}

TEST_F(LeituraValor, ADatasetReadsNumbersAsTypedTheDatabaseStrictly)
{
    struct Caso {
        const char* texto;
        // std::nullopt means the reading raised an error.
        std::optional<double> numeroDataSet, numeroBanco;
        std::optional<Dinheiro> dinheiroDataSet, dinheiroBanco;
    };
    const Dinheiro d1234 = Dinheiro::DeEscalado(123456, 2);
    const Caso casos[] = {
        {"1234,56", 1234.56, 1234.56, d1234, d1234},
        {"1.234,56", 1234.56, std::nullopt, d1234, std::nullopt},
        {" 1 234,56 ", 1234.56, std::nullopt, d1234, std::nullopt},
        // a full stop that groups no thousands is no number as typed
        {"1234.56", std::nullopt, 1234.56, std::nullopt, d1234},
        {"1e3", std::nullopt, 1000.0, std::nullopt, std::nullopt},
    };
    for (const Caso& c : casos) {
        const QString t = QString::fromUtf8(c.texto);
        const auto numero = [&](OrigemValor o) -> std::optional<double> {
            std::optional<double> r;
            // r is assigned only when the call returns, so a thrown error leaves r unset and
            // nullopt is returned.
            if (erroDe([&] { r = numeroDoValor(t, texto(), o); }).isEmpty())
                return r;
            return std::nullopt;
        };
        const auto dinheiro = [&](OrigemValor o) -> std::optional<Dinheiro> {
            std::optional<Dinheiro> r;
            if (erroDe([&] { r = dinheiroDoValor(t, texto(), o); }).isEmpty())
                return r;
            return std::nullopt;
        };
        // A dataset takes thousands groups and spaces, so "1.234,56" reads as 1234.56. The
        // database refuses that but accepts "1234.56", and "1e3" becomes a number yet not an
        // amount.
        EXPECT_EQ(c.numeroDataSet, numero(dataSet)) << c.texto;
        EXPECT_EQ(c.numeroBanco, numero(banco)) << c.texto;
        EXPECT_EQ(c.dinheiroDataSet, dinheiro(dataSet)) << c.texto;
        EXPECT_EQ(c.dinheiroBanco, dinheiro(banco)) << c.texto;
    }
}

TEST(NumeroDigitado, TheSeparatorThatIsNotTheDecimalOneOnlyGroupsThousandsInThrees)
{
    struct Caso {
        char16_t separador;
        const char* texto;
        const char* valor; // the amount read, as Dinheiro::DeTexto reads it; nullptr: no number
        int casas;         // decimals typed, trailing zeros left out
    };
    const Caso casos[] = {
        {u',', "1.500", "1500", 0},
        {u',', "1.500,25", "1500.25", 2},
        {u',', "12.345.678,9", "12345678.9", 1},
        {u',', "1500", "1500", 0},
        {u',', "1500,25", "1500.25", 2},
        {u',', " 1 500,50 ", "1500.5", 1},
        {u',', "-1.500,5", "-1500.5", 1},
        {u',', "+7", "7", 0},
        {u',', ",5", "0.5", 1},
        {u',', "0,12340", "0.1234", 4},
        {u',', "999.999", "999999", 0},
        {u',', "1.5", nullptr, 0},
        // a number grouped in thousands does not start with 0
        {u',', "0.500", nullptr, 0},
        {u',', "00.500", nullptr, 0},
        {u',', "-0.500,5", nullptr, 0},
        {u',', "0,500", "0.5", 1},
        {u',', "10.500", "10500", 0},
        {u',', "0500", "500", 0},
        {u',', "1.50", nullptr, 0},
        {u',', "1.5000", nullptr, 0},
        {u',', ".5", nullptr, 0},
        {u',', "12.34,5", nullptr, 0},
        {u',', "1234.567", nullptr, 0},
        {u',', "1.500.00", nullptr, 0},
        {u',', "1,2,3", nullptr, 0},
        {u',', "1e5", nullptr, 0},
        {u',', "inf", nullptr, 0},
        {u',', "nan", nullptr, 0},
        {u',', "0x10", nullptr, 0},
        {u',', "--1", nullptr, 0},
        {u',', "-", nullptr, 0},
        {u',', ",", nullptr, 0},
        {u',', "", nullptr, 0},
        {u'.', "1,500", "1500", 0},
        {u'.', "1,500.25", "1500.25", 2},
        {u'.', "12,345,678.9", "12345678.9", 1},
        {u'.', "1.5", "1.5", 1},
        {u'.', "1,5", nullptr, 0},
        {u'.', "0,500", nullptr, 0},
        {u'.', "00,500", nullptr, 0},
        {u'.', "0.500", "0.5", 1},
        {u'.', "1.500,25", nullptr, 0},
        {u'.', "1e5", nullptr, 0},
    };
    for (const Caso& c : casos) {
        // Each case sets its own separator, and the loop's end clears it to a null QChar.
        fixaSeparadorDecimal(QChar(c.separador));
        const QString t = QString::fromUtf8(c.texto);
        SCOPED_TRACE(QStringLiteral("%1 with '%2'").arg(t).arg(QChar(c.separador)).toStdString());
        // casas starts at -1, so a valid case fails if the reader never sets it.
        int casas = -1;
        const std::optional<Dinheiro> d = leDinheiroTexto(t, &casas);
        bool ok = true;
        const double n = leNumeroTexto(t, &ok);
        // When the text is no number, both readers must refuse it.
        if (!c.valor) {
            EXPECT_FALSE(d.has_value());
            EXPECT_FALSE(ok);  // the two readers of typed numbers agree
            continue;
        }
        ASSERT_TRUE(d.has_value());
        // The expected amount is parsed from dot-decimal text. With a comma separator, "1.500,25"
        // must equal DeTexto("1500.25"), and casas is 2.
        EXPECT_EQ(*Dinheiro::DeTexto(QString::fromLatin1(c.valor)), *d);
        EXPECT_EQ(c.casas, casas);
        ASSERT_TRUE(ok);
        EXPECT_DOUBLE_EQ(QString::fromLatin1(c.valor).toDouble(), n);
    }
    fixaSeparadorDecimal(QChar());
}

TEST_F(LeituraValor, EachSideRaisesItsOwnErrorWithItsOwnText)
{
    struct Caso {
        const char* nome;
        std::function<void(OrigemValor)> leitura;
        const char* textoBanco;
        const char* textoDataSet;
    };
    // The database message shows the trimmed text with its comma turned into a full stop (" 1,5x "
    // becomes '1.5x'). The dataset message quotes the text as given, spaces included.
    const Caso casos[] = {
        {"inteiro", [](OrigemValor o) { inteiroDoValor(" 12x ", texto(), o); },
         "'12x' não é um valor inteiro válido", "' 12x ' não é um valor inteiro válido"},
        {"numero", [](OrigemValor o) { numeroDoValor(" 1,5x ", texto(), o); },
         "'1.5x' não é um valor de ponto flutuante válido", "' 1,5x ' não é um número válido"},
        {"dinheiro", [](OrigemValor o) { dinheiroDoValor("abc", texto(), o); },
         "'abc' não é um valor monetário válido", "'abc' não é um valor monetário válido"},
    };
    for (const Caso& c : casos) {
        // erroDe sets doBanco anew on each call, so one flag serves both checks.
        bool doBanco = false;
        EXPECT_EQ(QString::fromUtf8(c.textoBanco), erroDe([&] { c.leitura(banco); }, &doBanco)) << c.nome;
        EXPECT_TRUE(doBanco) << c.nome;
        EXPECT_EQ(QString::fromUtf8(c.textoDataSet), erroDe([&] { c.leitura(dataSet); }, &doBanco)) << c.nome;
        EXPECT_FALSE(doBanco) << c.nome;
    }
}

TEST_F(LeituraValor, ValuesOfAnotherKindTheDatabaseReadsThroughTheirTextADatasetAsQVariantConverts)
{
    const QVariant data = QDate(2013, 1, 2);
    // The database reads a date as an integer through its text "02/01/2013" and fails, while the
    // dataset converts the same date to 0.
    EXPECT_EQ("'02/01/2013' não é um valor inteiro válido",
              erroDe([&] { inteiroDoValor(data, data.metaType(), banco); }));
    EXPECT_EQ(0, inteiroDoValor(data, data.metaType(), dataSet));
    EXPECT_EQ(1, inteiroDoValor(true, QMetaType::fromType<bool>(), dataSet));

    const QVariant hora = QTime(10, 30);
    // A time with no date, read by the dataset, falls on 30/12/1899; the database refuses it,
    // quoting '10:30:00.000'.
    EXPECT_EQ(QDateTime(QDate(1899, 12, 30), QTime(10, 30)), dataHoraDoValor(hora, hora.metaType(), dataSet));
    EXPECT_EQ("'10:30:00.000' não é uma data válida", erroDe([&] { dataHoraDoValor(hora, hora.metaType(), banco); }));

    // The database parses the date-time from text after trimming its spaces, with or without a
    // time part.
    EXPECT_EQ(QDateTime(QDate(2013, 1, 2), QTime(10, 30, 5)),
              dataHoraDoValor(" 02/01/2013 10:30:05 ", texto(), banco));
    EXPECT_EQ(QDateTime(QDate(2013, 1, 2), QTime(0, 0)), dataHoraDoValor("02/01/2013", texto(), banco));
    // The same date text read on the dataset side gives an invalid date-time rather than an error.
    EXPECT_FALSE(dataHoraDoValor("02/01/2013", texto(), dataSet).isValid());
}
