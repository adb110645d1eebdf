/*
 * Implements the fixed-point amount declared beside it. Every value is an int64 count of
 * ten-thousandths, and every arithmetic step goes through the checked helpers below, which raise
 * ErroConversao on overflow instead of wrapping. The readers from text, double and QVariant build
 * the magnitude digit by digit, and they turn that exception into an empty optional. The writers
 * to text go through escalado, so reading and writing share the one rounding rule of
 * divideArredondando.
 */
#include "platform/Dinheiro.h"

#include "platform/Excecao.h"
#include "platform/Locale.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace vivez {

namespace {

// Every overflow ends here. DeTexto and DeVariant catch the exception and give an empty optional;
// the other members let it propagate to their caller.
[[noreturn]] void estouro()
{
    throw ErroConversao(QStringLiteral("Valor monetário fora do intervalo suportado"));
}

std::int64_t soma(std::int64_t a, std::int64_t b)
{
    std::int64_t r;
    if (__builtin_add_overflow(a, b, &r))
        estouro();
    return r;
}

std::int64_t multiplica(std::int64_t a, std::int64_t b)
{
    std::int64_t r;
    if (__builtin_mul_overflow(a, b, &r))
        estouro();
    return r;
}

// Builds 10^n by repeated checked multiplication, so an n of 19 or more raises instead of
// wrapping, and an n of 0 or less gives 1.
std::int64_t potencia10(int n)
{
    std::int64_t p = 1;
    for (int i = 0; i < n; ++i)
        p = multiplica(p, 10);
    return p;
}

// v / d rounded half away from zero (d > 0).
std::int64_t divideArredondando(std::int64_t v, std::int64_t d)
{
    // C++ division truncates toward zero and the remainder keeps v's sign, hence the absolute
    // value. Example: v = -25 and d = 10 give q = -2 and r = -5; 5·2 reaches 10, so q moves away
    // from zero to -3.
    std::int64_t q = v / d;
    std::int64_t r = v % d;
    if (r < 0)
        r = -r;
    if (r * 2 >= d)
        q += v < 0 ? -1 : 1;
    return q;
}

} // namespace

Dinheiro Dinheiro::DeInteiro(std::int64_t inteiro)
{
    return DeDecimosMilesimos(multiplica(inteiro, Unidade));
}

Dinheiro Dinheiro::DeEscalado(std::int64_t unidades, int escala)
{
    // Example: DeEscalado(12345, 2) multiplies by 10^2 into 1234500 ten-thousandths, that is
    // 123,45. DeEscalado(123456, 5) divides by 10 and rounds 12345.6 up to 12346.
    if (escala == Escala)
        return DeDecimosMilesimos(unidades);
    if (escala < Escala)
        return DeDecimosMilesimos(multiplica(unidades, potencia10(Escala - escala)));
    // More than 18 extra decimals give zero without dividing, because 10^19 does not fit an int64.
    if (escala - Escala > 18)
        return Dinheiro();
    return DeDecimosMilesimos(divideArredondando(unidades, potencia10(escala - Escala)));
}

std::optional<Dinheiro> Dinheiro::DeTexto(QStringView texto)
{
    qsizetype i = 0, n = texto.size();
    while (i < n && texto.at(i).isSpace())
        ++i;
    while (n > i && texto.at(n - 1).isSpace())
        --n;
    bool negativo = false;
    if (i < n && (texto.at(i) == u'-' || texto.at(i) == u'+')) {
        negativo = texto.at(i) == u'-';
        ++i;
    }
    // The magnitude is built without its sign and negated only at the end, so adding 1 for
    // rounding sends a half away from zero for either sign.
    std::int64_t v = 0;
    int decimais = 0;
    bool separador = false, digitos = false, arredonda = false, primeiroCortado = true;
    try {
        for (; i < n; ++i) {
            const QChar c = texto.at(i);
            if (c == u'.' || c == u',') {
                if (separador)
                    return std::nullopt;
                separador = true;
                continue;
            }
            if (c < u'0' || c > u'9')
                return std::nullopt;
            digitos = true;
            const int d = c.unicode() - u'0';
            // Example: "1,23456" keeps 12345 with four decimals and cuts at 6, giving 12346.
            // "1,000049" cuts at 4 and stays 10000.
            if (separador && decimais == Escala) {
                // Only the first digit past the scale decides the rounding.
                if (primeiroCortado)
                    arredonda = d >= 5;
                primeiroCortado = false;
                continue;
            }
            v = soma(multiplica(v, 10), d);
            if (separador)
                ++decimais;
        }
        if (!digitos)
            return std::nullopt;
        // Fewer than four decimals are scaled up. "1,2" holds 12 with one decimal and becomes
        // 1200; "7" becomes 70000.
        v = multiplica(v, potencia10(Escala - decimais));
        if (arredonda)
            v = soma(v, 1);
    } catch (const ErroConversao&) {
        return std::nullopt;
    }
    return DeDecimosMilesimos(negativo ? -v : v);
}

std::optional<Dinheiro> Dinheiro::DeDouble(double valor)
{
    if (!std::isfinite(valor))
        return std::nullopt;
    char buf[64];
    // Without a precision, std::to_chars writes the shortest fixed text that reads back as the
    // same double. A value whose fixed text exceeds the 64-byte buffer fails here and gives an
    // empty optional.
    const auto r = std::to_chars(buf, buf + sizeof buf, valor, std::chars_format::fixed);
    if (r.ec != std::errc())
        return std::nullopt;
    return DeTexto(QString::fromLatin1(buf, r.ptr - buf));
}

std::optional<Dinheiro> Dinheiro::DeVariant(const QVariant& valor)
{
    if (!valor.isValid() || valor.isNull())
        return Dinheiro();
    switch (valor.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
        try {
            // Whole numbers skip the double path and stay exact. One too large once scaled to
            // ten-thousandths gives an empty optional.
            return DeInteiro(valor.toLongLong());
        } catch (const ErroConversao&) {
            return std::nullopt;
        }
    case QMetaType::QString:
        return DeTexto(valor.toString());
    default:
        break;
    }
    if (valor.metaType() == QMetaType::fromType<Dinheiro>())
        return valor.value<Dinheiro>();
    bool ok = false;
    // Any other type that converts to double is read through its shortest decimal text.
    const double d = valor.toDouble(&ok);
    if (!ok)
        return std::nullopt;
    return DeDouble(d);
}

std::int64_t Dinheiro::escalado(int escala) const
{
    // Example: m_v = 12345 (1,2345) gives 123 at scale 2, because 45 is under half of 100, and
    // gives 1 at scale 0. A negative scale counts as 0.
    if (escala >= Escala)
        return escala == Escala ? m_v : multiplica(m_v, potencia10(escala - Escala));
    return divideArredondando(m_v, potencia10(Escala - (escala < 0 ? 0 : escala)));
}

Dinheiro Dinheiro::arredondado(int decimais) const
{
    if (decimais >= Escala)
        return *this;
    if (decimais < 0)
        decimais = 0;
    // Example: m_v = 12350 rounded to 2 decimals divides by 100 into 124, since 50 is a half, and
    // multiplies back to 12400, that is 1,24.
    const std::int64_t p = potencia10(Escala - decimais);
    return DeDecimosMilesimos(multiplica(divideArredondando(m_v, p), p));
}

QString Dinheiro::texto(int decimais, QChar separador) const
{
    if (decimais < 0)
        decimais = 0;
    if (decimais > 18)
        decimais = 18;
    const int usados = decimais < Escala ? decimais : Escala;
    const std::int64_t e = escalado(usados);
    // The magnitude as unsigned, so the most negative value prints too.
    std::uint64_t m = e < 0 ? std::uint64_t(0) - std::uint64_t(e) : std::uint64_t(e);
    QString digitos = QString::number(m);
    // Padding keeps one digit before the separator. m_v = 5 with texto(6) gives "00005", then "0"
    // + separator + "0005" + "00". The rounding happens in escalado before the sign test, so
    // -0,0042 at 2 decimals gives e = 0 and prints "0,00".
    if (digitos.size() < usados + 1)
        digitos.prepend(QString(usados + 1 - digitos.size(), u'0'));
    QString r;
    if (e < 0)
        r += u'-';
    r += digitos.left(digitos.size() - usados);
    if (decimais > 0) {
        r += separador;
        r += digitos.right(usados);
        r += QString(decimais - usados, u'0');
    }
    return r;
}

QString Dinheiro::formata(int decimais) const
{
    return texto(decimais, separadorDecimal());
}

QString Dinheiro::textoCurto(QChar separador) const
{
    QString t = texto(Escala, separador);
    qsizetype n = t.size();
    // texto at Escala always ends in a separator and four digits, so trimming zeros stops at the
    // separator at the latest: "100,0000" becomes "100," and then "100".
    while (t.at(n - 1) == u'0')
        --n;
    if (t.at(n - 1) == separador)
        --n;
    t.truncate(n);
    return t;
}

Dinheiro Dinheiro::abs() const
{
    // Goes through unary minus, so the most negative value raises.
    return m_v < 0 ? -*this : *this;
}

Dinheiro Dinheiro::operator-() const
{
    if (m_v == std::numeric_limits<std::int64_t>::min())
        estouro();
    return DeDecimosMilesimos(-m_v);
}

Dinheiro& Dinheiro::operator+=(Dinheiro o)
{
    m_v = soma(m_v, o.m_v);
    return *this;
}

Dinheiro& Dinheiro::operator-=(Dinheiro o)
{
    std::int64_t r;
    if (__builtin_sub_overflow(m_v, o.m_v, &r))
        estouro();
    m_v = r;
    return *this;
}

Dinheiro& Dinheiro::operator*=(std::int64_t n)
{
    m_v = multiplica(m_v, n);
    return *this;
}

namespace {

// Runs once, during static initialization. The QString converter uses a full stop regardless of
// the process locale.
[[maybe_unused]] const bool conversoesRegistradas = [] {
    QMetaType::registerConverter<Dinheiro, double>(&Dinheiro::paraDouble);
    QMetaType::registerConverter<Dinheiro, QString>([](const Dinheiro& d) { return d.textoCurto(u'.'); });
    return true;
}();

} // namespace

double razao(Dinheiro a, Dinheiro b)
{
    if (b.isZero())
        return 0.0;
    // Both values are in ten-thousandths, so the units cancel: 15000 over 60000 gives 0.25.
    return double(a.decimosMilesimos()) / double(b.decimosMilesimos());
}

} // namespace vivez
