// The SAGRES work area: its screen, the month, entity and folder choices, the
// status list and the error log. The run itself is in UGeraArquivoTXTExecucao.cpp.
#include "sagres/UGeraArquivoTXT.h"

#include "sagres/ExecucaoSagres.h"

#include "sagres/CatalogoSagres.h"
#include "sagres/LogErrosSagres.h"
#include "sagres/StatusSagres.h"

#include "data/Conexao.h"
#include "data/Configuracao.h"
#include "data/Sessao.h"
#include "platform/ArquivoIni.h"
#include "platform/DataSetModel.h"
#include "platform/Mensagens.h"
#include "platform/Meses.h"
#include "text/UFuncoesGerais.h"
#include "text/UFuncoesTexto.h"
#include "ui/AreaTrabalho.h"
#include "ui/ListaListrada.h"
#include "ui/LocalizaEmpresa.h"
#include "ui/RotinasTela.h"
#include "ui/UFundo.h"
#include "ui/UOpenDiretorio.h"
#include "ui/f_Aguarde.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDate>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QSplitter>
#include <QTableView>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <iterator>

namespace vivez {

// A QPointer, so it reads null once the work area is destroyed; the constructor sets it and the
// destructor clears it only while it still points to that instance.
QPointer<TfrmGeraArquivoTXT> frmGeraArquivoTXT;

namespace {

const QString Atencao = QStringLiteral("Atenção");
const QString LancamentoInterrompido = QStringLiteral("Lançamento interrompido!!!");

// Columns of the status list.
enum ColunaStatus { ColArquivo = 0, ColLinhas, ColData, ColTamanho, ColCaminho };

// The error pane's grid: its columns by field, with their titles and widths
// (the solution is shown through CORRIGIR, its first 250 characters).
struct ColunaGrade {
    const char* campo;
    const char* titulo;
    int largura;
};
// The array order is the column's index in m_larguras and m_ordem and in the layout file. Fields
// are looked up by name in the log's dataset, titles become display labels, and widths are the
// default pixel widths.
const ColunaGrade ColunasLog[] = {
    {"STATUS", "...", 24}, {"SEQ", "SEQ", 40},    {"TIPO", "TIPO", 220},
    {"ID", "CHAVE", 150},  {"ERRO", "ERRO", 380}, {"CORRIGIR", "SOLUÇÃO", 420},
};
// Six columns; the header count is checked against this before a layout is captured or applied.
constexpr int ColunasGrade = int(std::size(ColunasLog));

// The log's grid model: a cell's tool tip is its whole text, and the solution
// column (which shows the first characters of the solution) gives the whole
// solution.
class ModeloLogErros : public DataSetModel {
public:
    using DataSetModel::DataSetModel;

    // Only tool tips are changed; every other role goes to DataSetModel. A CORRIGIR cell's tip is
    // the row's full SOLUCAO when the log has that field; any other cell's tip is its shown text,
    // and an empty text gives no tip.
    QVariant data(const QModelIndex& index, int role) const override
    {
        if (role != Qt::ToolTipRole)
            return DataSetModel::data(index, role);
        const Field* f = campoDaColuna(index.column());
        ClientDataSet* ds = DataSet();
        // Columns without a field and rows past the record count, as during a reset, get no tip.
        if (!f || !ds || index.row() >= ds->RecordCount())
            return {};
        if (f->FieldName().compare(QLatin1String("CORRIGIR"), Qt::CaseInsensitive) == 0) {
            if (const Field* solucao = ds->FindField(QStringLiteral("SOLUCAO")))
                return ds->ValorNaLinha(index.row(), solucao->Index()).toString();
        }
        const QString texto = ds->TextoNaLinha(index.row(), f->Index());
        return texto.isEmpty() ? QVariant() : QVariant(texto);
    }
};

} // namespace

// ---------------------------------------------------------------------------
// Unit routines

QString NomeExecutavelPrograma()
{
    // Upper-cased file name with the first ".EXE" cut out, e.g. "vivez.exe" becomes "VIVEZ"; a
    // name without it is returned as is.
    QString nome = QFileInfo(QCoreApplication::applicationFilePath()).fileName().toUpper();
    const int i = int(nome.indexOf(QLatin1String(".EXE")));
    if (i >= 0)
        nome.remove(i, 4);
    return nome;
}

QString TfrmGeraArquivoTXT::arquivoLayoutGrade()
{
    // Built from the executable's name, so each executable keeps its own grid layout file.
    return PastaPrograma() + NomeExecutavelPrograma() + QStringLiteral("_DBGridLog.GRD");
}

// ---------------------------------------------------------------------------
// Screen

TfrmGeraArquivoTXT::TfrmGeraArquivoTXT(const Sessao& sessao, QWidget* parent)
    : QWidget(parent)
    , m_conexao(&sessao.conexao())
{
    setObjectName(QStringLiteral("frmGeraArquivoTXT"));
    setWindowTitle(QStringLiteral("Gerar Arquivos - SAGRES"));
    // Created before montaTela, because the grid's model is built there over this log's dataset.
    cdsXML_Erros = new LogErrosSagres(this);
    cdsXML_Erros->setObjectName(QStringLiteral("cdsXML_Erros"));
    // Relative on purpose: closed with rows, the log is saved in the current folder.
    cdsXML_Erros->cdsXML_Erros().SetFileName(QStringLiteral("LOG_ERROS.XML"));
    status = new ListaStatusSagres(this);
    // The run gives the context its connection, status list, log and lists.
    montaTela();
    // Needs lstStatus, lblStatus and both progress bars, so it must come after montaTela.
    ligaStatus();
    frmGeraArquivoTXT = this;
}

TfrmGeraArquivoTXT::~TfrmGeraArquivoTXT()
{
    // Closing the log saves its rows, also when the work area is freed
    // without its close step.
    cdsXML_Erros->cdsXML_Erros().Close();
    // The grid's model watches the log, which goes first among the children.
    delete m_modeloLog;
    m_modeloLog = nullptr;
    if (frmGeraArquivoTXT == this)
        frmGeraArquivoTXT = nullptr;
}

void TfrmGeraArquivoTXT::montaTela()
{
    auto* raiz = new QVBoxLayout(this);
    raiz->setContentsMargins(4, 4, 4, 4);
    raiz->setSpacing(4);

    // Title band: its own caption at the left, the layout version at the right.
    pTitulo = CriaFaixaTitulo(QStringLiteral("S A G R E S  -  "), this);
    auto* lt = new QHBoxLayout(pTitulo);
    lblVersaoLayout = new QLabel(QStringLiteral("Sagres Versão Layout 1.4 [2013]"), pTitulo);
    lblVersaoLayout->setObjectName(QStringLiteral("lblVersaoLayout"));
    QFont fv = lblVersaoLayout->font();
    fv.setPointSize(QApplication::font().pointSize() + 1);
    fv.setBold(false);
    lblVersaoLayout->setFont(fv);
    lt->addStretch();
    lt->addWidget(lblVersaoLayout);
    raiz->addWidget(pTitulo);

    // Choices of the run.
    auto* painel = new QFrame(this);
    painel->setObjectName(QStringLiteral("pParametros"));
    painel->setFrameShape(QFrame::StyledPanel);
    auto* g = new QGridLayout(painel);
    // Column 3 holds the entity name label, which takes the spare width.
    g->setColumnStretch(3, 1);

    auto rotulo = [painel](const QString& t) { return new QLabel(t, painel); };

    cboMesSAGRES = new QComboBox(painel);
    cboMesSAGRES->setObjectName(QStringLiteral("cboMesSAGRES"));
    for (int m = 1; m <= 12; ++m)
        cboMesSAGRES->addItem(ItemListaMes(m));
    cboMesSAGRES->setPlaceholderText(QStringLiteral(" <Escolha o Mês>"));
    // No month chosen yet: the placeholder shows until FormShow picks the current month.
    cboMesSAGRES->setCurrentIndex(-1);
    cboMesSAGRES->setMinimumWidth(170);
    g->addWidget(rotulo(QStringLiteral("Mês de Referência:")), 0, 0);
    g->addWidget(cboMesSAGRES, 0, 1, 1, 2);

    const CamposEntidade entidade = CriaCamposEntidade(painel);
    edEmpresa = entidade.edEmpresa;
    btnEntidade = entidade.btnEntidade;
    lblNome = entidade.lblNome;
    g->addWidget(rotulo(QStringLiteral("Selecione a Entidade Contábil:")), 1, 0);
    g->addWidget(edEmpresa, 1, 1);
    g->addWidget(btnEntidade, 1, 2);
    g->addWidget(lblNome, 1, 3);

    edUnidade = new QLineEdit(painel);
    edUnidade->setObjectName(QStringLiteral("edUnidade"));
    edUnidade->setMaximumWidth(80);
    g->addWidget(rotulo(QStringLiteral("Unidade Gestora:")), 2, 0);
    g->addWidget(edUnidade, 2, 1);

    edCaminho = new QLineEdit(painel);
    edCaminho->setObjectName(QStringLiteral("edCaminho"));
    edCaminho->setMinimumWidth(160);
    btnAbrir = CriaBotaoBusca(QStringLiteral("btnAbrir"), painel);
    auto* linhaCaminho = new QHBoxLayout;
    linhaCaminho->addWidget(edCaminho, 1);
    linhaCaminho->addWidget(btnAbrir);
    g->addWidget(rotulo(QStringLiteral("Salvo Arquivos em:")), 3, 0);
    g->addLayout(linhaCaminho, 3, 1, 1, 3);

    auto* opcoes = new QVBoxLayout;
    chINICIAL = new QCheckBox(QStringLiteral("Não Exportar Arquivos Iniciais"), painel);
    chINICIAL->setObjectName(QStringLiteral("chINICIAL"));
    chINICIAL->setToolTip(QStringLiteral("01. ORÇAMENTO\n24. RESTOS INSCRITOS\n29. SALDO INICIAL"));
    chElenco = new QCheckBox(QStringLiteral("Exportar Elenco Contábil"), painel);
    chElenco->setObjectName(QStringLiteral("chElenco"));
    rzChEmpresa = new QCheckBox(QStringLiteral("Exportar Somente Dados da Prefeitura"), painel);
    rzChEmpresa->setObjectName(QStringLiteral("rzChEmpresa"));
    // Hidden until aplicaTipoEntidade sees an entity of type "1".
    rzChEmpresa->setVisible(false);
    chConsolidado = new QCheckBox(QStringLiteral("Exportar Dados Consolidados"), painel);
    chConsolidado->setObjectName(QStringLiteral("chConsolidado"));
    chConsolidado->setVisible(false);
    chObra = new QCheckBox(painel);
    chObra->setObjectName(QStringLiteral("chObra"));
    chObra->setVisible(false);
    opcoes->addWidget(chINICIAL);
    opcoes->addWidget(chElenco);
    opcoes->addWidget(rzChEmpresa);
    opcoes->addWidget(chConsolidado);
    opcoes->addWidget(chObra);
    opcoes->addStretch();
    // The options column spans the four parameter rows at the right.
    g->addLayout(opcoes, 0, 4, 4, 1);

    BitVerificacao = new QPushButton(QStringLiteral("Verificar Unidade Orçamentária"), painel);
    BitVerificacao->setObjectName(QStringLiteral("BitVerificacao"));


    auto* botoes = new QHBoxLayout;
    btnGeraArq = CriaBotaoGerar(painel);
    btnVisualizar = new QPushButton(QStringLiteral("Imprimir Erros"), painel);
    btnVisualizar->setObjectName(QStringLiteral("btnVisualizar"));
    btnVisualizar->setVisible(false);
    BitParar = new QPushButton(QStringLiteral("Cancelar"), painel);
    BitParar->setObjectName(QStringLiteral("BitParar"));
    BitParar->setIcon(style()->standardIcon(QStyle::SP_DialogCancelButton));
    spHelp = new QPushButton(QStringLiteral("Ajuda"), painel);
    spHelp->setObjectName(QStringLiteral("spHelp"));
    spHelp->setIcon(style()->standardIcon(QStyle::SP_DialogHelpButton));
    botoes->addWidget(btnGeraArq);
    botoes->addWidget(BitParar);
    botoes->addWidget(btnVisualizar);
    botoes->addWidget(spHelp);
    botoes->addStretch();
    botoes->addWidget(BitVerificacao);
    // The button row spans all five grid columns under the parameters.
    g->addLayout(botoes, 4, 0, 1, 5);
    raiz->addWidget(painel);

    // Progress of the run.
    lblStatus = CriaRotuloStatus(this);
    // Its range is reset per file part by parteIniciada; GTodos counts over TotalArquivosSagres.
    GParte = CriaBarraProgresso(QStringLiteral("GParte"), 1, this);
    GTodos = CriaBarraProgresso(QStringLiteral("GTodos"), TotalArquivosSagres, this);
    raiz->addWidget(lblStatus);
    raiz->addWidget(GParte);
    raiz->addWidget(GTodos);

    // Status list above, error log below.
    RzSplitter1 = new QSplitter(Qt::Vertical, this);
    RzSplitter1->setObjectName(QStringLiteral("RzSplitter1"));
    RzSplitter1->setChildrenCollapsible(true);

    auto* cima = new QWidget(RzSplitter1);
    auto* lc = new QVBoxLayout(cima);
    lc->setContentsMargins(0, 0, 0, 0);
    lstStatus = CriaListaStatus({{QStringLiteral("Arquivo Gerado"), 330},
                                 {QStringLiteral("Linhas"), 75},
                                 {QStringLiteral("Data"), 90},
                                 {QStringLiteral("Tamanho"), 95},
                                 {QStringLiteral("Arquivo Gerado em..."), 200}},
                                cima);
    lc->addWidget(lstStatus, 1);
    QList<QPair<int, QString>> estados;
    // The legend lists the states in this order, each with its colour index and caption.
    for (EstadoArquivoSagres e : {EstadoArquivoSagres::ComErros, EstadoArquivoSagres::Sucesso,
                                  EstadoArquivoSagres::Preenchendo, EstadoArquivoSagres::SemInformacao,
                                  EstadoArquivoSagres::NaoGerado})
        estados.append({int(e), legendaEstado(e)});
    QHBoxLayout* legenda = CriaLegendaEstados(estados, cima);
    lc->addLayout(legenda);

    auto* baixo = new QWidget(RzSplitter1);
    auto* lb = new QVBoxLayout(baixo);
    lb->setContentsMargins(0, 0, 0, 0);
    auto* titLog = new QLabel(QStringLiteral("Loq de Erros - Arquivos Exportados"), baixo);
    titLog->setObjectName(QStringLiteral("lblLogErros"));
    titLog->setFont(lblStatus->font());
    lb->addWidget(titLog);
    DBGridLog = new QTableView(baixo);
    DBGridLog->setObjectName(QStringLiteral("DBGridLog"));
    // Field titles and the hidden SOLUCAO are set on the log before the grid's model is built over
    // it.
    ajustaCamposLog();
    m_modeloLog = new ModeloLogErros(&cdsXML_Erros->cdsXML_Erros(), DBGridLog);
    DBGridLog->setModel(m_modeloLog);
    aplicaListaListrada(DBGridLog, CoresListra{15856098, 14474424, 9812223});
    QHeaderView* cab = DBGridLog->horizontalHeader();
    cab->setSectionsMovable(true);
    DBGridLog->verticalHeader()->setVisible(false);
    // Defaults: the widths from ColunasLog and the order 0 to 5; carregaLayoutGrade may replace
    // both.
    for (const ColunaGrade& c : ColunasLog)
        m_larguras << c.largura;
    for (int c = 0; c < ColunasGrade; ++c)
        m_ordem << c;
    aplicaLayoutGrade();
    // The grid is rebuilt whenever the log changes: the user's column layout
    // is kept aside and put back each time.
    connect(cab, &QHeaderView::sectionResized, this, [this] { capturaLayoutGrade(); });
    connect(cab, &QHeaderView::sectionMoved, this, [this] { capturaLayoutGrade(); });
    connect(m_modeloLog, &QAbstractItemModel::modelReset, this, [this] { aplicaLayoutGrade(); });
    lb->addWidget(DBGridLog, 1);

    RzSplitter1->addWidget(cima);
    RzSplitter1->addWidget(baixo);
    raiz->addWidget(RzSplitter1, 1);

    // Keeps the status list's share of the height, e.g. sizes 300 and 100 store 75; it is saved as
    // PNLERRO when the work area closes.
    connect(RzSplitter1, &QSplitter::splitterMoved, this, [this] {
        const QList<int> s = RzSplitter1->sizes();
        const int total = s.value(0) + s.value(1);
        if (total > 0)
            m_percentual = qRound(100.0 * s.value(0) / total);
    });

    connect(cboMesSAGRES, &QComboBox::currentIndexChanged, this, [this] { cboMesSAGRESChange(); });
    // Leaving the entity field (or confirming it with Enter) after typing.
    m_saidas.aoSair(edEmpresa, [this] {
        if (!m_executando)
            edEmpresaExit();
    });
    connect(btnAbrir, &QPushButton::clicked, this, [this] { btnAbrirClick(); });
    connect(btnEntidade, &QPushButton::clicked, this, [this] { btnEntidadeClick(); });
    connect(btnGeraArq, &QPushButton::clicked, this, [this] { btnGeraArqClick(); });
    connect(BitParar, &QPushButton::clicked, this, [this] { BitPararClick(); });
    connect(btnVisualizar, &QPushButton::clicked, this, [this] { btnVisualizarClick(); });
    connect(BitVerificacao, &QPushButton::clicked, this, [this] { BitVerificacaoClick(); });
    connect(spHelp, &QPushButton::clicked, this, [this] { spHelpClick(); });
    connect(lstStatus, &QTreeWidget::itemDoubleClicked, this, [this] { lstStatusDblClick(); });
}

// The status list and the progress follow the run's status sink.
void TfrmGeraArquivoTXT::ligaStatus()
{
    // The first callback paints row i of the list from the status sink's data; the second decides
    // which rows are painted as soon as they change.
    LigaListaStatus(
        status, lstStatus, lblStatus,
        [this](int i) {
            // Indexes outside the sink's rows are ignored.
            if (i < 0 || i >= status->linhas().size())
                return;
            const LinhaStatusSagres& l = status->linhas().at(i);
            PreencheLinhaStatus(lstStatus, i, {l.arquivo, l.linhas, l.data, l.tamanho, l.caminho}, int(l.estado),
                                legendaEstado(l.estado));
        },
        // Rows of files the run does not write come all at once at the end
        // of their group: the list is brought up to date with the next file.
        [this](int i) { return status->linhas().at(i).estado != EstadoArquivoSagres::NaoGerado; });
    connect(status, &ListaStatusSagres::parteIniciada, this, [this](int maximo) {
        // qMax keeps a valid range for a part with no steps: 0 gives 0 to 1.
        GParte->setRange(0, qMax(1, maximo));
        GParte->setValue(0);
    });
    connect(status, &ListaStatusSagres::parteAvancou, this, [this](int p) {
        // Clamped so a count past the range cannot leave the bar out of step.
        GParte->setValue(qMin(p, GParte->maximum()));
    });
    connect(status, &ListaStatusSagres::todosAvancou, this, [this](int p) {
        GTodos->setValue(qMin(p, GTodos->maximum()));
    });
    // One wait dialog at a time, captioned with the current status; processEvents lets it paint
    // before the run goes on.
    connect(status, &ListaStatusSagres::aguardando, this, [this](bool ativo) {
        if (ativo) {
            if (!m_aguarde) {
                m_aguarde = new TFrmAguarde(this);
                m_aguarde->lblCaption->setText(lblStatus->text());
                m_aguarde->show();
                QCoreApplication::processEvents();
            }
        } else if (m_aguarde) {
            delete m_aguarde;
            m_aguarde = nullptr;
        }
    });
    // The first error row opens the error pane; a recreated log has new fields, so their titles
    // and hidden SOLUCAO are applied again.
    connect(cdsXML_Erros, &LogErrosSagres::linhaAcrescentada, this, [this] { abrePainelErros(); });
    connect(cdsXML_Erros, &LogErrosSagres::recriado, this, [this] { ajustaCamposLog(); });
}

void TfrmGeraArquivoTXT::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    // FormShow runs only on the first show; the splitter is resized on every show, as its real
    // height is known only then.
    if (!m_mostrado) {
        m_mostrado = true;
        FormShow();
    }
    aplicaPercentual();
}

void TfrmGeraArquivoTXT::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    aplicaPercentual();
}

void TfrmGeraArquivoTXT::closeEvent(QCloseEvent* e)
{
    // Closing is refused during a run; the flag makes the run stop and the user can close once it
    // has ended.
    if (m_executando) {
        // The run is in the middle of a file: it stops at the next file.
        ctx.Parar = true;
        e->ignore();
        return;
    }
    // A failed write of the splitter share is reported, but the close still goes on.
    ArquivoIni ini(CaminhoTCEPEPARAM());
    if (!ini.escreveInteiro(SecaoTCEPEPARAM, QStringLiteral("PNLERRO"), m_percentual))
        Mensagens::erro(QStringLiteral("VIV-EZ"), ini.erro());
    salvaLayoutGrade();
    cdsXML_Erros->cdsXML_Erros().Close();
    e->accept();
}

void TfrmGeraArquivoTXT::definePercentualSplitter(int percentual)
{
    // Out-of-range values are clamped, e.g. 120 becomes 100.
    m_percentual = qBound(0, percentual, 100);
    aplicaPercentual();
}

void TfrmGeraArquivoTXT::aplicaPercentual()
{
    const int total = RzSplitter1->orientation() == Qt::Vertical ? RzSplitter1->height() : RzSplitter1->width();
    if (total <= 0)
        return;
    // Traced: total 300, share 70 gives cima 210. With minimoLog 250 the log would get only 90, so
    // cima becomes max(50, min(minimoStatus, 210)); with minimoStatus 150 that is 150. At 100 the
    // status list takes everything and the log pane is closed.
    int cima = total * m_percentual / 100;
    if (m_percentual < 100) {
        // An open error pane shows at least eight rows of the log, as long as
        // the status list keeps room for its title and a few rows.
        const int minimoLog = alturaMinimaLog();
        const int minimoStatus = lstStatus->header()->sizeHint().height() + 4 * lstStatus->fontMetrics().height() + 40;
        if (total - cima < minimoLog)
            cima = std::max(total - minimoLog, std::min(minimoStatus, cima));
    }
    RzSplitter1->setSizes({cima, total - cima});
}

int TfrmGeraArquivoTXT::alturaMinimaLog() const
{
    // Title label with its spacing, grid header, eight rows, scroll bar, frame and splitter
    // handle, all summed.
    const int linhas = 8;
    const QWidget* painel = DBGridLog->parentWidget();
    int titulo = 0;
    if (const auto* l = painel->findChild<QLabel*>(QStringLiteral("lblLogErros")))
        titulo = l->sizeHint().height() + painel->layout()->spacing();
    return titulo + DBGridLog->horizontalHeader()->sizeHint().height()
         + linhas * DBGridLog->verticalHeader()->defaultSectionSize()
         + DBGridLog->horizontalScrollBar()->sizeHint().height() + 2 * DBGridLog->frameWidth()
         + RzSplitter1->handleWidth();
}

void TfrmGeraArquivoTXT::abrePainelErros()
{
    // The saved PNLERRO share is used unless it is not a number or is exactly "99"; those give 70.
    // E.g. "" gives 70 and "55" gives 55.
    const QString p = ArquivoIni(CaminhoTCEPEPARAM()).leTexto(SecaoTCEPEPARAM, QStringLiteral("PNLERRO"));
    bool ok = false;
    const int v = p.trimmed().toInt(&ok);
    definePercentualSplitter(ok && p.trimmed() != QLatin1String("99") ? v : 70);
}

void TfrmGeraArquivoTXT::FormShow()
{
    Consulta cli(m_conexao);
    cli.setSQL(QStringLiteral("SELECT MEXER FROM CADCLI"));
    cli.Open();
    // The exercise year is used as the year of the period and in the title band.
    ctx.AnoExercicio = cli.FieldByName(QStringLiteral("MEXER")).AsString();
    cli.Close();
    pTitulo->setText(QStringLiteral("S A G R E S  -  ") + ctx.AnoExercicio);

    const ArquivoIni ini(CaminhoTCEPEPARAM());
    edCaminho->setText(ini.leTexto(SecaoTCEPEPARAM, QStringLiteral("CAMINHO")));
    edUnidade->setText(ini.leTexto(SecaoTCEPEPARAM, QStringLiteral("UNIDADE")));
    // The error pane starts closed; abrePainelErros opens it when the first error row arrives.
    definePercentualSplitter(100);
    // Loaded after the grid's defaults are in place, which it overrides only where the file is
    // valid.
    carregaLayoutGrade();

    {
        // Blocked so the month change does not fire the handler; it is then called once
        // explicitly.
        const QSignalBlocker b(cboMesSAGRES);
        // The current month's index, e.g. January gives 0.
        cboMesSAGRES->setCurrentIndex(QDate::currentDate().month() - 1);
    }
    cboMesSAGRESChange();
}

void TfrmGeraArquivoTXT::cboMesSAGRESChange()
{
    // -1 while no month is chosen; nothing changes then.
    const int i = cboMesSAGRES->currentIndex();
    if (i < 0)
        return;
    ctx.definePeriodo(i + 1, ctx.AnoExercicio);
    // Initial files are left out for any month but January, whose index 0 leaves the box unchecked
    // so they are exported.
    chINICIAL->setChecked(i != 0);
    chElenco->setChecked(true);
}

void TfrmGeraArquivoTXT::btnAbrirClick()
{
    TfrmOpenDiretorio dlg(this);
    MostraFormModal(&dlg);
    // Empty when the dialog is cancelled, which keeps the current folder.
    if (!dlg.DiretorioSelecionado.isEmpty())
        edCaminho->setText(dlg.DiretorioSelecionado);
}

void TfrmGeraArquivoTXT::aplicaTipoEntidade(const QString& tipo)
{
    // Type "1" after trimming shows and checks the option; any other type hides and unchecks it.
    const bool prefeitura = tipo.trimmed() == QLatin1String("1");
    rzChEmpresa->setVisible(prefeitura);
    rzChEmpresa->setChecked(prefeitura);
}

namespace {

void avisoSemCodigoSagres(bool daSaida)
{
    // The two messages differ only in how the menu path is written, chosen by daSaida.
    const QString inicio = QStringLiteral(
        "Antes de Gerar os Arquivos Certifique-se que os Relacionamentos da \"Unidade Gestora\"\nEstão Corretos e "
        "de Acordo Com os Códigos do S A G R E S!\n\nPara isso Utilize o Menu:\n");
    Mensagens::aviso(Atencao,
                     inicio + (daSaida ? QStringLiteral("   > Relacionamento das Tabelas\n   >> Relacionamento das "
                                                        "Entidades Contábeis (VURN - SAGRES)")
                                       : QStringLiteral("   >Relacionamento das Tabelas\n   >    >Relacionamento das "
                                                        "Entidades Contábeis (VURN - SAGRES)")));
}

} // namespace

void TfrmGeraArquivoTXT::edEmpresaExit()
{
    const QString entidade = edEmpresa->text().trimmed();
    // An empty field clears the shown name and does no query.
    if (entidade.isEmpty()) {
        lblNome->clear();
        return;
    }
    bool numero = false;
    const qlonglong codigo = entidade.toLongLong(&numero);
    Consulta q(m_conexao);
    if (numero) {
        q.setSQL(QStringLiteral("select empresa, nome, codaudesp, TIPO from TABEMPRESA where empresa = :EMPRESA"));
        q.ParamByName(QStringLiteral("EMPRESA")).setValue(codigo);
        q.Open();
    }
    // A non-numeric text or an unknown code opens the search dialog instead.
    if (!numero || q.IsEmpty()) {
        btnEntidadeClick();
        return;
    }
    aplicaEntidade(q.FieldByName(QStringLiteral("NOME")).AsString(),
                   q.FieldByName(QStringLiteral("CODAUDESP")).AsString(), q.FieldByName(QStringLiteral("TIPO")).AsString(),
                   true);
}

void TfrmGeraArquivoTXT::btnEntidadeClick()
{
    TFrmPesquisaEmpresa dlg(m_conexao->banco(), this);
    // Nothing changes unless the dialog returns mrOk with an open, non-empty result.
    if (MostraFormModal(&dlg) != mrOk || !dlg.cdsLocEmpresa.Active() || dlg.cdsLocEmpresa.IsEmpty())
        return;
    const ClientDataSet& cds = dlg.cdsLocEmpresa;
    edEmpresa->setText(cds.FieldByName(QStringLiteral("EMPRESA")).AsString());
    Consulta q(m_conexao);
    // TIPO is read from TABEMPRESA by the chosen code; it stays empty when no row is found, which
    // aplicaEntidade reports.
    q.setSQL(QStringLiteral("SELECT TIPO FROM TABEMPRESA WHERE EMPRESA = :EMPRESA"));
    q.ParamByName(QStringLiteral("EMPRESA")).setValue(cds.FieldByName(QStringLiteral("EMPRESA")).AsInteger());
    q.Open();
    const QString tipo = q.IsEmpty() ? QString() : q.FieldByName(QStringLiteral("TIPO")).AsString();
    // Focus goes back to the entity field only when the type is defined.
    if (aplicaEntidade(cds.FieldByName(QStringLiteral("NOME")).AsString(),
                       cds.FieldByName(QStringLiteral("CODAUDESP")).AsString(), tipo, false))
        edEmpresa->setFocus();
}

// The entity chosen (typed or picked): its name, its SAGRES code as the
// managing unit, and its type; false when the type is not defined.
bool TfrmGeraArquivoTXT::aplicaEntidade(const QString& nome, const QString& codaudesp, const QString& tipo,
                                        bool daSaida)
{
    lblNome->setText(nome);
    // Without a SAGRES code the user is warned and the managing unit field keeps its previous
    // value.
    if (codaudesp.trimmed().isEmpty())
        avisoSemCodigoSagres(daSaida);
    else
        edUnidade->setText(codaudesp.trimmed());
    // Without a type the prefeitura option is left as it was and the caller gets false.
    if (tipo.trimmed().isEmpty()) {
        MensagemTipoEntidade();
        return false;
    }
    aplicaTipoEntidade(tipo);
    return true;
}

void TfrmGeraArquivoTXT::BitPararClick()
{
    // Only sets the flag; processEvents lets pending events run right away.
    ctx.Parar = true;
    QCoreApplication::processEvents();
}

void TfrmGeraArquivoTXT::spHelpClick()
{
    AbreAjuda(QStringLiteral("::/IDH_Topic160.htm"));
}

void TfrmGeraArquivoTXT::lstStatusDblClick()
{
    // Any exception is swallowed, so a double-click never raises an error to the user.
    try {
        QTreeWidgetItem* item = lstStatus->currentItem();
        if (!item)
            return;
        // The last column holds the generated file's full path.
        const QString arquivo = item->text(ColCaminho);
        if (arquivo.trimmed().isEmpty() || !QFileInfo::exists(arquivo))
            return;
        // The editor comes from VURN.INI, section VIVEZ, key BLOCO_NOTAS; nothing opens when it is
        // unset or is not a file.
        const ArquivoIni ini(PastaIni(QStringLiteral("VURN.INI")) + QStringLiteral("VURN.INI"));
        const QString editor = ini.leTexto(QStringLiteral("VIVEZ"), QStringLiteral("BLOCO_NOTAS"));
        if (editor.isEmpty() || !QFileInfo(editor).isFile())
            return;
        // The file is the editor's one argument: no shell, so no character
        // of the path is interpreted.
        ExecutaPrograma(editor, {arquivo});
    } catch (...) {
    }
}

void TfrmGeraArquivoTXT::ESCREVE_ESTATUS(const QString& ARQ, EstadoArquivoSagres CONDICAO)
{
    // Forwarded to the status sink, which updates the list through ligaStatus.
    status->ESCREVE_ESTATUS(ARQ, CONDICAO);
}

void TfrmGeraArquivoTXT::ESCREVE_ERRO(int SEQ, const QString& TIPO, const QString& ID, const QString& Erro,
                                      const QString& Solucao)
{
    // Forwarded to the log; the log's new-row signal opens the error pane.
    cdsXML_Erros->ESCREVE_ERRO(SEQ, TIPO, ID, Erro, Solucao);
}

bool TfrmGeraArquivoTXT::HouveErro() const
{
    return cdsXML_Erros->HouveErro();
}

// ---------------------------------------------------------------------------
// The error grid: the log's fields as the grid shows them, and its column
// layout, kept in the layout file as one line per column (by field name) with
// its place and width.

void TfrmGeraArquivoTXT::ajustaCamposLog()
{
    // Fields missing from the log are skipped; SOLUCAO is hidden and reached through the CORRIGIR
    // tool tip.
    ClientDataSet& cds = cdsXML_Erros->cdsXML_Erros();
    for (const ColunaGrade& c : ColunasLog)
        if (Field* f = cds.FindField(QString::fromLatin1(c.campo)))
            f->SetDisplayLabel(QString::fromUtf8(c.titulo));
    if (Field* f = cds.FindField(QStringLiteral("SOLUCAO")))
        f->SetVisible(false);
}

// The grid's column of a field of ColunasLog.
int TfrmGeraArquivoTXT::colunaGrade(int i) const
{
    // -1 before the model exists or when the field is not one of its columns.
    return m_modeloLog ? m_modeloLog->colunaDoCampo(QString::fromLatin1(ColunasLog[i].campo)) : -1;
}

void TfrmGeraArquivoTXT::capturaLayoutGrade()
{
    const QHeaderView* h = DBGridLog->horizontalHeader();
    // m_aplicandoLayout stops the moves and resizes of aplicaLayoutGrade from being captured
    // halfway over the kept layout; a header without six columns is not the log's grid yet.
    if (m_aplicandoLayout || h->count() != ColunasGrade)
        return;
    for (int i = 0; i < ColunasGrade; ++i) {
        const int coluna = colunaGrade(i);
        // Stops at the first field not in the grid, leaving the order unchanged.
        if (coluna < 0)
            return;
        m_larguras[i] = h->sectionSize(coluna);
    }
    // m_ordem maps each visual position to a ColunasLog index, e.g. dragging ERRO (index 4) to the
    // front makes m_ordem[0] 4.
    for (int posicao = 0; posicao < ColunasGrade; ++posicao)
        for (int i = 0; i < ColunasGrade; ++i)
            if (colunaGrade(i) == h->logicalIndex(posicao))
                m_ordem[posicao] = i;
}

void TfrmGeraArquivoTXT::aplicaLayoutGrade()
{
    QHeaderView* h = DBGridLog->horizontalHeader();
    if (h->count() != ColunasGrade)
        return;
    m_aplicandoLayout = true;
    // Left to right, each column is moved to its position; being a permutation, the wanted column
    // sits at or after that position, so columns already placed stay put.
    for (int posicao = 0; posicao < ColunasGrade; ++posicao) {
        const int coluna = colunaGrade(m_ordem[posicao]);
        if (coluna >= 0)
            h->moveSection(h->visualIndex(coluna), posicao);
    }
    for (int i = 0; i < ColunasGrade; ++i)
        if (colunaGrade(i) >= 0)
            h->resizeSection(colunaGrade(i), m_larguras[i]);
    // Cleared so later user drags and resizes are captured again.
    m_aplicandoLayout = false;
}

void TfrmGeraArquivoTXT::salvaLayoutGrade() const
{
    ArquivoIni ini(arquivoLayoutGrade());
    for (int c = 0; c < ColunasGrade; ++c) {
        // One key per field, valued "position,width", e.g. ERRO third and 380 wide writes "2,380".
        // The first failed write is reported and the rest are not written.
        if (!ini.escreveTexto(QStringLiteral("DBGridLog"), QString::fromLatin1(ColunasLog[c].campo),
                              QStringLiteral("%1,%2").arg(m_ordem.indexOf(c)).arg(m_larguras[c]))) {
            Mensagens::erro(QStringLiteral("VIV-EZ"), ini.erro());
            return;
        }
    }
}

void TfrmGeraArquivoTXT::carregaLayoutGrade()
{
    const QString arquivo = arquivoLayoutGrade();
    // Without a layout file the defaults stay.
    if (!QFileInfo::exists(arquivo))
        return;
    const ArquivoIni ini(arquivo);
    // Each position starts free (-1) and goes to the first field that claims it.
    QList<int> ordem(ColunasGrade, -1);
    QList<int> larguras = m_larguras;
    for (int c = 0; c < ColunasGrade; ++c) {
        const QStringList v = ini.leTexto(QStringLiteral("DBGridLog"), QString::fromLatin1(ColunasLog[c].campo))
                                  .split(QLatin1Char(','));
        bool okP = false, okL = false;
        const int p = v.value(0).toInt(&okP);
        const int l = v.value(1).toInt(&okL);
        // Only a positive integer width replaces the default.
        if (okL && l > 0)
            larguras[c] = l;
        // Positions out of range or already taken are ignored; e.g. two fields both at 1 leave a
        // free slot, so the saved order is discarded.
        if (okP && p >= 0 && p < ColunasGrade && ordem[p] < 0)
            ordem[p] = c;
    }
    // A file that does not place every column keeps the order as it is.
    if (!ordem.contains(-1))
        m_ordem = ordem;
    // Widths are kept even when the saved order is discarded.
    m_larguras = larguras;
    aplicaLayoutGrade();
}

} // namespace vivez
