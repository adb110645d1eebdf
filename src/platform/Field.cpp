/*
 * Reads and writes one field of a ClientDataSet. Each As* reader takes Value() and hands it, with
 * the QMetaType of the declared FieldType and the DataSet origin, to a helper of LeituraValor;
 * AsDateTime and AsBoolean first pass a value of another type through Converte. Converte is the
 * inbound path: it turns a value of any type into the type the field stores. It maps a null value,
 * an empty text or empty bytes to a null of that type, and it refuses what it cannot read by
 * throwing ErroDataSet with a message for the user.
 */
#include "platform/Field.h"

#include "platform/LeituraValor.h"
#include "platform/Locale.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace vivez {

Field::Field(ClientDataSet* ds, const FieldDef& def, FieldKind kind)
    : m_dataset(ds), m_def(def), m_kind(kind)
{
    // Only a Data field keeps the flags it was built with; any other kind has them cleared.
    if (kind != FieldKind::Data)
        m_flags = 0;
}

namespace {
constexpr OrigemValor doDataSet = OrigemValor::DataSet;
}

QString Field::AsString() const
{
    return textoDoValor(Value(), tipoValor(m_def.type), doDataSet);
}

int Field::AsInteger() const
{
    return int(AsLargeInt());
}

qlonglong Field::AsLargeInt() const
{
    return inteiroDoValor(Value(), tipoValor(m_def.type), doDataSet);
}

Dinheiro Field::AsDinheiro() const
{
    return dinheiroDoValor(Value(), tipoValor(m_def.type), doDataSet);
}

double Field::AsFloat() const
{
    return numeroDoValor(Value(), tipoValor(m_def.type), doDataSet);
}

QDate Field::AsDate() const
{
    return AsDateTime().date();
}

QDateTime Field::AsDateTime() const
{
    const QVariant v = Value();
    // a field of another type reads its value as converted to its own type
    const bool data = m_def.type == FieldType::Date || m_def.type == FieldType::Time
                      || m_def.type == FieldType::DateTime;
    return dataHoraDoValor(data || v.isNull() ? v : Converte(v), tipoValor(m_def.type), doDataSet);
}

bool Field::AsBoolean() const
{
    const QVariant v = Value();
    if (v.isNull())
        return false;
    if (m_def.type == FieldType::Boolean)
        return v.toBool();
    // A value of another type is read through a temporary Boolean field of the same definition, so
    // it follows Converte's Boolean rules. A String field holding "sim" reads true, and one
    // holding "talvez" throws ErroDataSet.
    FieldDef d = m_def;
    d.type = FieldType::Boolean;
    Field tmp(m_dataset, d, FieldKind::Data);
    return tmp.Converte(v).toBool();
}

QByteArray Field::AsBytes() const
{
    const QVariant v = Value();
    if (m_def.type == FieldType::Blob)
        return v.toByteArray();
    // A field that is not a Blob gives the UTF-8 bytes of its text.
    return v.toString().toUtf8();
}

QString Field::DisplayText() const
{
    // A handler set in OnGetText replaces every rule below.
    if (OnGetText)
        return OnGetText(*this);
    // Large-object fields show a placeholder, not their content. It is lower case while the field
    // is null and capitals once the field holds a value, and it reads Memo for every such type
    // other than Blob.
    if (ehBlob(m_def.type)) {
        const bool vazio = Value().isNull();
        const bool memo = m_def.type != FieldType::Blob;
        if (memo)
            return vazio ? QStringLiteral("(Memo)") : QStringLiteral("(MEMO)");
        return vazio ? QStringLiteral("(Blob)") : QStringLiteral("(BLOB)");
    }
    return AsString();
}

QVariant Field::Converte(const QVariant& v, TextoLongo longo) const
{
    const FieldType t = m_def.type;
    const QMetaType destino = tipoValor(t);
    // A null or invalid value becomes a null of the field's own type, so later reads see the right
    // type.
    if (v.isNull() || !v.isValid())
        return QVariant(destino);
    const bool origemTexto = v.metaType() == QMetaType::fromType<QString>();
    const QString texto = origemTexto ? v.toString() : QString();
    // Declared to return a QVariant so that each case can write "return falha(...)". It never
    // returns: it throws, with the value's text in place of %1.
    const auto falha = [&](const char* modelo) -> QVariant {
        throw ErroDataSet(QString::fromUtf8(modelo).arg(v.toString()));
    };
    switch (t) {
    case FieldType::String:
    case FieldType::FixedChar:
    case FieldType::WideString:
    case FieldType::Memo:
    case FieldType::WideMemo: {
        QString s = v.metaType() == QMetaType::fromType<QByteArray>() ? QString::fromUtf8(v.toByteArray()) : v.toString();
        if (s.isEmpty())
            return QVariant(destino); // an empty text is a null field
        // Only a text longer than a positive declared size is checked, and only trailing blanks
        // count as free to cut. With size 5, "abc   " counts 3 characters and is cut to "abc  ".
        // "abcdefg" is refused under TextoLongo::Recusa and cut to "abcde" otherwise.
        if (m_def.size > 0 && !ehBlob(t) && s.size() > m_def.size) {
            const qsizetype usado = semBrancosFinais(s).size();
            if (longo == TextoLongo::Recusa && usado > m_def.size)
                throw ErroDataSet(TextoMaiorQueCampo(QLatin1Char('"') + DisplayLabel() + QLatin1Char('"'), usado,
                                                     m_def.size));
            s.truncate(m_def.size);
        }
        return s;
    }
    case FieldType::SmallInt:
    case FieldType::Integer:
    case FieldType::AutoInc:
    case FieldType::LargeInt: {
        bool ok = true;
        qlonglong n = 0;
        if (origemTexto) {
            const QString s = texto.trimmed();
            if (s.isEmpty())
                return QVariant(destino);
            // A text must be a plain integer: "2,5" fails toLongLong and is refused.
            n = s.toLongLong(&ok);
        } else if (v.metaType() == QMetaType::fromType<double>() || v.metaType() == QMetaType::fromType<float>()) {
            // A double is rounded half away from zero, so 2.5 gives 3 and -2.5 gives -3. A
            // Dinheiro rounds the same way through escalado(0).
            n = std::llround(v.toDouble());
        } else if (v.metaType() == QMetaType::fromType<Dinheiro>()) {
            n = v.value<Dinheiro>().escalado(0);
        } else {
            n = v.toLongLong(&ok);
        }
        if (!ok)
            return falha("'%1' não é um valor inteiro válido");
        if (t == FieldType::LargeInt)
            return QVariant::fromValue<qlonglong>(n);
        // Every integer type other than LargeInt is stored as int, so a value outside the int
        // range is refused rather than cut.
        if (n < INT_MIN || n > INT_MAX)
            return falha("'%1' não é um valor inteiro válido");
        return QVariant::fromValue<int>(int(n));
    }
    case FieldType::Float: {
        bool ok = true;
        double d = 0;
        if (origemTexto) {
            if (texto.trimmed().isEmpty())
                return QVariant(destino);
            // A text goes through leNumeroTexto. A NaN or an infinity from any source is refused.
            d = leNumeroTexto(texto, &ok);
        } else {
            d = v.toDouble(&ok);
        }
        if (!ok || !std::isfinite(d))
            return falha("'%1' não é um número válido");
        return d;
    }
    case FieldType::Currency:
    case FieldType::Bcd: {
        if (origemTexto && texto.trimmed().isEmpty())
            return QVariant(destino);
        int casas = 0;
        // leDinheiroTexto also reports in casas how many decimals the text had. A value that is
        // not text is read by DeVariant and has no count.
        const std::optional<Dinheiro> d = origemTexto ? leDinheiroTexto(texto, &casas) : Dinheiro::DeVariant(v);
        // a refusal names the field as the user sees it and the form an amount is typed in
        const QString campo = QLatin1Char('"') + DisplayLabel() + QLatin1Char('"');
        if (!d)
            throw ErroDataSet(QStringLiteral("'%1' não é um valor monetário válido para o campo %2: digite-o como "
                                             "em %3.")
                                  .arg(v.toString(), campo,
                                       separadorDecimal() == u'.' ? QStringLiteral("1,500.00")
                                                                  : QStringLiteral("1.500,00")));
        // a typed amount is never rounded: more decimals than the field holds are refused
        const int aceitas = std::min(m_casasDecimais >= 0 ? m_casasDecimais
                                                          : (t == FieldType::Bcd ? m_def.size : Dinheiro::Escala),
                                     Dinheiro::Escala);
        // Example: a Bcd field of size 2 with no m_casasDecimais accepts 2 decimals, so the text
        // "10,505" is refused. The double 10.505 is not counted, and it is rounded to 10,51 when
        // it is stored. A set m_casasDecimais takes precedence, and the limit never exceeds
        // Dinheiro::Escala.
        if (origemTexto && casas > aceitas)
            throw ErroDataSet(QStringLiteral("'%1' tem casas decimais demais para o campo %2: o campo aceita no "
                                             "máximo %3.")
                                  .arg(texto.trimmed(), campo)
                                  .arg(aceitas));
        // a Bcd column keeps its declared decimals, a Currency one four
        return QVariant::fromValue(t == FieldType::Bcd ? d->arredondado(m_def.size) : *d);
    }
    case FieldType::Date:
    case FieldType::DateTime:
    case FieldType::Time: {
        QDateTime dt;
        // A bare date is taken at midnight and a bare time on 30 December 1899, so either fits the
        // QDateTime built here.
        if (v.metaType() == QMetaType::fromType<QDate>()) {
            dt = QDateTime(v.toDate(), QTime(0, 0));
        } else if (v.metaType() == QMetaType::fromType<QDateTime>()) {
            dt = v.toDateTime();
        } else if (v.metaType() == QMetaType::fromType<QTime>()) {
            dt = QDateTime(QDate(1899, 12, 30), v.toTime());
        } else {
            const QString s = v.toString().trimmed();
            if (s.isEmpty())
                return QVariant(destino);
            static const char* const formatos[] = {"dd/MM/yyyy HH:mm:ss", "dd/MM/yyyy HH:mm", "dd/MM/yyyy",
                                                   "dd.MM.yyyy", "yyyy-MM-ddTHH:mm:ss", "yyyy-MM-dd HH:mm:ss",
                                                   "yyyy-MM-dd"};
            // The formats are tried in order and the first that parses wins; the day-first forms
            // come before the ISO ones.
            for (const char* f : formatos) {
                dt = QDateTime::fromString(s, QLatin1String(f));
                if (dt.isValid())
                    break;
            }
            // Only a Time field accepts a text that holds just a time, such as "14:30".
            if (!dt.isValid() && t == FieldType::Time) {
                for (const char* f : {"HH:mm:ss", "HH:mm"}) {
                    const QTime h = QTime::fromString(s, QLatin1String(f));
                    if (h.isValid()) {
                        dt = QDateTime(QDate(1899, 12, 30), h);
                        break;
                    }
                }
            }
        }
        if (!dt.isValid())
            return falha(t == FieldType::Time ? "'%1' não é uma hora válida" : "'%1' não é uma data válida");
        // A Date field drops the time and a Time field drops the date.
        if (t == FieldType::Date)
            return dt.date();
        if (t == FieldType::Time)
            return dt.time();
        return dt;
    }
    case FieldType::Boolean: {
        if (v.metaType() == QMetaType::fromType<bool>())
            return v.toBool();
        if (origemTexto) {
            // Upper-casing makes the lists case-insensitive, so "sim", "Não" and "yes" are all
            // read.
            const QString s = texto.trimmed().toUpper();
            if (s.isEmpty())
                return QVariant(destino);
            if (s == u"TRUE" || s == u"T" || s == u"1" || s == u"S" || s == u"SIM" || s == u"Y" || s == u"YES")
                return true;
            if (s == u"FALSE" || s == u"F" || s == u"0" || s == u"N" || s == u"NAO" || s == u"NÃO" || s == u"NO")
                return false;
            return falha("'%1' não é um valor lógico válido");
        }
        // Any other value counts as true when it converts to a nonzero number, and as false when
        // it converts to zero.
        bool ok = false;
        const double d = v.toDouble(&ok);
        if (!ok)
            return falha("'%1' não é um valor lógico válido");
        return d != 0;
    }
    case FieldType::Blob: {
        // A text becomes its UTF-8 bytes, and empty bytes are a null field.
        const QByteArray b = v.metaType() == QMetaType::fromType<QString>() ? v.toString().toUtf8() : v.toByteArray();
        if (b.isEmpty())
            return QVariant(destino);
        return b;
    }
    }
    // A type that the switch does not name keeps the value unchanged.
    return v;
}

// ===================================================================== dataset

} // namespace vivez
