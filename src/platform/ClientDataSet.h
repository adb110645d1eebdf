#pragma once
// The client dataset: an in-memory table with field definitions, a current
// record, sort indexes, a filter, calculated fields and a log of pending
// changes (inserts, modifications, deletes with their original values) that a
// provider applies to the database.
//
//   ClientDataSet cds;
//   cds.SetProvider(&provider);          // or SetData / LoadFromFile / CreateDataSet
//   cds.Params().ParamByName("CODIGO").SetValue(0);
//   cds.Open();
//   cds.Append(); cds.FieldByName("NOME").SetAsString("..."); cds.Post();
//   int erros = cds.ApplyUpdates(-1);    // inside the caller's transaction
//
// Errors raise ErroDataSet; event handlers stop an operation silently with
// Abort() (EAbort).
#include "platform/ArquivoCompartilhado.h"
#include "platform/ClientDataSetErro.h"
#include "platform/DataPacket.h"
#include "platform/Field.h"
#include "platform/Dinheiro.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QTime>
#include <QVariant>
#include <functional>
#include <memory>
#include <vector>


namespace vivez {

class ClientDataSet;
class DataSetProvider;

enum class DataSetState { Inactive, Browse, Edit, Insert, CalcFields, Filter };
enum class UpdateStatus { Unmodified, Modified, Inserted, Deleted };
enum class UpdateKind { Modify, Insert, Delete };

// What the dataset does with a change the database refused.
enum class ReconcileAction {
    Skip,    // leave the change pending, go on with the next one
    Abort,   // leave it and every later failed change pending, stop reconciling
    Correct, // keep the change pending with the (possibly corrected) new values
    Cancel,  // undo the change in the dataset (a deleted record comes back)
};
enum class DataAction { Fail, Abort, Retry };

enum LocateOption { loCaseInsensitive = 0x1, loPartialKey = 0x2 };
using LocateOptions = int;

enum IndexOption { ixPrimary = 0x1, ixUnique = 0x2, ixDescending = 0x4, ixCaseInsensitive = 0x8 };
using IndexOptions = int;

struct IndexDef {
    QString name;
    QString fields;         // "A;B"
    IndexOptions options = 0;
    QString descFields;     // fields sorted descending (all with ixDescending)
    QString caseInsFields;  // fields compared without case (all with ixCaseInsensitive)
};

// A change that failed, as the reconcile handler sees it. `newValues` may be
// changed by the handler: with ReconcileAction::Correct they replace the
// record's values.
struct ErroReconcile {
    QString message;           // the database's error text
    CausaErroBanco causa{};    // what the engine's codes said it was
    UpdateKind kind = UpdateKind::Modify;
    QStringList fieldNames;    // one name per value below
    QVariantList oldValues;    // original values (null for an insert)
    QVariantList newValues;    // new values (the original ones for a delete)

    QVariant oldValue(const QString& field) const;
    QVariant newValue(const QString& field) const;
};

// A query or command parameter (":NAME" in the SQL text).
class Param {
public:
    explicit Param(const QString& name = {}) : m_name(name) {}
    const QString& Name() const { return m_name; }
    const QVariant& Value() const { return m_value; }
    void SetValue(const QVariant& v) { m_value = v; }
    void SetAsInteger(int v) { m_value = v; }
    void SetAsString(const QString& v) { m_value = v; }
    void SetAsDate(const QDate& v) { m_value = v; }
    void SetAsFloat(double v) { m_value = v; }
    void Clear() { m_value = QVariant(); }
    bool IsNull() const { return m_value.isNull(); }

private:
    QString m_name;
    QVariant m_value;
};

class ParamList {
public:
    int Count() const { return int(m_itens.size()); }
    Param& operator[](int i) { return m_itens[size_t(i)]; }
    const Param& operator[](int i) const { return m_itens[size_t(i)]; }
    Param* FindParam(const QString& name);
    const Param* FindParam(const QString& name) const;
    Param& ParamByName(const QString& name); // raises ErroDataSet when absent
    Param& CreateParam(const QString& name);  // the existing one when present
    void Clear() { m_itens.clear(); }
    // The parameters named in an SQL text (":NAME" outside quotes and
    // comments), in order; values of names kept are kept.
    void ParseSQL(const QString& sql);
    static QStringList NamesInSQL(const QString& sql);

private:
    std::vector<Param> m_itens;
};

// What a client dataset asks of the provider it reads its rows from and
// applies its pending changes through (DataSetProvider, platform/Provider.h).
class FonteDataSet {
public:
    struct Alteracao {
        UpdateKind tipo = UpdateKind::Modify;
        const QVariantList* antigos = nullptr; // original values (modify, delete)
        const QVariantList* novos = nullptr;   // new values (modify, insert)
    };
    struct Resultado {
        enum Estado { NaoTentada, Aplicada, Falhou } estado = NaoTentada;
        QString erro;
        CausaErroBanco causa{};
    };
    // Runs the SQL text (the client's when given) with the parameters bound
    // by name (the client's values first, then the provider's).
    virtual DataPacket Busca(const QString& comandoCliente, const ParamList& paramsCliente) = 0;
    // Applies the changes in order; stops after more than maxErros failures
    // (-1: no limit) or when the provider's own handler says to.
    virtual std::vector<Resultado> Aplica(const ClientDataSet& ds, const std::vector<Alteracao>& alteracoes,
                                          int maxErros) = 0;

protected:
    ~FonteDataSet() = default;
};

// What the dataset tells its grids and other observers.
enum class EventoDataSet {
    AntesMudanca,  // the rows shown are about to change (open, close, sort, filter, insert, delete...)
    DepoisMudanca, // they changed: re-read everything
    Registro,      // values of the current record changed (edit, post of values in place)
    Rolagem,       // the current record moved
    Estado,        // the state changed (browse, edit, insert)
    Destruido,     // the dataset is being destroyed: forget it
};

class ClientDataSet {
public:
    using Evento = std::function<void(ClientDataSet&)>;

    ClientDataSet();
    ~ClientDataSet();
    ClientDataSet(const ClientDataSet&) = delete;
    ClientDataSet& operator=(const ClientDataSet&) = delete;

    QString Name() const { return m_nome; }
    void SetName(const QString& v) { m_nome = v; }

    // ---- structure
    // Declares a field that stays through Close and Open (a "persistent"
    // field): its settings (flags, label, required...) are kept when the data
    // comes from a query or packet with a column of the same name.
    // Calculated fields are declared with their kind. Only while inactive.
    Field& AddField(const QString& name, FieldType type, int size = 0, bool required = false,
                    FieldKind kind = FieldKind::Data);
    void ClearFields();
    int FieldCount() const { return int(m_campos.size()); }
    Field& Fields(int i) const { return *m_campos[size_t(i)]; }
    Field* FindField(const QString& name) const;
    Field& FieldByName(const QString& name) const; // raises ErroDataSet when absent

    // ---- opening and data
    void Open();   // through the provider, or from FileName when set
    void Close();  // with FileName set and pending changes: saves to it first
    bool Active() const { return m_estado != DataSetState::Inactive; }
    void SetActive(bool v) { v ? Open() : Close(); }
    void CreateDataSet(); // empty, from the declared fields
    void EmptyDataSet();  // every record and every pending change removed

    void SetProvider(FonteDataSet* p) { m_provider = p; }
    // The provider set, as the class its caller knows it by (a
    // DataSetProvider unless told otherwise); null when none or of another class.
    template <typename Fonte = DataSetProvider>
    Fonte* Provider() const { return dynamic_cast<Fonte*>(m_provider); }
    QString CommandText() const { return m_comando; }
    void SetCommandText(const QString& sql); // also sets Params from its ":NAME"s
    ParamList& Params() { return m_params; }

    // The current data (every record not deleted, in natural order) as a packet.
    DataPacket Data() const;
    void SetData(const DataPacket& p);
    QByteArray XMLData() const { return Data().toXml(); }
    void SetXMLData(const QByteArray& xml) { SetData(DataPacket::fromXml(xml)); }
    // Loads a file's packet; a file that cannot be read whole (a text longer
    // than a field declared here among them) raises ErroDataSet naming the
    // file, the row and the field, and nothing of it is loaded.
    void LoadFromFile(const QString& path);
    void SaveToFile(const QString& path, DataPacketFormat format = DataPacketFormat::Binary);
    // Saves to `path` only when the file still holds what this dataset last
    // read from it or wrote to it (or, when it never did, only when there is
    // no such file): a list that two users may edit keeps the changes of the
    // one who saved first. Otherwise raises ErroArquivoAlterado, writes
    // nothing and keeps every row as it is.
    void SalvaSeInalterado(const QString& path, DataPacketFormat format = DataPacketFormat::Binary);
    QString FileName() const { return m_arquivo; }
    void SetFileName(const QString& v) { m_arquivo = v; }

    // ---- navigation
    DataSetState State() const { return m_estado; }
    int RecordCount() const { return Active() ? int(m_visao.size()) : 0; }
    bool IsEmpty() const { return RecordCount() == 0; }
    bool Bof() const { return m_bof; }
    bool Eof() const { return m_eof; }
    int RecNo() const; // 1-based; -1 while inserting or when empty
    void SetRecNo(int recNo);
    void First();
    void Last();
    void Next();
    void Prior();
    int MoveBy(int distance);

    using Bookmark = const void*;
    Bookmark GetBookmark() const;
    bool BookmarkValid(Bookmark b) const;
    void GotoBookmark(Bookmark b); // raises when the record is gone

    // ---- search
    bool Locate(const QString& keyFields, const QVariantList& values, LocateOptions options = 0);
    bool Locate(const QString& keyField, const QVariant& value, LocateOptions options = 0)
    {
        return Locate(keyField, QVariantList{value}, options);
    }
    // The values of resultFields ("A;B": a list) of the first record matching
    // the key, without moving; null when none.
    QVariant Lookup(const QString& keyFields, const QVariantList& values, const QString& resultFields);
    // On the fields of the current index: exact match, or the first record
    // not below the values.
    bool FindKey(const QVariantList& values);
    void FindNearest(const QVariantList& values);

    // ---- editing
    void Append();
    void Insert();
    void Edit();
    void Post();
    void Cancel();
    void Delete();
    void AppendRecord(const QVariantList& values);
    void CheckBrowseMode(); // posts a changed edit, cancels an unchanged one
    bool Modified() const { return m_modificado; }
    bool ReadOnly() const { return m_somenteLeitura; }
    void SetReadOnly(bool v) { m_somenteLeitura = v; }
    bool CanModify() const { return Active() && !m_somenteLeitura; }

    // ---- change log
    bool LogChanges() const { return m_logaAlteracoes; }
    void SetLogChanges(bool v) { m_logaAlteracoes = v; }
    int ChangeCount() const;
    UpdateStatus GetUpdateStatus() const;
    void CancelUpdates();  // every pending change undone
    void RevertRecord();   // the pending change of the current record undone
    void MergeChangeLog(); // pending changes taken as the data
    // Applies the pending changes through the provider (posting an open edit
    // first). At most maxErrors failures before it stops (-1: no limit).
    // Failed changes go to OnReconcileError; applied ones leave the log.
    // Returns the number of failures.
    int ApplyUpdates(int maxErrors);
    // A snapshot of the data and the pending changes; SetSavePoint goes back
    // to it (for instance after the transaction an apply ran in was rolled
    // back, so the applied changes are pending again).
    int SavePoint();
    void SetSavePoint(int savePoint);

    // ---- sort and filter
    void AddIndex(const QString& name, const QString& fields, IndexOptions options = 0,
                  const QString& descFields = {}, const QString& caseInsFields = {});
    void DeleteIndex(const QString& name);
    void ClearIndexDefs(); // also deselects the index
    const std::vector<IndexDef>& IndexDefs() const { return m_indices; }
    QString IndexName() const { return m_nomeIndice; }
    void SetIndexName(const QString& name);
    QString IndexFieldNames() const { return m_camposIndice; }
    void SetIndexFieldNames(const QString& fields);
    // The fields the current order sorts on ("A;B"), empty for natural order.
    QString CurrentIndexFields() const;

    // The filter: a predicate on the record, read through the fields. Applies
    // while Filtered is true.
    void SetFilter(std::function<bool(ClientDataSet&)> predicate);
    bool Filtered() const { return m_filtrado; }
    void SetFiltered(bool v);
    void Refilter(); // re-applies filter and sort after a change the dataset cannot see

    // ---- events
    Evento BeforeOpen, AfterOpen, BeforeClose, AfterClose;
    Evento BeforeInsert, AfterInsert, BeforeEdit, AfterEdit;
    Evento BeforePost, AfterPost, BeforeCancel, AfterCancel;
    Evento BeforeDelete, AfterDelete, BeforeScroll, AfterScroll;
    Evento OnNewRecord;
    Evento OnCalcFields; // sets the calculated fields of the record in calculation
    std::function<void(ClientDataSet&, const ErroDataSet&, DataAction&)> OnPostError;
    std::function<void(ClientDataSet&, ErroReconcile&, UpdateKind, ReconcileAction&)> OnReconcileError;
    bool AutoCalcFields = true;

    // ---- grids and other observers
    int AdicionaObservador(std::function<void(EventoDataSet)> f);
    void RemoveObservador(int id);
    void DisableControls();
    void EnableControls();
    bool ControlsDisabled() const { return m_controlesDesligados > 0; }

    // Value of a field in the record shown at a row (0-based) of the current
    // order; the edit buffer for the record being edited.
    QVariant ValorNaLinha(int linha, int campo) const;
    // The field's DisplayText in the record at that row (its OnGetText reads
    // the other fields of that record).
    QString TextoNaLinha(int linha, int campo) const;
    int LinhaAtual() const { return m_pos; } // 0-based row of the current record, -1 when none

private:
    friend class Field;
    struct Registro;
    struct Chave;

    const QVariantList* valoresAtivos() const;
    void defineValor(Field& f, const QVariant& v);
    void exigeAtivo() const;
    void exigeNavegacao() const;
    void carrega(const DataPacket& p, bool abrindo);
    // The data fields declared here (AddField), which a file's rows are read into.
    QList<FieldDef> camposDeclarados() const;
    void montaCampos(const QList<FieldDef>& defs, std::vector<int>* origem);
    void limpaDados();
    void calcula(QVariantList& valores);
    bool aceita(Registro* r);
    void reconstroiVisao(Registro* manter);
    void reordenaVisao();   // the view rebuilt in the current order, the current record kept
    void restauraOriginal(Registro* r);  // a changed record back to the values it was loaded with
    void reindexaCampos();  // field indexes and the name lookup after the field list changed
    void posicionaNaVisao(Registro* r, bool novo = false);
    std::vector<Chave> chavesIndice() const;
    std::vector<Chave> chavesCampos(const QString& campos, LocateOptions opcoes) const;
    int compara(const std::vector<Chave>& chaves, const QVariantList& a, const QVariantList& b) const;
    int buscaLinha(const QString& campos, const QVariantList& valores, LocateOptions opcoes) const;
    void vaiPara(int pos, bool eventos = true);
    void notifica(EventoDataSet e);
    void cancelaInsercao();
    void checaObrigatorios();
    void aplicaResultado(Registro* r, bool ok);
    std::vector<Registro*> alteracoesEmOrdem() const;
    void apagaRegistro(Registro* r);

    QString m_nome;
    std::vector<std::unique_ptr<Field>> m_campos;
    QHash<QString, int> m_porNome; // upper-case name -> index
    std::vector<std::unique_ptr<Registro>> m_registros; // natural order, deleted ones kept for the log
    std::vector<Registro*> m_visao; // records shown, in the current order
    int m_pos = -1;
    bool m_bof = true;
    bool m_eof = true;
    DataSetState m_estado = DataSetState::Inactive;
    DataSetState m_estadoAnterior = DataSetState::Inactive;
    QVariantList m_buffer;          // values being edited or inserted
    Registro* m_editado = nullptr;  // record being edited
    Registro* m_inserirAntes = nullptr; // Insert: before this record (null: at the end)
    QVariantList* m_calculando = nullptr; // record being calculated or filtered
    bool m_modificado = false;
    bool m_somenteLeitura = false;
    bool m_logaAlteracoes = true;
    quint64 m_sequencia = 0;        // order of the changes
    FonteDataSet* m_provider = nullptr;
    QString m_comando;
    ParamList m_params;
    QString m_arquivo;
    // The file this dataset last read or wrote, and what it held then.
    QString m_arquivoMarcado;
    MarcaArquivo m_marcaArquivo;
    QList<QPair<QString, QString>> m_paramsPacote; // PARAMS of the packet loaded, written back
    std::vector<IndexDef> m_indices;
    QString m_nomeIndice;
    QString m_camposIndice;
    std::function<bool(ClientDataSet&)> m_filtro;
    bool m_filtrado = false;
    QHash<int, std::function<void(EventoDataSet)>> m_observadores;
    int m_proximoObservador = 1;
    int m_controlesDesligados = 0;
    bool m_mudancaPendente = false;
    struct Instantaneo;
    std::vector<std::unique_ptr<Instantaneo>> m_savepoints;
};

} // namespace vivez
