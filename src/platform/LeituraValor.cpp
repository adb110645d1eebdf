#include "platform/LeituraValor.h"

#include "platform/ClientDataSetErro.h"
#include "platform/Locale.h"

#include <climits>
#include <cmath>

namespace vivez {

namespace {

template <typename T>
bool ehTipo(QMetaType tipo) { return tipo == QMetaType::fromType<T>(); }

// Picks the exception by origin, so callers can tell a database value's failure from a typed
// value's failure by its type.
[[noreturn]] void falha(OrigemValor origem, const QString& mensagem)
{
    if (origem == OrigemValor::Banco)
        throw ErroConversao(mensagem);
    throw ErroDataSet(mensagem);
}

// Gives up to 15 significant digits, so 0.1 shows as "0.1" and not as its binary expansion; with a
// comma locale 1234.5 gives "1234,5".
QString textoNumero(double v)
{
    QString t = QString::number(v, 'g', 15);
    const QChar sep = separadorDecimal();
    if (sep != u'.')
        t.replace(u'.', sep);
    return t;
}

// A number as a user types it, written as "-1234.56" (sign, digits, a full
// stop before the decimals), or nothing when it is no such number. Blanks
// anywhere are left out; the locale's decimal separator separates the
// decimals, and the other one of comma and full stop may only group
// thousands: 1 to 3 digits not starting with 0, then groups of exactly 3
// ("1.500", "12.345,6" with the comma). No exponent, no hexadecimal, no infinity.
std::optional<QString> textoNumeroDigitado(const QString& original, int* casas)
{
    QString t = original.trimmed();
    t.remove(u' ');
    const QChar decimal = separadorDecimal();
    const QChar milhar = decimal == u',' ? u'.' : u',';
    const qsizetype n = t.size();
    qsizetype i = 0;
    QString r;
    r.reserve(n + 1);
    // Only a minus is kept: "+5" gives "5".
    if (i < n && (t.at(i) == u'-' || t.at(i) == u'+')) {
        if (t.at(i) == u'-')
            r += u'-';
        ++i;
    }
    const auto digito = [](QChar c) { return c >= u'0' && c <= u'9'; };
    qsizetype inteiros = 0;
    qsizetype noGrupo = 0; // digits since the last thousands separator
    bool agrupado = false;
    for (; i < n && t.at(i) != decimal; ++i) {
        const QChar c = t.at(i);
        if (c == milhar) {
            // Refuses a separator with no digits before it, with more than 3 before it, or ending
            // a later group of other than 3: with the comma as decimal, "1234.567" fails on its 4
            // leading digits and "1.23.456" on its 2-digit group.
            if (noGrupo == 0 || noGrupo > 3 || (agrupado && noGrupo != 3))
                return std::nullopt;
            // a number grouped in thousands does not start with 0 ("0.500" is no 500)
            if (!agrupado && r.at(r.size() - noGrupo) == u'0')
                return std::nullopt;
            agrupado = true;
            noGrupo = 0;
            continue;
        }
        if (!digito(c))
            return std::nullopt;
        r += c;
        ++inteiros;
        ++noGrupo;
    }
    // The last group must also have 3 digits: "1.5" ends with a group of 1 and is refused.
    if (agrupado && noGrupo != 3)
        return std::nullopt;
    qsizetype decimais = 0;
    qsizetype significativos = 0; // decimals up to the last one that is not zero
    if (i < n) {
        r += u'.';
        for (++i; i < n; ++i) {
            const QChar c = t.at(i);
            if (!digito(c))
                return std::nullopt;
            r += c;
            ++decimais;
            if (c != u'0')
                significativos = decimais;
        }
    }
    // A lone sign or separator holds no digit and is no number.
    if (inteiros + decimais == 0)
        return std::nullopt;
    // A trailing separator with no decimals, as in "5,", leaves "5".
    if (decimais == 0 && r.endsWith(u'.'))
        r.chop(1);
    if (casas)
        *casas = int(qMin<qsizetype>(significativos, INT_MAX));
    return r;
}

} // namespace

double leNumeroTexto(const QString& texto, bool* ok)
{
    const std::optional<QString> t = textoNumeroDigitado(texto, nullptr);
    if (!t) {
        if (ok)
            *ok = false;
        return 0.0;
    }
    return t->toDouble(ok);
}

std::optional<Dinheiro> leDinheiroTexto(const QString& texto, int* casas)
{
    const std::optional<QString> t = textoNumeroDigitado(texto, casas);
    return t ? Dinheiro::DeTexto(*t) : std::nullopt;
}

QString textoDoValor(const QVariant& v, QMetaType tipo, OrigemValor origem)
{
    if (v.isNull())
        return QString();
    if (ehTipo<Dinheiro>(tipo))
        return dinheiroDoValor(v, tipo, origem).textoCurto(separadorDecimal());
    switch (tipo.id()) {
    case QMetaType::Double:
    case QMetaType::Float:
        return textoNumero(v.toDouble());
    case QMetaType::QDate:
        return v.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    case QMetaType::QDateTime: {
        const QDateTime d = v.toDateTime();
        // A date-time at midnight shows as its date alone.
        if (d.time() == QTime(0, 0))
            return d.date().toString(QStringLiteral("dd/MM/yyyy"));
        return d.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    }
    case QMetaType::QTime:
        return v.toTime().toString(QStringLiteral("HH:mm:ss"));
    case QMetaType::QByteArray:
        return QString::fromLatin1(v.toByteArray());
    case QMetaType::Bool:
        return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    default:
        return v.toString();
    }
}

qlonglong inteiroDoValor(const QVariant& v, QMetaType tipo, OrigemValor origem)
{
    if (v.isNull())
        return 0;
    if (ehTipo<Dinheiro>(tipo))
        return dinheiroDoValor(v, tipo, origem).escalado(0);
    switch (tipo.id()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::Short:
        return v.toLongLong();
    case QMetaType::Double:
    case QMetaType::Float:
        // Rounds half away from zero: 2.5 gives 3 and -2.5 gives -3.
        return std::llround(v.toDouble());
    default:
        break;
    }
    const bool texto = ehTipo<QString>(tipo);
    // A dataset's value that is not text converts as QVariant converts it, with no error path.
    if (!texto && origem == OrigemValor::DataSet)
        return v.toLongLong();
    // The database side reads any other type through its shown text, so a date there is no integer
    // and fails.
    const QString t = texto ? v.toString() : textoDoValor(v, tipo, origem);
    const QString aparado = t.trimmed();
    bool ok = false;
    const qlonglong n = aparado.toLongLong(&ok);
    if (!ok)
        falha(origem, QStringLiteral("'%1' não é um valor inteiro válido")
                          .arg(origem == OrigemValor::Banco ? aparado : t));
    return n;
}

double numeroDoValor(const QVariant& v, QMetaType tipo, OrigemValor origem)
{
    if (v.isNull())
        return 0.0;
    const bool banco = origem == OrigemValor::Banco;
    // Database values that QVariant cannot turn into a double are read through their shown text
    // too.
    if (ehTipo<QString>(tipo) || (banco && !v.canConvert<double>())) {
        bool ok = false;
        double d = 0;
        QString mostrado;
        if (banco) {
            mostrado = textoDoValor(v, tipo, origem).trimmed();
            mostrado.replace(separadorDecimal(), u'.');
            d = mostrado.toDouble(&ok);
        } else {
            mostrado = v.toString();
            d = leNumeroTexto(mostrado, &ok);
        }
        if (!ok)
            falha(origem, (banco ? QStringLiteral("'%1' não é um valor de ponto flutuante válido")
                                 : QStringLiteral("'%1' não é um número válido"))
                              .arg(mostrado));
        return d;
    }
    if (ehTipo<Dinheiro>(tipo))
        return dinheiroDoValor(v, tipo, origem).paraDouble();
    return v.toDouble();
}

Dinheiro dinheiroDoValor(const QVariant& v, QMetaType tipo, OrigemValor origem)
{
    if (v.isNull())
        return Dinheiro();
    const bool banco = origem == OrigemValor::Banco;
    std::optional<Dinheiro> d;
    if (ehTipo<QString>(tipo))
        d = banco ? Dinheiro::DeTexto(v.toString()) : leDinheiroTexto(v.toString());
    else if (!banco)
        d = Dinheiro::DeVariant(v);
    else if (v.metaType() == QMetaType::fromType<Dinheiro>())
        d = v.value<Dinheiro>();
    else if (v.canConvert<double>())
        d = Dinheiro::DeDouble(v.toDouble());
    if (!d)
        falha(origem, QStringLiteral("'%1' não é um valor monetário válido")
                          .arg(banco ? textoDoValor(v, v.metaType(), origem) : v.toString()));
    return *d;
}

QDateTime dataHoraDoValor(const QVariant& v, QMetaType tipo, OrigemValor origem)
{
    if (v.isNull())
        return QDateTime();
    const bool banco = origem == OrigemValor::Banco;
    switch (tipo.id()) {
    case QMetaType::QDate:
        return v.toDate().startOfDay();
    case QMetaType::QDateTime:
        return v.toDateTime();
    case QMetaType::QTime:
        if (!banco)
            return QDateTime(QDate(1899, 12, 30), v.toTime());
        break;
    default:
        if (!banco)
            return v.toDateTime();
        break;
    }
    // A database value not held as a date is parsed from text: a full date-time first, then a date
    // alone at the start of its day.
    const QString s = v.toString().trimmed();
    QDateTime d = QDateTime::fromString(s, QStringLiteral("dd/MM/yyyy hh:mm:ss"));
    if (!d.isValid())
        d = QDate::fromString(s, QStringLiteral("dd/MM/yyyy")).startOfDay();
    if (!d.isValid())
        falha(origem, QStringLiteral("'%1' não é uma data válida").arg(s));
    return d;
}

} // namespace vivez
