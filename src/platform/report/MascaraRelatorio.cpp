/*
 * Turns numbers, amounts, dates and report values into text by masks. A numeric mask is split at
 * unquoted ';' into positive, negative and zero sections; analisa reads a section into placeholder
 * tokens and counts, a Digitos callback supplies the rounded digits of the value's magnitude, and
 * aplica writes those digits into the tokens with ',' as decimal and '.' as thousands separator.
 * Doubles round from their first 15 significant digits, Dinheiro through its own texto. Date masks
 * are read as runs of one repeated letter, and FormataValorRelatorio picks the formatter by the
 * QVariant's type.
 */
#include "platform/report/MascaraRelatorio.h"

#include <cmath>
#include <functional>

namespace vivez {

namespace {

const QChar kDecimal(',');
const QChar kMilhar('.');

// Splits a mask into its sections at ';' outside quotes.
QStringList secoes(const QString& mascara)
{
    QStringList r;
    QString atual;
    QChar aspas;
    for (QChar c : mascara) {
        if (!aspas.isNull()) {
            if (c == aspas)
                aspas = QChar();
            atual += c;
        } else if (c == '"' || c == '\'') {
            aspas = c;
            atual += c;
        } else if (c == ';') {
            r << atual;
            atual.clear();
        } else {
            atual += c;
        }
    }
    r << atual;
    return r;
}

struct Token {
    enum Tipo { Literal, DigitoInteiro, Ponto, DigitoDecimal } tipo;
    QString texto;
};

struct SecaoNumero {
    std::vector<Token> tokens;
    int inteiros = 0;       // integer placeholders
    int minInteiros = 0;    // from the first '0' on
    int minDecimais = 0;    // up to the last '0' after the point
    int maxDecimais = 0;
    bool milhar = false;
};

// Example: #,##0.00 gives four integer placeholders with minInteiros 1, grouping on and exactly
// two decimals; quoted text and any other character become literals.
SecaoNumero analisa(const QString& s)
{
    SecaoNumero r;
    bool depoisPonto = false;
    int primeiroZero = -1;
    QChar aspas;
    QString literal;
    auto fechaLiteral = [&] {
        if (!literal.isEmpty()) {
            r.tokens.push_back({Token::Literal, literal});
            literal.clear();
        }
    };
    for (QChar c : s) {
        if (!aspas.isNull()) {
            if (c == aspas)
                aspas = QChar();
            else
                literal += c;
            continue;
        }
        if (c == '"' || c == '\'') {
            aspas = c;
        } else if (c == '0' || c == '#') {
            fechaLiteral();
            if (depoisPonto) {
                ++r.maxDecimais;
                if (c == '0')
                    r.minDecimais = r.maxDecimais;
                r.tokens.push_back({Token::DigitoDecimal, QString()});
            } else {
                if (c == '0' && primeiroZero < 0)
                    primeiroZero = r.inteiros;
                ++r.inteiros;
                r.tokens.push_back({Token::DigitoInteiro, QString()});
            }
        } else if (c == '.' && !depoisPonto) {
            fechaLiteral();
            depoisPonto = true;
            r.tokens.push_back({Token::Ponto, QString()});
        } else if (c == ',' && !depoisPonto) {
            r.milhar = true;
        } else {
            literal += c;
        }
    }
    fechaLiteral();
    // Every integer placeholder from the first '0' on is forced: in #00 two of the three digits
    // always print.
    r.minInteiros = primeiroZero < 0 ? 0 : r.inteiros - primeiroZero;
    return r;
}

// The digits of a value's magnitude rounded half away from zero to
// `decimais` decimals: the integer part without leading zeros (empty for
// zero) and exactly `decimais` fraction digits.
using Digitos = std::function<void(int decimais, QString& inteiro, QString& fracao)>;

void semZerosAEsquerda(QString& inteiro)
{
    // Zero leaves the integer part empty, so '#' placeholders print nothing for it and only '0'
    // placeholders put a 0 back.
    while (inteiro.size() > 1 && inteiro.startsWith('0'))
        inteiro.remove(0, 1);
    if (inteiro == QLatin1String("0"))
        inteiro.clear();
}

// A ratio or percentage: on its first 15 significant digits.
void digitos(double v, int decimais, QString& inteiro, QString& fracao)
{
    v = std::fabs(v);
    // Mantissa and exponent give 15 significant digits and where the point goes; the rounding
    // below works on these digits as text.
    const QString e = QString::number(v, 'e', 14);   // d.dddddddddddddde±XX
    const int pe = int(e.indexOf('e'));
    QString d = e.left(pe);
    d.remove('.');
    // Example: 1234.5 gives d 123450000000000 and p 4, so inteiro 1234 and fracao 50000000000;
    // 0.05 gives p -1, so inteiro 0 and fracao 0500000000000000.
    const int p = e.mid(pe + 1).toInt() + 1;          // digits before the point
    if (p > 0) {
        inteiro = p >= d.size() ? d + QString(p - d.size(), '0') : d.left(p);
        fracao = p >= d.size() ? QString() : d.mid(p);
    } else {
        inteiro = QStringLiteral("0");
        fracao = QString(-p, '0') + d;
    }
    // Only the first dropped digit decides, half away from zero: 0.05 to one decimal keeps fracao
    // 0 with a dropped 5, so it becomes 0.1.
    bool sobe = fracao.size() > decimais && fracao.at(decimais) >= '5';
    fracao = fracao.left(decimais);
    while (fracao.size() < decimais)
        fracao += '0';
    if (sobe) {
        QString tudo = inteiro + fracao;
        int i = int(tudo.size()) - 1;
        // The carry runs into the integer digits too: 9.96 to one decimal turns 99 into 00 and
        // gains a leading 1, giving 10.0.
        while (i >= 0) {
            if (tudo[i] == '9') {
                tudo[i] = '0';
                --i;
            } else {
                tudo[i] = QChar(tudo[i].unicode() + 1);
                break;
            }
        }
        if (i < 0)
            tudo.prepend('1');
        inteiro = tudo.left(tudo.size() - decimais);
        fracao = tudo.right(decimais);
    }
    semZerosAEsquerda(inteiro);
}

// An amount: on its exact value, with the rounding of Dinheiro::texto.
void digitos(Dinheiro v, int decimais, QString& inteiro, QString& fracao)
{
    // The amount is written with '.' as point and split around it; with no point the whole text is
    // the integer part.
    const QString t = v.abs().texto(decimais, u'.');
    const qsizetype ponto = t.indexOf(u'.');
    inteiro = ponto < 0 ? t : t.left(ponto);
    fracao = ponto < 0 ? QString() : t.mid(ponto + 1);
    semZerosAEsquerda(inteiro);
}

bool ehZero(const QString& inteiro, const QString& fracao)
{
    for (QChar c : inteiro + fracao)
        if (c != '0')
            return false;
    return true;
}

QString agrupa(const QString& inteiro)
{
    QString r;
    const int n = int(inteiro.size());
    for (int i = 0; i < n; ++i) {
        // A separator goes wherever the digits still to write are a multiple of three: 1234567
        // becomes 1.234.567.
        if (i > 0 && (n - i) % 3 == 0)
            r += kMilhar;
        r += inteiro[i];
    }
    return r;
}

QString aplica(const SecaoNumero& s, const Digitos& digitosDoValor)
{
    QString inteiro, fracao;
    digitosDoValor(s.maxDecimais, inteiro, fracao);
    // Trailing zeros beyond the forced decimals are dropped: 2.50 with 0.## prints 2,5, and 2.00
    // prints 2 with no decimal comma.
    while (fracao.size() > s.minDecimais && fracao.endsWith('0'))
        fracao.chop(1);
    while (inteiro.size() < s.minInteiros)
        inteiro.prepend('0');

    QString r;
    int restante = s.inteiros;   // integer placeholders not yet written
    int usados = 0;              // digits of `inteiro` already written
    int decimal = 0;             // fraction digits already written
    for (const Token& t : s.tokens) {
        switch (t.tipo) {
        case Token::Literal:
            r += t.texto;
            break;
        case Token::DigitoInteiro:
            // With grouping, the whole integer part goes at the first placeholder and the rest
            // write nothing, so a short mask never drops digits.
            if (s.milhar) {
                // Grouped digits are written whole at the first placeholder.
                if (restante == s.inteiros)
                    r += agrupa(inteiro);
            } else {
                // Right-aligned into the placeholders; the first takes any excess.
                const int falta = int(inteiro.size()) - usados;
                // Example: 12345 in 000 writes 123, then 4, then 5; 7 in ##0 writes nothing,
                // nothing, then 7.
                const int pega = restante == s.inteiros ? std::max(0, falta - (restante - 1))
                                                        : (falta >= restante ? 1 : 0);
                r += inteiro.mid(usados, pega);
                usados += pega;
            }
            --restante;
            break;
        case Token::Ponto:
            // A mask with no integer placeholder, such as .00, still writes the integer part just
            // before the point.
            if (s.inteiros == 0)
                r += s.milhar ? agrupa(inteiro) : inteiro;
            if (!fracao.isEmpty())
                r += kDecimal;
            break;
        case Token::DigitoDecimal:
            if (decimal < fracao.size())
                r += fracao[decimal];
            ++decimal;
            break;
        }
    }
    return r;
}

// The mask's section for the value: zero (as rounded to the positive
// section's decimals), negative or positive.
QString formataNumero(const QString& mascara, bool negativo, const Digitos& digitosDoValor)
{
    const QStringList sec = secoes(mascara);
    const SecaoNumero pos = analisa(sec.value(0));

    QString inteiro, fracao;
    digitosDoValor(pos.maxDecimais, inteiro, fracao);
    // The zero test uses the positive section's decimals: -0.004 with 0.00 counts as zero, takes
    // the zero section or the positive one, and so shows no minus sign.
    if (ehZero(inteiro, fracao)) {
        const Digitos zero = [](int decimais, QString& i, QString& f) { digitos(Dinheiro(), decimais, i, f); };
        if (sec.size() >= 3 && !sec[2].isEmpty())
            return aplica(analisa(sec[2]), zero);
        return aplica(pos, zero);
    }
    // An empty negative section falls back, like a missing one, to the positive section behind a
    // '-'; the digits are always of the magnitude.
    if (negativo) {
        if (sec.size() >= 2 && !sec[1].isEmpty())
            return aplica(analisa(sec[1]), digitosDoValor);
        return QStringLiteral("-") + aplica(pos, digitosDoValor);
    }
    return aplica(pos, digitosDoValor);
}

} // namespace

QString FormataMascara(double valor, const QString& mascara)
{
    // NaN and infinities print as empty text instead of reaching the digit split.
    if (std::isnan(valor) || std::isinf(valor))
        return QString();
    return formataNumero(mascara, valor < 0, [valor](int decimais, QString& inteiro, QString& fracao) {
        digitos(valor, decimais, inteiro, fracao);
    });
}

QString FormataMascara(Dinheiro valor, const QString& mascara)
{
    return formataNumero(mascara, valor.negativo(), [valor](int decimais, QString& inteiro, QString& fracao) {
        digitos(valor, decimais, inteiro, fracao);
    });
}

QString NomeMesMinusculo(int mes)
{
    return NomeMes(mes).toLower();
}

QString NomeDiaSemana(int dia)
{
    static const char* nomes[] = {"segunda-feira", "terça-feira", "quarta-feira", "quinta-feira",
                                  "sexta-feira", "sábado", "domingo"};
    // Indexed by QDate::dayOfWeek, 1 for Monday to 7 for Sunday; any other number gives empty
    // text.
    return dia >= 1 && dia <= 7 ? QString::fromUtf8(nomes[dia - 1]) : QString();
}

QString DataPorExtenso(const QDate& data)
{
    if (!data.isValid())
        return QString();
    return QStringLiteral("%1, %2 de %3 de %4")
        .arg(NomeDiaSemana(data.dayOfWeek()))
        .arg(data.day())
        .arg(NomeMesMinusculo(data.month()))
        .arg(data.year(), 4, 10, QChar('0'));
}

QString FormataDataMascara(const QDate& data, const QString& mascara)
{
    return FormataDataMascara(QDateTime(data, QTime(0, 0)), mascara);
}

QString FormataDataMascara(const QDateTime& dt, const QString& mascara)
{
    if (!dt.isValid())
        return QString();
    const QDate d = dt.date();
    const QTime t = dt.time();
    auto dois = [](int n) { return QStringLiteral("%1").arg(n, 2, 10, QChar('0')); };
    QString r;
    bool aposHora = false;
    const int n = int(mascara.size());
    for (int i = 0; i < n;) {
        const QChar c = mascara[i];
        // Quoted text is copied without its quotes; an unclosed quote copies the rest of the mask.
        if (c == '"' || c == '\'') {
            int f = int(mascara.indexOf(c, i + 1));
            if (f < 0)
                f = n;
            r += mascara.mid(i + 1, f - i - 1);
            i = f + 1;
            continue;
        }
        const QChar l = c.toLower();
        int k = i;
        // A run is one letter repeated in either case, so dd and DD both give a two-digit day.
        while (k < n && mascara[k].toLower() == l)
            ++k;
        const int cont = k - i;
        switch (l.unicode()) {
        // One to five d give day, padded day, short weekday, full weekday and dd/mm/yyyy; six or
        // more give the long date.
        case 'd':
            if (cont == 1) r += QString::number(d.day());
            else if (cont == 2) r += dois(d.day());
            else if (cont == 3) r += NomeDiaSemana(d.dayOfWeek()).left(3);
            else if (cont == 4) r += NomeDiaSemana(d.dayOfWeek());
            else if (cont == 5) r += FormataDataMascara(dt, QStringLiteral("dd/mm/yyyy"));
            else r += DataPorExtenso(d);
            aposHora = false;
            break;
        case 'm':
            // An m run right after an h run means minutes; another letter clears that, but a
            // literal such as ':' does not, so hh:mm gives the minutes.
            if (aposHora) r += cont >= 2 ? dois(t.minute()) : QString::number(t.minute());
            else if (cont == 1) r += QString::number(d.month());
            else if (cont == 2) r += dois(d.month());
            else if (cont == 3) r += NomeMesMinusculo(d.month()).left(3);
            else r += NomeMesMinusculo(d.month());
            aposHora = false;
            break;
        case 'y':
            r += cont <= 2 ? dois(d.year() % 100) : QStringLiteral("%1").arg(d.year(), 4, 10, QChar('0'));
            aposHora = false;
            break;
        case 'h':
            r += cont >= 2 ? dois(t.hour()) : QString::number(t.hour());
            aposHora = true;
            break;
        case 'n':
            r += cont >= 2 ? dois(t.minute()) : QString::number(t.minute());
            aposHora = false;
            break;
        case 's':
            r += cont >= 2 ? dois(t.second()) : QString::number(t.second());
            aposHora = false;
            break;
        default:
            r += mascara.mid(i, cont);
            break;
        }
        i = k;
    }
    return r;
}

QString FormataValorRelatorio(const QVariant& v, const QString& mascara, bool nuloComoZero, bool brancoSeZero)
{
    QVariant x = v;
    // With nuloComoZero a null becomes the double 0.0, so brancoSeZero can still blank it.
    if (!x.isValid() || x.isNull()) {
        if (!nuloComoZero)
            return QString();
        x = 0.0;
    }
    const int tipo = x.typeId();
    if (tipo == QMetaType::QDate || tipo == QMetaType::QDateTime) {
        const QDateTime dt = tipo == QMetaType::QDate ? QDateTime(x.toDate(), QTime(0, 0)) : x.toDateTime();
        // A date without a mask prints as dd/mm/yyyy, and dates are never blanked.
        return FormataDataMascara(dt, mascara.isEmpty() ? QStringLiteral("dd/mm/yyyy") : mascara);
    }
    if (x.metaType() == QMetaType::fromType<Dinheiro>()) {
        const Dinheiro d = x.value<Dinheiro>();
        if (brancoSeZero && d.isZero())
            return QString();
        return mascara.isEmpty() ? d.textoCurto(kDecimal) : FormataMascara(d, mascara);
    }
    const bool numero = tipo == QMetaType::Double || tipo == QMetaType::Float || tipo == QMetaType::Int
        || tipo == QMetaType::UInt || tipo == QMetaType::LongLong || tipo == QMetaType::ULongLong
        || tipo == QMetaType::Short || tipo == QMetaType::UShort || tipo == QMetaType::Long
        || tipo == QMetaType::ULong;
    if (numero) {
        const double d = x.toDouble();
        if (brancoSeZero && d == 0.0)
            return QString();
        if (!mascara.isEmpty())
            return FormataMascara(d, mascara);
        // Without a mask, floating values print with up to 15 significant digits and a decimal
        // comma; integers print as QVariant::toString writes them.
        if (tipo == QMetaType::Double || tipo == QMetaType::Float)
            return QString::number(d, 'g', 15).replace('.', kDecimal);
        return x.toString();
    }
    return x.toString();
}

} // namespace vivez
