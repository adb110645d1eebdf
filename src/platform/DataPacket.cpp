/*
 * Reads and writes the XML data packet that carries a client dataset: a DATAPACKET root with
 * METADATA/FIELDS, PARAMS and ROWDATA/ROW elements. fromXml first decodes the bytes by byte-order
 * mark or declared encoding. It then reads the field definitions through leCampo and each row's
 * attributes through leValor, and applies the change log. toXml writes the same shape as UTF-8
 * through escreveCampo and escreveValor, so the two round-trip. tipoValor gives the typed null
 * used for absent or empty values. loadFromFile and saveToFile wrap the conversion with file
 * access.
 */
#include "platform/DataPacket.h"

#include "platform/ClientDataSetErro.h"
#include "platform/TextoAnsi.h"

#include <QFile>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QXmlStreamReader>
#include <cmath>
#include <optional>

namespace vivez {

// The QVariant type a field's values carry. A QVariant built from it alone is the typed null that
// rows hold for missing values.
QMetaType tipoValor(FieldType type)
{
    switch (type) {
    case FieldType::String:
    case FieldType::FixedChar:
    case FieldType::WideString:
    case FieldType::Memo:
    case FieldType::WideMemo:
        return QMetaType::fromType<QString>();
    case FieldType::SmallInt:
    case FieldType::Integer:
    case FieldType::AutoInc:
        return QMetaType::fromType<int>();
    case FieldType::LargeInt:
        return QMetaType::fromType<qlonglong>();
    case FieldType::Float:
        return QMetaType::fromType<double>();
    case FieldType::Currency:
    case FieldType::Bcd:
        return QMetaType::fromType<Dinheiro>();
    case FieldType::Date:
        return QMetaType::fromType<QDate>();
    case FieldType::Time:
        return QMetaType::fromType<QTime>();
    case FieldType::DateTime:
        return QMetaType::fromType<QDateTime>();
    case FieldType::Boolean:
        return QMetaType::fromType<bool>();
    case FieldType::Blob:
        return QMetaType::fromType<QByteArray>();
    }
    // Reached only for a value outside the listed enumerators.
    return QMetaType::fromType<QString>();
}

// Memos count as text here; callers that want only short text also exclude ehBlob types.
bool ehTexto(FieldType t)
{
    return t == FieldType::String || t == FieldType::FixedChar || t == FieldType::WideString
        || t == FieldType::Memo || t == FieldType::WideMemo;
}

bool ehDinheiro(FieldType t)
{
    return t == FieldType::Currency || t == FieldType::Bcd;
}

bool ehNumero(FieldType t)
{
    switch (t) {
    case FieldType::SmallInt:
    case FieldType::Integer:
    case FieldType::LargeInt:
    case FieldType::AutoInc:
    case FieldType::Float:
    case FieldType::Currency:
    case FieldType::Bcd:
        return true;
    default:
        return false;
    }
}

bool ehBlob(FieldType t)
{
    return t == FieldType::Memo || t == FieldType::WideMemo || t == FieldType::Blob;
}

// Only spaces are trimmed, not tabs, and leading blanks stay, so "  ab  " gives "  ab". The result
// views the original text.
QStringView semBrancosFinais(QStringView texto)
{
    qsizetype n = texto.size();
    while (n > 0 && texto.at(n - 1) == u' ')
        --n;
    return texto.left(n);
}

QString TextoMaiorQueCampo(const QString& campo, qsizetype caracteres, int tamanho)
{
    return QStringLiteral("O texto do campo %1 tem %2 caracteres; o campo aceita no máximo %3.")
        .arg(campo)
        .arg(caracteres)
        .arg(tamanho);
}

// Names match case-insensitively and the first match wins; -1 means no such field.
int DataPacket::indexOf(const QString& fieldName) const
{
    for (int i = 0; i < fields.size(); ++i)
        if (fields[i].name.compare(fieldName, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

namespace {

// ---------------------------------------------------------------- reading

// The bytes as UTF-8; no value when they are not UTF-8.
std::optional<QString> decodificaUtf8(const QByteArray& bytes)
{
    // A stateless decoder holds no partial sequence for a later call, so bytes cut inside a
    // character count as an error.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString texto = utf8(bytes);
    if (utf8.hasError())
        return std::nullopt;
    return texto;
}

QString decodificaUtf8OuAnsi(const QByteArray& bytes)
{
    // Used only when the packet declares no encoding: valid UTF-8 is taken as such, and anything
    // else is read as ANSI.
    if (std::optional<QString> texto = decodificaUtf8(bytes))
        return *texto;
    return deAnsi(bytes);
}

// A packet that says it is UTF-8 (by its mark or its declaration) is read as
// UTF-8 only: bytes that are not are refused, never read as another encoding.
QString decodificaUtf8Declarado(const QByteArray& bytes)
{
    if (std::optional<QString> texto = decodificaUtf8(bytes))
        return *texto;
    throw ErroDataSet(QStringLiteral("O conteúdo não está na codificação UTF-8 que o arquivo declara."));
}

// The bytes of a packet as text, by its byte-order mark or declared encoding.
QString decodificaPacote(const QByteArray& xml)
{
    // The UTF-8 mark is dropped before decoding, and the rest must then be strict UTF-8.
    if (xml.startsWith("\xEF\xBB\xBF"))
        return decodificaUtf8Declarado(xml.mid(3));
    // Either UTF-16 mark selects UTF-16; the decoder takes the byte order from the mark.
    if (xml.startsWith("\xFF\xFE") || xml.startsWith("\xFE\xFF")) {
        QStringDecoder d(QStringDecoder::Utf16, QStringDecoder::Flag::Stateless);
        return d(xml);
    }
    QString nome;
    // The declaration is read only when it starts at the first byte. The text up to "?>" is read
    // as Latin-1 and the name is lowercased, so encoding="UTF-8" yields "utf-8".
    if (xml.startsWith("<?xml")) {
        const int fim = xml.indexOf("?>");
        if (fim > 0) {
            static const QRegularExpression re(QStringLiteral("encoding\\s*=\\s*[\"']([^\"']+)[\"']"));
            const auto m = re.match(QString::fromLatin1(xml.left(fim)));
            if (m.hasMatch())
                nome = m.captured(1).trimmed().toLower();
        }
    }
    if (nome.isEmpty())
        return decodificaUtf8OuAnsi(xml);
    if (nome == u"utf-8" || nome == u"utf8")
        return decodificaUtf8Declarado(xml);
    // ISO-8859-1 is read as Windows-1252: files declared Latin-1 are written by
    // Windows programs and carry its dashes and quotes in 0x80-0x9F.
    if (nome == u"iso-8859-1" || nome == u"latin1" || nome == u"latin-1" || nome == u"iso8859-1"
        || nome == u"windows-1252" || nome == u"cp1252" || nome == u"us-ascii" || nome == u"ascii"
        || nome == u"ansi")
        return deAnsi(xml);
    // Any other name is handed to Qt's decoder by name; a name it does not know stops the read.
    QStringDecoder d(nome.toLatin1().constData(), QStringDecoder::Flag::Stateless);
    if (!d.isValid())
        throw ErroDataSet(QStringLiteral("A codificação %1 que o arquivo declara não é conhecida.").arg(nome));
    return d(xml);
}

// Reads one FIELD element. "attrname" is the row attribute that holds the field's values, and
// "fieldname", when present, gives the real field name. Type and subtype are compared lowercased,
// and a missing WIDTH or DECIMALS reads as 0.
FieldDef leCampo(const QXmlStreamAttributes& a, QString* atributo)
{
    FieldDef f;
    *atributo = a.value(QLatin1String("attrname")).toString();
    f.name = a.hasAttribute(QLatin1String("fieldname")) ? a.value(QLatin1String("fieldname")).toString()
                                                         : *atributo;
    const QString tipo = a.value(QLatin1String("fieldtype")).toString().trimmed().toLower();
    const QString sub = a.value(QLatin1String("SUBTYPE")).toString().trimmed().toLower();
    const int largura = a.value(QLatin1String("WIDTH")).toString().trimmed().toInt();
    const int decimais = a.value(QLatin1String("DECIMALS")).toString().trimmed().toInt();
    const auto simNao = [&](const char* nome) {
        return a.value(QLatin1String(nome)).toString().trimmed().compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
    };
    f.required = simNao("required");
    f.readOnly = simNao("readonly");

    if (tipo == u"string") {
        f.type = sub == u"fixedchar" ? FieldType::FixedChar : FieldType::String;
        f.size = largura;
    } else if (tipo == u"string.uni") {
        f.type = FieldType::WideString;
        // WIDTH of a wide string counts bytes, two per character, so WIDTH 40 gives size 20;
        // escreveCampo doubles it back.
        f.size = largura / 2;
    } else if (tipo == u"i1" || tipo == u"ui1" || tipo == u"i2" || tipo == u"ui2") {
        f.type = FieldType::SmallInt;
    } else if (tipo == u"i4" || tipo == u"ui4") {
        f.type = sub == u"autoinc" ? FieldType::AutoInc : FieldType::Integer;
    } else if (tipo == u"i8" || tipo == u"ui8") {
        f.type = FieldType::LargeInt;
    } else if (tipo == u"r8" || tipo == u"r4") {
        f.type = sub == u"money" ? FieldType::Currency : FieldType::Float;
    } else if (tipo == u"fixed" || tipo == u"fixedfmt") {
        // Mirrors escreveCampo: DECIMALS becomes size (digits after the point) and WIDTH becomes
        // precision.
        f.type = FieldType::Bcd;
        f.size = decimais;
        f.precision = largura;
    } else if (tipo == u"date") {
        f.type = FieldType::Date;
    } else if (tipo == u"time") {
        f.type = FieldType::Time;
    } else if (tipo == u"datetime" || tipo == u"sqldatetime" || tipo == u"sqldatetimeoffset") {
        f.type = FieldType::DateTime;
    } else if (tipo == u"boolean") {
        f.type = FieldType::Boolean;
    } else if (tipo == u"bin.hex") {
        f.type = sub == u"text" ? FieldType::Memo : sub == u"widetext" ? FieldType::WideMemo : FieldType::Blob;
    } else {
        f.type = FieldType::String;
        f.size = largura;
    }
    return f;
}

[[noreturn]] void valorInvalido(const FieldDef& f, const QString& texto)
{
    throw ErroDataSet(QStringLiteral("O valor '%1' do campo %2 não é válido.").arg(texto, f.name));
}

// A memo's bytes hold the text in UTF-8, as the program writes it. Bytes that
// are not UTF-8, or that decode to control characters (text written in
// another form, such as two bytes per character), are no such text.
QString leMemo(const FieldDef& f, const QByteArray& bytes)
{
    const std::optional<QString> texto = decodificaUtf8(bytes);
    if (!texto)
        throw ErroDataSet(QStringLiteral("O texto do campo %1 não está na codificação UTF-8 em que o programa o "
                                         "grava.")
                              .arg(f.name));
    // Tab, line feed and carriage return are the only control characters a memo may hold.
    for (const QChar c : *texto)
        if (c.unicode() < 0x20 && c != u'\t' && c != u'\n' && c != u'\r')
            throw ErroDataSet(QStringLiteral("O texto do campo %1 contém caracteres de controle: não é um texto "
                                             "gravado pelo programa.")
                                  .arg(f.name));
    return *texto;
}

double leNumero(const FieldDef& f, QString texto)
{
    // A decimal comma is accepted only when the text has no dot. "1,5" reads as 1.5, but "1.234,5"
    // keeps its comma and is rejected.
    if (!texto.contains(u'.'))
        texto.replace(u',', u'.');
    bool ok = false;
    const double v = texto.toDouble(&ok);
    if (!ok)
        valorInvalido(f, texto);
    return v;
}

QTime leHora(const QString& t)
{
    // hh:mm:ss followed by three digits of milliseconds, with or without a dot
    QTime h = QTime::fromString(t.left(8), QStringLiteral("HH:mm:ss"));
    // Falls back to hours and minutes alone when the first eight characters are not a full time.
    if (!h.isValid())
        h = QTime::fromString(t.left(5), QStringLiteral("HH:mm"));
    // Characters after the eighth give milliseconds, with or without a separator. "12:30:15.250"
    // and "12:30:15250" both add 250 ms, and digits that do not parse are ignored.
    if (h.isValid() && t.size() > 8) {
        QString ms = t.mid(8);
        if (ms.startsWith(u'.') || ms.startsWith(u','))
            ms.remove(0, 1);
        bool ok = false;
        const int n = ms.left(3).toInt(&ok);
        if (ok)
            h = h.addMSecs(n);
    }
    return h;
}

QDate leData(const QString& t)
{
    // The compact form, as escreveValor writes it, is tried first; the dashed ISO form is tried
    // next.
    QDate d = QDate::fromString(t.left(8), QStringLiteral("yyyyMMdd"));
    if (!d.isValid())
        d = QDate::fromString(t.left(10), QStringLiteral("yyyy-MM-dd"));
    return d;
}

QVariant leValor(const FieldDef& f, const QString& bruto)
{
    // Short text keeps its leading blanks and loses only trailing ones before the size check. With
    // size 5, "abc   " becomes "abc", while "abcdef" is an error.
    if (ehTexto(f.type) && !ehBlob(f.type)) {
        // blank-padded values of fixed-width columns lose their padding
        const qsizetype n = semBrancosFinais(bruto).size();
        if (f.size > 0 && n > f.size)
            throw ErroDataSet(TextoMaiorQueCampo(f.name, n, f.size));
        return bruto.left(n);
    }
    // Other types are trimmed first, and blank text becomes the field's typed null.
    const QString t = bruto.trimmed();
    if (t.isEmpty())
        return QVariant(tipoValor(f.type));
    switch (f.type) {
    case FieldType::SmallInt:
    case FieldType::Integer:
    case FieldType::AutoInc: {
        bool ok = false;
        // Decimal only; text outside the int range fails and is reported as invalid.
        const int v = t.toInt(&ok);
        if (!ok)
            valorInvalido(f, t);
        return v;
    }
    case FieldType::LargeInt: {
        bool ok = false;
        const qlonglong v = t.toLongLong(&ok);
        if (!ok)
            valorInvalido(f, t);
        return v;
    }
    case FieldType::Float:
        return leNumero(f, t);
    case FieldType::Currency:
    case FieldType::Bcd: {
        // exact decimal text; a packet from elsewhere may hold an exponent
        std::optional<Dinheiro> d = Dinheiro::DeTexto(t);
        if (!d)
            d = Dinheiro::DeDouble(leNumero(f, t));
        if (!d)
            valorInvalido(f, t);
        return QVariant::fromValue(*d);
    }
    case FieldType::Date: {
        const QDate d = leData(t);
        if (!d.isValid())
            valorInvalido(f, t);
        return d;
    }
    case FieldType::Time: {
        const QTime h = leHora(t);
        if (!h.isValid())
            valorInvalido(f, t);
        return h;
    }
    case FieldType::DateTime: {
        const QDate d = leData(t);
        if (!d.isValid())
            valorInvalido(f, t);
        const int sep = t.indexOf(u'T');
        // The time follows a 'T'. With no 'T', or a time that does not parse, the value falls back
        // to midnight of the date.
        const QTime h = sep > 0 ? leHora(t.mid(sep + 1)) : QTime(0, 0);
        return QDateTime(d, h.isValid() ? h : QTime(0, 0));
    }
    case FieldType::Boolean: {
        const QString u = t.toUpper();
        if (u == u"TRUE" || u == u"1" || u == u"T")
            return true;
        if (u == u"FALSE" || u == u"0" || u == u"F")
            return false;
        // valorInvalido never returns, so there is no fall-through into the memo case.
        valorInvalido(f, t);
    }
    case FieldType::Memo:
        // Base64 holding UTF-8, as escreveValor writes it, and checked by leMemo.
        return leMemo(f, QByteArray::fromBase64(t.toLatin1()));
    case FieldType::WideMemo: {
        // Base64 holding UTF-16 little-endian, the byte order escreveValor writes.
        QStringDecoder d(QStringDecoder::Utf16LE, QStringDecoder::Flag::Stateless);
        return QString(d(QByteArray::fromBase64(t.toLatin1())));
    }
    case FieldType::Blob:
        return QByteArray::fromBase64(t.toLatin1());
    default:
        return t;
    }
}

// Element names are matched regardless of case.
bool mesmoNome(QStringView a, const char* b)
{
    return a.compare(QLatin1String(b), Qt::CaseInsensitive) == 0;
}

// ---------------------------------------------------------------- writing

void escapa(QString& saida, const QString& texto)
{
    // Tab, LF and CR are written as character references. In an attribute value a parser would
    // otherwise normalise them to spaces.
    for (const QChar c : texto) {
        switch (c.unicode()) {
        case '&': saida += QLatin1String("&amp;"); break;
        case '<': saida += QLatin1String("&lt;"); break;
        case '>': saida += QLatin1String("&gt;"); break;
        case '"': saida += QLatin1String("&quot;"); break;
        case '\'': saida += QLatin1String("&apos;"); break;
        case '\t': saida += QLatin1String("&#9;"); break;
        case '\n': saida += QLatin1String("&#10;"); break;
        case '\r': saida += QLatin1String("&#13;"); break;
        default:
            // other control characters cannot stand in XML 1.0
            if (c.unicode() >= 0x20)
                saida += c;
        }
    }
}

void atributo(QString& saida, const char* nome, const QString& valor)
{
    saida += u' ';
    saida += QLatin1String(nome);
    saida += QLatin1String("=\"");
    escapa(saida, valor);
    saida += u'"';
}

// A field name that cannot be an XML attribute name is written with its
// unfit characters replaced, and the real name in "fieldname".
bool nomeXmlValido(const QString& n)
{
    // The name must start with a letter or underscore and must not begin with "xml" in any case;
    // after that, letters, digits, '_', '-' and '.' are allowed.
    if (n.isEmpty() || !(n.at(0).isLetter() || n.at(0) == u'_') || n.startsWith(QLatin1String("xml"), Qt::CaseInsensitive))
        return false;
    for (const QChar c : n)
        if (!(c.isLetterOrNumber() || c == u'_' || c == u'-' || c == u'.'))
            return false;
    return true;
}

// Gives each field a distinct row attribute name. An unfit name has every character other than a
// letter, digit or '_' replaced by '_' and gets a leading '_', so "Valor total" becomes
// "_Valor_total". A case-insensitive clash gets a number suffix, so "ID" after "id" becomes "ID1".
QStringList nomesAtributos(const QList<FieldDef>& campos)
{
    QStringList nomes;
    for (const FieldDef& f : campos) {
        QString n = f.name;
        if (!nomeXmlValido(n)) {
            for (QChar& c : n)
                if (!(c.isLetterOrNumber() || c == u'_'))
                    c = u'_';
            n = QStringLiteral("_") + n;
        }
        const QString base = n;
        for (int k = 1; nomes.contains(n, Qt::CaseInsensitive); ++k)
            n = base + QString::number(k);
        nomes.append(n);
    }
    return nomes;
}

void escreveCampo(QString& s, const FieldDef& f, const QString& nomeAtributo)
{
    s += QLatin1String("<FIELD");
    atributo(s, "attrname", nomeAtributo);
    // fieldname is written only when the attribute name had to differ, which is how leCampo
    // recovers the real name.
    if (nomeAtributo != f.name)
        atributo(s, "fieldname", f.name);
    QString tipo;
    QString sub;
    int largura = 0;
    int decimais = -1;
    switch (f.type) {
    case FieldType::String: tipo = QStringLiteral("string"); largura = f.size; break;
    case FieldType::FixedChar: tipo = QStringLiteral("string"); sub = QStringLiteral("FixedChar"); largura = f.size; break;
    // WIDTH of a wide string is written in bytes, two per character.
    case FieldType::WideString: tipo = QStringLiteral("string.uni"); largura = f.size * 2; break;
    case FieldType::SmallInt: tipo = QStringLiteral("i2"); break;
    case FieldType::Integer: tipo = QStringLiteral("i4"); break;
    case FieldType::AutoInc: tipo = QStringLiteral("i4"); sub = QStringLiteral("Autoinc"); break;
    case FieldType::LargeInt: tipo = QStringLiteral("i8"); break;
    case FieldType::Float: tipo = QStringLiteral("r8"); break;
    case FieldType::Currency: tipo = QStringLiteral("r8"); sub = QStringLiteral("Money"); break;
    // A Bcd field with no precision is written with width 18.
    case FieldType::Bcd: tipo = QStringLiteral("fixed"); decimais = f.size; largura = f.precision > 0 ? f.precision : 18; break;
    case FieldType::Date: tipo = QStringLiteral("date"); break;
    case FieldType::Time: tipo = QStringLiteral("time"); break;
    case FieldType::DateTime: tipo = QStringLiteral("dateTime"); break;
    case FieldType::Boolean: tipo = QStringLiteral("boolean"); break;
    case FieldType::Memo: tipo = QStringLiteral("bin.hex"); sub = QStringLiteral("Text"); break;
    case FieldType::WideMemo: tipo = QStringLiteral("bin.hex"); sub = QStringLiteral("WideText"); break;
    case FieldType::Blob: tipo = QStringLiteral("bin.hex"); sub = QStringLiteral("Binary"); break;
    }
    atributo(s, "fieldtype", tipo);
    // Auto-increment fields are always marked read-only.
    if (f.readOnly || f.type == FieldType::AutoInc)
        atributo(s, "readonly", QStringLiteral("true"));
    if (f.required)
        atributo(s, "required", QStringLiteral("true"));
    if (!sub.isEmpty())
        atributo(s, "SUBTYPE", sub);
    // DECIMALS is written only for Bcd, because decimais stays -1 for every other type; WIDTH is
    // written only when positive.
    if (decimais >= 0)
        atributo(s, "DECIMALS", QString::number(decimais));
    if (largura > 0)
        atributo(s, "WIDTH", QString::number(largura));
    s += QLatin1String("/>");
}

QString escreveValor(const FieldDef& f, const QVariant& v)
{
    switch (f.type) {
    case FieldType::SmallInt:
    case FieldType::Integer:
    case FieldType::AutoInc:
    case FieldType::LargeInt:
        // All integer kinds go through a 64-bit value, so LargeInt values keep every digit.
        return QString::number(v.toLongLong());
    case FieldType::Float:
        // The shortest text that reads back to the same double.
        return QString::number(v.toDouble(), 'g', QLocale::FloatingPointShortest);
    case FieldType::Currency:
    case FieldType::Bcd: {
        const std::optional<Dinheiro> d = Dinheiro::DeVariant(v);
        // A value that Dinheiro cannot take is written as a plain double.
        return d ? d->textoCurto(u'.') : QString::number(v.toDouble(), 'g', QLocale::FloatingPointShortest);
    }
    case FieldType::Date:
        return v.toDate().toString(QStringLiteral("yyyyMMdd"));
    case FieldType::Time:
        // The milliseconds follow the seconds with no dot, as in "12:30:15250", and leHora reads
        // that form back.
        return v.toTime().toString(QStringLiteral("HH:mm:sszzz"));
    case FieldType::DateTime:
        return v.toDateTime().toString(QStringLiteral("yyyyMMdd'T'HH:mm:sszzz"));
    case FieldType::Boolean:
        return v.toBool() ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
    case FieldType::Memo:
        return QString::fromLatin1(v.toString().toUtf8().toBase64());
    case FieldType::WideMemo: {
        const QString t = v.toString();
        QByteArray b;
        b.reserve(t.size() * 2);
        for (const QChar c : t) {
            // Low byte first, the UTF-16 little-endian order that leValor decodes.
            b.append(char(c.unicode() & 0xFF));
            b.append(char(c.unicode() >> 8));
        }
        return QString::fromLatin1(b.toBase64());
    }
    case FieldType::Blob:
        return QString::fromLatin1(v.toByteArray().toBase64());
    default:
        return v.toString();
    }
}

} // namespace

namespace {
// The size of the text field `definidos` holds for each column where it is
// smaller than the column's own WIDTH (0 elsewhere): what the program will
// keep of the column, whatever the file declares.
QList<int> limitesDefinidos(const QList<FieldDef>& colunas, const QList<FieldDef>& definidos)
{
    // A limit applies only when both sides are non-memo text and the defined size is positive and
    // smaller than the column's WIDTH, or the column has no WIDTH. With WIDTH 100 and a defined
    // size of 30 the limit is 30; with WIDTH 20 it is 0.
    QList<int> r(colunas.size(), 0);
    for (int i = 0; i < colunas.size(); ++i)
        for (const FieldDef& d : definidos)
            if (d.name.compare(colunas[i].name, Qt::CaseInsensitive) == 0 && ehTexto(d.type) && !ehBlob(d.type)
                && d.size > 0 && ehTexto(colunas[i].type) && (colunas[i].size == 0 || d.size < colunas[i].size))
                r[i] = d.size;
    return r;
}
} // namespace

DataPacket DataPacket::fromXml(const QByteArray& xml, const QList<FieldDef>& definidos)
{
    // The encoding is resolved before parsing, and an undecodable file throws here.
    const QString texto = decodificaPacote(xml);
    // Read from text, so the declaration's encoding is not applied twice.
    QXmlStreamReader r(texto);
    DataPacket p;
    QStringList atributos; // row attribute name of each field
    QList<int> limites;    // of each field, from `definidos`
    bool achouRaiz = false;
    bool achouCampos = false;
    int linhasLidas = 0;

    while (!r.atEnd()) {
        r.readNext();
        if (!r.isStartElement())
            continue;
        const QStringView nome = r.name();
        // The first element must be DATAPACKET. Any other root ends the loop, and the check after
        // it then raises the error.
        if (!achouRaiz) {
            if (!mesmoNome(nome, "DATAPACKET"))
                break;
            achouRaiz = true;
        } else if (mesmoNome(nome, "FIELDS")) {
            achouCampos = true;
            // Each child of FIELDS is skipped to its end, so only direct FIELD children define
            // fields.
            while (r.readNextStartElement()) {
                if (mesmoNome(r.name(), "FIELD")) {
                    QString atributo;
                    p.fields.append(leCampo(r.attributes(), &atributo));
                    atributos.append(atributo);
                }
                r.skipCurrentElement(); // nested FIELDS of a nested dataset
            }
        } else if (mesmoNome(nome, "PARAMS")) {
            // Every PARAMS attribute is kept as a name/value pair in document order.
            for (const QXmlStreamAttribute& a : r.attributes())
                p.params.append({a.name().toString(), a.value().toString()});
            r.skipCurrentElement();
        } else if (mesmoNome(nome, "ROW")) {
            // Limits are computed at the first ROW and again if the field count has changed since.
            if (limites.size() != p.fields.size())
                limites = limitesDefinidos(p.fields, definidos);
            const QXmlStreamAttributes a = r.attributes();
            // A row with no RowState reads as 0, which is an ordinary row.
            const int estado = a.value(QLatin1String("RowState")).toInt();
            QVariantList linha;
            linha.reserve(p.fields.size());
            ++linhasLidas;
            for (int i = 0; i < p.fields.size(); ++i) {
                const QStringView v = a.value(atributos[i]);
                // An absent attribute gives the typed null. A present but empty one goes through
                // leValor: empty text for short text, the typed null for other types.
                if (v.isNull()) {
                    linha.append(QVariant(tipoValor(p.fields[i].type)));
                    continue;
                }
                try {
                    linha.append(leValor(p.fields[i], v.toString()));
                    // The size defined by the caller is checked on the value leValor kept, minus
                    // trailing blanks.
                    const qsizetype n = limites[i] > 0 ? semBrancosFinais(linha.last().toString()).size() : 0;
                    if (n > limites[i])
                        throw ErroDataSet(TextoMaiorQueCampo(p.fields[i].name, n, limites[i]));
                } catch (const ErroDataSet& e) {
                    // The row number counts every ROW read so far from 1, including rows the
                    // change log later drops.
                    throw ErroDataSet(QStringLiteral("Linha %1: ").arg(linhasLidas) + e.texto());
                }
            }
            r.skipCurrentElement();
            // A packet saved with its change log: deleted rows (2) are left out
            // and a new version (8) replaces the values of the row before it.
            if (estado & 2)
                continue;
            // A new version with no row before it is kept as a row of its own. Otherwise only the
            // attributes it carries overwrite the previous row.
            if ((estado & 8) && !p.rows.isEmpty()) {
                QVariantList& anterior = p.rows.last();
                for (int i = 0; i < p.fields.size(); ++i)
                    if (a.hasAttribute(atributos[i]))
                        anterior[i] = linha[i];
                continue;
            }
            p.rows.append(std::move(linha));
        }
    }
    // A packet with no root or no FIELDS section is refused even when the XML itself is well
    // formed.
    if (r.hasError() || !achouRaiz || !achouCampos)
        throw ErroDataSet(QStringLiteral("O conteúdo não é um pacote de dados válido%1.")
                              .arg(r.hasError() ? QStringLiteral(" (") + r.errorString() + QLatin1Char(')') : QString()));
    return p;
}

QByteArray DataPacket::toXml() const
{
    QString s;
    // A rough preallocation of sixteen characters per value.
    s.reserve(256 + rows.size() * qMax<qsizetype>(1, fields.size()) * 16);
    s += QLatin1String("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>  <DATAPACKET Version=\"2.0\"><METADATA><FIELDS>");
    const QStringList atributos = nomesAtributos(fields);
    for (int i = 0; i < fields.size(); ++i)
        escreveCampo(s, fields[i], atributos[i]);
    s += QLatin1String("</FIELDS><PARAMS");
    for (const auto& [nome, valor] : params) {
        s += u' ';
        s += nome;
        s += QLatin1String("=\"");
        escapa(s, valor);
        s += u'"';
    }
    s += QLatin1String("/></METADATA><ROWDATA>");
    for (const QVariantList& linha : rows) {
        s += QLatin1String("<ROW");
        // Null values are left out, so fromXml reads them back as nulls through the absent
        // attribute. A row shorter than the field list simply omits its trailing fields.
        for (int i = 0; i < fields.size() && i < linha.size(); ++i) {
            const QVariant& v = linha[i];
            if (v.isNull())
                continue;
            s += u' ';
            s += atributos[i];
            s += QLatin1String("=\"");
            escapa(s, escreveValor(fields[i], v));
            s += u'"';
        }
        s += QLatin1String("/>");
    }
    s += QLatin1String("</ROWDATA></DATAPACKET>");
    // UTF-8, matching the encoding the header declares.
    return s.toUtf8();
}

DataPacket DataPacket::loadFromFile(const QString& path, MarcaArquivo* marca, const QList<FieldDef>& definidos)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw ErroDataSet(QStringLiteral("O arquivo %1 não pôde ser aberto: %2").arg(path, f.errorString()));
    const QByteArray bytes = f.readAll();
    DataPacket p;
    try {
        p = fromXml(bytes, definidos);
    } catch (const ErroDataSet& e) {
        // Any read error is reported with the path, and nothing from the file is returned.
        throw ErroDataSet(QStringLiteral("O arquivo %1 não pôde ser lido e nada foi tirado dele.\n%2").arg(path, e.texto()));
    }
    // The mark is taken from the same bytes that were parsed, and only after they parsed, so a
    // failed read leaves *marca as it was.
    if (marca)
        *marca = MarcaArquivo::deBytes(bytes);
    return p;
}

void DataPacket::saveToFile(const QString& path, DataPacketFormat) const
{
    QString erro;
    // The packet is always written as XML, whatever format is passed. A failed write raises its
    // message as an ErroDataSet.
    if (!gravaArquivoSeguro(path, toXml(), &erro))
        throw ErroDataSet(erro);
}

} // namespace vivez
