#pragma once
// An amount of money in fixed point: a whole number of ten-thousandths, so
// every NUMERIC column of the accounting database (scales 2 and 4) is held
// exactly. Sums, differences and amounts times whole numbers stay exact; an
// overflow raises ErroConversao instead of wrapping. Rounding is one rule
// everywhere: a half goes away from zero, on the exact decimal value, and a
// value that rounds to zero is zero (never "-0,00").
//
// Only ratios and percentages leave this type (`paraDouble`, `razao`), and
// they are rounded once, where they are shown.
#include <QChar>
#include <QMetaType>
#include <QString>
#include <QStringView>
#include <QVariant>
#include <compare>
#include <cstdint>
#include <optional>

namespace vivez {

class Dinheiro {
public:
    static constexpr int Escala = 4;                 // decimals held
    static constexpr std::int64_t Unidade = 10000;   // 10^Escala

    constexpr Dinheiro() = default;

    // A whole number of reais (or any count).
    static Dinheiro DeInteiro(std::int64_t inteiro);
    // `unidades` × 10^-escala, as the engine gives a NUMERIC column. A scale
    // above Escala is rounded half away from zero; a negative scale multiplies.
    static Dinheiro DeEscalado(std::int64_t unidades, int escala);
    // The raw ten-thousandths.
    static constexpr Dinheiro DeDecimosMilesimos(std::int64_t v) { Dinheiro d; d.m_v = v; return d; }
    // A decimal text: optional blanks, optional sign, digits with at most one
    // decimal separator ('.' or ','), optional blanks; no thousands grouping,
    // no exponent. Digits beyond Escala decimals are rounded half away from
    // zero. Empty when the text is not such a number or does not fit.
    static std::optional<Dinheiro> DeTexto(QStringView texto);
    // A binary floating-point number read through its shortest decimal text
    // (what a user typed into a spin box, an amount of an outside packet):
    // 2.675 is taken as 2,675, not as the double nearest to it.
    static std::optional<Dinheiro> DeDouble(double valor);
    // An amount held in a QVariant: a Dinheiro as it is, a whole number
    // exactly, a text through DeTexto, any other number through DeDouble; a
    // null or invalid QVariant gives 0. Empty when the value is no amount.
    static std::optional<Dinheiro> DeVariant(const QVariant& valor);

    constexpr std::int64_t decimosMilesimos() const { return m_v; }
    // The value in units of 10^-escala (escala 0 to Escala), rounded half away
    // from zero.
    std::int64_t escalado(int escala) const;

    // Rounded to `decimais` (0 to Escala) decimals, half away from zero.
    Dinheiro arredondado(int decimais) const;

    // Fixed point with `decimais` decimals (0 to 18; past Escala they are
    // zeros), rounded half away from zero, the given separator, no thousands
    // grouping, a leading '-' for a negative value that does not round to zero.
    QString texto(int decimais, QChar separador) const;
    // As texto with the process locale's separator (separadorDecimal()).
    QString formata(int decimais) const;
    // The shortest exact text: no trailing zeros after the separator and no
    // separator for a whole amount ("1234,5", "-0,0001", "100").
    QString textoCurto(QChar separador) const;

    // For ratios and percentages only.
    double paraDouble() const { return double(m_v) / double(Unidade); }

    bool isZero() const { return m_v == 0; }
    bool negativo() const { return m_v < 0; }
    Dinheiro abs() const;

    Dinheiro operator-() const;
    Dinheiro& operator+=(Dinheiro o);
    Dinheiro& operator-=(Dinheiro o);
    Dinheiro& operator*=(std::int64_t n);
    friend Dinheiro operator+(Dinheiro a, Dinheiro b) { return a += b; }
    friend Dinheiro operator-(Dinheiro a, Dinheiro b) { return a -= b; }
    friend Dinheiro operator*(Dinheiro a, std::int64_t n) { return a *= n; }
    friend Dinheiro operator*(std::int64_t n, Dinheiro a) { return a *= n; }
    friend constexpr bool operator==(Dinheiro a, Dinheiro b) = default;
    friend constexpr auto operator<=>(Dinheiro a, Dinheiro b) = default;

private:
    std::int64_t m_v = 0;
};

// a / b as a ratio (percentages, indices); 0 when b is zero.
double razao(Dinheiro a, Dinheiro b);

} // namespace vivez

Q_DECLARE_METATYPE(vivez::Dinheiro)

// A Dinheiro inside a QVariant converts to double (toDouble, for ratios and
// for code that only shows the number) and to its short text with a full
// stop (toString); the conversions are registered when the program starts.
