// The work area of the COP file: its screen, the period, path and entity
// choices and the status list; the run itself is GeradorCop.
#include "reports/uCOP.h"

#include "data/Conexao.h"
#include "data/Sessao.h"
#include "platform/ArquivoIni.h"
#include "platform/Mensagens.h"
#include "platform/Meses.h"
#include "ui/AreaTrabalho.h"
#include "ui/Controles.h"
#include "ui/LocalizaEmpresa.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QFileDialog>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QShowEvent>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace vivez {

// Points to the open COP work area. The constructor sets it, and the destructor clears it only
// while it still points to that instance, so destroying an older area never clears a newer one.
// QPointer also becomes null on its own when the widget is destroyed.
QPointer<TfrmCOP> frmCOP;

namespace {

// Shown in lblNome until an entity is loaded or picked.
const QString NomeVazio = QStringLiteral(". . . ");

} // namespace

TfrmCOP::TfrmCOP(const Sessao& sessao, QWidget* parent)
    : QWidget(parent)
    , m_conexao(&sessao.conexao())
{
    setObjectName(QStringLiteral("frmCOP"));
    setWindowTitle(QStringLiteral("LAYOUT COP - 4.320"));
    // The status object is created before montaTela and ligaStatus, because ligaStatus connects to
    // its signals. It is parented to the work area, so it is freed with it.
    status = new StatusCop(this);
    montaTela();
    ligaStatus();
    // The default save dialog opens at the current path text and adds ".txt" to a name without a
    // suffix. It returns an empty string when cancelled or when nothing is selected.
    RzSaveDialog1 = [this] {
        QFileDialog d(this, QStringLiteral("Salvando Arquivo Texto"), edCaminho->text(),
                      QStringLiteral("Arquivo Texto (*.txt)"));
        d.setAcceptMode(QFileDialog::AcceptSave);
        d.setDefaultSuffix(QStringLiteral("txt"));
        return d.exec() == QDialog::Accepted && !d.selectedFiles().isEmpty() ? d.selectedFiles().constFirst()
                                                                                : QString();
    };
    frmCOP = this;
}

TfrmCOP::~TfrmCOP()
{
    if (frmCOP == this)
        frmCOP = nullptr;
}

void TfrmCOP::montaTela()
{
    auto* raiz = new QVBoxLayout(this);
    raiz->setContentsMargins(4, 4, 4, 4);
    raiz->setSpacing(6);

    pTitulo = CriaFaixaTitulo(QStringLiteral("LAYOUT COP - 4.320"), this);
    raiz->addWidget(pTitulo);

    // Period: a month or two dates.
    auto* periodo = new QHBoxLayout;
    auto* gMes = new QGroupBox(QStringLiteral(" Por Referência "), this);
    auto* hm = new QHBoxLayout(gMes);
    cbMesRef = new QComboBox(gMes);
    cbMesRef->setObjectName(QStringLiteral("cbMesRef"));
    // The combo is editable so the user can type, but NoInsert keeps typed text out of the item
    // list.
    cbMesRef->setEditable(true);
    cbMesRef->setInsertPolicy(QComboBox::NoInsert);
    cbMesRef->setMaxVisibleItems(12);
    for (int m = 1; m <= 12; ++m)
        cbMesRef->addItem(ItemListaMes(m));
    cbMesRef->setCurrentIndex(-1);
    // With index -1 this prompt becomes the current text. Since the text signal is connected
    // later, the prompt does not trigger cbMesRefChange here.
    cbMesRef->setEditText(QStringLiteral(" <Escolha o Mês>"));
    cbMesRef->setMinimumWidth(170);
    hm->addWidget(cbMesRef);
    periodo->addWidget(gMes);

    auto* gPer = new QGroupBox(QStringLiteral(" Por Período "), this);
    auto* hp = new QHBoxLayout(gPer);
    evDataIni = CriaEditData(gPer, QStringLiteral("evDataIni"), QStringLiteral("00/00/0000"));
    evDataFim = CriaEditData(gPer, QStringLiteral("evDataFim"), QStringLiteral("00/00/0000"));
    hp->addWidget(evDataIni);
    hp->addWidget(new QLabel(QStringLiteral("até"), gPer));
    hp->addWidget(evDataFim);
    periodo->addWidget(gPer);
    periodo->addStretch(1);
    raiz->addLayout(periodo);

    // Path of the file.
    auto* gArq = new QGroupBox(QStringLiteral(" Salvar Arquivo em:  ( Nome do Arquivo = Lei4320.txt )"), this);
    auto* ha = new QHBoxLayout(gArq);
    edCaminho = new QLineEdit(gArq);
    edCaminho->setObjectName(QStringLiteral("edCaminho"));
    btnAbrir = CriaBotaoBusca(QStringLiteral("btnAbrir"), gArq);
    ha->addWidget(edCaminho, 1);
    ha->addWidget(btnAbrir);
    raiz->addWidget(gArq);

    // Entity.
    auto* gEnt = new QGroupBox(QStringLiteral(" Entidade Contábil: "), this);
    auto* he = new QHBoxLayout(gEnt);
    const CamposEntidade entidade = CriaCamposEntidade(gEnt);
    edEmpresa = entidade.edEmpresa;
    btnEntidade = entidade.btnEntidade;
    lblNome = entidade.lblNome;
    lblNome->setText(NomeVazio);
    he->addWidget(edEmpresa);
    he->addWidget(btnEntidade);
    he->addWidget(lblNome, 1);
    raiz->addWidget(gEnt);

    lblStatus = CriaRotuloStatus(this);
    raiz->addWidget(lblStatus);

    lstStatus = CriaListaStatus({{QStringLiteral("Arquivo Gerado"), 375},
                                 {QStringLiteral("Linhas"), 75},
                                 {QStringLiteral("Data"), 90},
                                 {QStringLiteral("Erros"), 60}},
                                this);
    QList<QPair<int, QString>> estados;
    // The legend lists these four states in this order. Each state is paired with its int value
    // and the caption from legendaEstadoCop, the same pair that ligaStatus uses to mark each list
    // row.
    for (EstadoSecaoCop e : {EstadoSecaoCop::Gerada, EstadoSecaoCop::Falhou, EstadoSecaoCop::Preenchendo,
                             EstadoSecaoCop::SemInformacao})
        estados.append({int(e), legendaEstadoCop(e)});
    QHBoxLayout* legenda = CriaLegendaEstados(estados, this);
    raiz->addLayout(legenda);
    raiz->addWidget(lstStatus, 1);

    // GTodos runs up to the number of COP sections. GParte starts with a maximum of 1, and
    // parteMudou resets it for each part.
    GTodos = CriaBarraProgresso(QStringLiteral("GTodos"), int(SecoesCop().size()), this);
    GParte = CriaBarraProgresso(QStringLiteral("GParte"), 1, this);
    raiz->addWidget(GTodos);
    raiz->addWidget(GParte);

    auto* botoes = new QHBoxLayout;
    btnGeraArq = CriaBotaoGerar(this);
    botoes->addWidget(btnGeraArq);
    botoes->addStretch();
    raiz->addLayout(botoes);

    // currentTextChanged also fires on typed text, so the month period is worked out again on
    // every keystroke.
    connect(cbMesRef, &QComboBox::currentTextChanged, this, [this] { cbMesRefChange(); });
    connect(btnEntidade, &QPushButton::clicked, this, [this] { btnEntidadeClick(); });
    connect(btnAbrir, &QPushButton::clicked, this, [this] { btnAbrirClick(); });
    connect(btnGeraArq, &QPushButton::clicked, this, [this] { btnGeraArqClick(); });
}

void TfrmCOP::ligaStatus()
{
    LigaListaStatus(status, lstStatus, lblStatus, [this](int i) {
        // Indices outside the status lines are ignored, so a signal for a row that does not exist
        // changes nothing.
        if (i < 0 || i >= status->linhas().size())
            return;
        const LinhaStatusCop& l = status->linhas().at(i);
        PreencheLinhaStatus(lstStatus, i, {l.arquivo, l.linhas, l.data, l.erros}, int(l.estado),
                            legendaEstadoCop(l.estado));
    });
    connect(status, &StatusCop::todosMudou, this, [this](int p, int maximo) {
        // qMax(1, ...) keeps a zero maximum from putting the bar into its busy state. qMin clamps
        // the value, because QProgressBar ignores values outside its range.
        GTodos->setRange(0, qMax(1, maximo));
        GTodos->setValue(qMin(p, GTodos->maximum()));
    });
    connect(status, &StatusCop::parteMudou, this, [this](int p, int maximo) {
        GParte->setRange(0, qMax(1, maximo));
        GParte->setValue(qMin(p, GParte->maximum()));
        // repaint is needed because the run holds the event loop while parts advance.
        GParte->repaint();
    });
}

void TfrmCOP::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    // m_mostrado limits FormShow to the first show, so showing the area again keeps what the user
    // changed.
    if (!m_mostrado) {
        m_mostrado = true;
        FormShow();
    }
}

void TfrmCOP::closeEvent(QCloseEvent* e)
{
    // A run in hand ends first; the work area stays until then.
    if (m_executando) {
        // Ignoring the close keeps the widget, and the status object it owns, alive while
        // GeradorCop is still writing.
        e->ignore();
        return;
    }
    e->accept();
}

void TfrmCOP::FormShow()
{
    // The entity code, its name and the path come from the INI file at CaminhoCOP4320, under
    // SecaoCOP4320.
    const ArquivoIni ini(CaminhoCOP4320());
    edEmpresa->setText(ini.leTexto(SecaoCOP4320, QStringLiteral("EMPRESA")));
    lblNome->setText(ini.leTexto(SecaoCOP4320, QStringLiteral("NOME")));
    edCaminho->setText(ini.leTexto(SecaoCOP4320, QStringLiteral("CAMINHO")));

    Consulta cli(m_conexao);
    cli.setSQL(QStringLiteral("SELECT MEXER FROM CADCLI"));
    cli.Open();
    // The fiscal year is MEXER as read from the row the query is on after Open.
    mexer = cli.FieldByName(QStringLiteral("MEXER")).AsString();
    cli.Close();
}

void TfrmCOP::cbMesRefChange()
{
    // A text that names no month (the combo is editable) leaves no period.
    PeriodoDoMesCop(cbMesRef->currentText(), mexer.toInt(), sDtIni, sDtFim);
}

void TfrmCOP::btnEntidadeClick()
{
    TFrmPesquisaEmpresa pesquisa(m_conexao->banco(), this);
    // Fields are read only when the search was accepted and its result set is open and not empty.
    if (pesquisa.exec() == QDialog::Accepted && pesquisa.cdsLocEmpresa.Active() && !pesquisa.cdsLocEmpresa.IsEmpty()) {
        edEmpresa->setText(pesquisa.cdsLocEmpresa.FieldByName(QStringLiteral("EMPRESA")).AsString());
        lblNome->setText(pesquisa.cdsLocEmpresa.FieldByName(QStringLiteral("NOME")).AsString());
    }
    edEmpresa->setFocus();
}

void TfrmCOP::btnAbrirClick()
{
    // When RzSaveDialog1 has been left empty, no dialog appears and the path stays as it is.
    const QString arquivo = RzSaveDialog1 ? RzSaveDialog1() : QString();
    if (!arquivo.isEmpty())
        edCaminho->setText(arquivo);
}

void TfrmCOP::btnGeraArqClick()
{
    // m_executando stops a second click from starting another run. The same flag makes closeEvent
    // refuse to close.
    if (m_executando)
        return;
    m_executando = true;
    btnGeraArq->setEnabled(false);
    repaint();

    EscolhasCop e;
    e.empresa = edEmpresa->text();
    e.nome = lblNome->text();
    // Both the month's period and the typed dates are passed, along with the combo's raw text.
    // GeradorCop receives all of them.
    e.referencia = cbMesRef->currentText();
    e.inicioMes = sDtIni;
    e.fimMes = sDtFim;
    e.dataInicio = DataDoEdit(evDataIni);
    e.dataFim = DataDoEdit(evDataFim);
    e.caminho = edCaminho->text();
    e.ano = mexer;

    GeradorCop gerador(m_conexao, *status);
    // The generator calls processa during the run so the work area can repaint while the run has
    // the event loop.
    gerador.processa = [this] { repaint(); };
    const GeradorCop::Fim fim = gerador.executa(e);
    if (fim == GeradorCop::Fim::Parada) {
        // When the run stops early, focus moves to the control the generator names: the entity
        // field or the month combo.
        if (gerador.foco() == GeradorCop::Controle::Empresa)
            edEmpresa->setFocus();
        else if (gerador.foco() == GeradorCop::Controle::Mes)
            cbMesRef->setFocus();
    }
    // The button is enabled again and the flag is cleared before the signal, so listeners see
    // emExecucao() return false.
    btnGeraArq->setEnabled(true);
    m_executando = false;
    emit execucaoTerminada();
}

} // namespace vivez
