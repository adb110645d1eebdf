/*
 * Shows the local chart rows held by RelacionamentoPlano in a striped grid, where each row can be
 * related to a chart account. A code can be typed into the CODIGO_TCE column, picked from a TFLTCE
 * picker opened with F2, or filled by the automatic run. Data and rules live in relacionamento,
 * and the form only drives it. FormShow opens the list and loads the chart when its file exists.
 * The grid's event filter routes F2 and key releases, and the buttons call Salva,
 * MostraSoSemRelacao, ExecutaAutomatico or Descarta. The status-bar count is redrawn after each
 * step that can change how many rows are shown.
 */
#include "registrations/UPlanoContas.h"

#include "platform/DataSetModel.h"
#include "platform/Mensagens.h"
#include "registrations/FormCadastro.h"
#include "registrations/FormRelacao.h"
#include "registrations/UTCE.h"
#include "ui/ListaListrada.h"
#include "ui/RotinasTela.h"
#include "ui/UFundo.h"
#include "ui/f_Aguarde.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>
#include <QTableView>
#include <QVBoxLayout>

namespace vivez {

namespace {

// Colour values handed to corBgr by the grid's paint hook; LinhasEntreRepinturas is how many rows
// the automatic run passes between event-loop turns.
constexpr CoresListra Listra{14215143, 15004145, 14215143};
constexpr int CorNaoEscriturada = 8236204;
constexpr int CorCodigoInvalido = 8421631;
constexpr int LinhasEntreRepinturas = 500;

} // namespace

TFPlanoContas::TFPlanoContas(const Sessao& sessao, QWidget* parent)
    : FormRelacao(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                              | Qt::WindowCloseButtonHint)
    , relacionamento(sessao.conexao())
    , cdsCONPLA_VURN(relacionamento.cdsCONPLA_VURN)
{
    setObjectName(QStringLiteral("FPlanoContas"));
    setWindowTitle(QStringLiteral("(VURN - SAGRES)"));
    resize(900, 600);

    // The connection is opened afresh with the list, unless a transaction
    // is running on it.
    if (!sessao.conexao().InTransaction())
        sessao.conexao().Close();

    auto* titulo = new QWidget(this);
    titulo->setObjectName(QStringLiteral("pTitulo"));
    auto* ht = new QHBoxLayout(titulo);
    ht->addWidget(RotuloNegrito(QStringLiteral("  Relacionamento dos Códigos do \n"
                                               "  Plano de Contas VURN com o SAGRES - PE (PCASP)"),
                                titulo),
                  1);
    auto* relacionar = novoBotao("BitRelacionar", QStringLiteral("Executar o Relacionamento Automático"));
    ht->addWidget(relacionar);

    DBGrid1 = new QTableView(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    m_modelo = new DataSetModel(&cdsCONPLA_VURN, DBGrid1);
    m_modelo->acompanha(DBGrid1);
    // The related code is typed straight into its column.
    DesenhoListrado* desenho = PreparaGradeRelacao(DBGrid1, Listra);
    // Picks each cell's background from the stripe for the row's parity (row 0 takes impar, row 1
    // par). An N in ESCRITURACAO replaces it with the not-kept colour, and on the CODIGO_TCE
    // column a code rejected by CodigoValido replaces it with the invalid colour. The last test
    // wins, so an invalid code on an N row shows the invalid colour.
    desenho->setAjuste([this](const QModelIndex& i, bool, QColor& fundo, QFont&) {
        // Selection does not change the colours.
        fundo = corBgr(i.row() % 2 == 0 ? Listra.impar : Listra.par);
        // With the list closed, only the stripes are drawn.
        if (!cdsCONPLA_VURN.Active())
            return;
        const Field* e = cdsCONPLA_VURN.FindField(QStringLiteral("ESCRITURACAO"));
        if (e && cdsCONPLA_VURN.ValorNaLinha(i.row(), e->Index()).toString() == u"N")
            fundo = corBgr(CorNaoEscriturada);
        const Field* c = m_modelo->campoDaColuna(i.column());
        if (c && c->FieldName() == u"CODIGO_TCE"
            && !relacionamento.CodigoValido(cdsCONPLA_VURN.ValorNaLinha(i.row(), c->Index()).toString()))
            fundo = corBgr(CorCodigoInvalido);
    });

    auto* rodapeTitulo = new QWidget(this);
    auto* hr = new QHBoxLayout(rodapeTitulo);
    hr->setContentsMargins(4, 0, 4, 0);
    hr->addWidget(RotuloNegrito(QStringLiteral("VIV-EZ: "), rodapeTitulo));
    lblTitulo = new QLabel(rodapeTitulo);
    lblTitulo->setObjectName(QStringLiteral("lblTitulo"));
    hr->addWidget(lblTitulo, 1);

    CheckBox1 = new QCheckBox(QStringLiteral("Mostrar Itens sem Relacionamento"), this);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    auto* barra = barraBotoes({new QLabel(QStringLiteral("F2 - Localizar Plano de Contas TCE"), this), CheckBox1},
                              QStringLiteral("&Salvar"), QStringLiteral("&Fechar"));

    pStatus = new QWidget(this);
    pStatus->setObjectName(QStringLiteral("pStatus"));
    auto* vs = new QVBoxLayout(pStatus);
    vs->addWidget(RotuloNegrito(QStringLiteral("Executando Relacionamento Automático das Contas"), pStatus));
    lblLegenda = new QLabel(pStatus);
    lblLegenda->setObjectName(QStringLiteral("lblLegenda"));
    vs->addWidget(lblLegenda);
    RzStatus = new QProgressBar(pStatus);
    RzStatus->setObjectName(QStringLiteral("RzStatus"));
    vs->addWidget(RzStatus);
    pStatus->hide();

    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setSizeGripEnabled(false);

    auto* l = new QVBoxLayout(this);
    l->addWidget(titulo);
    l->addWidget(pStatus);
    l->addWidget(DBGrid1, 1);
    l->addWidget(rodapeTitulo);
    l->addLayout(barra);
    l->addWidget(StatusBar1);

    // Wraps a member-function step so each click on the button runs that step inside
    // executaComando.
    const auto comando = [this](QAbstractButton* b, void (TFPlanoContas::*passo)()) {
        connect(b, &QAbstractButton::clicked, this, [this, passo] { executaComando([this, passo] { (this->*passo)(); }); });
    };
    comando(relacionar, &TFPlanoContas::BitRelacionarClick);
    comando(CheckBox1, &TFPlanoContas::CheckBox1Click);
    // The filter takes F2 and key releases in the grid; see eventFilter.
    DBGrid1->installEventFilter(this);
    centraNaTela(this);
}

TFPlanoContas::~TFPlanoContas()
{
    // The grid and its model go before the list they show.
    delete DBGrid1;
    DBGrid1 = nullptr;
}

void TFPlanoContas::colunas()
{
    const struct { const char* campo; const char* titulo; } visiveis[] = {
        {"BALCO", "BALCO"}, {"CODIGO_TCE", "CONTA VIV-EZ"}, {"TITCO", "DESCRIÇÃO"}};
    // Every field is hidden first, so only the three listed below are shown, each with its grid
    // title.
    for (int i = 0; i < cdsCONPLA_VURN.FieldCount(); ++i)
        cdsCONPLA_VURN.Fields(i).SetVisible(false);
    for (const auto& c : visiveis) {
        Field& f = cdsCONPLA_VURN.FieldByName(QLatin1String(c.campo));
        f.SetVisible(true);
        f.SetDisplayLabel(QString::fromUtf8(c.titulo));
    }
    cdsCONPLA_VURN.Refilter(); // the grid takes the columns as set
    // BALCO first, as the list is read.
    QHeaderView* h = DBGrid1->horizontalHeader();
    // A negative column means BALCO is not in the model, and nothing is moved; otherwise the
    // section is moved from its current visual place to the first, whatever order the model gave.
    const int balco = m_modelo->colunaDoCampo(QStringLiteral("BALCO"));
    if (balco >= 0)
        h->moveSection(h->visualIndex(balco), 0);
}

void TFPlanoContas::FormShow()
{
    // The list must be open before its columns are set and counted. The chart is loaded only when
    // its file exists; otherwise a message is shown, and the footer stays blank because
    // AtualizaRodape returns while the chart is not loaded.
    relacionamento.Abre();
    colunas();
    mostraContagem();
    if (PlanoContasTCE::Existe())
        relacionamento.plano.Carrega();
    else
        Mensagens::texto(TituloCadastro, MensagemPlanoAusente);
}

void TFPlanoContas::mostraContagem()
{
    // Called after every step that can change the visible row count: show, view switch, automatic
    // run and save.
    StatusBar1->showMessage(QString::number(cdsCONPLA_VURN.RecordCount()) + QStringLiteral(" Registro Encontrados..."));
}

void TFPlanoContas::LocalizaPlano()
{
    if (!PlanoContasTCE::Existe()) {
        Mensagens::texto(TituloCadastro, MensagemPlanoAusente);
        return;
    }
    if (!cdsCONPLA_VURN.Active())
        return;
    // The picker starts filtered by the first four characters of BALCO; for example, 311101 gives
    // 3111, which TFLTCE's showEvent puts into its Conta box.
    const QString balco = cdsCONPLA_VURN.FieldByName(QStringLiteral("BALCO")).AsString();
    const QString escrituracao = cdsCONPLA_VURN.FieldByName(QStringLiteral("ESCRITURACAO")).AsString();
    TFLTCE picker(this);
    picker.FILTRO = balco.left(4);
    picker.ESCRITURADA = escrituracao;
    picker.lblTitulo->setText(balco + QStringLiteral(" - ") + cdsCONPLA_VURN.FieldByName(QStringLiteral("TITCO")).AsString()
                              + (escrituracao == u"S" ? QStringLiteral(" [ESCRITURADA]")
                                                      : QStringLiteral("[NÃO ESCRITURADA]")));
    // Called after the picker's fields are set and before exec, so a handler sees them filled.
    if (AoAbrirSeletor)
        AoAbrirSeletor(picker);
    // Nothing is related without a local row and a chart row to relate.
    if (picker.exec() == mrOk && !cdsCONPLA_VURN.IsEmpty() && !picker.contaEscolhida().isEmpty())
        relacionamento.Relaciona(picker.contaEscolhida(), picker.escrituracaoEscolhida());
}

void TFPlanoContas::AtualizaRodape()
{
    // Nothing is written until the chart is loaded and the list is open; the footer text comes
    // from Rodape for the current row's CODIGO_TCE.
    if (!relacionamento.plano.Carregado() || !cdsCONPLA_VURN.Active())
        return;
    lblTitulo->setText(relacionamento.Rodape(cdsCONPLA_VURN.FieldByName(QStringLiteral("CODIGO_TCE")).AsString()));
    update();
}

void TFPlanoContas::CheckBox1Click()
{
    // The save is offered, not forced: answering no keeps the unsaved edits and still switches the
    // view.
    if (Mensagens::confirma(QStringLiteral("Atenção"),
                            QStringLiteral("Deseja Salvar Alterações da Lista Antes de Alterar a Exibição?"), false))
        relacionamento.Salva();
    // The count is redrawn because the view switch changes how many rows are shown.
    relacionamento.MostraSoSemRelacao(CheckBox1->isChecked());
    mostraContagem();
}

void TFPlanoContas::BitRelacionarClick()
{
    if (!cdsCONPLA_VURN.Active())
        return;
    // Legend 0 shows before the run starts; the bar spans the row count and goes back to zero
    // whenever the reported step changes.
    lblLegenda->setText(LegendasRelacionamento().value(0));
    RzStatus->setMaximum(cdsCONPLA_VURN.RecordCount());
    RzStatus->setValue(0);
    pStatus->show();
    // Grid repaints are turned off for the run, and termina turns them back on.
    DBGrid1->setUpdatesEnabled(false);
    // -1 matches no step, so the first callback always sets its legend.
    int passoAtual = -1;
    const auto progresso = [&](int passo, int linha, int) {
        if (passo != passoAtual) {
            passoAtual = passo;
            lblLegenda->setText(LegendasRelacionamento().value(passo));
            RzStatus->setValue(0);
        }
        RzStatus->setValue(linha + 1);
        // Painting is served every 500 rows (rows 0, 500, 1000…) while user input is held back, so
        // the dialog repaints but cannot be clicked during the run.
        if (linha % LinhasEntreRepinturas == 0)
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    };
    const auto termina = [this] {
        DBGrid1->setUpdatesEnabled(true);
        pStatus->hide();
    };
    // termina is handed to ExecutaAutomatico and is also called here on an exception before
    // rethrowing, so a failure does not leave the grid frozen behind the progress panel.
    try {
        // The success boxes come after the progress is gone.
        relacionamento.ExecutaAutomatico(progresso, termina);
    } catch (...) {
        termina();
        throw;
    }
    mostraContagem();
}

bool TFPlanoContas::btnOKClick()
{
    const bool salvo = relacionamento.Salva();
    mostraContagem();
    return salvo;
}

void TFPlanoContas::btncancelarClick()
{
    // Closes only when there are no changes or PodeDescartar agrees; the edits are then dropped
    // through Descarta before done.
    if (!PodeDescartar(TemAlteracoes(relacionamento.cdsCONPLA_VURN)))
        return;
    relacionamento.Descarta();
    done(mrCancel);
}

bool TFPlanoContas::eventFilter(QObject* o, QEvent* e)
{
    if (o == DBGrid1) {
        // F2 is consumed so the grid does not also act on it; key releases pass through after the
        // footer is refreshed, so moving with the arrows updates it.
        if (e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_F2) {
            executaComando([this] { LocalizaPlano(); });
            return true;
        }
        if (e->type() == QEvent::KeyRelease)
            executaComando([this] { AtualizaRodape(); });
    }
    return QDialog::eventFilter(o, e);
}

} // namespace vivez
