/*
 * Builds one form for two send-date lists, chosen by TabelaEnvio: bank accounts, loaded per
 * entity, and the chart of accounts, filtered by account and date. EnvioContas owns the dataset
 * the grid shows, and the form only passes choices on to it through Abre, Filtra, AlteraTodas,
 * Descarta and Salva. Which widgets exist depends on the table, and later methods test cboEnt and
 * edConta to tell which mode they are in. FormShow must run before the buttons are useful because
 * it opens the list and sets its columns. Any reload that could drop edits first asks through
 * PodeDescartar.
 */
#include "registrations/UContaCorrentePI.h"

#include "data/Cliente.h"
#include "platform/DataSetModel.h"
#include "platform/Mensagens.h"
#include "registrations/AcertoEnvio.h"
#include "registrations/FormCadastro.h"
#include "registrations/FormRelacao.h"
#include "registrations/ListaCodigos.h"
#include "ui/Controles.h"
#include "ui/ListaListrada.h"
#include "ui/RotinasTela.h"
#include "ui/UFundo.h"
#include "ui/f_Aguarde.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace vivez {

namespace {

// Creates a date editor through CriaEditData and gives it the object name passed in.
QDateEdit* editData(const char* nome, QWidget* pai)
{
    return CriaEditData(pai, QLatin1String(nome), QStringLiteral(" "));
}

// True only for the bank-account table; every other TabelaEnvio value gets the chart layout and
// help topic.
bool corrente(TabelaEnvio t) { return t == TabelaEnvio::ContasCorrentes; }

} // namespace

FormEnvioContas::FormEnvioContas(const Sessao& sessao, TabelaEnvio tabela, QWidget* parent)
    : FormRelacao(parent)
    , envio(sessao.conexao(), tabela)
    , cdsConta(envio.cdsConta)
    , m_sessao(sessao)
{
    resize(900, 600);
    auto* topo = new QHBoxLayout;
    // Both start null, so only the buttons built by the chosen branch get connected below.
    QPushButton* aplicar = nullptr;
    QPushButton* corrigir = nullptr; // chart only
    // Bank-account mode gets an entity combo and an Aplicar button; edConta and EvDateFiltro stay
    // null.
    if (corrente(tabela)) {
        setObjectName(QStringLiteral("frmContaCorrentePI"));
        setWindowTitle(QStringLiteral("Acerta Conta Corrente para Exportar para o  SAGRES"));
        topo->addWidget(RotuloNegrito(QStringLiteral("   Relação de Contas Corrente"), this), 1);
        auto* grupo = new QGroupBox(QStringLiteral(" Selecione a Entidade "), this);
        auto* hg = new QHBoxLayout(grupo);
        cboEnt = new QComboBox(grupo);
        cboEnt->setObjectName(QStringLiteral("cboEnt"));
        cboEnt->setMinimumWidth(300);
        aplicar = novoBotao("BitAplicar", QStringLiteral("Aplicar"));
        hg->addWidget(cboEnt, 1);
        hg->addWidget(aplicar);
        topo->addWidget(grupo);
    } else {
        // Chart mode gets an account field, a lower date bound and a second button that rewrites
        // old dates; cboEnt stays null.
        setObjectName(QStringLiteral("frmContaContabilPI"));
        setWindowTitle(QStringLiteral("Acerta Elenco Contábil para Exportar para o  SAGRES"));
        topo->addWidget(RotuloNegrito(QStringLiteral("Elenco de Conta Contábil "), this));
        edConta = new QLineEdit(this);
        edConta->setObjectName(QStringLiteral("edConta"));
        topo->addWidget(edConta);
        topo->addWidget(new QLabel(QStringLiteral("Data Maior que:"), this));
        EvDateFiltro = editData("EvDateFiltro", this);
        topo->addWidget(EvDateFiltro);
        aplicar = novoBotao("BitAplicar", QStringLiteral("Filtrar"));
        corrigir = novoBotao("BitCorrigir", QStringLiteral("Corrigir Datas"));
        topo->addWidget(aplicar);
        topo->addWidget(corrigir);
        topo->addStretch();
    }

    wwDBGrid1 = new QTableView(this);
    wwDBGrid1->setObjectName(QStringLiteral("wwDBGrid1"));
    // The model is a child of the grid, so it is deleted along with the grid.
    m_modelo = new DataSetModel(&cdsConta, wwDBGrid1);
    m_modelo->acompanha(wwDBGrid1);
    // The date column shows whether the row has its month; a selected row is never red.
    ColoreCelulasRelacao(PreparaGradeRelacao(wwDBGrid1), cdsConta, m_modelo, QStringLiteral("DT_INSERIR"),
                         [](const QVariant& data) { return !data.isNull(); }, false);

    auto* painel = new QGroupBox(this);
    auto* hp = new QHBoxLayout(painel);
    auto* vp = new QVBoxLayout;
    vp->addWidget(new QLabel(QStringLiteral("Selecione a Referência que Deseja Importar no SAGRES"), painel));
    EvDateEdit1 = editData("EvDateEdit1", painel);
    vp->addWidget(EvDateEdit1);
    hp->addLayout(vp);
    hp->addWidget(new QLabel(QStringLiteral("Altere a Coluna Data de Acordo com a Refêrencia que\n"
                                            "Deseja que Conta seja Exportada para o SAGRES."),
                             painel),
                  1);
    auto* alterar = novoBotao("BitAlterar", QStringLiteral("Alterar Todas"));
    hp->addWidget(alterar);

    const QString ajuda = corrente(tabela) ? QStringLiteral("::/IDH_Topic130.htm") : QStringLiteral("::/IDH_Topic120.htm");
    auto* barra = barraBotoes({novoBotaoAjuda("spHelp", ajuda)}, QStringLiteral("&Salvar"));

    auto* l = new QVBoxLayout(this);
    l->addLayout(topo);
    l->addWidget(wwDBGrid1, 1);
    l->addWidget(painel);
    l->addLayout(barra);

    // Connects a button so that each click runs the given member step inside executaComando.
    const auto comando = [this](QAbstractButton* b, void (FormEnvioContas::*passo)()) {
        connect(b, &QAbstractButton::clicked, this, [this, passo] { executaComando([this, passo] { (this->*passo)(); }); });
    };
    comando(aplicar, &FormEnvioContas::BitAplicarClick);
    comando(alterar, &FormEnvioContas::BitAlterarClick);
    // Only the chart form has the Corrigir Datas button.
    if (corrigir)
        comando(corrigir, &FormEnvioContas::BitCorrigirClick);
    // Enter in the account field filters, just as Filtrar does.
    if (edConta)
        connect(edConta, &QLineEdit::returnPressed, this, [this] { executaComando([this] { BitAplicarClick(); }); });
    centraNaTela(this);
}

FormEnvioContas::~FormEnvioContas()
{
    // The grid and its model are children of this widget, so otherwise the QWidget base would
    // delete them after envio, and with it cdsConta, had been destroyed; deleting the grid here
    // makes them go first.
    delete wwDBGrid1;
    wwDBGrid1 = nullptr;
}

void FormEnvioContas::colunas()
{
    using Coluna = ColunaVisivel;
    // One column list per table, each entry pairing a field with its title; the bank list has
    // eight columns and the chart list four, and n follows from whichever array is chosen.
    static const Coluna correntes[] = {{"DT_INSERIR", "DATA"}, {"CONTA", "CONTA"}, {"BANCO", "BC"},
                                       {"AGENCIA", "AG"},      {"RECUR", "TITULO"}, {"BALCO", "PLANO"},
                                       {"EMPRESA", "EP"},      {"NOME", "ENTIDADE"}};
    static const Coluna elenco[] = {{"DT_INSERIR", "DATA"}, {"CONTA", "CONTA"}, {"TITCO", "TITCO"}, {"D_C", "D_C"}};
    const bool c = corrente(envio.tabela);
    const Coluna* lista = c ? correntes : elenco;
    const int n = c ? int(std::size(correntes)) : int(std::size(elenco));
    MostraColunas(cdsConta, m_modelo, wwDBGrid1, lista, n);
}

void FormEnvioContas::FormShow()
{
    // Only the bank-account form has a combo; it is refilled on each show and its first entity
    // selected.
    if (cboEnt) {
        cboEnt->clear();
        cboEnt->addItems(ItensEntidades(m_sessao.conexao()));
        cboEnt->setCurrentIndex(0);
    }
    // Opened without an entity; BitAplicarClick reopens the list for the entity the user picks.
    envio.Abre();
    colunas();
}

void FormEnvioContas::BitAplicarClick()
{
    // Chart mode only filters and does not reload, so pending edits are not checked.
    if (!cboEnt) {
        envio.Filtra(edConta->text(), DataDoEdit(EvDateFiltro));
        return;
    }
    // The entity code is the item's first two characters, trimmed; for example, an item starting
    // with "3 " gives "3" and so Abre(3).
    const QString e = cboEnt->currentText().left(2).trimmed();
    if (e.isEmpty()) {
        Mensagens::informa(QStringLiteral("ATENÇÃO"), QStringLiteral("Selecione uma Entidade ..."));
        return;
    }
    // Changing entity drops unsaved edits, so the user is asked first; a refusal leaves the list
    // as it is.
    if (!PodeDescartar(envio.Pendente()))
        return;
    envio.Descarta();
    envio.Abre(e.toInt());
    colunas();
}

void FormEnvioContas::BitAlterarClick()
{
    // The reference date typed below the grid, which AlteraTodas writes to every row.
    const QDate data = DataDoEdit(EvDateEdit1);
    if (!data.isValid()) {
        Mensagens::aviso(QStringLiteral("Atenção"), QStringLiteral("Data Inválida!"));
        EvDateEdit1->setFocus();
        return;
    }
    envio.AlteraTodas(data);
}

void FormEnvioContas::BitCorrigirClick()
{
    if (!PodeDescartar(envio.Pendente()))
        return;
    // The client's year sets the cut-off date shown in the message below.
    const int ano = AnoDoCliente(m_sessao.conexao());
    // Refused, nothing was written: the grid keeps what was typed.
    if (!CorrigeDatasElenco(m_sessao.conexao(), ano))
        return;
    // After the correction the list is dropped and reopened so the grid shows the rewritten dates.
    envio.Descarta();
    envio.Abre();
    colunas();
    Mensagens::informa(QStringLiteral("Atenção"),
                       QStringLiteral("Foi Corrigido as Datas Anteriores à 31/01/") + QString::number(ano));
}

bool FormEnvioContas::btnOKClick()
{
    // Saving is left wholly to envio, and its result tells the caller whether the save went
    // through.
    return envio.Salva();
}

void FormEnvioContas::btncancelarClick()
{
    // Cancel discards edits only after the user agrees; the dataset is then closed and the form
    // ends with mrCancel.
    if (!PodeDescartar(envio.Pendente()))
        return;
    envio.Descarta();
    cdsConta.Close();
    done(mrCancel);
}

// Fixes the table to the bank accounts.
TfrmContaCorrentePI::TfrmContaCorrentePI(const Sessao& sessao, QWidget* parent)
    : FormEnvioContas(sessao, TabelaEnvio::ContasCorrentes, parent)
{
}

// Fixes the table to the chart of accounts.
TfrmContaContabilPI::TfrmContaContabilPI(const Sessao& sessao, QWidget* parent)
    : FormEnvioContas(sessao, TabelaEnvio::ElencoContabil, parent)
{
}

} // namespace vivez
