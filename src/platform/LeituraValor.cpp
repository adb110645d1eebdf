#include "platform/LeituraValor.h"

#include "platform/ClientDataSetErro.h"
#include "platform/Locale.h"

#include <cmath>

namespace vivez {

namespace {

template <typename T>
bool ehTipo(QMetaType tipo) { return tipo == QMetaType::fromType<T>(); }

[[noreturn]] void falha(OrigemValor origem, const QString& mensagem)
{
    if (origem == OrigemValor::Banco)
        throw ErroConversao(mensagem);
    throw ErroDataSet(mensagem);
}

QString textoNumero(double v)
{
    QString t = QString::number(v, 'g', 15);
    const QChar sep = separadorDecimal();
    if (sep != u'.')
        t.replace(u'.', sep);
    return t;
}

QString textoNumeroDigitado(const QString& original)
{
    QString t = original.trimmed();
    t.remove(u' ');
    if (t.contains(u',')) {
        t.remove(u'.');
        t.replace(u',', u'.');
    }
    return t;
}

} // namespace

double leNumeroTexto(const QString& texto, bool* ok)
{
    return textoNumeroDigitado(texto).toDouble(ok);
}

std::optional<Dinheiro> leDinheiroTexto(const QString& texto)
{
    const QString t = textoNumeroDigitado(texto);
    if (std::optional<Dinheiro> d = Dinheiro::DeTexto(t))
        return d;
    bool ok = false;
    const double v = t.toDouble(&ok);
    return ok ? Dinheiro::DeDouble(v) : std::nullopt;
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
        return std::llround(v.toDouble());
    default:
        break;
    }
    const bool texto = ehTipo<QString>(tipo);
    if (!texto && origem == OrigemValor::DataSet)
        return v.toLongLong();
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
    const QString s = v.toString().trimmed();
    QDateTime d = QDateTime::fromString(s, QStringLiteral("dd/MM/yyyy hh:mm:ss"));
    if (!d.isValid())
        d = QDate::fromString(s, QStringLiteral("dd/MM/yyyy")).startOfDay();
    if (!d.isValid())
        falha(origem, QStringLiteral("'%1' não é uma data válida").arg(s));
    return d;
}

} // namespace vivez
