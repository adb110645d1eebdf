/*
 * Writes numbers and money amounts out in Portuguese words. NumeroPorExtenso splits the magnitude
 * into groups of three digits, words each group with centena and its scale name, and joins the
 * groups. ValorPorExtenso calls it separately for reais and for centavos and adds the currency
 * words. The sign is dropped in both.
 */
#include "text/ValorExtenso.h"

#include <QStringList>

namespace vivez {

namespace {

const char* const kUnidades[] = {"",         "um",        "dois",     "três",      "quatro",
                                 "cinco",    "seis",      "sete",     "oito",      "nove",
                                 "dez",      "onze",      "doze",     "treze",     "quatorze",
                                 "quinze",   "dezesseis", "dezessete", "dezoito",  "dezenove"};
const char* const kDezenas[] = {"", "", "vinte", "trinta", "quarenta", "cinquenta", "sessenta", "setenta", "oitenta",
                                "noventa"};
const char* const kCentenas[] = {"",           "cento",      "duzentos",   "trezentos",  "quatrocentos",
                                 "quinhentos", "seiscentos", "setecentos", "oitocentos", "novecentos"};

// 1 to 999.
QString centena(int n)
{
    // Exactly one hundred is "cem"; 101 to 199 use "cento", as in "cento e um".
    if (n == 100)
        return QStringLiteral("cem");
    QStringList partes;
    if (n >= 100)
        partes << QString::fromUtf8(kCentenas[n / 100]);
    const int resto = n % 100;
    if (resto >= 20) {
        partes << QString::fromUtf8(kDezenas[resto / 10]);
        if (resto % 10)
            partes << QString::fromUtf8(kUnidades[resto % 10]);
    } else if (resto > 0) {
        partes << QString::fromUtf8(kUnidades[resto]);
    }
    // The parts are joined with " e ": 245 gives "duzentos e quarenta e cinco".
    return partes.join(QStringLiteral(" e "));
}

struct Escala {
    const char* singular;
    const char* plural;
};
// Groups of three digits from the lowest: units, thousands, millions...
const Escala kEscalas[] = {{"", ""},
                           {"mil", "mil"},
                           {"milhão", "milhões"},
                           {"bilhão", "bilhões"},
                           {"trilhão", "trilhões"},
                           {"quatrilhão", "quatrilhões"},
                           {"quintilhão", "quintilhões"}};

} // namespace

QString NumeroPorExtenso(std::int64_t numero)
{
    if (numero == 0)
        return QStringLiteral("zero");
    // Negating numero + 1 first keeps the most negative int64 from overflowing; the sign itself is
    // not written.
    std::uint64_t n = numero < 0 ? std::uint64_t(-(numero + 1)) + 1 : std::uint64_t(numero);
    // Seven groups hold the largest 64-bit magnitude, which has twenty digits.
    int grupos[7] = {};
    int quantos = 0;
    while (n > 0) {
        grupos[quantos++] = int(n % 1000);
        n /= 1000;
    }
    // Highest group first; the last group that prints is joined with "e" when
    // it is below one hundred or a round hundred, with a comma otherwise.
    QStringList partes;
    int ultimo = -1;
    for (int i = 0; i < quantos; ++i)
        if (grupos[i]) {
            ultimo = i;
            break;
        }
    QString texto;
    for (int i = quantos - 1; i >= 0; --i) {
        const int g = grupos[i];
        if (!g)
            continue;
        QString parte;
        // One thousand is "mil", not "um mil"; a one in a higher group takes the singular scale,
        // as in "um milhão".
        if (i == 1 && g == 1)
            parte = QStringLiteral("mil");
        else if (i == 0)
            parte = centena(g);
        else
            parte = centena(g) + QLatin1Char(' ')
                    + QString::fromUtf8(g == 1 ? kEscalas[i].singular : kEscalas[i].plural);
        if (!texto.isEmpty()) {
            // Examples: 1 250 gives "mil, duzentos e cinquenta"; 1 200 gives "mil e duzentos"; 1
            // 500 000 gives "um milhão e quinhentos mil".
            const bool comE = i == ultimo && (g < 100 || g % 100 == 0);
            texto += comE ? QStringLiteral(" e ") : QStringLiteral(", ");
        }
        texto += parte;
    }
    return texto;
}

QString ValorPorExtenso(Dinheiro valor)
{
    // escalado(2) gives the amount in hundredths; a negative amount is written as its magnitude.
    std::int64_t centavos = valor.escalado(2);
    if (centavos < 0)
        centavos = -centavos;
    const std::int64_t reais = centavos / 100;
    const int cents = int(centavos % 100);
    if (reais == 0 && cents == 0)
        return QStringLiteral("zero reais");
    QString texto;
    if (reais > 0) {
        texto = NumeroPorExtenso(reais);
        // "um milhão de reais", "dois bilhões de reais": a whole million or more.
        const bool de = reais >= 1000000 && reais % 1000000 == 0;
        // So 2 000 000 gives "dois milhões de reais", while 1 500 000 gives "um milhão e
        // quinhentos mil reais".
        texto += reais == 1 ? QStringLiteral(" real") : de ? QStringLiteral(" de reais") : QStringLiteral(" reais");
    }
    if (cents > 0) {
        // Reais and centavos are joined by " e ": 1.05 gives "um real e cinco centavos", and 0.05
        // gives "cinco centavos" alone.
        if (!texto.isEmpty())
            texto += QStringLiteral(" e ");
        texto += NumeroPorExtenso(cents) + (cents == 1 ? QStringLiteral(" centavo") : QStringLiteral(" centavos"));
    }
    return texto;
}

} // namespace vivez
