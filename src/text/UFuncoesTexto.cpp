/*
 * Shapes values into the fixed-width fields of court records: cutting and padding, codes built
 * from cleaned text, amounts and dates through Dinheiro and QDate, and free-text cleaning.
 * FormataCodigo and FormataCodigoSinal run the text through LimpaTexto and ZerosEsquerda, so any
 * change to the cleaning also changes every code field. The Completa routines cut first and then
 * pad, so for a positive width their result has exactly that width; ZerosEsquerda only pads.
 */
#include "text/UFuncoesTexto.h"

#include "platform/Locale.h"

#include <algorithm>
#include <string_view>

namespace vivez {

QString CompletaEspacos(int largura, const QString& texto)
{
    if (largura <= 0)
        return {};
    return texto.left(largura).leftJustified(largura, u' ');
}

QString CompletaZerosEsquerda(const QString& texto, int largura)
{
    if (largura <= 0)
        return {};
    return texto.left(largura).rightJustified(largura, u'0');
}

QString CompletaZerosDireita(const QString& texto, int largura)
{
    if (largura <= 0)
        return {};
    return texto.left(largura).leftJustified(largura, u'0');
}

QString ZerosEsquerda(const QString& texto, int largura)
{
    return texto.rightJustified(largura, u'0');
}

namespace {
QString semBrancos(QString s)
{
    return s.remove(u' ');
}
} // namespace

QString FormataCodigo(const QString& texto, int largura)
{
    QString s = texto;
    s.remove(u'.');
    return ZerosEsquerda(semBrancos(LimpaTexto(s)), largura);
}

QString FormataCodigoSinal(const QString& texto, int largura)
{
    QString s = texto;
    s.remove(u'.');
    // LimpaTexto would drop the minus, so it is tested for here first. Without one, the original
    // text goes to FormataCodigo, which removes the full stops itself.
    if (!s.contains(u'-'))
        return FormataCodigo(texto, largura);
    return u'-' + ZerosEsquerda(semBrancos(LimpaTexto(s)), largura - 1);
}

QString FormataValor(Dinheiro valor, int decimais)
{
    return valor.formata(decimais);
}

Dinheiro ArredondaValor(Dinheiro valor, int decimais)
{
    return valor.arredondado(decimais);
}

QString FormataDataDDMMAAAA(const QDate& data)
{
    return data.isValid() ? data.toString(QStringLiteral("ddMMyyyy")) : QString();
}

bool DataValida(const QDate& data)
{
    return !data.isNull() && data.isValid();
}

int UltimoDiaMes(int mes, int ano)
{
    if (mes < 1 || mes > 12)
        return 0;
    return QDate(ano, mes, 1).daysInMonth();
}

QString MaiusculasAscii(const QString& texto)
{
    QString r = texto;
    for (QChar& c : r)
        if (c >= u'a' && c <= u'z')
            c = QChar(c.unicode() - (u'a' - u'A'));
    return r;
}

QString AparaTexto(const QString& texto)
{
    qsizetype i = 0, j = texto.size();
    while (i < j && texto.at(i).unicode() <= u' ')
        ++i;
    while (j > i && texto.at(j - 1).unicode() <= u' ')
        --j;
    return texto.mid(i, j - i);
}

QString SoNumeros(const QString& texto)
{
    QString r;
    r.reserve(texto.size());
    for (QChar c : texto)
        if (c >= u'0' && c <= u'9')
            r.append(c);
    return r;
}

QString RemoveQuebraLinha(const QString& texto)
{
    QString r = texto;
    r.remove(u'\r');
    r.remove(u'\n');
    return r;
}

namespace {
// The plain letter of an accented one, case kept; any other character as it is.
char16_t semAcento(char16_t c)
{
    // Every letter in the table is at or above U+00C0, so lower characters skip the search.
    if (c < 0xC0)
        return c;
    static const struct { const char16_t* de; char16_t para; } tabela[] = {
        {u"áâãàäå", u'a'}, {u"ÁÂÃÀÄÅ", u'A'}, {u"éêèë", u'e'}, {u"ÉÊÈË", u'E'},
        {u"íîìï", u'i'},   {u"ÍÎÌÏ", u'I'},   {u"óôõòö", u'o'}, {u"ÓÔÕÒÖ", u'O'},
        {u"úûùü", u'u'},   {u"ÚÛÙÜ", u'U'},   {u"ç", u'c'},     {u"Ç", u'C'},
        {u"ñ", u'n'},      {u"Ñ", u'N'},      {u"ýÿ", u'y'},    {u"Ý", u'Y'},
    };
    // A linear search over sixteen short groups; a character not listed, such as "æ", is returned
    // unchanged.
    for (const auto& t : tabela)
        if (std::u16string_view(t.de).find(c) != std::u16string_view::npos)
            return t.para;
    return c;
}
} // namespace

QString RemoveAcentos(const QString& texto)
{
    QString r = texto;
    for (QChar& c : r)
        c = QChar(semAcento(c.unicode()));
    return r;
}

QString LimpaTexto(const QString& texto)
{
    // One pass doing what these steps do in turn: quotes, backslash, slash
    // and CR become blanks; dashes, grave and acute accents and underscores
    // go; every pair of blanks becomes one blank, twice over (a run of k
    // blanks keeps ceil(k/4)); accents are folded and "a".."z" raised; the
    // ends are trimmed.
    const qsizetype n = texto.size();
    QString r(n, Qt::Uninitialized);
    QChar* d = r.data();
    qsizetype j = 0;
    qsizetype brancos = 0;   // blanks of the run in hand, not yet written
    for (const QChar q : texto) {
        char16_t c = q.unicode();
        switch (c) {
        case u'\'': case u'"': case u'\\': case u'/': case u'\r':
            c = u' ';
            break;
        // Removed characters do not end a run of blanks: "A - B" has two blanks around the dash,
        // and they are written as one.
        case u'-': case u'`': case u'\u00B4': case u'\u2013': case u'_':
            continue;
        default:
            break;
        }
        if (c == u' ') {
            ++brancos;
            continue;
        }
        // A pending run of k blanks is written as (k+3)/4 blanks, and only when a non-blank
        // follows, so trailing blanks are never written. Runs of 1 to 4 give one blank, and 5
        // gives two.
        for (qsizetype k = (brancos + 3) / 4; k > 0; --k)
            d[j++] = QChar(u' ');
        brancos = 0;
        // Folding comes before raising, so "é" becomes "e" and then "E".
        if (c >= 0xC0)
            c = semAcento(c);
        if (c >= u'a' && c <= u'z')
            c = char16_t(c - (u'a' - u'A'));
        d[j++] = QChar(c);
    }
    // Trailing blanks would be trimmed anyway.
    qsizetype inicio = 0;
    // Leading blanks were written and are dropped here. Control characters at either end, such as
    // a line feed, go too, since the test is "up to blank".
    while (inicio < j && d[inicio].unicode() <= u' ')
        ++inicio;
    while (j > inicio && d[j - 1].unicode() <= u' ')
        --j;
    r.truncate(j);
    return inicio > 0 ? r.mid(inicio) : r;
}

} // namespace vivez
