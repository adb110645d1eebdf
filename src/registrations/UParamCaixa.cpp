/*
 * Edits one field, TCEPICAIXA, of the cadcli record through the client dataset cdsCadCli, which
 * reads through dspCadCli. The constructor sets up the provider, the dataset and its EMPRESA key,
 * then binds the edit to the dataset through VinculoDados. Each show raised by the application
 * reopens the dataset and puts it in Edit, so typing goes straight into the record. Salvar passes
 * the dataset to SalvaEAvisa keyed on EMPRESA, then returns it to Edit. Voltar goes through
 * reject, which closes the dialog only when PodeDescartar allows it.
 */
#include "registrations/UParamCaixa.h"

#include "platform/Mensagens.h"
#include "registrations/FormCadastro.h"
#include "registrations/SalvaLista.h"
#include "registrations/VinculoDados.h"
#include "ui/Controles.h"
#include "ui/RotinasTela.h"
#include "ui/UFundo.h"
#include "ui/UHelp.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

namespace vivez {

TFrmParamCaixa::TFrmParamCaixa(const Sessao& sessao, QWidget* parent)
    : QDialog(parent)
    , dspCadCli(sessao.conexao().banco())
    , m_sessao(sessao)
{
    setObjectName(QStringLiteral("FrmParamCaixa"));
    setWindowTitle(QStringLiteral("Configuração do Elenco Contábil para as Contas Caixa"));

    // The dataset is read with this query, and its update mode is WhereChanged; the key field is
    // declared below.
    dspCadCli.SetCommandText(QStringLiteral("select * from cadcli"));
    dspCadCli.SetUpdateMode(UpdateMode::WhereChanged);
    cdsCadCli.SetName(QStringLiteral("cdsCadCli"));
    cdsCadCli.SetProvider(&dspCadCli);
    // Runs before every Open of the dataset, including the reopen in FormShow, so the session's
    // connection is opened before the read.
    cdsCadCli.BeforeOpen = [this](ClientDataSet&) { m_sessao.conexao().Open(); };
    // EMPRESA is flagged for update, where and key, and it is the key name that btnOKClick hands
    // to SalvaEAvisa.
    cdsCadCli.AddField(QStringLiteral("EMPRESA"), FieldType::Integer).SetProviderFlags(pfInUpdate | pfInWhere | pfInKey);

    auto* grupo = new QGroupBox(
        QStringLiteral(" Informe o Código da Conta do Elenco Contábil  para ser Usado como o \"CAIXA GERAL\""), this);
    DBEdit1 = novoEditDados(QStringLiteral("TCEPICAIXA"), 20);
    DBEdit1->setParent(grupo);
    DBEdit1->setObjectName(QStringLiteral("DBEdit1"));
    auto* notas = new QLabel(
        QStringLiteral("O código é formado pela conta contábil (BALCO) seguida da entidade com dois dígitos.\n"
                       "Ex: conta 311101 da entidade 01 = 31110101\n\n"
                       "Este código não pode ser usado por nenhuma conta bancária do sistema contábil;\n"
                       "recomenda-se informar um código novo."),
        grupo);
    auto* vg = new QVBoxLayout(grupo);
    vg->addWidget(DBEdit1);
    vg->addWidget(notas);

    btnOK = novoBotao("btnOK", QStringLiteral("&Salvar"));
    btncancelar = novoBotao("btncancelar", QStringLiteral("&Voltar"));
    BitBtn1 = novoBotao("BitBtn1", QStringLiteral("Help"));
    auto* botoes = new QHBoxLayout;
    botoes->addWidget(BitBtn1);
    botoes->addStretch();
    botoes->addWidget(btnOK);
    botoes->addWidget(btncancelar);

    auto* l = new QVBoxLayout(this);
    l->addWidget(grupo);
    l->addLayout(botoes);

    // The binding must exist before FormShow calls atualiza on it; the destructor deletes it
    // explicitly, before the dataset is closed.
    m_vinculo = new VinculoDados(&cdsCadCli, this);
    m_vinculo->liga(DBEdit1);

    connect(btnOK, &QPushButton::clicked, this, [this] { executaComando([this] { btnOKClick(); }); });
    // Voltar is wired to reject, not to done, so leaving this way passes the same unsaved-changes
    // check as Esc.
    connect(btncancelar, &QPushButton::clicked, this, &TFrmParamCaixa::reject);
    connect(BitBtn1, &QPushButton::clicked, this, [this] { executaComando([this] { BitBtn1Click(); }); });
}

TFrmParamCaixa::~TFrmParamCaixa()
{
    // What was not saved goes with the form.
    try {
        // The binding goes first and its pointer is cleared, then the dataset is closed; any
        // exception is swallowed because a destructor must not throw.
        delete m_vinculo;
        m_vinculo = nullptr;
        cdsCadCli.Close();
    } catch (...) {
    }
}

void TFrmParamCaixa::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // Only shows raised by the application reload the record; window-system shows, such as a
    // restore after minimising, leave the typed text in place.
    if (!e->spontaneous())
        executaComando([this] { FormShow(); });
}

void TFrmParamCaixa::FormShow()
{
    // Close then Open forces a fresh read even when the dataset is already open; Edit leaves the
    // record ready for typing, and atualiza refreshes the bound edit.
    cdsCadCli.Close();
    cdsCadCli.Open();
    cdsCadCli.Edit();
    m_vinculo->atualiza();
}

bool TFrmParamCaixa::btnOKClick()
{
    const bool salvo = SalvaEAvisa(cdsCadCli, m_sessao.conexao(), QStringLiteral("EMPRESA"));
    // The record stays open for typing, as it was shown.
    if (cdsCadCli.Active() && !cdsCadCli.IsEmpty() && cdsCadCli.State() == DataSetState::Browse)
        cdsCadCli.Edit();
    return salvo;
}

void TFrmParamCaixa::reject()
{
    // The dialog closes with mrCancel only when PodeDescartar, given whether the dataset has
    // changes, returns true; otherwise it stays open with the edits intact.
    if (PodeDescartar(TemAlteracoes(cdsCadCli)))
        done(mrCancel);
}

void TFrmParamCaixa::BitBtn1Click()
{
    // The help form lives on the stack, so it stays alive only while MostraFormModal runs.
    TFrmHelp ajuda(this);
    MostraFormModal(&ajuda);
}

} // namespace vivez
