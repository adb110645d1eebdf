#include "registrations/GravacaoRegistro.h"

#include <algorithm>

#include "data/TrataErro.h"
#include "platform/Mensagens.h"
#include "ui/CursorEspera.h"

namespace vivez {

const QString TextoGravadoSemReler =
    QStringLiteral("O registro foi gravado, mas a tela não pôde ser atualizada com o que ficou gravado. Não é "
                   "preciso gravar novamente: abra o registro outra vez para conferi-lo.");

namespace {

// What went wrong, in the words of what failed (the engine's own for a
// database failure).
QString motivo(const std::exception& e)
{
    if (const auto* b = dynamic_cast<const ErroBanco*>(&e))
        return b->motor();
    if (const auto* x = dynamic_cast<const Excecao*>(&e))
        return x->texto();
    return QString::fromUtf8(e.what());
}

} // namespace

// ------------------------------------------------------------ AnotaRecusas

AnotaRecusas::AnotaRecusas(ClientDataSet& ds)
    : m_ds(ds)
    , m_anterior(ds.OnReconcileError)
{
    m_ds.OnReconcileError = [this](ClientDataSet& d, ErroReconcile& e, UpdateKind k, ReconcileAction& a) {
        m_recusas.append({e.message, e.causa});
        if (m_anterior)
            m_anterior(d, e, k, a);
    };
}

AnotaRecusas::~AnotaRecusas()
{
    m_ds.OnReconcileError = m_anterior;
}

void AnotaRecusas::mostra() const
{
    if (m_ds.Provider() && m_ds.Provider()->OnUpdateError)
        return; // the provider has shown them as they happened
    for (const auto& r : m_recusas)
        TrataErroBanco(r.first, r.second);
}

bool AnotaRecusas::alguma(const std::function<bool(CausaErroBanco)>& teste) const
{
    return std::any_of(m_recusas.begin(), m_recusas.end(), [&](const auto& r) { return teste(r.second); });
}

// ------------------------------------------------------------ GravacaoRegistro

void ReabreRegistro(ClientDataSet& registro, const QVariant& codigo)
{
    registro.Close();
    registro.Params().ParamByName(QStringLiteral("CODIGO")).SetValue(codigo);
    registro.Open();
}

QVariant ChaveInserida(ClientDataSet& registro)
{
    // The key the database gave the last row inserted (returned by the insert).
    DataSetProvider* p = registro.Provider();
    return p ? p->UltimaChaveGerada() : QVariant();
}

GravacaoRegistro::GravacaoRegistro(ClientDataSet& registro, Conexao& conexao)
    : R(registro)
    , m_conexao(conexao)
{
}

void GravacaoRegistro::relido()
{
    if (aoReler)
        aoReler();
}

void GravacaoRegistro::mostraGravado(const QVariant& codigo, bool reler)
{
    try {
        ReabreRegistro(R, codigo);
        if (reler)
            relido();
    } catch (const std::exception& e) {
        // Saving again would write the row a second time.
        Mensagens::aviso(QStringLiteral("Atenção"), TextoGravadoSemReler + QStringLiteral("\n\n") + motivo(e));
    }
}

bool GravacaoRegistro::salva()
{
    // A post refused by the dataset has been shown by its post-error event.
    try {
        if (R.State() == DataSetState::Edit || R.State() == DataSetState::Insert)
            R.Post();
    } catch (const EAbort&) {
        return false;
    } catch (const ErroDataSet&) {
        return false;
    }

    // The record as typed: when the save fails after its changes were sent
    // (a commit cut by a lost connection), they are pending again. The
    // save's transaction is rolled back by its guard.
    const int digitado = R.Active() && R.ChangeCount() > 0 ? R.SavePoint() : -1;
    const auto falhou = [&] {
        if (digitado >= 0 && R.Active() && R.ChangeCount() == 0)
            R.SetSavePoint(digitado);
    };
    AnotaRecusas recusas(R);
    try {
        const CursorEspera espera;
        GuardaTransacao transacao(m_conexao.banco(), GuardaTransacao::Gravacao);
        const int alteracoes = R.Active() ? R.ChangeCount() : 0;
        const bool insercao = alteracoes == 1 && !R.IsEmpty() && R.GetUpdateStatus() == UpdateStatus::Inserted;
        const int ponto = alteracoes > 1 ? R.SavePoint() : -1;
        // A record changed here is read back after the save: it then shows
        // the row as stored, with what other users changed in other fields.
        const QVariant alterado = alteracoes == 1 && !R.IsEmpty() && R.GetUpdateStatus() == UpdateStatus::Modified
                                       && R.FindField(QStringLiteral("CODIGO"))
            ? R.FieldByName(QStringLiteral("CODIGO")).Value()
            : QVariant();
        if (R.Provider())
            R.Provider()->SetChaveGerada(QStringLiteral("CODIGO"));
        const int erros = R.Active() ? R.ApplyUpdates(-1) : 0;
        if (erros == 0 && insercao) {
            // The record goes on showing the row as the database keeps it,
            // with the key it was given in place of the 0 it was sent with.
            const QVariant chave = ChaveInserida(R);
            transacao.commit();
            if (!chave.isNull())
                mostraGravado(chave, false);
            return true;
        }
        if (erros > 0) {
            transacao.rollback();
            // The changes applied before the refusal were undone with the
            // transaction: they are pending again.
            if (ponto >= 0 && erros < alteracoes)
                R.SetSavePoint(ponto);
            recusas.mostra();
            // Another user changed the row since it was read, or at the same
            // moment (or may have: the holder could not be seen): what was
            // typed goes over the row as it is now. A row another transaction
            // still holds has no newer state to show: what was typed stays as
            // it is, to be saved again.
            if (alteracoes == 1 && recusas.alguma([](CausaErroBanco c) {
                    return c == CausaErroBanco::AlteradoPorOutro || c == CausaErroBanco::ConflitoAtualizacao
                        || c == CausaErroBanco::Deadlock || c == CausaErroBanco::EmUsoOuAlterado;
                }))
                ofereceSobreAtual();
        } else {
            transacao.commit();
            if (!alterado.isNull())
                mostraGravado(alterado, true);
            return true;
        }
    } catch (const EAbort&) {
        falhou();
    } catch (const std::exception& e) {
        falhou();
        TrataErroBanco(e);
    }
    // Back to the record as typed, for the user to correct or cancel.
    if (R.Active() && R.State() == DataSetState::Browse && !R.IsEmpty()
        && R.GetUpdateStatus() != UpdateStatus::Unmodified)
        R.Edit();
    return false;
}

bool GravacaoRegistro::salvaTodos()
{
    AnotaRecusas recusas(R);
    const CursorEspera espera;
    GuardaTransacao transacao(m_conexao.banco(), GuardaTransacao::Gravacao);
    if (R.Provider())
        R.Provider()->SetChaveGerada(QStringLiteral("CODIGO"));
    if (R.Active() && R.ApplyUpdates(0) != 0) {
        transacao.rollback();
        recusas.mostra();
        return false;
    }
    const QVariant chave = ChaveInserida(R);
    transacao.commit();
    if (!chave.isNull())
        mostraGravado(chave, false);
    return true;
}

void GravacaoRegistro::ofereceSobreAtual()
{
    if (!R.Active() || R.IsEmpty() || R.GetUpdateStatus() != UpdateStatus::Modified || !R.FindField(QStringLiteral("CODIGO")))
        return;
    // What this user changed, field by field.
    QList<QPair<QString, QVariant>> digitados;
    for (int i = 0; i < R.FieldCount(); ++i) {
        const Field& f = R.Fields(i);
        if (f.IsCalculated() || f.ReadOnly() || !(f.GetProviderFlags() & pfInUpdate))
            continue;
        const QVariant antes = f.OldValue(), agora = f.Value();
        if (antes.isNull() != agora.isNull() || antes != agora)
            digitados.append({f.FieldName(), agora});
    }
    const QVariant codigo = R.FieldByName(QStringLiteral("CODIGO")).Value();
    const QString tabela = this->tabela();
    if (tabela.isEmpty())
        return;
    Consulta existe(&m_conexao);
    existe.setSQL(QStringLiteral("SELECT 1 FROM %1 WHERE CODIGO = :CODIGO").arg(tabela));
    existe.ParamByName(QStringLiteral("CODIGO")).setValue(codigo);
    existe.Open();
    if (existe.IsEmpty())
        return; // removed by the other user: the typed record stays as it is
    R.CancelUpdates();
    ReabreRegistro(R, codigo);
    R.Edit();
    for (const auto& d : digitados)
        R.FieldByName(d.first).SetValue(d.second);
    relido();
}

QString GravacaoRegistro::tabela() const
{
    const DataSetProvider* p = R.Provider();
    return p->UpdateTableName().isEmpty() ? DataSetProvider::NomeTabela(p->CommandText()) : p->UpdateTableName();
}

} // namespace vivez
