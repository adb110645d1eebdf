#pragma once
// A field of a client dataset (platform/ClientDataSet.h): its definition, its
// settings and its value in the dataset's current record, read as any type and
// set from any type through the one conversion of its field type.
#include "platform/ClientDataSetErro.h"
#include "platform/DataPacket.h"
#include "platform/Dinheiro.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVariant>
#include <functional>

namespace vivez {

class ClientDataSet;

enum class FieldKind { Data, Calculated, InternalCalc };

// How a field takes part in the statements a provider writes.
enum ProviderFlag {
    pfInUpdate = 0x1, // written by INSERT and UPDATE
    pfInWhere = 0x2,  // compared in the WHERE of "all" and "changed" modes
    pfInKey = 0x4,    // part of the key: compared in every mode
    pfHidden = 0x8,
};
using ProviderFlags = int;

// A field of a dataset: its definition and access to its value in the
// current record.
class Field {
public:
    Field(const Field&) = delete;
    Field& operator=(const Field&) = delete;

    const QString& FieldName() const { return m_def.name; }
    FieldType DataType() const { return m_def.type; }
    int Size() const { return m_def.size; }
    int Precision() const { return m_def.precision; }
    int Index() const { return m_indice; }
    FieldKind Kind() const { return m_kind; }
    bool IsCalculated() const { return m_kind != FieldKind::Data; }
    const FieldDef& Def() const { return m_def; }
    ClientDataSet& DataSet() const { return *m_dataset; }

    bool Required() const { return m_def.required; }
    void SetRequired(bool v) { m_def.required = v; }
    bool ReadOnly() const { return m_def.readOnly; }
    void SetReadOnly(bool v) { m_def.readOnly = v; }
    ProviderFlags GetProviderFlags() const { return m_flags; }
    void SetProviderFlags(ProviderFlags f) { m_flags = f; }
    QString DisplayLabel() const { return m_rotulo.isEmpty() ? m_def.name : m_rotulo; }
    void SetDisplayLabel(const QString& v) { m_rotulo = v; }
    bool Visible() const { return m_visivel; }
    void SetVisible(bool v) { m_visivel = v; }
    // The most decimals an amount typed in (a text) may have; a text with
    // more is refused. -1 (the default): as many as the type keeps.
    int CasasDecimais() const { return m_casasDecimais; }
    void SetCasasDecimais(int v) { m_casasDecimais = v; }
    int DisplayWidth() const { return m_largura > 0 ? m_largura : (m_def.size > 0 && ehTexto(m_def.type) ? m_def.size : 10); }
    void SetDisplayWidth(int v) { m_largura = v; }
    // The table the column was read from (empty for expressions).
    const QString& Origin() const { return m_origem; }
    void SetOrigin(const QString& v) { m_origem = v; }

    // Value of the field in the current record (or the record being
    // calculated or filtered). A null QVariant when null.
    QVariant Value() const;
    bool IsNull() const { return Value().isNull(); }
    // Setting needs the dataset in edit or insert mode (calculated fields: in
    // the calculation handler). The value is converted to the field's type.
    void SetValue(const QVariant& v);
    void Clear() { SetValue(QVariant()); }
    // The value before the pending change of the current record.
    QVariant OldValue() const;

    QString AsString() const;
    void SetAsString(const QString& v) { SetValue(v); }
    int AsInteger() const;
    void SetAsInteger(int v) { SetValue(v); }
    qlonglong AsLargeInt() const;
    void SetAsLargeInt(qlonglong v) { SetValue(v); }
    double AsFloat() const;
    void SetAsFloat(double v) { SetValue(v); }
    // The value as an exact amount (null gives 0). Currency and Bcd fields
    // hold a Dinheiro; a number or text of another field is read exactly.
    Dinheiro AsDinheiro() const;
    Dinheiro AsCurrency() const { return AsDinheiro(); }
    void SetAsCurrency(Dinheiro v) { SetValue(QVariant::fromValue(v)); }
    QDate AsDate() const;
    QDateTime AsDateTime() const;
    void SetAsDateTime(const QDateTime& v) { SetValue(v); }
    void SetAsDate(const QDate& v) { SetValue(v); }
    bool AsBoolean() const;
    void SetAsBoolean(bool v) { SetValue(v); }
    QByteArray AsBytes() const;

    // The text a grid shows: OnGetText when set; otherwise the value as text,
    // "(MEMO)" for a memo ("(Memo)" when empty).
    QString DisplayText() const;
    std::function<QString(const Field&)> OnGetText;

    // What Converte does with a text longer than a sized text field: a value
    // set into the field is refused (blanks past the size aside, which are
    // cut); rows loaded from a query into a narrower field declared here, and
    // values searched for, are cut to the size. A file's rows never are: a
    // text longer than its field declared here refuses the file.
    enum class TextoLongo { Recusa, Corta };
    // Converts a value to the type of this field; raises ErroDataSet when it
    // does not fit (a text that is not a number, an amount typed with more
    // decimals than the field holds, a text longer than the field).
    QVariant Converte(const QVariant& v, TextoLongo longo = TextoLongo::Recusa) const;

private:
    friend class ClientDataSet;
    Field(ClientDataSet* ds, const FieldDef& def, FieldKind kind);

    ClientDataSet* m_dataset;
    FieldDef m_def;
    FieldKind m_kind;
    int m_indice = -1;
    ProviderFlags m_flags = pfInUpdate | pfInWhere;
    QString m_rotulo;
    QString m_origem;
    int m_largura = 0;
    int m_casasDecimais = -1;
    bool m_visivel = true;
    bool m_persistente = false;
};

} // namespace vivez
