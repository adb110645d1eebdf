/*
 * Turns one column of the engine's result into a client-dataset field definition. The SQL type
 * code picks the field type, and the scale and subtype refine it. A column with no source table is
 * treated as a computed expression, which is never required.
 */
#include "platform/ColunaFirebird.h"


namespace vivez {

FieldDef DefinicaoCampo(const ColunaFirebird& c)
{
    FieldDef d;
    d.name = c.nome;
    d.origin = c.tabela;
    d.expression = d.origin.isEmpty();
    // A nullable column, or an expression column, gives a field that may be left empty.
    d.required = !c.anulavel && !d.expression;
    switch (c.tipo) {
    case SqlText:
        d.type = FieldType::FixedChar;
        d.size = c.tamanho;
        break;
    case SqlVarying:
        d.type = FieldType::String;
        d.size = c.tamanho;
        break;
    case SqlShort:
    case SqlLong:
    case SqlInt64:
        // A positive scale makes an exact decimal field. For example, scale 2 with bytes 8 gives
        // Bcd with size 2 and precision 8, while scale 2 with bytes 2 falls back to precision 18.
        if (c.escala > 0) {
            d.type = FieldType::Bcd;
            d.size = c.escala;
            d.precision = c.bytes > c.escala ? c.bytes : 18;
        } else {
            d.type = c.tipo == SqlShort ? FieldType::SmallInt
                : c.tipo == SqlLong     ? FieldType::Integer
                                        : FieldType::LargeInt;
        }
        break;
    case SqlFloat:
    case SqlDouble:
        d.type = FieldType::Float;
        break;
    case SqlDate:
        d.type = FieldType::Date;
        break;
    case SqlTime:
        d.type = FieldType::Time;
        break;
    case SqlTimestamp:
        d.type = FieldType::DateTime;
        break;
    case SqlBoolean:
        d.type = FieldType::Boolean;
        break;
    case SqlBlob:
        // Only BLOB subtype 1 becomes a memo; any other subtype is kept as raw bytes.
        d.type = c.subtipo == 1 ? FieldType::Memo : FieldType::Blob;
        break;
    default:
        // A type code not listed here is kept as text, sized by its byte length.
        d.type = FieldType::String;
        d.size = c.bytes;
        break;
    }
    return d;
}

} // namespace vivez
