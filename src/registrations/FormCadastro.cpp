/*
 * Gives the court registration forms their shared flow: R holds the one record being edited, and
 * the read-only list cdsLista feeds the grid and the navigation buttons. Every button and double
 * click runs through executaComando, so one failure becomes one error box and the form stays
 * usable. The first real showing opens the list and enters browse mode. Inserir or Alterar
 * switches to edit mode, and Ok or Cancelar returns to browse mode. The subclass hooks (sqlLista,
 * camposValidos, mostraRegistro and others) fill in each form's details. Fields registered with
 * registraCampo are bound to R and set the order Enter, Down and Up move through.
 */
#include "registrations/FormCadastro.h"

#include <algorithm>

#include "platform/CampoTexto.h"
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
    // EAbort is caught first so that it stays silent even if it is also one of the later types. An
    // exception outside these three types still escapes to the caller.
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
    // Spontaneous show events come from the window system, for example when a minimized window is
    // restored; they must not reopen the list.
    if (mostrado || e->spontaneous())
        return;
    // The flag is set before the call, so a FormShow that fails is not run again on the next show.
    mostrado = true;
    executaComando(aoMostrar);
}

// ------------------------------------------------------------ TFrmCadastro

EditDados* novoEditDados(const QString& campo, int tamanho)
{
    auto* e = new EditDados;
    e->campo = campo;
    e->setObjectName(QStringLiteral("ed") + campo);
    LimitaTamanho(e, tamanho, campo);
    // Each allowed character adds 7 pixels to a base of 60, up to 420. For example, tamanho 40
    // gives 340, and any tamanho of 52 or more is capped at 420.
    e->setMinimumWidth(std::min(60 + tamanho * 7, 420));
    return e;
}

BotaoPacote* novoBotao(const char* nome, const QString& texto, int tag)
{
    auto* b = new BotaoPacote(texto);
    b->setObjectName(QLatin1String(nome));
    // With auto-default off, Enter in the dialog does not press the button; eventFilter decides
    // what Enter does in the fields.
    b->setAutoDefault(false);
    setTag(b, tag);
    return b;
}

TFrmCadastro::TFrmCadastro(const Sessao& sessao, CadastroTribunal cadastro, const QString& topicoAjuda,
                           QWidget* parent)
    : QDialog(parent)
    , m_sessao(sessao)
    , dspLista(sessao.conexao().banco())
    , dspRegistro(sessao.conexao().banco())
    , m_topicoAjuda(topicoAjuda)
{
    // R is set up for the chosen registration on the session's connection before anything binds to
    // it.
    PreparaCadastro(cadastro, conexao(), dspRegistro, R);
    cdsLista.SetName(QStringLiteral("cdsLista"));
    cdsLista.SetProvider(&dspLista);
    cdsLista.SetReadOnly(true);
    // The connection is opened before each opening of the list, so the list can be reopened after
    // the connection was closed.
    cdsLista.BeforeOpen = [this](ClientDataSet&) { conexao().Open(); };

    m_vinculo = new VinculoDados(&R, this);

    // The buttons are created without a parent; they get one when a subclass puts the layouts from
    // criaBarraSuperior and criaBarraInferior on the form.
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

    // Each step runs inside executaComando, so a failed insert, save or move shows its message
    // instead of leaving the slot with an exception.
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
    // Voltar goes through reject, which asks before discarding typed changes.
    connect(btnVoltar, &QPushButton::clicked, this, &TFrmCadastro::reject);
    connect(DBGrid1, &QTableView::doubleClicked, this,
            [this] { executaComando([this] { ListaDuploClique(); }); });
}

TFrmCadastro::~TFrmCadastro()
{
    // Closing the form closes R and the list; an edit left open is discarded.
    try {
        // Errors are swallowed here because a destructor must not throw.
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
    // The order of registration is the order moveFoco follows. The event filter lets eventFilter
    // see the field's keys before the field does.
    m_campos.append(campo);
    campo->installEventFilter(this);
    // Only the two data-aware edit types are bound to R's fields; any other widget takes part in
    // the key order only.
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
    // "&Voltar" is off while a record is typed; the close box asks first.
    if (PodeDescartar(m_emEdicao && TemAlteracoes(R)))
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
    // The flag is cleared before the hook and the binding refresh, so both see browse mode.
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
    ReabreRegistro(R, codigo);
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
    // The order matters: edit mode first, then R reopened on key 0 as an empty set, then Append
    // adds the new row that the bound edits show.
    modoEdicao();
    reabreRegistro(0);
    R.Append();
    mostraRegistro();
    if (QWidget* w = campoFocoEdicao())
        w->setFocus();
}

void TFrmCadastro::Alterar()
{
    // Alter does nothing when no record is loaded.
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
    // Both checks stop at the first failure, and the form stays in edit mode with what was typed.
    if (!CamposGravaveis(this) || !camposValidos())
        return;
    if (!salva())
        return;
    // The list is reopened only after a committed save, so it shows the saved row before browse
    // mode returns.
    abreLista(sqlLista());
    modoConsulta();
}

bool TFrmCadastro::salva()
{
    GravacaoRegistro gravacao(R, conexao());
    gravacao.aoReler = [this] { mostraRegistro(); };
    return gravacao.salva();
}

void TFrmCadastro::Cancelar()
{
    if (R.Active()) {
        // A pending insert or edit is cancelled first, then CancelUpdates drops any change already
        // posted to R. Browse mode follows in every case, even when R is closed.
        if (R.State() == DataSetState::Edit || R.State() == DataSetState::Insert)
            R.Cancel();
        R.CancelUpdates();
    }
    modoConsulta();
}

void TFrmCadastro::navega(bool extremo, bool paraFrente)
{
    try {
        // The end buttons always reload the list with the navigation query; the step buttons
        // reload it only when it is closed.
        if (extremo || !cdsLista.Active())
            abreLista(sqlNavegacao());
        if (extremo) {
            if (paraFrente)
                cdsLista.Last();
            else
                cdsLista.First();
        } else {
            // The list cursor is first placed on R's record. For example, with codes 3, 5 and 8
            // and R on 5, Proximo locates 5, moves to 8 and reopens R on 8. If the code is not
            // found, the step starts from wherever the cursor is.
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
        // A failure in any step shows one generic box; an EAbort stays silent.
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
    // This uses the list's current row, which the grid's model keeps on the clicked row.
    reabreRegistro(cdsLista.FieldByName(QStringLiteral("CODIGO")).Value());
    mostraRegistro();
}

void TFrmCadastro::moveFoco(QWidget* de, int passo)
{
    const int i = m_campos.indexOf(de);
    if (i < 0)
        return;
    // The walk skips disabled, hidden and unfocusable fields and stops at either end without
    // wrapping. For example, with fields A, B and C and B disabled, Enter on A focuses C, while Up
    // on A does nothing.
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
            // If the check throws, executaComando shows the error and pode stays false, so the
            // focus stays in the field.
            executaComando([&] { pode = podeSairDoCampo(w); });
            if (pode)
                moveFoco(w, tecla == Qt::Key_Up ? -1 : 1);
            return true; // the key itself goes nowhere
        }
    }
    return QDialog::eventFilter(o, e);
}

} // namespace vivez
