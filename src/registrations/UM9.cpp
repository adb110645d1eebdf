/*
 * Builds the "Relacionamento das Tabelas" dialog for one tab. The constructor creates all four
 * relationship tabs and a works tab, shows only the requested one, and keeps pointers to that
 * tab's grid, footer, buttons and correction label. The grid shows relacionamento's dataset
 * through a model that ticks EXP_TCE and colours COD_TCE by whether the code is valid. Each
 * button, menu item and F2 runs through executaComando; the handlers call relacionamento and most
 * end by refreshing the footer from the current row's COD_TCE. FormShow fills the entity combo,
 * opens the data and sets the columns, and a filter redoes the columns only when Filtra reports a
 * change.
 */
#include "registrations/UM9.h"

#include "platform/Mensagens.h"
#include "registrations/FormCadastro.h"
#include "registrations/FormRelacao.h"
#include "registrations/ULista.h"
#include "ui/ListaListrada.h"
#include "ui/RotinasTela.h"
#include "ui/UFundo.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace vivez {

namespace {

// Object names and texts for one tab's page, grid, footer label and mark buttons, plus its help
// topic; Abas holds one entry per tab.
struct DadosAba {
    const char* aba;
    const char* titulo;
    const char* grade;
    const char* rodape;
    const char* marcar;
    const char* desmarcar;
    const char* ajuda;          // empty: no help topic
};

// In the order of the tabs.
const DadosAba Abas[] = {
    {"tReceita", "FICHA DE RECEITA", "wwDBGrid1", "lblTituloREC", "BitMarcarREC", "BitDesmarREC", "::/IDH_Topic100.htm"},
    {"tDespesa", "FICHA DE DESPESA", "wwDBGrid2", "lblTituloDESP", "BitMarcarDESP", "BitDesmarDESP", "::/IDH_Topic110.htm"},
    {"tabOrcamentaria", "RECEITA ORÇAMENTÁRIA", "wwDBGrid4", "lblTitulo2", "BitMarcar", "BitDesmar", "::/IDH_Topic90.htm"},
    {"tabDeducao", "RECEITA DE DEDUÇÃO", "wwDBGrid5", "lblTitulo3", "BitMarcarDedu", "BitDesmarDedu", ""},
};

// Uses the enum's integer value as the position in Abas, so each AbaRelacionamento value must
// equal its tab's index.
const DadosAba& dadosAba(AbaRelacionamento aba) { return Abas[int(aba)]; }

using Coluna = ColunaVisivel;

// Visible columns of a tab as (field, header) pairs in display order. The deduction tab has no
// EXP_TCE send column and shows CODRE under the header REFERÊNCIA.
QList<Coluna> colunasAba(AbaRelacionamento aba)
{
    switch (aba) {
    case AbaRelacionamento::ReceitaExtra:
        return {{"EXP_TCE", "TCE"}, {"COD_TCE", "PLANO TCE [F2]"}, {"BALCOEMP", "CONTA"}, {"FICHA", "FICHA"},
                {"NOMRE", "NOME RECEITA"}, {"CODRE", "COD RECEITA"}};
    case AbaRelacionamento::DespesaExtra:
        return {{"EXP_TCE", "TCE"}, {"COD_TCE", "PLANO TCE [F2]"}, {"BALCOEMP", "CONTA"}, {"FICHA", "FICHA"},
                {"NOME", "NOME"}, {"CODLO", "COD DESPESA"}};
    case AbaRelacionamento::ReceitaOrcamentaria:
        return {{"EXP_TCE", "TCE"}, {"COD_TCE", "PLANO TCE [F2]"}, {"CODRE", "COD RECEITA"}, {"FICHA", "FICHA"},
                {"NOMRE", "NOME RECEITA"}};
    case AbaRelacionamento::Deducao:
        return {{"COD_TCE", "PLANO TCE [F2]"}, {"CODRE", "REFERÊNCIA"}, {"FICHA", "FICHA"}, {"NOMRE", "NOME RECEITA"}};
    }
    return {};
}

struct Seletor {
    const char* titulo;
    const char* campoCodigo;   // status line: code " - " name
    const char* campoNome;
};

// Settings for the F2 picker: its title and the two fields whose values form its status line. For
// deductions the code comes from CODRE_REF, not CODRE.
Seletor seletorAba(AbaRelacionamento aba)
{
    switch (aba) {
    case AbaRelacionamento::ReceitaExtra: return {"Código da Receita Extra", "CODRE", "NOMRE"};
    case AbaRelacionamento::DespesaExtra: return {"Código da Despesa Extra", "CODLO", "NOME"};
    case AbaRelacionamento::ReceitaOrcamentaria: return {"Código da Receita Orçamentária", "CODRE", "NOMRE"};
    case AbaRelacionamento::Deducao: return {"Códigos das Receitas de Dedução", "CODRE_REF", "NOMRE"};
    }
    return {};
}

} // namespace

// The leading spaces are part of the caption shown in the bold title label.
QString TituloComandoRelacionamento(AbaRelacionamento aba)
{
    switch (aba) {
    case AbaRelacionamento::ReceitaExtra: return QStringLiteral("   Relacionamento da Receita Extra");
    case AbaRelacionamento::DespesaExtra: return QStringLiteral("   Relacionamento da Despesa Extra");
    case AbaRelacionamento::ReceitaOrcamentaria: return QStringLiteral("   Relacionamento da Receita Orçamentária");
    case AbaRelacionamento::Deducao: return QStringLiteral("   Relacionamento das Receitas de Deduções");
    }
    return {};
}

TFM9::TFM9(const Sessao& sessao, AbaRelacionamento aba, QWidget* parent)
    : FormRelacao(parent)
    , relacionamento(sessao.conexao(), aba)
    , m_sessao(sessao)
{
    setObjectName(QStringLiteral("FM9"));
    setWindowTitle(QStringLiteral("Relacionamento das Tabelas"));
    resize(980, 620);

    auto* pNome = RotuloNegrito(TituloComandoRelacionamento(aba), this);
    pNome->setObjectName(QStringLiteral("pNome"));
    auto* grupo = new QGroupBox(QStringLiteral(" Selecione a Entidade "), this);
    auto* hg = new QHBoxLayout(grupo);
    cboEnt = new QComboBox(grupo);
    cboEnt->setObjectName(QStringLiteral("cboEnt"));
    cboEnt->setMinimumWidth(320);
    auto* aplicar = novoBotao("BitAplicar", QStringLiteral("Filtrar"));
    hg->addWidget(cboEnt, 1);
    hg->addWidget(aplicar);
    auto* topo = new QHBoxLayout;
    topo->addWidget(pNome, 1);
    topo->addWidget(grupo);

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    QAction* marcarItens = PopupMenu1->addAction(QStringLiteral("Marcar Todos os Itens"));
    marcarItens->setObjectName(QStringLiteral("MarcarTodososItens1"));
    QAction* desmarcarItens = PopupMenu1->addAction(QStringLiteral("Desmarcar Todos os Itens"));
    desmarcarItens->setObjectName(QStringLiteral("DesmarcarTodososItens1"));

    // Every tab exists; the opening command shows one of them.
    QPushButton* marcarTodos = nullptr;   // the visible tab's buttons
    QPushButton* desmarcarTodos = nullptr;
    QPushButton* classificarVisivel = nullptr;
    // Tab i is added at index i, so setTabVisible(i) and the later setCurrentIndex(int(aba)) hit
    // the page built from Abas[i].
    for (int i = 0; i < int(std::size(Abas)); ++i) {
        const DadosAba& d = Abas[i];
        const bool visivel = AbaRelacionamento(i) == aba;
        auto* pagina = new QWidget(PageControl1);
        pagina->setObjectName(QLatin1String(d.aba));
        auto* v = new QVBoxLayout(pagina);
        auto* botoes = new QHBoxLayout;
        auto* marcar = novoBotao(d.marcar, QStringLiteral("Marcar Todos"));
        auto* desmarcar = novoBotao(d.desmarcar, QStringLiteral("Desmarcar Todos"));
        botoes->addWidget(marcar);
        botoes->addWidget(desmarcar);
        // The deduction buttons are hidden but still created; if deductions are the opened tab,
        // they become marcarTodos and desmarcarTodos and are connected below like the others.
        if (AbaRelacionamento(i) == AbaRelacionamento::Deducao) {
            // Deductions carry no send flag.
            marcar->hide();
            desmarcar->hide();
        }
        // Only the budget revenue page gets the classify button and the correction label. Their
        // pointers are kept only when that page is visible, so for every other tab
        // classificarVisivel and lblCorrigido stay null and later uses check for that.
        if (AbaRelacionamento(i) == AbaRelacionamento::ReceitaOrcamentaria) {
            auto* classificar = novoBotao("BitClassificar", QStringLiteral("Classificação Automática"));
            auto* corrigido = new QLabel(QStringLiteral("Algumas Receitas foram Corrigidas Automáticamente, Clique em "
                                                        "\"Salvar\""),
                                         pagina);
            corrigido->setObjectName(QStringLiteral("lblCorrigido"));
            corrigido->setStyleSheet(QStringLiteral("color: red; font-weight: bold;"));
            corrigido->hide();
            botoes->addWidget(classificar);
            botoes->addWidget(corrigido);
            if (visivel) {
                classificarVisivel = classificar;
                lblCorrigido = corrigido;
            }
        }
        botoes->addStretch();
        auto* tabela = new QTableView(pagina);
        tabela->setObjectName(QLatin1String(d.grade));
        auto* barraRodape = new QHBoxLayout;
        barraRodape->addWidget(RotuloNegrito(QStringLiteral("VIV-EZ: "), pagina));
        auto* textoRodape = new QLabel(pagina);
        textoRodape->setObjectName(QLatin1String(d.rodape));
        barraRodape->addWidget(textoRodape, 1);
        v->addLayout(botoes);
        v->addWidget(tabela, 1);
        v->addLayout(barraRodape);
        PageControl1->addTab(pagina, QString::fromUtf8(d.titulo));
        PageControl1->setTabVisible(i, visivel);
        // Only the opened tab's widgets are kept; the other pages are built and stay hidden with
        // no handlers.
        if (visivel) {
            grade = tabela;
            rodape = textoRodape;
            marcarTodos = marcar;
            desmarcarTodos = desmarcar;
        }
    }
    // The works tab exists and no command shows it.
    auto* obras = new QWidget(PageControl1);
    obras->setObjectName(QStringLiteral("tConta"));
    PageControl1->addTab(obras, QStringLiteral("EMPENHOS RELACIONADOS A OBRAS"));
    // The works page is the last tab and stays hidden; int(aba) never selects it, because it comes
    // after the four Abas pages.
    PageControl1->setTabVisible(PageControl1->count() - 1, false);
    PageControl1->setCurrentIndex(int(aba));

    ClientDataSet& cds = relacionamento.Dados();
    // The model shows the relationship rows and treats EXP_TCE as the tick column. It is parented
    // to the visible grid, so it is destroyed along with PageControl1.
    m_modelo = new ModeloComMarca(&cds, QStringLiteral("EXP_TCE"), grade);
    m_modelo->acompanha(grade);
    // The court code is typed straight into its column.
    ColoreCelulasRelacao(PreparaGradeRelacao(grade), cds, m_modelo, QStringLiteral("COD_TCE"),
                         [this](const QVariant& codigo) { return relacionamento.CodigoValido(codigo.toString()); });
    connect(m_modelo, &DataSetModel::linhaAtualMudou, this, [this] { AtualizaRodape(); });
    // Deductions have no send flag, so their grid gets no mark-all and unmark-all context menu.
    if (aba != AbaRelacionamento::Deducao) {
        grade->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(grade, &QWidget::customContextMenuRequested, this,
                [this](const QPoint& p) { PopupMenu1->exec(grade->viewport()->mapToGlobal(p)); });
    }

    auto* ajuda = novoBotaoAjuda("SpeedButton2", QString::fromLatin1(dadosAba(aba).ajuda));
    auto* barra = barraBotoes({new QLabel(QStringLiteral("Setas de Direção = Navegação"), this),
                               new QLabel(QStringLiteral("F2 - para Relacionar com o TCE "), this), ajuda},
                              QStringLiteral("&Salvar"));

    auto* l = new QVBoxLayout(this);
    l->addLayout(topo);
    l->addWidget(PageControl1, 1);
    l->addLayout(barra);

    // Wraps a handler so each click runs through executaComando instead of calling the handler
    // directly.
    const auto comando = [this](QAbstractButton* b, std::function<void()> passo) {
        connect(b, &QAbstractButton::clicked, this, [passo] { executaComando(passo); });
    };
    comando(aplicar, [this] { BitAplicarClick(); });
    comando(marcarTodos, [this] { MarcaTodos(true); });
    comando(desmarcarTodos, [this] { MarcaTodos(false); });
    if (classificarVisivel)
        comando(classificarVisivel, [this] { BitClassificarClick(); });
    connect(marcarItens, &QAction::triggered, this, [this] { executaComando([this] { MarcaTodosItens(true); }); });
    connect(desmarcarItens, &QAction::triggered, this, [this] { executaComando([this] { MarcaTodosItens(false); }); });
    // The filter catches F2 on the grid to open the picker; see eventFilter.
    grade->installEventFilter(this);
}

TFM9::~TFM9()
{
    // The grid and its model go before the rows they show.
    delete PageControl1;
    PageControl1 = nullptr;
}

// Shows the opened tab's columns on the current dataset. It is called after Abre and after a
// Filtra that returns true.
void TFM9::colunas()
{
    const QList<Coluna> lista = colunasAba(relacionamento.aba);
    MostraColunas(relacionamento.Dados(), m_modelo, grade, lista.constData(), int(lista.size()));
}

// Abre returns whether it corrected rows. The red "corrected" label on the budget revenue tab is
// shown only then, and hidden again once a save succeeds.
void TFM9::FormShow()
{
    cboEnt->clear();
    cboEnt->addItems(ItensEntidades(m_sessao.conexao()));
    cboEnt->setCurrentIndex(0);
    setWindowTitle(relacionamento.TituloForm());
    const bool corrigiu = relacionamento.Abre();
    colunas();
    if (lblCorrigido)
        lblCorrigido->setVisible(corrigiu);
    AtualizaRodape();
}

// If edits are pending and the user refuses to discard them, the filter is abandoned. Otherwise
// the edits are dropped before Filtra, so filtering never carries unsaved edits into the new
// entity's rows.
void TFM9::BitAplicarClick()
{
    if (relacionamento.Pendente() && !PodeDescartar(true))
        return;
    relacionamento.Descarta();
    if (relacionamento.Filtra(cboEnt->currentText()))
        colunas();
    if (relacionamento.aba == AbaRelacionamento::Deducao)
        setWindowTitle(QStringLiteral("Relacionamento das Receitas de Deduções"));
    AtualizaRodape();
}

void TFM9::BitClassificarClick()
{
    relacionamento.ClassificaAutomaticamente();
    AtualizaRodape();
}

// Marks or clears the send flag on all rows without saving; btnOKClick saves the change later.
void TFM9::MarcaTodos(bool enviar)
{
    relacionamento.Marca(enviar);
}

// The context-menu variant marks all rows and then saves them straight away.
void TFM9::MarcaTodosItens(bool enviar)
{
    relacionamento.Marca(enviar);
    relacionamento.Salva();
}

// When Salva fails, the method returns false and the correction label stays visible.
bool TFM9::btnOKClick()
{
    if (!relacionamento.Salva())
        return false;
    if (lblCorrigido)
        lblCorrigido->hide();
    return true;
}

// PodeDescartar receives whether anything is pending. If it refuses, the dialog stays open and
// nothing is discarded.
void TFM9::btncancelarClick()
{
    if (!PodeDescartar(relacionamento.Pendente()))
        return;
    relacionamento.Descarta();
    done(mrCancel);
}

// Opens the court-code picker for the current row and relates the chosen code. The caller is
// returned to silently if the dataset is closed, the picker is not confirmed, or either dataset is
// inactive or empty.
void TFM9::LocalizaCodigo()
{
    ClientDataSet& cds = relacionamento.Dados();
    if (!cds.Active())
        return;
    const Seletor s = seletorAba(relacionamento.aba);
    TFLista picker(this);
    picker.pNome->setText(QString::fromUtf8(s.titulo));
    picker.LISTA = relacionamento.CodigoLista();
    picker.lblStatus->setText(cds.FieldByName(QLatin1String(s.campoCodigo)).AsString() + QStringLiteral(" - ")
                              + cds.FieldByName(QLatin1String(s.campoNome)).AsString());
    // The picker is preset with a code prefix. For budget revenue it is the first four characters
    // of CODRE, e.g. "11125001" becomes "1112". For deductions it is fixed at "917" and the user
    // cannot change it.
    if (relacionamento.aba == AbaRelacionamento::ReceitaOrcamentaria) {
        picker.edCodigo->setText(cds.FieldByName(QStringLiteral("CODRE")).AsString().left(4));
    } else if (relacionamento.aba == AbaRelacionamento::Deducao) {
        picker.edCodigo->setText(QStringLiteral("917"));
        picker.edCodigo->setEnabled(false);
    }
    // The hook runs after the picker is prepared and before it is shown, so it sees the same
    // preset fields the user would.
    if (AoAbrirSeletor)
        AoAbrirSeletor(picker);
    if (MostraFormModal(&picker) != mrOk || !picker.cdsDados.Active() || picker.cdsDados.IsEmpty() || cds.IsEmpty())
        return;
    // The picker's current row gives the code, trimmed because list codes may be fixed-width text.
    // CarregaLista runs before Relaciona so the relation is checked against the loaded list.
    const QString codigo = picker.cdsDados.FieldByName(QStringLiteral("CODIGO")).AsString().trimmed();
    relacionamento.CarregaLista();
    relacionamento.Relaciona(codigo);
    AtualizaRodape();
}

void TFM9::AtualizaRodape()
{
    ClientDataSet& cds = relacionamento.Dados();
    // Without the list's file the footer keeps what it shows.
    if (!relacionamento.lista.Carregada() || !cds.Active() || cds.IsEmpty())
        return;
    rodape->setText(relacionamento.Rodape(cds.FieldByName(QStringLiteral("COD_TCE")).AsString()));
}

// Only F2 pressed on the visible grid opens the picker, and the key is consumed. All other events
// go to the default handling.
bool TFM9::eventFilter(QObject* o, QEvent* e)
{
    if (o == grade && e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_F2) {
        executaComando([this] { LocalizaCodigo(); });
        return true;
    }
    return QDialog::eventFilter(o, e);
}

} // namespace vivez
