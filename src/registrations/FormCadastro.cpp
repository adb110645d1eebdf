#include "registrations/FormCadastro.h"

#include <algorithm>

#include "data/BaseDados.h"
#include "data/TrataErro.h"
#include "platform/DataSetModel.h"
#include "platform/Mensagens.h"
#include "registrations/VinculoDados.h"
#include "ui/ListaListrada.h"
#include "ui/RotinasTela.h"
#include "ui/UFundo.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QShowEvent>
#include <QTableView>

namespace vivez {

void executaComando(const std::function<void()>& comando)
{
    try {
        comando();
    } catch (const EAbort&) {
    } catch (const Excecao& e) {
        Mensagens::erro(TituloCadastro, e.texto());
    } catch (const std::exception& e) {
        Mensagens::erro(TituloCadastro, QString::fromUtf8(e.what()));
    }
}

void primeiraExibicao(const QShowEvent* e, bool& mostrado, const std::function<void()>& aoMostrar)
{
    if (mostrado || e->spontaneous())
        return;
    mostrado = true;
    executaComando(aoMostrar);
}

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

// ------------------------------------------------------------ TFrmCadastro

EditDados* novoEditDados(const QString& campo, int tamanho)
{
    auto* e = new EditDados;
    e->campo = campo;
    e->setObjectName(QStringLiteral("ed") + campo);
    e->setMaxLength(tamanho);
    e->setMinimumWidth(std::min(60 + tamanho * 7, 420));
    return e;
}

BotaoPacote* novoBotao(const char* nome, const QString& texto, int tag)
{
    auto* b = new BotaoPacote(texto);
    b->setObjectName(QLatin1String(nome));
    b->setAutoDefault(false);
    setTag(b, tag);
    return b;
}

TFrmCadastro::TFrmCadastro(ClientDataSet& registro, const QString& topicoAjuda, QWidget* parent)
    : QDialog(parent)
    , dspLista(dm->Conexao->banco())
    , R(registro)
    , m_topicoAjuda(topicoAjuda)
{
    cdsLista.SetName(QStringLiteral("cdsLista"));
    cdsLista.SetProvider(&dspLista);
    cdsLista.SetReadOnly(true);
    cdsLista.BeforeOpen = [](ClientDataSet&) { dm->Conexao->Open(); };

    m_vinculo = new VinculoDados(&R, this);

    btnInserir = novoBotao("btnInserir", QStringLiteral("&Inserir"));
    btnAlterar = novoBotao("btnAlterar", QStringLiteral("&Alterar"));
    btnExcluir = novoBotao("btnExcluir", QStringLiteral("&Excluir"));
    btnAjuda = novoBotao("btnAjuda", QStringLiteral("Ajuda"));
    btnOk = novoBotao("btnOk", QStringLiteral("&Ok"), 55);
    btnCancelar = novoBotao("btnCancelar", QStringLiteral("&Cancelar"), 55);
    btnVoltar = novoBotao("btnVoltar", QStringLiteral("&Voltar"));
    btnPrimeiro = novoBotao("btnPrimeiro", QStringLiteral("|<"));
    btnAnterior = novoBotao("btnAnterior", QStringLiteral("<"));
    btnProximo = novoBotao("btnProximo", QStringLiteral(">"));
    btnUltimo = novoBotao("btnUltimo", QStringLiteral(">|"));
    btnPrimeiro->setToolTip(QStringLiteral("Primeiro"));
    btnAnterior->setToolTip(QStringLiteral("Anterior"));
    btnProximo->setToolTip(QStringLiteral("Próximo"));
    btnUltimo->setToolTip(QStringLiteral("Último"));

    DBGrid1 = new QTableView(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    m_modeloLista = new DataSetModel(&cdsLista, DBGrid1);
    m_modeloLista->acompanha(DBGrid1);
    aplicaListaListrada(DBGrid1);
    DBGrid1->horizontalHeader()->setStretchLastSection(true);
    DBGrid1->verticalHeader()->hide();
    OrdenaPeloTitulo(DBGrid1, m_modeloLista);

    const auto liga = [this](QPushButton* b, void (TFrmCadastro::*passo)()) {
        connect(b, &QPushButton::clicked, this, [this, passo] { executaComando([this, passo] { (this->*passo)(); }); });
    };
    liga(btnInserir, &TFrmCadastro::Inserir);
    liga(btnAlterar, &TFrmCadastro::Alterar);
    liga(btnExcluir, &TFrmCadastro::Excluir);
    liga(btnOk, &TFrmCadastro::Ok);
    liga(btnCancelar, &TFrmCadastro::Cancelar);
    liga(btnPrimeiro, &TFrmCadastro::Primeiro);
    liga(btnAnterior, &TFrmCadastro::Anterior);
    liga(btnProximo, &TFrmCadastro::Proximo);
    liga(btnUltimo, &TFrmCadastro::Ultimo);
    connect(btnAjuda, &QPushButton::clicked, this, [this] { AbreAjuda(m_topicoAjuda); });
    connect(btnVoltar, &QPushButton::clicked, this, [this] { done(mrCancel); });
    connect(DBGrid1, &QTableView::doubleClicked, this,
            [this] { executaComando([this] { ListaDuploClique(); }); });
}

TFrmCadastro::~TFrmCadastro()
{
    // Closing the form closes R and the list; an edit left open is discarded.
    try {
        R.Close();
        delete DBGrid1; // the grid and its model go before the list they show
        DBGrid1 = nullptr;
        cdsLista.Close();
    } catch (...) {
    }
}

QHBoxLayout* TFrmCadastro::criaBarraSuperior()
{
    auto* l = new QHBoxLayout;
    l->addWidget(btnInserir);
    l->addWidget(btnAlterar);
    l->addWidget(btnExcluir);
    return l; // the caller adds its own buttons, then the help button
}

QHBoxLayout* TFrmCadastro::criaBarraInferior()
{
    auto* l = new QHBoxLayout;
    l->addWidget(btnOk);
    l->addWidget(btnCancelar);
    l->addWidget(btnVoltar);
    l->addStretch();
    l->addWidget(btnPrimeiro);
    l->addWidget(btnAnterior);
    l->addWidget(btnProximo);
    l->addWidget(btnUltimo);
    return l;
}

void TFrmCadastro::registraCampo(QWidget* campo)
{
    m_campos.append(campo);
    campo->installEventFilter(this);
    if (auto* e = qobject_cast<EditDados*>(campo))
        m_vinculo->liga(e);
    else if (auto* d = qobject_cast<DataEditDados*>(campo))
        m_vinculo->liga(d);
}

void TFrmCadastro::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    primeiraExibicao(e, m_mostrado, [this] { FormShow(); });
}

void TFrmCadastro::keyPressEvent(QKeyEvent* e)
{
    // Esc does not close a registration form: "&Voltar" and the close box do.
    if (e->key() == Qt::Key_Escape) {
        e->accept();
        return;
    }
    QDialog::keyPressEvent(e);
}

void TFrmCadastro::reject()
{
    done(mrCancel);
}

void TFrmCadastro::FormShow()
{
    abreLista(sqlLista());
    modoConsulta();
}

void TFrmCadastro::modoConsulta()
{
    ModoConsulta(this);
    m_emEdicao = false;
    aposModoConsulta();
    m_vinculo->atualiza();
}

void TFrmCadastro::modoEdicao()
{
    ModoEdicao(this);
    m_emEdicao = true;
    m_vinculo->atualiza();
}

void TFrmCadastro::reabreRegistro(const QVariant& codigo)
{
    R.Close();
    R.Params().ParamByName(QStringLiteral("CODIGO")).SetValue(codigo);
    R.Open();
}

void TFrmCadastro::abreLista(const QString& sql, const QVariantMap& parametros)
{
    cdsLista.Close();
    cdsLista.SetCommandText(sql);
    for (auto it = parametros.begin(); it != parametros.end(); ++it)
        cdsLista.Params().ParamByName(it.key()).SetValue(it.value());
    cdsLista.Open();
    AjustaColunasGrade(DBGrid1);
    aposAbrirLista();
}

void TFrmCadastro::Inserir()
{
    modoEdicao();
    reabreRegistro(0);
    R.Append();
    mostraRegistro();
    if (QWidget* w = campoFocoEdicao())
        w->setFocus();
}

void TFrmCadastro::Alterar()
{
    if (!R.Active() || R.IsEmpty())
        return;
    modoEdicao();
    R.Edit();
    mostraRegistro();
    if (QWidget* w = campoFocoEdicao())
        w->setFocus();
}

void TFrmCadastro::Ok()
{
    if (!CamposGravaveis(this) || !camposValidos())
        return;
    if (!salva())
        return;
    abreLista(sqlLista());
    modoConsulta();
}

bool TFrmCadastro::salva()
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
        GuardaTransacao transacao(dm->Conexao->banco());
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
            const QVariant chave = chaveInserida();
            transacao.commit();
            if (!chave.isNull())
                reabreRegistro(chave);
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
            // moment: what was typed goes over the row as it is now.
            if (alteracoes == 1 && recusas.alguma([](CausaErroBanco c) {
                    return c == CausaErroBanco::AlteradoPorOutro || EhConflitoConcorrente(c);
                }))
                ofereceSobreAtual();
        } else {
            transacao.commit();
            if (!alterado.isNull()) {
                reabreRegistro(alterado);
                mostraRegistro();
            }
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

void TFrmCadastro::ofereceSobreAtual()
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
    const QString tabela = tabelaRegistro();
    if (tabela.isEmpty())
        return;
    Consulta existe(dm->Conexao.get());
    existe.setSQL(QStringLiteral("SELECT 1 FROM %1 WHERE CODIGO = :CODIGO").arg(tabela));
    existe.ParamByName(QStringLiteral("CODIGO")).setValue(codigo);
    existe.Open();
    if (existe.IsEmpty())
        return; // removed by the other user: the typed record stays as it is
    R.CancelUpdates();
    reabreRegistro(codigo);
    R.Edit();
    for (const auto& d : digitados)
        R.FieldByName(d.first).SetValue(d.second);
    mostraRegistro();
}

QString TFrmCadastro::tabelaRegistro() const
{
    const DataSetProvider* p = R.Provider();
    return p->UpdateTableName().isEmpty() ? DataSetProvider::NomeTabela(p->CommandText()) : p->UpdateTableName();
}

QVariant TFrmCadastro::chaveInserida()
{
    // The key the database gave the last row inserted (returned by the insert).
    DataSetProvider* p = R.Provider();
    return p ? p->UltimaChaveGerada() : QVariant();
}

void TFrmCadastro::Cancelar()
{
    if (R.Active()) {
        if (R.State() == DataSetState::Edit || R.State() == DataSetState::Insert)
            R.Cancel();
        R.CancelUpdates();
    }
    modoConsulta();
}

void TFrmCadastro::navega(bool extremo, bool paraFrente)
{
    try {
        if (extremo || !cdsLista.Active())
            abreLista(sqlNavegacao());
        if (extremo) {
            if (paraFrente)
                cdsLista.Last();
            else
                cdsLista.First();
        } else {
            if (R.Active() && !R.IsEmpty())
                cdsLista.Locate(QStringLiteral("CODIGO"), R.FieldByName(QStringLiteral("CODIGO")).Value());
            if (paraFrente)
                cdsLista.Next();
            else
                cdsLista.Prior();
        }
        reabreRegistro(cdsLista.FieldByName(QStringLiteral("CODIGO")).Value());
        modoConsulta();
    } catch (const EAbort&) {
    } catch (const std::exception&) {
        Mensagens::erro(QStringLiteral("Erro"), QStringLiteral("Erro ao Abrir o Registro!"));
    }
}

void TFrmCadastro::Primeiro() { navega(true, false); }
void TFrmCadastro::Ultimo() { navega(true, true); }
void TFrmCadastro::Anterior() { navega(false, false); }
void TFrmCadastro::Proximo() { navega(false, true); }

void TFrmCadastro::ListaDuploClique()
{
    if (!cdsLista.Active() || cdsLista.IsEmpty())
        return;
    reabreRegistro(cdsLista.FieldByName(QStringLiteral("CODIGO")).Value());
    mostraRegistro();
}

void TFrmCadastro::moveFoco(QWidget* de, int passo)
{
    const int i = m_campos.indexOf(de);
    if (i < 0)
        return;
    for (int j = i + passo; j >= 0 && j < m_campos.size(); j += passo) {
        QWidget* w = m_campos[j];
        if (w->isEnabled() && w->isVisible() && w->focusPolicy() != Qt::NoFocus) {
            w->setFocus();
            return;
        }
    }
}

bool TFrmCadastro::eventFilter(QObject* o, QEvent* e)
{
    if (e->type() == QEvent::KeyPress) {
        auto* w = qobject_cast<QWidget*>(o);
        const int tecla = static_cast<QKeyEvent*>(e)->key();
        const bool enter = tecla == Qt::Key_Return || tecla == Qt::Key_Enter;
        if (w && m_campos.contains(w) && (enter || tecla == Qt::Key_Down || tecla == Qt::Key_Up)) {
            bool pode = false;
            executaComando([&] { pode = podeSairDoCampo(w); });
            if (pode)
                moveFoco(w, tecla == Qt::Key_Up ? -1 : 1);
            return true; // the key itself goes nowhere
        }
    }
    return QDialog::eventFilter(o, e);
}

} // namespace vivez
