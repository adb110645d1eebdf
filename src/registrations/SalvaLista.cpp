/*
 * Saves a list's pending changes in one transaction, all or nothing, and sets up lists for that.
 * PreparaLista ties the list to its provider, target table and connection. FixaLinhas stops rows
 * being added or removed. SalvaAlteracoes posts the edit and takes a save point before applying.
 * While it runs, it swaps in its own reconcile handler to collect refused rows. If any row is
 * refused or an exception is thrown, it rolls back and restores the save point. SalvaEAvisa adds
 * the success box, and DescartaAlteracoes drops everything pending.
 */
#include "registrations/SalvaLista.h"

#include "data/TrataErro.h"
#include "platform/Mensagens.h"
#include "ui/CursorEspera.h"

namespace vivez {

namespace {

// Cap on the refused rows named in the box: with 20 refusals the first 15 are listed, then "...".
constexpr int RecusasMostradas = 15;

// The count covers every refusal; the translator then gets only the first reason and cause.
void mostraRecusas(const QStringList& recusadas, const QString& motivo, CausaErroBanco causa)
{
    QString texto = QStringLiteral("Nenhuma Alteração foi Salva!\n\nO Banco de Dados recusou %1 registro(s):\n")
                        .arg(recusadas.size());
    texto += recusadas.mid(0, RecusasMostradas).join(QLatin1Char('\n'));
    if (recusadas.size() > RecusasMostradas)
        texto += QStringLiteral("\n...");
    Mensagens::erro(QStringLiteral("Erro"), texto);
    TrataErroBanco(motivo, causa);
}

} // namespace

void PreparaLista(ClientDataSet& cds, const QString& nome, DataSetProvider& dsp, UpdateMode modo,
                  const QString& tabela, Conexao& conexao)
{
    dsp.SetUpdateMode(modo);
    dsp.SetUpdateTableName(tabela);
    cds.SetName(nome);
    cds.SetProvider(&dsp);
    // Captured by reference, so `conexao` must outlive `cds`.
    cds.BeforeOpen = [&conexao](ClientDataSet&) { conexao.Open(); };
}

void FixaLinhas(ClientDataSet& cds)
{
    // Abort() cancels the insertion or deletion before it starts.
    cds.BeforeInsert = [](ClientDataSet&) { Abort(); };
    cds.BeforeDelete = [](ClientDataSet&) { Abort(); };
}

ResultadoSalva SalvaAlteracoes(ClientDataSet& cds, Conexao& conexao, const QString& campoChave)
{
    ResultadoSalva r;
    int ponto = -1;
    QString motivo;
    CausaErroBanco causa = CausaErroBanco::Outra;
    // Restored at the end, since the handler below captures locals by reference.
    const auto anterior = cds.OnReconcileError;
    cds.OnReconcileError = [&](ClientDataSet&, ErroReconcile& e, UpdateKind, ReconcileAction& acao) {
        // An insertion has no old value, so its key comes from the new one.
        const QVariant chave = e.kind == UpdateKind::Insert ? e.newValue(campoChave) : e.oldValue(campoChave);
        r.recusadas << chave.toString() + QStringLiteral(": ") + e.message.trimmed();
        // Only the first refusal's message and cause are kept for the translator.
        if (motivo.isEmpty()) {
            motivo = e.message;
            causa = e.causa;
        }
        // Skip leaves the row pending and lets ApplyUpdates go on with the others.
        acao = ReconcileAction::Skip;
    };
    // Back to the state before the save (the save's transaction has been
    // rolled back): nothing committed, every change pending.
    const auto volta = [&] {
        // Without a save point (no changes, or the failure came first) there is nothing to
        // restore.
        if (ponto >= 0 && cds.Active())
            cds.SetSavePoint(ponto);
    };
    try {
        if (cds.Active()) {
            // Posts an edit in progress, so it counts in ChangeCount and is saved.
            cds.CheckBrowseMode();
            if (cds.ChangeCount() > 0)
                ponto = cds.SavePoint();
        }
        const CursorEspera espera;
        conexao.Open();
        GuardaTransacao transacao(conexao.banco(), GuardaTransacao::Gravacao);
        // With no changes nothing is applied, and the empty transaction commits as saved.
        const int erros = ponto >= 0 ? cds.ApplyUpdates(-1) : 0;
        if (erros == 0) {
            transacao.commit();
            r.salvo = true;
        } else {
            // What was applied before the refusal goes with the rollback:
            // every change is pending again.
            transacao.rollback();
            volta();
            // A refusal with no handler call still gets one entry: the error count.
            if (r.recusadas.isEmpty())
                r.recusadas << QString::number(erros);
            // A lost connection refused no row, and a row another user
            // changed at the same moment is saved by trying again: each says
            // so once.
            if (causa == CausaErroBanco::ConexaoPerdida || EhConflitoConcorrente(causa))
                TrataErroBanco(motivo, causa);
            else
                mostraRecusas(r.recusadas, motivo, causa);
        }
    } catch (const EAbort&) {
        // An abort restores the changes and shows nothing.
        volta();
    } catch (const std::exception& e) {
        volta();
        TrataErroBanco(e);
    }
    // Reached on every path that does not rethrow.
    cds.OnReconcileError = anterior;
    return r;
}

bool SalvaEAvisa(ClientDataSet& cds, Conexao& conexao, const QString& campoChave, const QString& mensagem)
{
    const bool salvo = SalvaAlteracoes(cds, conexao, campoChave).salvo;
    if (salvo)
        Mensagens::informa(QStringLiteral("Atenção"), mensagem);
    return salvo;
}

void DescartaAlteracoes(ClientDataSet& cds)
{
    if (!cds.Active())
        return;
    // The edit in progress goes first, then CancelUpdates drops every pending row.
    if (cds.State() == DataSetState::Edit || cds.State() == DataSetState::Insert)
        cds.Cancel();
    cds.CancelUpdates();
}

} // namespace vivez
