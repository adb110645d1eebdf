#pragma once
// The save of a registration record: a registration's record dataset R
// (agents, technical persons, managers, orderers) applied to its table in one
// transaction on the year's connection. No widgets: the form runs it from
// "&Ok" and shows the record it leaves.
//
// A save is never reported as done unless it was committed: when the database
// refuses a change, the transaction is rolled back, the refusal is shown (the
// error translator) and R stays in edit mode with the record as typed. A row
// another transaction holds is waited for a set time at most
// (GuardaTransacao::Gravacao), under the busy cursor. And a save that was
// committed is never reported as failed: when the record cannot be read back
// afterwards, the user is told it was saved and the screen could not be
// refreshed.
#include "data/Conexao.h"
#include "platform/ClientDataSet.h"
#include "platform/Provider.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>
#include <functional>

namespace vivez {

// Reopens R on one key (0: empty, ready for a new record).
void ReabreRegistro(ClientDataSet& registro, const QVariant& codigo);
// Inside a save's transaction: the key the database gave the row just inserted.
QVariant ChaveInserida(ClientDataSet& registro);

// The first sentence of what the user reads when a committed save could not
// read its record back.
extern const QString TextoGravadoSemReler;

class GravacaoRegistro {
public:
    GravacaoRegistro(ClientDataSet& registro, Conexao& conexao);

    // Runs each time the save has read R again for the user to see: after a
    // change was saved (the row as stored, with what other users changed in
    // other fields) and after a change refused because another user changed
    // the row (the row as now stored, with this user's changes on top).
    std::function<void()> aoReler;

    // Posts R when editing, begins a transaction on the connection (or joins
    // the running one), applies R's pending changes and commits. Returns true
    // when everything was committed; otherwise rolls back, shows why and
    // returns false. No transaction of the save outlives the call.
    bool salva();

    // The new rows of R, all of them, in one transaction: true when every
    // one was committed (R then shows the last row with the key the database
    // gave it, so that it can be altered or deleted at once); when the
    // database refuses any, the transaction is rolled back, the refusal shown
    // and false returned. Any other failure before the commit is thrown; one
    // after it (reading the last row back) is told as for salva().
    bool salvaTodos();

private:
    // After a save refused because another user changed the row since it was
    // read: the row as now stored, in edit mode, with this user's changes on
    // top, so that the next save writes them over the newer row.
    void ofereceSobreAtual();
    // The table the record is saved to.
    QString tabela() const;
    void relido();
    // After the commit: R reopened on the saved row (and shown again when
    // `reler`). The save is done whatever becomes of this: a failure is told
    // as a screen not refreshed, never thrown.
    void mostraGravado(const QVariant& codigo, bool reler);

    ClientDataSet& R;
    Conexao& m_conexao;
};

// While it lives, R's reconcile event also notes the database's text of every
// refused change (the event itself still runs).
class AnotaRecusas {
public:
    explicit AnotaRecusas(ClientDataSet& ds);
    ~AnotaRecusas();
    AnotaRecusas(const AnotaRecusas&) = delete;
    AnotaRecusas& operator=(const AnotaRecusas&) = delete;

    // Whether any refusal had a cause for which `teste` holds.
    bool alguma(const std::function<bool(CausaErroBanco)>& teste) const;
    // Shows each refusal through the error translator, unless the dataset's
    // provider reports its refused rows itself.
    void mostra() const;

private:
    ClientDataSet& m_ds;
    std::function<void(ClientDataSet&, ErroReconcile&, UpdateKind, ReconcileAction&)> m_anterior;
    QList<QPair<QString, CausaErroBanco>> m_recusas;   // message and cause of each
};

} // namespace vivez
