/*
 * Parses whole numbers from settings text. The parse keeps a 64-bit running value, so overflow
 * past the int range is caught before it can wrap. The two wrappers either throw on bad text or
 * substitute a default.
 */
#include "platform/Conversao.h"

#include "platform/Excecao.h"

#include <limits>

namespace vivez {

std::optional<int> textoParaInteiro(const QString& texto)
{
    qsizetype i = 0;
    const qsizetype n = texto.size();
    while (i < n && texto.at(i) == u' ')
        ++i;
    bool negativo = false;
    if (i < n && (texto.at(i) == u'-' || texto.at(i) == u'+'))
        negativo = texto.at(i++) == u'-';
    int base = 10;
    if (i < n && texto.at(i) == u'$') {
        base = 16;
        ++i;
    } else if (i + 1 < n && texto.at(i) == u'0' && (texto.at(i + 1) == u'x' || texto.at(i + 1) == u'X')) {
        base = 16;
        i += 2;
    }
    // Text that is empty, only blanks, or only a sign or prefix (such as "-" or "$") has no digits
    // and is rejected.
    if (i >= n)
        return std::nullopt;
    qint64 v = 0;
    for (; i < n; ++i) {
        // Only ASCII digits count, because isDigit also accepts digits of other scripts. Hex
        // letters are accepted in either case, and any other character (a trailing blank included)
        // rejects the text.
        const int d = texto.at(i).isDigit() && texto.at(i).unicode() < 0x80
                          ? texto.at(i).unicode() - u'0'
                          : (base == 16 && QStringLiteral("abcdef").contains(texto.at(i).toLower())
                                 ? texto.at(i).toLower().unicode() - u'a' + 10
                                 : -1);
        if (d < 0)
            return std::nullopt;
        v = v * base + d;
        // The loop stops once the value passes INT_MAX+1. That bound still lets "-2147483648"
        // reach 2147483648, be negated and fit.
        if (v > qint64(std::numeric_limits<int>::max()) + 1)
            return std::nullopt;
    }
    if (negativo)
        v = -v;
    // A positive INT_MAX+1, as in "2147483648", passed the loop check but does not fit and is
    // rejected here.
    if (v > std::numeric_limits<int>::max())
        return std::nullopt;
    return static_cast<int>(v);
}

int paraInteiro(const QString& texto)
{
    if (auto v = textoParaInteiro(texto))
        return *v;
    throw ErroConversao(QStringLiteral("'%1' não é um valor inteiro válido").arg(texto));
}

int paraInteiroPadrao(const QString& texto, int padrao)
{
    return textoParaInteiro(texto).value_or(padrao);
}

} // namespace vivez
