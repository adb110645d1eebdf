/*
 * An in-memory dataset. Every row is a Registro owned by m_registros, and m_visao points to the
 * rows shown, filtered and then sorted by the current index, with m_pos the current row in that
 * view. Fields read and write through valoresAtivos and defineValor, which choose the row under
 * calculation or filtering, the edit buffer or the current row. Edits collect in m_buffer until
 * Post moves them into a record and logs the change (status, old values, order); ApplyUpdates
 * sends the log to the provider and settles it. Observers receive AntesMudanca and DepoisMudanca
 * around each change of the view.
 */
#include "platform/ClientDataSet.h"

#include "platform/Firebird.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>

namespace vivez {

// ===================================================================== records

struct ClientDataSet::Registro {
    // Holds one entry per field in m_campos order, and field indexes address it directly.
    QVariantList valores;  // current values, one per field (calculated ones included)
    // Filled by the first change only, so it keeps the values as they were read, however often the
    // record is edited afterwards.
    QVariantList antigos;  // original values of a modified or deleted record
    UpdateStatus status = UpdateStatus::Unmodified;
    // Taken from m_sequencia at the first change, so alteracoesEmOrdem sends changes in the order
    // they were first made.
    quint64 ordem = 0;     // when it entered the change log
    // apagaRegistro erases every marked record from both the view and m_registros.
    bool remover = false;  // to be taken out by purga()
};

// One sort or search key: the field's index into a record's values, its type, and whether it sorts
// descending and ignores case.
struct ClientDataSet::Chave {
    int campo;
    FieldType tipo;
    bool desc;
    bool semCaixa;
};

// A save point: full copies of every record together with the change-log counter.
struct ClientDataSet::Instantaneo {
    std::vector<Registro> registros;
    quint64 sequencia = 0;
};

namespace {

// Blank entries are dropped, so "A; ;B;" gives A and B.
QStringList separaCampos(const QString& campos)
{
    QStringList r;
    for (const QString& c : campos.split(u';', Qt::SkipEmptyParts)) {
        const QString t = c.trimmed();
        if (!t.isEmpty())
            r.append(t);
    }
    return r;
}

bool contemCampo(const QString& lista, const QString& campo)
{
    for (const QString& c : separaCampos(lista))
        if (c.compare(campo, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

template <typename T>
int tres(const T& a, const T& b)
{
    // A three-way result built from operator< alone, which is all Dinheiro, dates and byte arrays
    // need to supply.
    return a < b ? -1 : (b < a ? 1 : 0);
}

// An amount of a Currency or Bcd value (stored as a Dinheiro; a value given
// for a search may be a number or a text); 0 when it is no amount.
Dinheiro dinheiroDe(const QVariant& v)
{
    // An amount that does not parse compares as zero.
    return Dinheiro::DeVariant(v).value_or(Dinheiro());
}

// Order of two values of one field type; null first.
int comparaValor(FieldType tipo, const QVariant& a, const QVariant& b, bool semCaixa)
{
    const bool na = a.isNull();
    const bool nb = b.isNull();
    if (na || nb)
        return na == nb ? 0 : (na ? -1 : 1);
    const Qt::CaseSensitivity cs = semCaixa ? Qt::CaseInsensitive : Qt::CaseSensitive;
    switch (tipo) {
    case FieldType::FixedChar: {
        // CHAR values compare without their padding
        const QString sa = a.toString();
        const QString sb = b.toString();
        // So "AB  " and "AB" compare equal.
        const int c = semBrancosFinais(sa).compare(semBrancosFinais(sb), cs);
        return c < 0 ? -1 : (c > 0 ? 1 : 0);
    }
    case FieldType::String:
    case FieldType::WideString:
    case FieldType::Memo:
    case FieldType::WideMemo: {
        const int c = a.toString().compare(b.toString(), cs);
        return c < 0 ? -1 : (c > 0 ? 1 : 0);
    }
    case FieldType::SmallInt:
    case FieldType::Integer:
    case FieldType::AutoInc:
    case FieldType::LargeInt:
        // All integer types compare as 64-bit, so SmallInt and LargeInt values of a field compare
        // correctly.
        return tres(a.toLongLong(), b.toLongLong());
    case FieldType::Float:
        return tres(a.toDouble(), b.toDouble());
    case FieldType::Currency:
    case FieldType::Bcd:
        return tres(dinheiroDe(a), dinheiroDe(b));
    case FieldType::Date:
        return tres(a.toDate(), b.toDate());
    case FieldType::Time:
        return tres(a.toTime(), b.toTime());
    case FieldType::DateTime:
        return tres(a.toDateTime(), b.toDateTime());
    case FieldType::Boolean:
        return tres(a.toBool(), b.toBool());
    case FieldType::Blob:
        return tres(a.toByteArray(), b.toByteArray());
    }
    // A type not listed above compares every value as equal.
    return 0;
}

bool iguais(const QVariant& a, const QVariant& b)
{
    // Two nulls are equal whatever their types, so a null of another type does not count as a
    // change.
    if (a.isNull() || b.isNull())
        return a.isNull() == b.isNull();
    return a == b;
}

} // namespace

// ===================================================================== reconcile

QVariant ErroReconcile::oldValue(const QString& field) const
{
    // The name is matched without regard to case; a name that is not there, or a list shorter than
    // the names, gives an invalid QVariant.
    for (int i = 0; i < fieldNames.size(); ++i)
        if (fieldNames[i].compare(field, Qt::CaseInsensitive) == 0)
            return oldValues.value(i);
    return {};
}

QVariant ErroReconcile::newValue(const QString& field) const
{
    for (int i = 0; i < fieldNames.size(); ++i)
        if (fieldNames[i].compare(field, Qt::CaseInsensitive) == 0)
            return newValues.value(i);
    return {};
}

// ===================================================================== params

Param* ParamList::FindParam(const QString& name)
{
    for (Param& p : m_itens)
        if (p.Name().compare(name, Qt::CaseInsensitive) == 0)
            return &p;
    return nullptr;
}

const Param* ParamList::FindParam(const QString& name) const
{
    // Shares the search of the non-const overload; the pointer it returns is made const again.
    return const_cast<ParamList*>(this)->FindParam(name);
}

Param& ParamList::ParamByName(const QString& name)
{
    if (Param* p = FindParam(name))
        return *p;
    // Unlike FindParam, a missing name is an error here.
    throw ErroDataSet(QStringLiteral("Parameter '%1' not found").arg(name));
}

Param& ParamList::CreateParam(const QString& name)
{
    // An existing parameter of that name is returned as it is, so a name is never added twice.
    if (Param* p = FindParam(name))
        return *p;
    m_itens.emplace_back(name);
    return m_itens.back();
}

QStringList ParamList::NamesInSQL(const QString& sql)
{
    return NomesParametros(sql);
}

// Rebuilds the list in the order the SQL names its parameters. A parameter still named keeps its
// value, and one no longer named is dropped.
void ParamList::ParseSQL(const QString& sql)
{
    std::vector<Param> novos;
    for (const QString& nome : NamesInSQL(sql)) {
        Param p(nome);
        if (const Param* antigo = FindParam(nome))
            p.SetValue(antigo->Value());
        novos.push_back(p);
    }
    m_itens = std::move(novos);
}

// ===================================================================== a field's value

// A field's value is the dataset's current record's: read and set here.

QVariant Field::Value() const
{
    const QVariantList* v = m_dataset->valoresAtivos();
    // With no current row (closed or empty dataset), the result is a null of the field's value
    // type.
    if (!v || m_indice < 0 || m_indice >= v->size())
        return QVariant(tipoValor(m_def.type));
    return v->at(m_indice);
}

void Field::SetValue(const QVariant& v)
{
    m_dataset->defineValor(*this, v);
}

QVariant Field::OldValue() const
{
    const ClientDataSet& ds = *m_dataset;
    const ClientDataSet::Registro* r = nullptr;
    // In Edit the old value comes from the record being edited, in Browse from the current row; in
    // Insert there is none, so a typed null comes back.
    if (ds.m_estado == DataSetState::Edit)
        r = ds.m_editado;
    else if (ds.m_estado == DataSetState::Browse && ds.m_pos >= 0)
        r = ds.m_visao[size_t(ds.m_pos)];
    if (!r)
        return QVariant(tipoValor(m_def.type));
    // Only a Modified record has separate original values; for the others the current values
    // already are the originals.
    const QVariantList& vals = r->status == UpdateStatus::Modified ? r->antigos : r->valores;
    return vals.value(m_indice);
}

ClientDataSet::ClientDataSet() = default;

ClientDataSet::~ClientDataSet()
{
    // grids that outlive the dataset (a form's members go before its child
    // widgets) must stop reading it
    const auto copia = m_observadores;
    for (const auto& f : copia)
        f(EventoDataSet::Destruido);
}

Field& ClientDataSet::AddField(const QString& name, FieldType type, int size, bool required, FieldKind kind)
{
    // Fields can be declared only on a closed dataset, because each record's values follow the
    // field list.
    if (Active())
        throw ErroDataSet(QStringLiteral("Cannot perform this operation on an open dataset"));
    if (FindField(name))
        throw ErroDataSet(QStringLiteral("Duplicate field name '%1'").arg(name));
    FieldDef d;
    d.name = name;
    d.type = type;
    d.size = size;
    d.required = required;
    // A Bcd field declared without a size gets size 4.
    if (type == FieldType::Bcd && size == 0)
        d.size = 4;
    auto f = std::unique_ptr<Field>(new Field(this, d, kind));
    // Declared fields are persistent: they survive Close and are matched by name to the source's
    // columns on the next open.
    f->m_persistente = true;
    f->m_indice = int(m_campos.size());
    m_porNome.insert(name.toUpper(), f->m_indice);
    m_campos.push_back(std::move(f));
    return *m_campos.back();
}

void ClientDataSet::ClearFields()
{
    if (Active())
        throw ErroDataSet(QStringLiteral("Cannot perform this operation on an open dataset"));
    m_campos.clear();
    m_porNome.clear();
}

Field* ClientDataSet::FindField(const QString& name) const
{
    // The exact name is tried first and then the upper-case key the map stores; the scan below
    // covers names whose upper-case forms clash.
    auto it = m_porNome.constFind(name);
    if (it == m_porNome.constEnd())
        it = m_porNome.constFind(name.toUpper());
    if (it == m_porNome.constEnd()) {
        // names that upper-casing does not make unique (rare)
        for (const auto& f : m_campos)
            if (f->FieldName().compare(name, Qt::CaseInsensitive) == 0)
                return f.get();
        return nullptr;
    }
    return m_campos[size_t(*it)].get();
}

Field& ClientDataSet::FieldByName(const QString& name) const
{
    if (Field* f = FindField(name))
        return *f;
    throw ErroDataSet(QStringLiteral("%1: Field '%2' not found").arg(m_nome.isEmpty() ? QStringLiteral("ClientDataSet") : m_nome, name));
}

void ClientDataSet::exigeAtivo() const
{
    if (!Active())
        throw ErroDataSet(QStringLiteral("Cannot perform this operation on a closed dataset"));
}

// Navigation needs no more than an open dataset.
void ClientDataSet::exigeNavegacao() const
{
    exigeAtivo();
}

const QVariantList* ClientDataSet::valoresAtivos() const
{
    // A row being calculated or filtered comes first, then the edit buffer, then the current row;
    // null means there is no row to read.
    if (m_calculando)
        return m_calculando;
    if (m_estado == DataSetState::Edit || m_estado == DataSetState::Insert)
        return &m_buffer;
    if (m_pos >= 0 && m_pos < int(m_visao.size()))
        return &m_visao[size_t(m_pos)]->valores;
    return nullptr;
}

void ClientDataSet::defineValor(Field& f, const QVariant& v)
{
    // In CalcFields state only calculated fields may be set, and a value too long for the field is
    // cut.
    if (m_estado == DataSetState::CalcFields) {
        if (!f.IsCalculated())
            throw ErroDataSet(QStringLiteral("Field '%1' cannot be modified").arg(f.FieldName()));
        // a calculated value is the program's own view of the row: cut to its size
        (*m_calculando)[f.m_indice] = f.Converte(v, Field::TextoLongo::Corta);
        return;
    }
    if (m_estado != DataSetState::Edit && m_estado != DataSetState::Insert)
        throw ErroDataSet(QStringLiteral("%1: Dataset not in edit or insert mode").arg(m_nome.isEmpty() ? QStringLiteral("ClientDataSet") : m_nome));
    if (f.IsCalculated() || f.ReadOnly())
        throw ErroDataSet(QStringLiteral("Field '%1' cannot be modified").arg(f.FieldName()));
    QVariant novo = f.Converte(v);
    // Setting the same value of the same type is no change: m_modificado stays false, so
    // CheckBrowseMode will cancel rather than post.
    if (iguais(m_buffer[f.m_indice], novo) && m_buffer[f.m_indice].metaType() == novo.metaType())
        return;
    m_buffer[f.m_indice] = std::move(novo);
    m_modificado = true;
    // Calculated fields are refreshed after every change while AutoCalcFields is on.
    if (AutoCalcFields)
        calcula(m_buffer);
    notifica(EventoDataSet::Registro);
}

namespace {

// The record a calculated field or a filter reads and the state it runs in,
// put back as they were when the handler returns or throws.
class EstadoTemporario {
public:
    // Holds references to the dataset's own members, so the row pointer and state are restored by
    // the destructor even when the handler throws.
    EstadoTemporario(QVariantList*& calculando, DataSetState& estado, QVariantList* valores, DataSetState novo)
        : m_calculando(calculando), m_estado(estado), m_anteriorCalc(calculando), m_anterior(estado)
    {
        m_calculando = valores;
        m_estado = novo;
    }
    ~EstadoTemporario()
    {
        m_calculando = m_anteriorCalc;
        m_estado = m_anterior;
    }
    EstadoTemporario(const EstadoTemporario&) = delete;
    EstadoTemporario& operator=(const EstadoTemporario&) = delete;

private:
    QVariantList*& m_calculando;
    DataSetState& m_estado;
    QVariantList* m_anteriorCalc;
    DataSetState m_anterior;
};

}  // namespace

// Must run after any change to m_campos, since field indexes are positions and the name map stores
// them.
void ClientDataSet::reindexaCampos()
{
    m_porNome.clear();
    for (size_t i = 0; i < m_campos.size(); ++i) {
        m_campos[i]->m_indice = int(i);
        m_porNome.insert(m_campos[i]->FieldName().toUpper(), int(i));
    }
}

void ClientDataSet::reordenaVisao()
{
    // The current record is kept by pointer, so it stays current wherever the new order places it.
    Registro* atual = m_pos >= 0 ? m_visao[size_t(m_pos)] : nullptr;
    notifica(EventoDataSet::AntesMudanca);
    reconstroiVisao(atual);
    notifica(EventoDataSet::DepoisMudanca);
}

void ClientDataSet::calcula(QVariantList& valores)
{
    bool tem = false;
    for (const auto& f : m_campos)
        if (f->Kind() == FieldKind::Calculated) {
            // Calculated fields start from null before the handler runs; internally calculated
            // ones keep their value.
            valores[f->m_indice] = QVariant(tipoValor(f->DataType()));
            tem = true;
        } else if (f->Kind() == FieldKind::InternalCalc) {
            tem = true;
        }
    // The handler runs only when some field is calculated.
    if (!tem || !OnCalcFields)
        return;
    EstadoTemporario temporario(m_calculando, m_estado, &valores, DataSetState::CalcFields);
    OnCalcFields(*this);
}

bool ClientDataSet::aceita(Registro* r)
{
    // Without the filter switched on and a predicate set, every record passes.
    if (!m_filtrado || !m_filtro)
        return true;
    // The predicate reads the candidate record's values through the fields, in Filter state.
    EstadoTemporario temporario(m_calculando, m_estado, &r->valores, DataSetState::Filter);
    return m_filtro(*this);
}

// ---------------------------------------------------------------- structure and loading

void ClientDataSet::montaCampos(const QList<FieldDef>& defs, std::vector<int>* origem)
{
    // Persistent data fields must all come from the source.
    for (const auto& f : m_campos) {
        // Only persistent data fields are checked; a missing one fails the whole load before any
        // field list changes.
        if (!f->m_persistente || f->Kind() != FieldKind::Data)
            continue;
        bool achou = false;
        for (const FieldDef& d : defs)
            if (d.name.compare(f->FieldName(), Qt::CaseInsensitive) == 0) {
                achou = true;
                break;
            }
        if (!achou)
            throw ErroDataSet(QStringLiteral("Field '%1' not found").arg(f->FieldName()));
    }

    // The current field list is taken apart. Persistent fields are reused by name and kind, so the
    // program's references to them stay valid; every other column gets a new Field.
    std::vector<std::unique_ptr<Field>> antigos = std::move(m_campos);
    m_campos.clear();
    origem->clear();
    const auto tomaPersistente = [&](const QString& nome, bool calculado) -> std::unique_ptr<Field> {
        for (auto& f : antigos)
            if (f && f->m_persistente && f->FieldName().compare(nome, Qt::CaseInsensitive) == 0
                && (f->Kind() == FieldKind::Calculated) == calculado)
                return std::move(f);
        return nullptr;
    };
    for (int i = 0; i < defs.size(); ++i) {
        std::unique_ptr<Field> f = tomaPersistente(defs[i].name, false);
        if (!f) {
            f.reset(new Field(this, defs[i], FieldKind::Data));
            // an expression of a query has no column to write
            if (defs[i].expression)
                f->m_flags = 0;
        }
        f->m_origem = defs[i].origin;
        m_campos.push_back(std::move(f));
        origem->push_back(i);
    }
    // persistent calculated fields, and internally calculated ones the source lacks
    for (auto& f : antigos) {
        if (f && f->m_persistente) {
            m_campos.push_back(std::move(f));
            // -1 marks a field with no column in the packet; carrega gives it a typed null.
            origem->push_back(-1);
        }
    }
    reindexaCampos();
}

void ClientDataSet::carrega(const DataPacket& p, bool)
{
    std::vector<int> origem;
    montaCampos(p.fields, &origem);
    m_paramsPacote = p.params;

    const size_t n = m_campos.size();
    std::vector<bool> converter(n, false);
    std::vector<bool> dinheiro(n, false); // amounts: a packet read from a query may hold them as numbers
    const QMetaType tipoDinheiro = QMetaType::fromType<Dinheiro>();
    bool temCalculado = false;
    for (size_t i = 0; i < n; ++i) {
        const Field& f = *m_campos[i];
        if (f.IsCalculated())
            temCalculado = true;
        if (origem[i] >= 0) {
            const FieldDef& d = p.fields[origem[i]];
            // A value is converted when the types differ, or when a sized text field may be
            // shorter than the column. For example, a String(10) field read from a column of size
            // 40, or of unknown size 0, has its values cut to 10.
            converter[i] = d.type != f.DataType() || (f.Size() > 0 && ehTexto(f.DataType()) && !ehBlob(f.DataType())
                                                      && (d.size == 0 || d.size > f.Size()));
            // Amounts that arrive as plain numbers or text are turned into Dinheiro below; nulls
            // are left as they are.
            dinheiro[i] = ehDinheiro(f.DataType());
        }
    }

    m_registros.clear();
    m_registros.reserve(size_t(p.rows.size()));
    for (const QVariantList& linha : p.rows) {
        auto r = std::make_unique<Registro>();
        r->valores.reserve(qsizetype(n));
        for (size_t i = 0; i < n; ++i) {
            const int o = origem[i];
            // A row shorter than the packet's field list gets nulls for its missing columns.
            if (o < 0 || o >= linha.size())
                r->valores.append(QVariant(tipoValor(m_campos[i]->DataType())));
            else if (converter[i] || (dinheiro[i] && linha[o].metaType() != tipoDinheiro && !linha[o].isNull()))
                r->valores.append(m_campos[i]->Converte(linha[o], Field::TextoLongo::Corta));
            else
                r->valores.append(linha[o]);
        }
        m_registros.push_back(std::move(r));
    }
    // The state is Browse before calculation, so each calcula restores Browse when its handler
    // ends.
    m_estado = DataSetState::Browse;
    if (temCalculado)
        for (auto& r : m_registros)
            calcula(r->valores);
    // Passing nullptr keeps no record; the position is set to the first row just below.
    reconstroiVisao(nullptr);
    m_pos = m_visao.empty() ? -1 : 0;
    m_bof = true;
    m_eof = m_visao.empty();
}

void ClientDataSet::limpaDados()
{
    m_visao.clear();
    m_registros.clear();
    m_buffer.clear();
    m_editado = nullptr;
    m_inserirAntes = nullptr;
    m_pos = -1;
    m_bof = m_eof = true;
    m_modificado = false;
    // Save points refer to records of the old data, so they are dropped with it.
    m_savepoints.clear();
}

void ClientDataSet::SetCommandText(const QString& sql)
{
    m_comando = sql;
    // Parameters are rebuilt from the new text, and any of the same name keep their values.
    m_params.ParseSQL(sql);
}

void ClientDataSet::Open()
{
    // An open dataset is left as it is: it is not reloaded and BeforeOpen does not run.
    if (Active())
        return;
    if (BeforeOpen)
        BeforeOpen(*this);
    DataPacket p;
    // The provider is used first, then the file when it exists; with neither, opening fails.
    if (m_provider) {
        p = m_provider->Busca(m_comando, m_params);
    } else if (!m_arquivo.isEmpty() && QFile::exists(m_arquivo)) {
        p = DataPacket::loadFromFile(m_arquivo, nullptr, camposDeclarados());
    } else {
        throw ErroDataSet(QStringLiteral("%1: Missing data provider or data packet")
                              .arg(m_nome.isEmpty() ? QStringLiteral("ClientDataSet") : m_nome));
    }
    SetData(p);
}

void ClientDataSet::SetData(const DataPacket& p)
{
    // Closing first runs the close handlers and writes any pending changes to m_arquivo before the
    // new data replaces them.
    Close();
    notifica(EventoDataSet::AntesMudanca);
    try {
        carrega(p, true);
    } catch (...) {
        // A failed load leaves the dataset closed and empty, and observers get the DepoisMudanca
        // that matches the AntesMudanca already sent.
        limpaDados();
        m_estado = DataSetState::Inactive;
        notifica(EventoDataSet::DepoisMudanca);
        throw;
    }
    notifica(EventoDataSet::DepoisMudanca);
    notifica(EventoDataSet::Estado);
    if (AfterOpen)
        AfterOpen(*this);
    if (AfterScroll)
        AfterScroll(*this);
}

void ClientDataSet::CreateDataSet()
{
    if (m_campos.empty())
        throw ErroDataSet(QStringLiteral("Field definitions missing"));
    DataPacket p;
    for (const auto& f : m_campos)
        if (f->Kind() == FieldKind::Data)
            p.fields.append(f->Def());
    // BeforeOpen runs only when the dataset was closed, because SetData reopens it either way.
    if (BeforeOpen && !Active())
        BeforeOpen(*this);
    SetData(p);
}

void ClientDataSet::Close()
{
    if (!Active())
        return;
    if (BeforeClose)
        BeforeClose(*this);
    // An edit in progress is discarded, not posted.
    if (m_estado == DataSetState::Edit || m_estado == DataSetState::Insert) {
        m_estado = DataSetState::Browse;
        m_buffer.clear();
    }
    if (!m_arquivo.isEmpty() && ChangeCount() > 0)
        Data().saveToFile(m_arquivo);
    notifica(EventoDataSet::AntesMudanca);
    limpaDados();
    m_estado = DataSetState::Inactive;
    // fields that came from the data go with it
    std::vector<std::unique_ptr<Field>> ficam;
    // Fields that came from the data are destroyed here, so pointers to them are no longer valid
    // after Close.
    for (auto& f : m_campos)
        if (f->m_persistente)
            ficam.push_back(std::move(f));
    m_campos = std::move(ficam);
    reindexaCampos();
    notifica(EventoDataSet::DepoisMudanca);
    notifica(EventoDataSet::Estado);
    if (AfterClose)
        AfterClose(*this);
}

void ClientDataSet::EmptyDataSet()
{
    exigeAtivo();
    if (m_estado == DataSetState::Edit || m_estado == DataSetState::Insert)
        Cancel();
    notifica(EventoDataSet::AntesMudanca);
    // Records are removed without being logged, so nothing is left to apply and ChangeCount
    // becomes 0.
    m_visao.clear();
    m_registros.clear();
    m_pos = -1;
    m_bof = m_eof = true;
    notifica(EventoDataSet::DepoisMudanca);
}

DataPacket ClientDataSet::Data() const
{
    exigeAtivo();
    DataPacket p;
    p.params = m_paramsPacote;
    std::vector<int> indices;
    // Internally calculated fields are stored with the data; only fully calculated ones are left
    // out.
    for (const auto& f : m_campos)
        if (f->Kind() != FieldKind::Calculated) {
            p.fields.append(f->Def());
            indices.push_back(f->Index());
        }
    p.rows.reserve(qsizetype(m_registros.size()));
    for (const auto& r : m_registros) {
        // Deleted records are left out; inserted and modified ones give their current values.
        if (r->status == UpdateStatus::Deleted)
            continue;
        QVariantList linha;
        linha.reserve(qsizetype(indices.size()));
        for (int i : indices)
            linha.append(r->valores[i]);
        p.rows.append(std::move(linha));
    }
    return p;
}

QList<FieldDef> ClientDataSet::camposDeclarados() const
{
    QList<FieldDef> r;
    for (const auto& f : m_campos)
        if (f->m_persistente && f->Kind() == FieldKind::Data)
            r.append(f->Def());
    return r;
}

void ClientDataSet::LoadFromFile(const QString& path)
{
    MarcaArquivo marca;
    SetData(DataPacket::loadFromFile(path, &marca, camposDeclarados()));
    // The absolute path and the file's mark are kept so that SalvaSeInalterado can tell whether
    // the file changed since this load.
    m_arquivoMarcado = QFileInfo(path).absoluteFilePath();
    m_marcaArquivo = marca;
}

void ClientDataSet::SaveToFile(const QString& path, DataPacketFormat format)
{
    // Any edit in progress is posted or cancelled first, so Data() holds no half-edited row.
    CheckBrowseMode();
    Data().saveToFile(path, format);
    m_arquivoMarcado = QFileInfo(path).absoluteFilePath();
    // The mark is read back from disk, because saveToFile writes the bytes itself.
    m_marcaArquivo = MarcaArquivo::atual(path);
}

void ClientDataSet::SalvaSeInalterado(const QString& path, DataPacketFormat)
{
    CheckBrowseMode();
    const QString absoluto = QFileInfo(path).absoluteFilePath();
    // Saving to a path other than the last one loaded or saved uses the mark of a missing file, so
    // the save succeeds only while no file exists there.
    const MarcaArquivo lida = absoluto == m_arquivoMarcado ? m_marcaArquivo : MarcaArquivo();
    m_marcaArquivo = GravaSeInalterado(path, Data().toXml(), lida);
    m_arquivoMarcado = absoluto;
}

// ---------------------------------------------------------------- order and filter

std::vector<ClientDataSet::Chave> ClientDataSet::chavesCampos(const QString& campos, LocateOptions opcoes) const
{
    std::vector<Chave> r;
    for (const QString& nome : separaCampos(campos)) {
        const Field& f = FieldByName(nome);
        // Every name must be a field (FieldByName throws otherwise). The keys are ascending, and
        // ignore case only with loCaseInsensitive.
        r.push_back({f.Index(), f.DataType(), false, (opcoes & loCaseInsensitive) != 0});
    }
    return r;
}

std::vector<ClientDataSet::Chave> ClientDataSet::chavesIndice() const
{
    std::vector<Chave> r;
    // Index field names take precedence over a named index; unknown names are skipped, and the
    // keys sort ascending and with case.
    if (!m_camposIndice.isEmpty()) {
        for (const QString& nome : separaCampos(m_camposIndice)) {
            const Field* f = FindField(nome);
            if (f)
                r.push_back({f->Index(), f->DataType(), false, false});
        }
        return r;
    }
    if (m_nomeIndice.isEmpty())
        return r;
    for (const IndexDef& d : m_indices) {
        if (d.name.compare(m_nomeIndice, Qt::CaseInsensitive) != 0)
            continue;
        for (const QString& nome : separaCampos(d.fields)) {
            const Field* f = FindField(nome);
            if (!f)
                continue;
            // A field sorts descending when the whole index does or when the index's descending
            // list names it; the same holds for ignoring case.
            const bool desc = (d.options & ixDescending) || contemCampo(d.descFields, nome);
            const bool ci = (d.options & ixCaseInsensitive) || contemCampo(d.caseInsFields, nome);
            r.push_back({f->Index(), f->DataType(), desc, ci});
        }
        break;
    }
    return r;
}

int ClientDataSet::compara(const std::vector<Chave>& chaves, const QVariantList& a, const QVariantList& b) const
{
    for (const Chave& c : chaves) {
        // The first key that differs decides the order, and a descending key reverses its result.
        int r = comparaValor(c.tipo, a[c.campo], b[c.campo], c.semCaixa);
        if (r != 0)
            return c.desc ? -r : r;
    }
    return 0;
}

void ClientDataSet::reconstroiVisao(Registro* manter)
{
    const int posAnterior = m_pos;
    m_visao.clear();
    m_visao.reserve(m_registros.size());
    // Deleted records and those the filter rejects are never in the view.
    for (auto& r : m_registros)
        if (r->status != UpdateStatus::Deleted && aceita(r.get()))
            m_visao.push_back(r.get());
    const std::vector<Chave> chaves = chavesIndice();
    if (!chaves.empty())
        std::stable_sort(m_visao.begin(), m_visao.end(), [&](const Registro* a, const Registro* b) {
            return compara(chaves, a->valores, b->valores) < 0;
        });
    m_pos = -1;
    if (manter) {
        auto it = std::find(m_visao.begin(), m_visao.end(), manter);
        if (it != m_visao.end())
            m_pos = int(it - m_visao.begin());
    }
    // When the kept record is gone, the old position is clamped: a cursor on row 7 of a view now 5
    // rows long moves to row 4 (index).
    if (m_pos < 0 && !m_visao.empty())
        m_pos = std::clamp(posAnterior, 0, int(m_visao.size()) - 1);
    m_bof = m_pos <= 0;
    // EOF is set only for an empty view; a rebuild never leaves the cursor past the last row.
    m_eof = m_visao.empty();
}

// Puts a record whose values changed at its place in the current order, or
// takes it out when the filter no longer accepts it.
void ClientDataSet::posicionaNaVisao(Registro* r, bool novo)
{
    // A new record is not searched for; the current row is checked first, to avoid a scan.
    auto it = novo ? m_visao.end()
        : m_pos >= 0 && m_pos < int(m_visao.size()) && m_visao[size_t(m_pos)] == r
        ? m_visao.begin() + m_pos
        : std::find(m_visao.begin(), m_visao.end(), r);
    int antes = -1;
    if (it != m_visao.end()) {
        antes = int(it - m_visao.begin());
        m_visao.erase(it);
    }
    if (!aceita(r)) {
        if (m_visao.empty())
            m_pos = -1;
        else
            m_pos = std::clamp(antes < 0 ? m_pos : antes, 0, int(m_visao.size()) - 1);
        return;
    }
    const std::vector<Chave> chaves = chavesIndice();
    size_t pos;
    if (!chaves.empty()) {
        // upper_bound places the record after any with equal keys.
        pos = size_t(std::upper_bound(m_visao.begin(), m_visao.end(), r,
                                      [&](const Registro* a, const Registro* b) {
                                          return compara(chaves, a->valores, b->valores) < 0;
                                      })
                     - m_visao.begin());
    } else if (antes >= 0) {
        pos = size_t(antes);
    } else if (m_inserirAntes) {
        auto alvo = std::find(m_visao.begin(), m_visao.end(), m_inserirAntes);
        pos = size_t(alvo - m_visao.begin());
    } else {
        pos = m_visao.size();
    }
    m_visao.insert(m_visao.begin() + qsizetype(pos), r);
    m_pos = int(pos);
}

void ClientDataSet::AddIndex(const QString& name, const QString& fields, IndexOptions options,
                             const QString& descFields, const QString& caseInsFields)
{
    // Field names are checked only on an open dataset, because a closed one may not yet have its
    // fields.
    for (const QString& nome : separaCampos(fields))
        if (Active())
            FieldByName(nome);
    // Redefining an index removes the old one first, and if it was the current index DeleteIndex
    // also clears it as current.
    DeleteIndex(name);
    m_indices.push_back({name, fields, options, descFields, caseInsFields});
}

void ClientDataSet::DeleteIndex(const QString& name)
{
    m_indices.erase(std::remove_if(m_indices.begin(), m_indices.end(),
                                   [&](const IndexDef& d) { return d.name.compare(name, Qt::CaseInsensitive) == 0; }),
                    m_indices.end());
    if (m_nomeIndice.compare(name, Qt::CaseInsensitive) == 0)
        SetIndexName({});
}

void ClientDataSet::ClearIndexDefs()
{
    m_indices.clear();
    if (!m_nomeIndice.isEmpty())
        SetIndexName({});
}

void ClientDataSet::SetIndexName(const QString& name)
{
    if (!name.isEmpty()) {
        bool achou = false;
        for (const IndexDef& d : m_indices)
            if (d.name.compare(name, Qt::CaseInsensitive) == 0)
                achou = true;
        if (!achou)
            throw ErroDataSet(QStringLiteral("Index '%1' not found").arg(name));
    }
    // The edit in progress is posted or cancelled before the view is sorted again.
    if (Active())
        CheckBrowseMode();
    m_nomeIndice = name;
    // A named index and index field names exclude each other: setting one clears the other.
    m_camposIndice.clear();
    if (Active())
        reordenaVisao();
}

void ClientDataSet::SetIndexFieldNames(const QString& fields)
{
    if (Active()) {
        for (const QString& nome : separaCampos(fields))
            FieldByName(nome);
        CheckBrowseMode();
    }
    m_camposIndice = fields;
    m_nomeIndice.clear();
    if (Active())
        reordenaVisao();
}

QString ClientDataSet::CurrentIndexFields() const
{
    if (!m_camposIndice.isEmpty())
        return m_camposIndice;
    for (const IndexDef& d : m_indices)
        if (!m_nomeIndice.isEmpty() && d.name.compare(m_nomeIndice, Qt::CaseInsensitive) == 0)
            return d.fields;
    return {};
}

void ClientDataSet::SetFilter(std::function<bool(ClientDataSet&)> predicate)
{
    m_filtro = std::move(predicate);
    // A new predicate is applied at once only while filtering is switched on.
    if (m_filtrado)
        Refilter();
}

void ClientDataSet::SetFiltered(bool v)
{
    if (v == m_filtrado)
        return;
    m_filtrado = v;
    Refilter();
}

void ClientDataSet::Refilter()
{
    if (!Active())
        return;
    CheckBrowseMode();
    Registro* atual = m_pos >= 0 ? m_visao[size_t(m_pos)] : nullptr;
    notifica(EventoDataSet::AntesMudanca);
    try {
        reconstroiVisao(atual);
    } catch (...) {
        // When the filter throws, filtering is switched off and the view is rebuilt unfiltered
        // before the exception goes on.
        m_filtrado = false;
        reconstroiVisao(atual);
        notifica(EventoDataSet::DepoisMudanca);
        throw;
    }
    // a new filter starts on the first record shown
    m_pos = m_visao.empty() ? -1 : 0;
    m_bof = true;
    m_eof = m_visao.empty();
    notifica(EventoDataSet::DepoisMudanca);
    if (AfterScroll)
        AfterScroll(*this);
}

// ---------------------------------------------------------------- navigation

int ClientDataSet::RecNo() const
{
    // Row numbers start at 1; -1 while inserting or when there is no row.
    if (!Active() || m_estado == DataSetState::Insert || m_pos < 0)
        return -1;
    return m_pos + 1;
}

void ClientDataSet::vaiPara(int pos, bool eventos)
{
    if (eventos && BeforeScroll)
        BeforeScroll(*this);
    // Any position is clamped to the view, and an empty view leaves no current row.
    m_pos = m_visao.empty() ? -1 : std::clamp(pos, 0, int(m_visao.size()) - 1);
    notifica(EventoDataSet::Rolagem);
    if (eventos && AfterScroll)
        AfterScroll(*this);
}

void ClientDataSet::SetRecNo(int recNo)
{
    exigeNavegacao();
    CheckBrowseMode();
    // On an empty view nothing moves and no scroll handlers run.
    if (m_visao.empty())
        return;
    // An out-of-range number clamps: 0 gives the first row, and 99 in a 10-row view gives the
    // last.
    vaiPara(recNo - 1);
    m_bof = m_eof = false;
}

void ClientDataSet::First()
{
    exigeNavegacao();
    CheckBrowseMode();
    vaiPara(0);
    m_bof = true;
    m_eof = m_visao.empty();
}

void ClientDataSet::Last()
{
    exigeNavegacao();
    CheckBrowseMode();
    vaiPara(int(m_visao.size()) - 1);
    m_bof = m_visao.empty();
    m_eof = true;
}

void ClientDataSet::Next()
{
    MoveBy(1);
}

void ClientDataSet::Prior()
{
    MoveBy(-1);
}

int ClientDataSet::MoveBy(int distance)
{
    exigeNavegacao();
    CheckBrowseMode();
    if (m_visao.empty()) {
        m_bof = m_eof = true;
        return 0;
    }
    // For example, in a 3-row view on index 1, MoveBy(5) aims at 6, lands on 2, returns 1 and sets
    // EOF.
    const int destino = m_pos + distance;
    const int limitado = std::clamp(destino, 0, int(m_visao.size()) - 1);
    const int movido = limitado - m_pos;
    if (movido != 0)
        vaiPara(limitado);
    // BOF also holds when a backward move was already on the first row; a forward move always
    // clears BOF, and a backward one always clears EOF.
    m_bof = destino < 0 || (distance < 0 && movido == 0 && m_pos == 0);
    m_eof = destino >= int(m_visao.size());
    if (distance > 0)
        m_bof = false;
    if (distance < 0)
        m_eof = false;
    return movido;
}

ClientDataSet::Bookmark ClientDataSet::GetBookmark() const
{
    if (!Active() || m_pos < 0)
        return nullptr;
    // A bookmark is the record's address, valid while that record is in the view.
    return m_visao[size_t(m_pos)];
}

bool ClientDataSet::BookmarkValid(Bookmark b) const
{
    return b && std::find(m_visao.begin(), m_visao.end(), static_cast<const Registro*>(b)) != m_visao.end();
}

void ClientDataSet::GotoBookmark(Bookmark b)
{
    exigeNavegacao();
    CheckBrowseMode();
    auto it = std::find(m_visao.begin(), m_visao.end(), static_cast<const Registro*>(b));
    // A null bookmark, or one whose record has left the view, is an error.
    if (!b || it == m_visao.end())
        throw ErroDataSet(QStringLiteral("Record not found"));
    vaiPara(int(it - m_visao.begin()));
    m_bof = m_eof = false;
}

// ---------------------------------------------------------------- search

// Row of the first record (in the current order) whose fields match the
// values; through the current index when it sorts on those fields, by a scan
// otherwise.
int ClientDataSet::buscaLinha(const QString& campos, const QVariantList& valores, LocateOptions opcoes) const
{
    std::vector<Chave> chaves = chavesCampos(campos, opcoes);
    // Each field needs exactly one value, and an empty field list is refused the same way.
    if (chaves.empty() || int(chaves.size()) != valores.size())
        throw ErroDataSet(QStringLiteral("Locate: the number of values does not match the fields"));
    const bool parcial = (opcoes & loPartialKey) != 0;
    const int ultimo = int(chaves.size()) - 1;
    // A partial key applies only to the last field, and only when that field holds text.
    const bool ultimoParcial = parcial && ehTexto(chaves[ultimo].tipo);

    // probe record with the values converted to the fields' types
    QVariantList sonda;
    sonda.resize(qsizetype(m_campos.size()));
    for (int i = 0; i <= ultimo; ++i) {
        const Field& f = *m_campos[size_t(chaves[i].campo)];
        if (i == ultimo && ultimoParcial)
            sonda[chaves[i].campo] = valores[i].isNull() ? QVariant(QMetaType::fromType<QString>()) : QVariant(valores[i].toString());
        else
            sonda[chaves[i].campo] = f.Converte(valores[i], Field::TextoLongo::Corta);
    }
    const auto confere = [&](const QVariantList& v) {
        for (int i = 0; i <= ultimo; ++i) {
            const Chave& c = chaves[i];
            if (i == ultimo && ultimoParcial) {
                const QVariant& a = v[c.campo];
                const QVariant& p = sonda[c.campo];
                // A null prefix matches only nulls, and a null value matches only an empty prefix.
                if (p.isNull())
                    return a.isNull();
                if (a.isNull())
                    return p.toString().isEmpty();
                if (!a.toString().startsWith(p.toString(), c.semCaixa ? Qt::CaseInsensitive : Qt::CaseSensitive))
                    return false;
            } else if (comparaValor(c.tipo, v[c.campo], sonda[c.campo], c.semCaixa) != 0) {
                return false;
            }
        }
        return true;
    };

    // the current index serves when it begins with the same fields, compared the same way
    std::vector<Chave> indice = chavesIndice();
    // The index serves only when its leading fields are the searched fields in the same order,
    // text compared with the same case rule, and not for a partial key on a descending field.
    bool usaIndice = indice.size() >= chaves.size();
    for (size_t i = 0; usaIndice && i < chaves.size(); ++i) {
        const bool texto = ehTexto(chaves[i].tipo);
        usaIndice = indice[i].campo == chaves[i].campo && (!texto || indice[i].semCaixa == chaves[i].semCaixa)
            && !(int(i) == ultimo && ultimoParcial && indice[i].desc);
    }
    if (usaIndice) {
        indice.resize(chaves.size());
        // lower_bound finds the first record not before the probe. A prefix sorts before the texts
        // it begins, so searching "AB" in "AA", "ABC", "ABD" lands on "ABC".
        auto it = std::lower_bound(m_visao.begin(), m_visao.end(), sonda,
                                   [&](const Registro* r, const QVariantList& s) {
                                       return compara(indice, r->valores, s) < 0;
                                   });
        // Matching records sit together in index order, so checking the first candidate is enough.
        if (it != m_visao.end() && confere((*it)->valores))
            return int(it - m_visao.begin());
        return -1;
    }
    // Without a usable index the view is scanned in its current order.
    for (size_t i = 0; i < m_visao.size(); ++i)
        if (confere(m_visao[i]->valores))
            return int(i);
    return -1;
}

bool ClientDataSet::Locate(const QString& keyFields, const QVariantList& values, LocateOptions options)
{
    exigeNavegacao();
    CheckBrowseMode();
    const int linha = buscaLinha(keyFields, values, options);
    if (linha < 0)
        return false;
    vaiPara(linha);
    m_bof = m_eof = false;
    return true;
}

QVariant ClientDataSet::Lookup(const QString& keyFields, const QVariantList& values, const QString& resultFields)
{
    exigeNavegacao();
    // Lookup does not move the cursor and does not end an edit; it matches exactly and with case.
    const int linha = buscaLinha(keyFields, values, 0);
    const QStringList nomes = separaCampos(resultFields);
    if (linha < 0)
        return {};
    const Registro* r = m_visao[size_t(linha)];
    // One result field gives its value, several give a list, and a record not found gives an
    // invalid QVariant.
    if (nomes.size() == 1)
        return r->valores[FieldByName(nomes[0]).Index()];
    QVariantList lista;
    for (const QString& n : nomes)
        lista.append(r->valores[FieldByName(n).Index()]);
    return lista;
}

bool ClientDataSet::FindKey(const QVariantList& values)
{
    exigeNavegacao();
    CheckBrowseMode();
    const QStringList campos = separaCampos(CurrentIndexFields());
    if (campos.isEmpty())
        throw ErroDataSet(QStringLiteral("No index currently active"));
    if (values.size() > campos.size())
        throw ErroDataSet(QStringLiteral("FindKey: too many values"));
    // The values take the leading index fields: with index "A;B;C" and two values, the search is
    // on "A;B". An empty list fails in buscaLinha.
    const int linha = buscaLinha(campos.mid(0, values.size()).join(u';'), values, 0);
    if (linha < 0)
        return false;
    vaiPara(linha);
    m_bof = m_eof = false;
    return true;
}

void ClientDataSet::FindNearest(const QVariantList& values)
{
    exigeNavegacao();
    CheckBrowseMode();
    std::vector<Chave> indice = chavesIndice();
    if (indice.empty())
        throw ErroDataSet(QStringLiteral("No index currently active"));
    if (values.size() < int(indice.size()))
        indice.resize(size_t(values.size()));
    QVariantList sonda;
    sonda.resize(qsizetype(m_campos.size()));
    for (size_t i = 0; i < indice.size(); ++i)
        sonda[indice[i].campo] = m_campos[size_t(indice[i].campo)]->Converte(values[qsizetype(i)], Field::TextoLongo::Corta);
    auto it = std::lower_bound(m_visao.begin(), m_visao.end(), sonda,
                               [&](const Registro* r, const QVariantList& s) { return compara(indice, r->valores, s) < 0; });
    if (m_visao.empty())
        return;
    // The first record at or after the probe becomes current; past all of them, the last.
    vaiPara(it == m_visao.end() ? int(m_visao.size()) - 1 : int(it - m_visao.begin()));
    m_bof = m_eof = false;
}

// ---------------------------------------------------------------- editing

void ClientDataSet::CheckBrowseMode()
{
    if (m_estado == DataSetState::Edit || m_estado == DataSetState::Insert) {
        // A modified buffer is posted and an unmodified one is cancelled, so merely opening an
        // edit never logs a change.
        if (m_modificado)
            Post();
        else
            Cancel();
    }
}

void ClientDataSet::Append()
{
    exigeAtivo();
    if (!CanModify())
        throw ErroDataSet(QStringLiteral("Cannot modify a read-only dataset"));
    CheckBrowseMode();
    if (BeforeInsert)
        BeforeInsert(*this);
    m_inserirAntes = nullptr;
    m_buffer.clear();
    for (const auto& f : m_campos)
        m_buffer.append(QVariant(tipoValor(f->DataType())));
    m_estado = DataSetState::Insert;
    m_modificado = false;
    // If OnNewRecord or a calculation throws, the insert is abandoned silently: cancelaInsercao
    // returns to Browse without notifying observers.
    try {
        if (OnNewRecord)
            OnNewRecord(*this);
        calcula(m_buffer);
    } catch (...) {
        cancelaInsercao();
        throw;
    }
    m_modificado = false; // the defaults alone do not make a record to post
    notifica(EventoDataSet::Estado);
    notifica(EventoDataSet::Registro);
    if (AfterInsert)
        AfterInsert(*this);
}

void ClientDataSet::Insert()
{
    exigeAtivo();
    // The edit is settled first, because posting may move the cursor before the current row is
    // read.
    CheckBrowseMode();
    Registro* antes = m_pos >= 0 ? m_visao[size_t(m_pos)] : nullptr;
    Append();
    // Set after Append, which clears it, so Post and posicionaNaVisao place the new record before
    // the row that was current.
    m_inserirAntes = antes;
}

void ClientDataSet::cancelaInsercao()
{
    m_estado = DataSetState::Browse;
    m_buffer.clear();
    m_inserirAntes = nullptr;
    m_modificado = false;
}

void ClientDataSet::Edit()
{
    exigeAtivo();
    if (m_estado == DataSetState::Edit || m_estado == DataSetState::Insert)
        return;
    if (!CanModify())
        throw ErroDataSet(QStringLiteral("Cannot modify a read-only dataset"));
    // Editing an empty view starts an insert instead.
    if (m_visao.empty() || m_pos < 0) {
        Insert();
        return;
    }
    if (BeforeEdit)
        BeforeEdit(*this);
    m_editado = m_visao[size_t(m_pos)];
    // The buffer is a copy, so the record itself changes only when Post runs.
    m_buffer = m_editado->valores;
    m_estado = DataSetState::Edit;
    m_modificado = false;
    notifica(EventoDataSet::Estado);
    if (AfterEdit)
        AfterEdit(*this);
}

void ClientDataSet::checaObrigatorios()
{
    // Only data fields are checked, because calculated values are not saved.
    for (const auto& f : m_campos)
        if (f->Required() && f->Kind() == FieldKind::Data && m_buffer[f->Index()].isNull())
            throw ErroDataSet(QStringLiteral("Field '%1' must have a value").arg(f->DisplayLabel()),
                              CausaErroBanco::NaoNulo);
}

void ClientDataSet::Post()
{
    if (m_estado != DataSetState::Edit && m_estado != DataSetState::Insert)
        return;
    if (BeforePost)
        BeforePost(*this);
    for (;;) {
        try {
            checaObrigatorios();
            break;
        } catch (const ErroDataSet& e) {
            DataAction acao = DataAction::Fail;
            if (OnPostError)
                OnPostError(*this, e, acao);
            // After OnPostError fills in the value, Retry runs the check again; any other action
            // leaves with the error, calling Abort() first for Abort.
            if (acao == DataAction::Retry)
                continue;
            if (acao == DataAction::Abort)
                Abort();
            throw;
        }
    }

    const bool inserindo = m_estado == DataSetState::Insert;
    // With an index or a filter, a changed record may move or leave the view, so observers get a
    // full change instead of a row update.
    const bool temOrdem = !chavesIndice().empty() || (m_filtrado && m_filtro);
    Registro* r = nullptr;
    if (inserindo) {
        notifica(EventoDataSet::AntesMudanca);
        auto novo = std::make_unique<Registro>();
        novo->valores = std::move(m_buffer);
        // With the change log off, the new record stays Unmodified and is never sent by
        // ApplyUpdates.
        if (m_logaAlteracoes) {
            novo->status = UpdateStatus::Inserted;
            novo->ordem = ++m_sequencia;
        }
        r = novo.get();
        auto onde = m_registros.end();
        // The record is also placed before the Insert row in m_registros, so an unsorted view
        // keeps that order after a rebuild.
        if (m_inserirAntes)
            onde = std::find_if(m_registros.begin(), m_registros.end(),
                                [&](const std::unique_ptr<Registro>& x) { return x.get() == m_inserirAntes; });
        m_registros.insert(onde, std::move(novo));
        m_estado = DataSetState::Browse;
        posicionaNaVisao(r, true);
        m_inserirAntes = nullptr;
        m_bof = m_eof = false;
        if (m_visao.empty())
            m_bof = m_eof = true;
    } else {
        r = m_editado;
        bool mudou = false;
        // Only an actual change of value logs the record, so posting the same values leaves it
        // Unmodified.
        for (int i = 0; i < r->valores.size(); ++i)
            if (!iguais(r->valores[i], m_buffer[i])) {
                mudou = true;
                break;
            }
        if (mudou && temOrdem)
            notifica(EventoDataSet::AntesMudanca);
        // Only the first change copies the original values; an Inserted record stays Inserted and
        // has none.
        if (mudou && m_logaAlteracoes && r->status == UpdateStatus::Unmodified) {
            r->antigos = r->valores;
            r->status = UpdateStatus::Modified;
            r->ordem = ++m_sequencia;
        }
        r->valores = std::move(m_buffer);
        m_estado = DataSetState::Browse;
        m_editado = nullptr;
        if (mudou && temOrdem) {
            posicionaNaVisao(r);
            notifica(EventoDataSet::DepoisMudanca);
        } else {
            notifica(EventoDataSet::Registro);
        }
    }
    if (inserindo)
        notifica(EventoDataSet::DepoisMudanca);
    m_buffer.clear();
    m_modificado = false;
    notifica(EventoDataSet::Estado);
    if (AfterPost)
        AfterPost(*this);
}

void ClientDataSet::Cancel()
{
    if (m_estado != DataSetState::Edit && m_estado != DataSetState::Insert)
        return;
    if (BeforeCancel)
        BeforeCancel(*this);
    // Cancelling an insert returns to the row that was current, so the scroll handler runs for it.
    const bool inserindo = m_estado == DataSetState::Insert;
    m_estado = DataSetState::Browse;
    m_buffer.clear();
    m_editado = nullptr;
    m_inserirAntes = nullptr;
    m_modificado = false;
    notifica(EventoDataSet::Registro);
    notifica(EventoDataSet::Estado);
    if (AfterCancel)
        AfterCancel(*this);
    if (inserindo && AfterScroll)
        AfterScroll(*this);
}

void ClientDataSet::Delete()
{
    exigeAtivo();
    // Deleting a record not yet posted just cancels the insert.
    if (m_estado == DataSetState::Insert) {
        Cancel();
        return;
    }
    if (!CanModify())
        throw ErroDataSet(QStringLiteral("Cannot modify a read-only dataset"));
    if (m_estado == DataSetState::Edit)
        Cancel();
    if (m_visao.empty() || m_pos < 0)
        throw ErroDataSet(QStringLiteral("Cannot perform this operation on an empty dataset"));
    if (BeforeDelete)
        BeforeDelete(*this);
    notifica(EventoDataSet::AntesMudanca);
    Registro* r = m_visao[size_t(m_pos)];
    m_visao.erase(m_visao.begin() + m_pos);
    // With the log on, the record stays in m_registros as Deleted, with its read values in
    // antigos. A record inserted since the last apply, or any record with the log off, is removed
    // outright, so an insert that is then deleted leaves nothing to apply.
    if (m_logaAlteracoes && r->status != UpdateStatus::Inserted) {
        if (r->status == UpdateStatus::Unmodified)
            r->antigos = r->valores;
        r->status = UpdateStatus::Deleted;
        r->ordem = ++m_sequencia;
    } else {
        r->remover = true;
        apagaRegistro(nullptr);
    }
    // The cursor keeps its index and so moves to the next row, or to the new last row when the
    // last one was deleted.
    if (m_pos >= int(m_visao.size()))
        m_pos = int(m_visao.size()) - 1;
    m_bof = m_pos <= 0;
    m_eof = m_visao.empty();
    notifica(EventoDataSet::DepoisMudanca);
    if (AfterDelete)
        AfterDelete(*this);
    if (AfterScroll)
        AfterScroll(*this);
}

// Takes out every record marked for removal (from the view too).
void ClientDataSet::apagaRegistro(Registro*)
{
    // The view is cleaned before m_registros, because its pointers read the flags of records that
    // m_registros owns and frees.
    m_visao.erase(std::remove_if(m_visao.begin(), m_visao.end(), [](const Registro* r) { return r->remover; }),
                  m_visao.end());
    m_registros.erase(std::remove_if(m_registros.begin(), m_registros.end(),
                                     [](const std::unique_ptr<Registro>& r) { return r->remover; }),
                      m_registros.end());
}

void ClientDataSet::AppendRecord(const QVariantList& values)
{
    Append();
    try {
        int i = 0;
        // Values go to the non-calculated fields in order: fewer values leave the rest at their
        // defaults, and extra ones are ignored.
        for (const auto& f : m_campos) {
            if (f->IsCalculated())
                continue;
            if (i >= values.size())
                break;
            f->SetValue(values[i++]);
        }
        Post();
    } catch (...) {
        // On any failure the unfinished insert is cancelled before the error goes on.
        if (m_estado == DataSetState::Insert)
            Cancel();
        throw;
    }
}

// ---------------------------------------------------------------- change log

int ClientDataSet::ChangeCount() const
{
    int n = 0;
    for (const auto& r : m_registros)
        if (r->status != UpdateStatus::Unmodified)
            ++n;
    return n;
}

UpdateStatus ClientDataSet::GetUpdateStatus() const
{
    // A record being inserted reports Inserted before it is posted.
    if (m_estado == DataSetState::Insert)
        return UpdateStatus::Inserted;
    if (m_pos < 0 || !Active())
        return UpdateStatus::Unmodified;
    return m_visao[size_t(m_pos)]->status;
}

void ClientDataSet::CancelUpdates()
{
    if (!Active())
        return;
    if (m_estado == DataSetState::Edit || m_estado == DataSetState::Insert)
        Cancel();
    Registro* atual = m_pos >= 0 ? m_visao[size_t(m_pos)] : nullptr;
    notifica(EventoDataSet::AntesMudanca);
    for (auto& r : m_registros) {
        switch (r->status) {
        // Inserted records go away, and modified and deleted ones get their read values back; the
        // current row is kept unless it was one of the removed ones.
        case UpdateStatus::Inserted:
            r->remover = true;
            if (r.get() == atual)
                atual = nullptr;
            break;
        case UpdateStatus::Modified:
        case UpdateStatus::Deleted:
            restauraOriginal(r.get());
            break;
        case UpdateStatus::Unmodified:
            break;
        }
    }
    apagaRegistro(nullptr);
    reconstroiVisao(atual);
    notifica(EventoDataSet::DepoisMudanca);
}

void ClientDataSet::restauraOriginal(Registro* r)
{
    // For a record modified and then deleted, antigos still hold the values as read, so it comes
    // back unedited.
    r->valores = std::move(r->antigos);
    r->antigos.clear();
    r->status = UpdateStatus::Unmodified;
    // Calculated fields are refreshed from the restored values.
    calcula(r->valores);
}

void ClientDataSet::RevertRecord()
{
    if (!Active())
        return;
    if (m_estado == DataSetState::Edit || m_estado == DataSetState::Insert)
        Cancel();
    if (m_pos < 0)
        return;
    // Only the current row can be reverted, so a deleted record, which is out of the view, cannot
    // be reverted this way.
    Registro* r = m_visao[size_t(m_pos)];
    if (r->status == UpdateStatus::Unmodified)
        return;
    notifica(EventoDataSet::AntesMudanca);
    if (r->status == UpdateStatus::Inserted) {
        r->remover = true;
        apagaRegistro(nullptr);
        reconstroiVisao(nullptr);
    } else {
        restauraOriginal(r);
        reconstroiVisao(r);
    }
    notifica(EventoDataSet::DepoisMudanca);
}

void ClientDataSet::MergeChangeLog()
{
    if (!Active())
        return;
    // Every change counts as applied: nothing is sent, deleted records are removed and the rest
    // become Unmodified.
    for (auto& r : m_registros)
        aplicaResultado(r.get(), true);
    apagaRegistro(nullptr);
}

std::vector<ClientDataSet::Registro*> ClientDataSet::alteracoesEmOrdem() const
{
    std::vector<Registro*> r;
    for (const auto& x : m_registros)
        if (x->status != UpdateStatus::Unmodified)
            r.push_back(x.get());
    // Stable, although every logged change gets its own order number.
    std::stable_sort(r.begin(), r.end(), [](const Registro* a, const Registro* b) { return a->ordem < b->ordem; });
    return r;
}

void ClientDataSet::aplicaResultado(Registro* r, bool ok)
{
    // A failed change stays in the log, unchanged, for a later apply.
    if (!ok)
        return;
    if (r->status == UpdateStatus::Deleted)
        r->remover = true;
    r->status = UpdateStatus::Unmodified;
    r->antigos.clear();
}

int ClientDataSet::ApplyUpdates(int maxErrors)
{
    if (!Active())
        return 0; // nothing pending
    if (!m_provider)
        throw ErroDataSet(QStringLiteral("%1: Missing data provider or data packet")
                              .arg(m_nome.isEmpty() ? QStringLiteral("ClientDataSet") : m_nome));
    CheckBrowseMode();
    const std::vector<Registro*> alteracoes = alteracoesEmOrdem();
    if (alteracoes.empty())
        return 0;

    std::vector<FonteDataSet::Alteracao> lista;
    lista.reserve(alteracoes.size());
    for (Registro* r : alteracoes) {
        FonteDataSet::Alteracao a;
        a.tipo = r->status == UpdateStatus::Inserted ? UpdateKind::Insert
            : r->status == UpdateStatus::Deleted     ? UpdateKind::Delete
                                                     : UpdateKind::Modify;
        // These pointers point into the records, so they stay valid only until the records change;
        // the provider uses them during Aplica alone.
        a.antigos = a.tipo == UpdateKind::Insert ? nullptr : &r->antigos;
        a.novos = a.tipo == UpdateKind::Delete ? nullptr : &r->valores;
        lista.push_back(a);
    }
    const std::vector<FonteDataSet::Resultado> resultados = m_provider->Aplica(*this, lista, maxErrors);

    Registro* atual = m_pos >= 0 ? m_visao[size_t(m_pos)] : nullptr;
    notifica(EventoDataSet::AntesMudanca);
    int erros = 0;
    std::vector<size_t> falhas;
    for (size_t i = 0; i < alteracoes.size(); ++i) {
        // Results match changes by position; a change with no result counts as not tried, stays
        // pending and is not counted as an error.
        const auto estado = i < resultados.size() ? resultados[i].estado : FonteDataSet::Resultado::NaoTentada;
        if (estado == FonteDataSet::Resultado::Aplicada) {
            aplicaResultado(alteracoes[i], true);
        } else if (estado == FonteDataSet::Resultado::Falhou) {
            ++erros;
            falhas.push_back(i);
        }
    }

    QStringList nomes;
    std::vector<int> indicesDados;
    for (const auto& f : m_campos)
        if (f->Kind() != FieldKind::Calculated) {
            nomes.append(f->FieldName());
            indicesDados.push_back(f->Index());
        }
    const auto extrai = [&](const QVariantList& v) {
        QVariantList l;
        for (int i : indicesDados)
            l.append(v.value(i));
        return l;
    };

    try {
        for (size_t i : falhas) {
            Registro* r = alteracoes[i];
            ErroReconcile e;
            e.message = resultados[i].erro;
            e.causa = resultados[i].causa;
            e.kind = lista[i].tipo;
            e.fieldNames = nomes;
            // An insert has no old values, so the handler gets a list of nulls of the same width.
            if (lista[i].tipo != UpdateKind::Insert)
                e.oldValues = extrai(r->antigos);
            else
                for (int k = 0; k < nomes.size(); ++k)
                    e.oldValues.append(QVariant());
            e.newValues = extrai(r->valores);
            ReconcileAction acao = ReconcileAction::Skip;
            if (OnReconcileError)
                OnReconcileError(*this, e, e.kind, acao);
            // Abort stops handling the remaining failures, which stay in the log.
            if (acao == ReconcileAction::Abort)
                break;
            // Correct writes the handler's new values into the record without changing its status,
            // so it is sent again on the next apply; a delete cannot be corrected.
            if (acao == ReconcileAction::Correct && e.kind != UpdateKind::Delete) {
                for (size_t k = 0; k < indicesDados.size() && qsizetype(k) < e.newValues.size(); ++k)
                    r->valores[indicesDados[k]] = m_campos[size_t(indicesDados[k])]->Converte(e.newValues[qsizetype(k)]);
                calcula(r->valores);
            } else if (acao == ReconcileAction::Cancel) {
                // Cancel undoes the change locally: an insert is removed, and a modification or
                // deletion gets its read values back.
                if (r->status == UpdateStatus::Inserted) {
                    r->remover = true;
                    if (r == atual)
                        atual = nullptr;
                } else {
                    restauraOriginal(r);
                }
            }
        }
    } catch (...) {
        // If a handler throws, the records already marked are still removed and the view is
        // rebuilt before the error goes on.
        apagaRegistro(nullptr);
        reconstroiVisao(atual);
        notifica(EventoDataSet::DepoisMudanca);
        throw;
    }
    // When the current record was removed, the rebuild falls back to the old position.
    if (atual && atual->remover)
        atual = nullptr;
    apagaRegistro(nullptr);
    reconstroiVisao(atual);
    notifica(EventoDataSet::DepoisMudanca);
    // The count includes failures that a handler later corrected or cancelled.
    return erros;
}

int ClientDataSet::SavePoint()
{
    exigeAtivo();
    CheckBrowseMode();
    auto s = std::make_unique<Instantaneo>();
    s->registros.reserve(m_registros.size());
    for (const auto& r : m_registros)
        s->registros.push_back(*r);
    s->sequencia = m_sequencia;
    m_savepoints.push_back(std::move(s));
    return int(m_savepoints.size()) - 1;
}

void ClientDataSet::SetSavePoint(int savePoint)
{
    exigeAtivo();
    if (savePoint < 0 || savePoint >= int(m_savepoints.size()))
        throw ErroDataSet(QStringLiteral("Invalid save point"));
    if (m_estado == DataSetState::Edit || m_estado == DataSetState::Insert)
        Cancel();
    const int pos = m_pos;
    notifica(EventoDataSet::AntesMudanca);
    const Instantaneo& s = *m_savepoints[size_t(savePoint)];
    m_visao.clear();
    m_registros.clear();
    // New Registro objects are created, so bookmarks taken before the restore are no longer valid.
    for (const Registro& r : s.registros)
        m_registros.push_back(std::make_unique<Registro>(r));
    // The counter never goes back, so changes made after the restore still sort after the restored
    // ones.
    m_sequencia = std::max(m_sequencia, s.sequencia);
    // Later save points are dropped, and the restored one stays available for another restore.
    m_savepoints.resize(size_t(savePoint) + 1);
    // The old index is restored so that reconstroiVisao, keeping no record, clamps to it.
    m_pos = pos;
    reconstroiVisao(nullptr);
    notifica(EventoDataSet::DepoisMudanca);
}

// ---------------------------------------------------------------- observers

int ClientDataSet::AdicionaObservador(std::function<void(EventoDataSet)> f)
{
    // Ids only grow and are never reused, so removing an old id cannot remove a newer observer.
    const int id = m_proximoObservador++;
    m_observadores.insert(id, std::move(f));
    return id;
}

void ClientDataSet::RemoveObservador(int id)
{
    m_observadores.remove(id);
}

void ClientDataSet::notifica(EventoDataSet e)
{
    if (m_observadores.isEmpty())
        return;
    if (m_controlesDesligados > 0) {
        // While controls are disabled, all events collapse into one pending flag.
        m_mudancaPendente = true;
        return;
    }
    const auto copia = m_observadores;
    for (const auto& f : copia)
        f(e);
}

void ClientDataSet::DisableControls()
{
    ++m_controlesDesligados;
}

void ClientDataSet::EnableControls()
{
    // An EnableControls without a matching DisableControls is ignored.
    if (m_controlesDesligados == 0)
        return;
    if (--m_controlesDesligados == 0 && m_mudancaPendente) {
        m_mudancaPendente = false;
        // One full set of events replays whatever was held back, so observers refresh everything
        // once.
        notifica(EventoDataSet::AntesMudanca);
        notifica(EventoDataSet::DepoisMudanca);
        notifica(EventoDataSet::Estado);
        notifica(EventoDataSet::Rolagem);
    }
}

QVariant ClientDataSet::ValorNaLinha(int linha, int campo) const
{
    if (!Active() || linha < 0 || linha >= int(m_visao.size()) || campo < 0 || campo >= int(m_campos.size()))
        return {};
    // The row being edited shows its unposted values; a row being inserted is not in the view.
    if (linha == m_pos && m_estado == DataSetState::Edit && campo < m_buffer.size())
        return m_buffer[campo];
    return m_visao[size_t(linha)]->valores.value(campo);
}

QString ClientDataSet::TextoNaLinha(int linha, int campo) const
{
    if (!Active() || linha < 0 || linha >= int(m_visao.size()) || campo < 0 || campo >= int(m_campos.size()))
        return {};
    if (linha == m_pos && (m_estado == DataSetState::Edit))
        return m_campos[size_t(campo)]->DisplayText();
    // DisplayText reads through Field::Value and valoresAtivos, so pointing m_calculando at the
    // row makes the field show that row without moving the cursor or changing state; the old
    // pointer is put back, on a throw too.
    auto* self = const_cast<ClientDataSet*>(this);
    QVariantList* anterior = self->m_calculando;
    self->m_calculando = &m_visao[size_t(linha)]->valores;
    QString texto;
    try {
        texto = m_campos[size_t(campo)]->DisplayText();
    } catch (...) {
        self->m_calculando = anterior;
        throw;
    }
    self->m_calculando = anterior;
    return texto;
}

} // namespace vivez
