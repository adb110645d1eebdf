#pragma once
// Saving an edited list of rows (the relationship and parameter forms whose
// grid or record writes straight to an accounting table).
#include "data/Conexao.h"
#include "platform/ClientDataSet.h"
#include "platform/Provider.h"

#include <QString>
#include <QStringList>

namespace vivez {

// Makes `cds`, named `nome`, the list of the rows `dsp` reads, written back
// to `tabela` (empty: the first table of the query) by `modo`; `conexao` is
// opened before the list is.
void PreparaLista(ClientDataSet& cds, const QString& nome, DataSetProvider& dsp, UpdateMode modo,
                  const QString& tabela, Conexao& conexao);

// The rows of `cds` come from the accounting system: none is added or
// removed here.
void FixaLinhas(ClientDataSet& cds);

// What a save did: committed, or the keys of the rows the database refused
// with its reason for each (empty when something else failed).
struct ResultadoSalva {
    bool salvo = false;
    QStringList recusadas;   // "<key>: <database message>"
};

// Posts a pending edit, begins a transaction on `conexao` (or joins the
// running one), applies every pending change of `cds` and commits. A row
// another transaction holds is waited for a set time at most
// (GuardaTransacao::Gravacao), under the busy cursor.
// When the database refuses any row, or anything else fails on the way, the
// transaction is rolled back, every change stays pending exactly as it was,
// and the failure is shown: a box naming the refused rows by `campoChave`,
// then the database's reason through the error translator (a lost connection,
// another user's change of the same row at the same moment or a row another
// user or task holds: only the translator's sentence). Nothing is ever
// saved in part, and only a commit counts as saved.
ResultadoSalva SalvaAlteracoes(ClientDataSet& cds, Conexao& conexao, const QString& campoChave);

// SalvaAlteracoes, then `mensagem` (caption "Atenção") when saved; true when saved.
bool SalvaEAvisa(ClientDataSet& cds, Conexao& conexao, const QString& campoChave,
                 const QString& mensagem = QStringLiteral("Alteração Salva Com Sucesso!"));

// Drops the changes not saved yet: the edit or insertion in progress and
// every pending row.
void DescartaAlteracoes(ClientDataSet& cds);

// Grids and observers stay still while many rows of a list change.
class ControlesParados {
public:
    explicit ControlesParados(ClientDataSet& ds) : m_ds(ds) { m_ds.DisableControls(); }
    ~ControlesParados() { m_ds.EnableControls(); }
    ControlesParados(const ControlesParados&) = delete;
    ControlesParados& operator=(const ControlesParados&) = delete;

private:
    ClientDataSet& m_ds;
};

} // namespace vivez
