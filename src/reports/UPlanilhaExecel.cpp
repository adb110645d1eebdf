/*
 * Builds the dialog that turns a month or a typed period, an optional entity code and two options
 * into a workbook of expense data. FormShow reads the fiscal year into mexer. Choosing a month
 * turns that month and year into sDtIni and sDtFim. BitPlanilhaClick prefers two valid typed dates
 * over the month, prepares and counts the query through PlanilhaDespesa, then streams the rows
 * into a temporary workbook while a progress bar advances, and finally asks the desktop to open
 * the file. The entity button fills the code and name from a search dialog.
 */
#include "reports/UPlanilhaExecel.h"

#include "platform/Meses.h"
#include "platform/Mensagens.h"
#include "reports/FormAnexoAnual.h"
#include "reports/RelatorioAnexo.h"
#include "ui/Controles.h"
#include "ui/LocalizaEmpresa.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

namespace vivez {

TFrmPlanilhaExecel::TFrmPlanilhaExecel(const Sessao& sessao, QWidget* parent)
    : QDialog(parent), m_sessao(sessao)
{
    setObjectName(QStringLiteral("FrmPlanilhaExecel"));
    setWindowTitle(QStringLiteral("VIV-EZ"));
    auto* v = new QVBoxLayout(this);
    lblTitulo = new QLabel(QStringLiteral("  Criar Planilha para Tribunal de Contas"), this);
    lblTitulo->setObjectName(QStringLiteral("lblTitulo"));
    lblTitulo->setStyleSheet(QStringLiteral("font-weight: bold; font-size: 12pt; padding: 6px;"));
    v->addWidget(lblTitulo);

    auto* h = new QHBoxLayout;
    auto* gMes = new QGroupBox(QStringLiteral(" Por Referência "), this);
    auto* hm = new QHBoxLayout(gMes);
    cbMesRef = new QComboBox(gMes);
    cbMesRef->setObjectName(QStringLiteral("cbMesRef"));
    // cbMesRefChange reads the month as the integer in the first two characters of the chosen
    // item's text, so the item texts from ItemListaMes are read that way.
    for (int m = 1; m <= 12; ++m)
        cbMesRef->addItem(ItemListaMes(m));
    cbMesRef->setPlaceholderText(QStringLiteral(" <Escolha o Mês>"));
    // Index -1 means no month is chosen, so the placeholder shows. BitPlanilhaClick then asks for
    // a month or a period unless two valid dates are typed.
    cbMesRef->setCurrentIndex(-1);
    hm->addWidget(cbMesRef);
    h->addWidget(gMes);

    auto* gPer = new QGroupBox(QStringLiteral(" Por Período "), this);
    auto* hp = new QHBoxLayout(gPer);
    evDataIni = CriaEditData(gPer, QStringLiteral("evDataIni"), QStringLiteral("  /  /    "));
    evDataFim = CriaEditData(gPer, QStringLiteral("evDataFim"), QStringLiteral("  /  /    "));
    hp->addWidget(evDataIni);
    hp->addWidget(new QLabel(QStringLiteral("até"), gPer));
    hp->addWidget(evDataFim);
    h->addWidget(gPer);
    v->addLayout(h);

    auto* gEnt = new QGroupBox(QStringLiteral(" Entidade Contábil:   (não selecione para consolidar)"), this);
    auto* he = new QHBoxLayout(gEnt);
    edEmpresa = new QLineEdit(gEnt);
    edEmpresa->setObjectName(QStringLiteral("edEmpresa"));
    // An entity is a code: only digits reach the statement, and as a bound value.
    edEmpresa->setValidator(new QIntValidator(0, 999999, edEmpresa));
    edEmpresa->setMaximumWidth(80);
    lblNome = new QLabel(gEnt);
    lblNome->setObjectName(QStringLiteral("lblNome"));
    btnEntidade = new QPushButton(QStringLiteral("..."), gEnt);
    btnEntidade->setObjectName(QStringLiteral("btnEntidade"));
    he->addWidget(edEmpresa);
    he->addWidget(lblNome, 1);
    he->addWidget(btnEntidade);
    v->addWidget(gEnt);

    chPagamentos = new QCheckBox(QStringLiteral("Gerar Somente os Pagamentos"), this);
    chPagamentos->setObjectName(QStringLiteral("chPagamentos"));
    chRestos = new QCheckBox(QStringLiteral("Mostrar os Empenhos de Restos à Pagar"), this);
    chRestos->setObjectName(QStringLiteral("chRestos"));
    v->addWidget(chPagamentos);
    v->addWidget(chRestos);

    lblAtencao = new QLabel(QStringLiteral("Aguarde.... gerando arquivo, processo pode demorar vários minutos."), this);
    lblAtencao->setObjectName(QStringLiteral("lblAtencao"));
    ProgressBar = new QProgressBar(this);
    ProgressBar->setObjectName(QStringLiteral("ProgressBar"));
    v->addWidget(lblAtencao);
    v->addWidget(ProgressBar);
    // The wait label and the bar stay hidden until a run has rows to write. escondeEspera hides
    // them again after the run.
    lblAtencao->hide();
    ProgressBar->hide();

    auto* hb = new QHBoxLayout;
    hb->addStretch(1);
    BitPlanilha = new QPushButton(QStringLiteral("Criar Panilha .xls"), this);
    BitPlanilha->setObjectName(QStringLiteral("BitPlanilha"));
    BitFechar = new QPushButton(QStringLiteral("Fechar"), this);
    BitFechar->setObjectName(QStringLiteral("BitFechar"));
    hb->addWidget(BitPlanilha);
    hb->addWidget(BitFechar);
    v->addLayout(hb);

    // The month signal is connected after the combo is set to -1, so building the dialog never
    // calls cbMesRefChange.
    connect(cbMesRef, &QComboBox::currentIndexChanged, this, &TFrmPlanilhaExecel::cbMesRefChange);
    connect(btnEntidade, &QPushButton::clicked, this, &TFrmPlanilhaExecel::btnEntidadeClick);
    connect(BitPlanilha, &QPushButton::clicked, this, &TFrmPlanilhaExecel::BitPlanilhaClick);
    connect(BitFechar, &QPushButton::clicked, this, &QDialog::reject);
}

void TFrmPlanilhaExecel::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // Spontaneous show events come from the window system, for example when a window is restored.
    // Only a show requested by code, such as show() or exec(), reads the fiscal year again.
    if (!e->spontaneous())
        FormShow();
}

void TFrmPlanilhaExecel::FormShow()
{
    // The year is kept as text. cbMesRefChange converts it back with toInt, and an empty or
    // non-numeric value gives year 0.
    mexer = QString::number(ClienteRelatorio::le(&m_sessao.conexao()).ano);
}

void TFrmPlanilhaExecel::cbMesRefChange()
{
    // Index -1 leaves sDtIni and sDtFim as they were.
    if (cbMesRef->currentIndex() < 0)
        return;
    // For an item whose text begins with "03" and mexer "2013", mes is 3 and the period is
    // MesCalendario(3, 2013).
    const int mes = cbMesRef->currentText().left(2).toInt();
    const Periodo periodo = MesCalendario(mes, mexer.toInt());
    sDtIni = periodo.inicio;
    sDtFim = periodo.fim;
}

void TFrmPlanilhaExecel::btnEntidadeClick()
{
    // The search runs on the session's database. Code and name are copied only when the search is
    // accepted, but focus returns to the code field in either case.
    TFrmPesquisaEmpresa pesquisa(m_sessao.conexao().banco(), this);
    if (pesquisa.exec() == QDialog::Accepted) {
        edEmpresa->setText(pesquisa.cdsLocEmpresa.FieldByName(QStringLiteral("EMPRESA")).AsString());
        lblNome->setText(pesquisa.cdsLocEmpresa.FieldByName(QStringLiteral("NOME")).AsString());
    }
    edEmpresa->setFocus();
}

void TFrmPlanilhaExecel::escondeEspera()
{
    lblAtencao->hide();
    ProgressBar->hide();
    // Processing events lets the hidden label and bar disappear from the screen before the message
    // that follows.
    QCoreApplication::processEvents();
}

void TFrmPlanilhaExecel::BitPlanilhaClick()
{
    OpcoesPlanilhaDespesa o;
    const QDate ini = DataDoEdit(evDataIni);
    const QDate fim = DataDoEdit(evDataFim);
    // Two valid typed dates win over any month. If either date is invalid, the chosen month's
    // period is used. With neither, the user gets a message and the run stops.
    if (ini.isValid() && fim.isValid()) {
        o.inicio = ini;
        o.fim = fim;
    } else if (cbMesRef->currentIndex() < 0) {
        Mensagens::informa(QStringLiteral("Atenção"), QStringLiteral("Escolha o Mês de Referência ou Informe um Período !"));
        cbMesRef->setFocus();
        return;
    } else {
        o.inicio = sDtIni;
        o.fim = sDtFim;
    }
    const QString empresa = edEmpresa->text().trimmed();
    // The validator lets only digits into the field, so toInt reads the whole code. An empty field
    // leaves o.empresa untouched.
    if (!empresa.isEmpty())
        o.empresa = empresa.toInt();
    o.somentePagamentos = chPagamentos->isChecked();
    o.restos = chRestos->isChecked();

    Consulta q(&m_sessao.conexao());
    q.Unidirecional = true;
    int linhas = 0;
    // Preparing and counting happen before anything visible changes. A database error is reported
    // and the run stops with no file created.
    try {
        PlanilhaDespesa::Prepara(q, o);
        linhas = ContaLinhas(q);
    } catch (const Excecao& e) {
        Mensagens::erro(QStringLiteral("VIV-EZ"), e.texto());
        return;
    }
    // With zero rows there is nothing to export, so no workbook is made.
    if (linhas == 0) {
        Mensagens::texto(QStringLiteral("VIV-EZ"), QStringLiteral("Sem Dados para Exportar..."));
        return;
    }

    lblAtencao->show();
    // The bar's range is the row count, so each written row is one step.
    ProgressBar->setRange(0, linhas);
    ProgressBar->setValue(0);
    ProgressBar->show();
    // This paints the label and the bar before the long write takes over the event loop.
    QCoreApplication::processEvents();

    QString caminho;
    try {
        q.Open();
        caminho = CaminhoPlanilhaTemporaria(QStringLiteral("VIVEZ_Planilha"));
        Planilha p(caminho);
        int feitas = 0;
        // The bar moves about once per hundredth of the rows. With 2500 rows, passo is 25 and the
        // bar updates at 25, 50 and so on up to 2500. With 40 rows, 40/100 is 0, so max makes it 1
        // and every row updates the bar. The feitas == linhas test covers a final count that is
        // not a multiple of passo, such as 2537.
        const int passo = std::max(1, linhas / 100);
        PlanilhaDespesa::Escreve(q, p, [&] {
            if (++feitas % passo == 0 || feitas == linhas) {
                ProgressBar->setValue(feitas);
                // repaint paints at once, because no events are processed while Escreve runs.
                ProgressBar->repaint();
            }
        });
        q.Close();
        p.salva();
    } catch (const std::exception& e) {
        // A workbook that was only partly written is removed, but only when a path had already
        // been obtained.
        if (!caminho.isEmpty())
            QFile::remove(caminho);
        // A workbook the disk refused: which file and why, after the message.
        const auto* planilha = dynamic_cast<const ErroPlanilha*>(&e);
        Mensagens::texto(QStringLiteral("VIV-EZ"),
                         QStringLiteral("\\Ocorreu erro ao executar a transferência\\")
                             + (planilha ? QStringLiteral("\n\n") + planilha->texto() : QString()));
        escondeEspera();
        return;
    }
    // m_ultima is set only after a successful save. ultimaPlanilha returns it.
    m_ultima = caminho;
    // When no program can open the workbook, the file stays on disk and the warning gives its
    // path.
    const bool aberta = AbrePlanilha(caminho);
    escondeEspera();
    if (!aberta) {
        Mensagens::aviso(QStringLiteral("Atenção"),
                         QStringLiteral("Não há programa de planilhas para abrir o arquivo:\n") + caminho);
        return;
    }
    Mensagens::texto(QStringLiteral("VIV-EZ"), QStringLiteral("Fim da Exportação!, Salve o Arquivo."));
}

} // namespace vivez
