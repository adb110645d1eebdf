#pragma once
// Data packets: the table a client dataset loads and saves, as plain data
// (column definitions and rows of typed values), and its XML form:
//
//   <DATAPACKET Version="2.0">
//     <METADATA><FIELDS><FIELD attrname=".." fieldtype=".." WIDTH=".."/>...</FIELDS><PARAMS/></METADATA>
//     <ROWDATA><ROW COL="value" .../>...</ROWDATA>
//   </DATAPACKET>
//
// The writer produces the standalone packet in one line, UTF-8, encoding
// declared. The reader takes packets from outside: any declared encoding
// (UTF-8, ISO-8859-1 read as its superset Windows-1252, Windows-1252...), no
// declaration (UTF-8, or Windows-1252 when the bytes are not UTF-8), columns in
// any order, row attributes that no FIELD declares (ignored), blank-padded
// values (trimmed), FIELD elements without WIDTH or SUBTYPE. What cannot be
// read is refused, never guessed: bytes that are not in the encoding the
// packet declares (UTF-8 by its mark or declaration), a memo whose bytes are
// not text in UTF-8 (as the writer writes memos), a value not of its type, a
// text longer than the WIDTH its FIELD declares or than the field the program
// keeps it in.
//
// Binary packets are not supported: a packet asked for in the binary format
// is written and read as XML.
#include "platform/ArquivoCompartilhado.h"
#include "platform/Dinheiro.h"

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QTime>
#include <QList>
#include <QMetaType>
#include <QPair>
#include <QString>
#include <QVariant>

namespace vivez {

enum class FieldType {
    String,     // variable-length text of up to `size` characters
    FixedChar,  // fixed-length text (CHAR)
    WideString,
    SmallInt,
    Integer,
    LargeInt,
    AutoInc,
    Float,      // double
    Currency,   // amount kept to 4 decimals (a Dinheiro)
    Bcd,        // exact decimal: `precision` digits, `size` of them decimals (a Dinheiro)
    Date,
    Time,
    DateTime,
    Boolean,
    Memo,       // long text
    WideMemo,
    Blob,       // bytes
};

// A column of a packet.
struct FieldDef {
    QString name;
    FieldType type = FieldType::String;
    int size = 0;        // characters of a text column (0: no limit); decimals of a Bcd column
    int precision = 0;   // digits of a Bcd column
    bool required = false;
    bool readOnly = false;
    // Where a column read from the database came from (not kept in packets):
    // its table, or nothing for an expression of the query.
    QString origin;
    bool expression = false;
};

// Metatype of the values a column of this type holds (QString, int, qlonglong,
// double, Dinheiro for Currency and Bcd, QDate, QTime, QDateTime, bool, QByteArray).
QMetaType tipoValor(FieldType type);
bool ehDinheiro(FieldType type);  // Currency, Bcd: amounts held exactly
bool ehTexto(FieldType type);     // String, FixedChar, WideString, Memo, WideMemo
bool ehNumero(FieldType type);
bool ehBlob(FieldType type);      // Memo, WideMemo, Blob

// A text without its trailing blanks (the padding of a fixed-width value).
QStringView semBrancosFinais(QStringView texto);

// The refusal of a text longer than its field (`campo` as the message names
// it): "O texto do campo X tem N caracteres; o campo aceita no máximo M."
QString TextoMaiorQueCampo(const QString& campo, qsizetype caracteres, int tamanho);

enum class DataPacketFormat { Binary, XML, XMLUTF8 };

struct DataPacket {
    QList<FieldDef> fields;
    QList<QVariantList> rows;                 // one value per field; a null QVariant is null
    QList<QPair<QString, QString>> params;    // attributes of PARAMS, kept as read

    int indexOf(const QString& fieldName) const; // case-insensitive; -1 when absent

    // Raises ErroDataSet when the bytes are not a data packet. `definidos`
    // are the fields the program keeps the columns in: a text longer than the
    // field of its column's name is refused as one longer than its WIDTH,
    // whatever WIDTH the packet declares.
    static DataPacket fromXml(const QByteArray& xml, const QList<FieldDef>& definidos = {});
    QByteArray toXml() const;

    // Reading a file raises ErroDataSet naming the file and what is wrong
    // (missing file, not a packet, a value that cannot be read, row and
    // field named); `marca` receives what the file held. Writing goes through
    // the project's safe file writer and raises on failure.
    static DataPacket loadFromFile(const QString& path, MarcaArquivo* marca = nullptr,
                                   const QList<FieldDef>& definidos = {});
    void saveToFile(const QString& path, DataPacketFormat format = DataPacketFormat::Binary) const;
};

} // namespace vivez

Q_DECLARE_METATYPE(vivez::DataPacket)
