#pragma once
// The dataset provider: reads the rows of its SQL text (or the client's) into
// a data packet, and applies a client dataset's pending changes to one table
// of the database.
//
// Changes run on the provider's connection inside whatever transaction the
// caller holds: the caller begins it, commits or rolls back. Values are
// always bound; one statement is prepared per statement shape and reused for
// every row of that shape.
#include "platform/ClientDataSet.h"
#include "platform/Firebird.h"

#include <functional>
#include <vector>

namespace vivez {

enum class UpdateMode {
    WhereAll,     // WHERE on every where-field with its original value
    WhereChanged, // WHERE on the key and on the changed where-fields
    WhereKeyOnly, // WHERE on the key fields only
};

enum class ResolverResponse {
    Skip,  // report the failed row back to the client dataset, go on
    Abort, // report it and stop applying
};

class DataSetProvider : public FonteDataSet {
public:
    explicit DataSetProvider(const BancoFirebird& db = BancoFirebird());

    BancoFirebird Database() const { return m_obtemBanco ? m_obtemBanco() : m_db; }
    void SetDatabase(const BancoFirebird& db) { m_db = db; m_obtemBanco = nullptr; }
    // The connection asked for at each use: the owner of the connection can
    // connect it first (running its own before-connect step).
    void SetDatabase(std::function<BancoFirebird()> obtem) { m_obtemBanco = std::move(obtem); }

    // The provider's SQL text; a client dataset's own command text, when set,
    // replaces it.
    QString CommandText() const { return m_comando; }
    void SetCommandText(const QString& sql);
    ParamList& Params() { return m_params; }

    UpdateMode GetUpdateMode() const { return m_modo; }
    void SetUpdateMode(UpdateMode m) { m_modo = m; }
    // The table changes are written to; when empty, the first table after
    // FROM in the SQL text (the client dataset's, or else the provider's).
    QString UpdateTableName() const { return m_tabela; }
    void SetUpdateTableName(const QString& t) { m_tabela = t; }

    // A column whose value the database gives each inserted row (a key set by
    // a trigger): inserts return it, and the last one returned is kept.
    void SetChaveGerada(const QString& campo) { m_chaveGerada = campo; }
    QVariant UltimaChaveGerada() const { return m_ultimaChave; }

    // Called for each row the database refused, before it goes back to the
    // client dataset's reconcile handler.
    std::function<void(ErroReconcile& erro, UpdateKind kind, ResolverResponse& response)> OnUpdateError;
    // Called each time an apply prepares a statement (its SQL text).
    std::function<void(const QString& sql)> AoPreparar;

    // ---- used by ClientDataSet
    DataPacket Busca(const QString& comandoCliente, const ParamList& paramsCliente) override;
    // Stops also when OnUpdateError answers Abort.
    std::vector<Resultado> Aplica(const ClientDataSet& ds, const std::vector<Alteracao>& alteracoes,
                                  int maxErros) override;

    // The rows of an executed statement as a packet, fetched to the last:
    // field definitions from its columns (CHAR values cut to their declared
    // length, text blobs as memos, amounts exact); a client dataset loads
    // them with SetData.
    static DataPacket PacoteDaConsulta(Comando& comando);
    // The first table after FROM in an SQL text (empty when none).
    static QString NomeTabela(const QString& sql);

private:
    BancoFirebird banco() const;

    BancoFirebird m_db;
    std::function<BancoFirebird()> m_obtemBanco;
    QString m_comando;
    ParamList m_params;
    UpdateMode m_modo = UpdateMode::WhereAll;
    QString m_tabela;
    QString m_chaveGerada;
    QVariant m_ultimaChave;
};

} // namespace vivez
