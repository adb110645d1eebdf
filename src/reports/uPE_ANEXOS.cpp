/*
 * Builds three report menus on the shared TfrmMenuRelatorios base: a teal top bar with a month
 * combo (a blank item, then twelve months) and a two-column list of reports. The annex menu adds
 * period edits and a hidden link filter. A click on it resolves the period through
 * ResolvePeriodoAnexos, and executa then opens the report by its row index (a dialog of its own, a
 * run form clicked from code, or the bank statement) and marks the row. The fiscal-responsibility
 * and regional menus require a month, except for the regional annual rows. Each menu registers
 * itself in a global pointer that its destructor clears.
 */
#include "reports/uPE_ANEXOS.h"

#include "data/Conexao.h"
#include "platform/Mensagens.h"
#include "reports/Anexo_I.h"
#include "reports/Anexo_II.h"
#include "reports/Anexo_IV.h"
#include "reports/Anexo_IX.h"
#include "reports/Anexo_VI.h"
#include "reports/Anexo_VII.h"
#include "reports/Anexo_VIII.h"
#include "reports/Anexo_X.h"
#include "reports/Anexo_EXTRA.h"
#include "reports/Anexo_Oficio.h"
#include "reports/Anexo_XII.h"
#include "reports/Anexo_XIV.h"
#include "reports/Anexo_XVI.h"
#include "reports/Anexo_XVII.h"
#include "reports/FunPrev.h"
#include "reports/ImpAnexo10.h"
#include "reports/ImpAnexo3.h"
#include "reports/ListasAnuais.h"
#include "reports/Tabelas.h"
#include "reports/UBancos.h"
#include "reports/UExtrato.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <memory>

namespace vivez {

// Each pointer is set by its menu's constructor and cleared by its destructor only while it still
// points to that menu.
TfrmPE_ANEXOS* frmPE_ANEXOS = nullptr;
TfrmPE_LC101* frmPE_LC101 = nullptr;
TfrmPE_REGIONAIS* frmPE_REGIONAIS = nullptr;

namespace {

const QString Atencao = QStringLiteral("Atenção");
// A role past Qt::UserRole marks the rows whose report has already been run.
const int PapelMarcado = Qt::UserRole + 1;

// A "dd/mm/yyyy" text of a date edit; null for an empty edit ("00/00/0000").
QDate dataTela(const QString& texto)
{
    // The format is strict, so the untouched text "00/00/0000" gives an invalid date. trimmed
    // removes spaces only at the ends.
    return QDate::fromString(texto.trimmed(), QStringLiteral("dd/MM/yyyy"));
}

bool telaVazia(const QString& texto)
{
    // A text counts as empty when it holds no digit other than 0. "00/00/0000" and "  /  /    "
    // both count as empty, while "01/00/0000" does not.
    for (QChar c : texto)
        if (c.isDigit() && c != QLatin1Char('0'))
            return false;
    return true;
}

// Runs a report's run form as the click on its button does.
void rodaForm(TFormExecucao& form)
{
    // The form is shown and painted first, so it stays visible while SpeedButton1's click handler
    // runs. It is closed afterwards.
    form.show();
    form.repaint();
    form.SpeedButton1->click();
    form.close();
}

} // namespace

// Checks run in a fixed order. A month from 1 to 12 wins: it overwrites both screen texts with the
// calendar month, while the report period comes from PeriodoDoMes. Without a month, the checks are
// an empty start, an invalid start, an empty or invalid end, and an end before the start. The
// first failure sets the message and the focus and returns without period texts.
PeriodoMenu ResolvePeriodoAnexos(int mes, const QString& inicioTela, const QString& fimTela, int ano)
{
    PeriodoMenu p;
    p.inicioTela = inicioTela;
    p.fimTela = fimTela;
    // For month 3 of 2013, the screen shows MesCalendario(3, 2013) as dd/MM/yyyy, and the report
    // receives TextoDoPeriodo of PeriodoDoMes(3, 2013).
    if (mes >= 1 && mes <= 12) {
        const Periodo calendario = MesCalendario(mes, ano);
        p.inicioTela = calendario.inicio.toString(QStringLiteral("dd/MM/yyyy"));
        p.fimTela = calendario.fim.toString(QStringLiteral("dd/MM/yyyy"));
        const Periodo m = PeriodoDoMes(mes, ano);
        p.periodoInicio = TextoDoPeriodo(m.inicio);
        p.periodoFim = TextoDoPeriodo(m.fim);
        return p;
    }
    if (telaVazia(inicioTela)) {
        p.mensagem = QStringLiteral("Especifique um Periodo ou Escolha o Mês de Referência!");
        p.foco = PeriodoMenu::Foco::Inicio;
        return p;
    }
    const QDate inicio = dataTela(inicioTela);
    if (!inicio.isValid()) {
        p.mensagem = QStringLiteral("Data Inicial Inválida!");
        p.foco = PeriodoMenu::Foco::Inicio;
        return p;
    }
    const QDate fim = dataTela(fimTela);
    if (telaVazia(fimTela) || !fim.isValid()) {
        p.mensagem = QStringLiteral("Especifique a Data Final do Período!");
        p.foco = PeriodoMenu::Foco::Fim;
        return p;
    }
    // For a start of "05/03/2013" and an end of "04/03/2013", this message appears and focus goes
    // to the end date.
    if (fim < inicio) {
        p.mensagem = QStringLiteral("A Data Final do Período é Anterior à Data Inicial!");
        p.foco = PeriodoMenu::Foco::Fim;
        return p;
    }
    p.periodoInicio = TextoDoPeriodo(inicio);
    p.periodoFim = TextoDoPeriodo(fim);
    return p;
}

QString FimDoMesDigitado(const QString& inicioTela)
{
    // The month is read from characters 3 and 4 and the year from characters 6 to 9 of a
    // "dd/mm/yyyy" text, and the day is not checked. "15/02/2013" gives the end of February 2013.
    // "00/00/0000" gives month 0 and an empty result.
    const int mes = inicioTela.mid(3, 2).trimmed().toInt();
    const int ano = inicioTela.mid(6, 4).trimmed().toInt();
    if (mes < 1 || mes > 12 || ano < 1)
        return QString();
    return MesCalendario(mes, ano).fim.toString(QStringLiteral("dd/MM/yyyy"));
}

int BimestreDoMes(int mes)
{
    // Months 1 and 2 give 1, months 3 and 4 give 2, and months 11 and 12 give 6. Month 0 gives 0.
    return (mes + 1) / 2;
}

// ---- the common menu ------------------------------------------------------

TfrmMenuRelatorios::TfrmMenuRelatorios(const Sessao& sessao, const QString& nome, const QString& nomeLista,
                                       QWidget* parent)
    : QWidget(parent), m_sessao(sessao)
{
    setObjectName(nome);
    setWindowTitle(nome);
    auto* layout = new QVBoxLayout(this);
    m_topo = new QWidget(this);
    m_topo->setObjectName(QStringLiteral("pnlTopo"));
    m_topo->setAutoFillBackground(true);
    QPalette pal = m_topo->palette();
    pal.setColor(QPalette::Window, QColor(0, 128, 128));
    m_topo->setPalette(pal);
    auto* topo = new QHBoxLayout(m_topo);
    auto* grpMes = new QGroupBox(QStringLiteral(" Mês de Referência "), m_topo);
    grpMes->setObjectName(QStringLiteral("grpMesRef"));
    auto* lm = new QHBoxLayout(grpMes);
    cbMesRef = new QComboBox(grpMes);
    cbMesRef->setObjectName(QStringLiteral("cbMesRef"));
    cbMesRef->setMaxVisibleItems(12);
    // The blank first item makes each month's index equal its number, and mesEscolhido relies on
    // this.
    cbMesRef->addItem(QString());
    for (int m = 1; m <= 12; ++m)
        cbMesRef->addItem(ItemListaMes(m));
    lm->addWidget(cbMesRef);
    topo->addWidget(grpMes);
    topo->addStretch();
    layout->addWidget(m_topo);

    m_lista = new QTreeWidget(this);
    m_lista->setObjectName(nomeLista);
    m_lista->setRootIsDecorated(false);
    m_lista->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_lista->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_lista->setHeaderLabels({QStringLiteral("ANEXOS"), QStringLiteral("DEMONSTRATIVO")});
    m_lista->header()->setSectionsClickable(false);
    m_lista->setColumnWidth(0, 160);
    m_lista->setColumnWidth(1, 400);
    layout->addWidget(m_lista, 1);
}

void TfrmMenuRelatorios::criaLista(const QList<Item>& itens)
{
    for (const Item& i : itens) {
        auto* it = new QTreeWidgetItem(m_lista, {i.caption, i.subItem});
        // A disabled row stays listed, and every click handler returns when the current row is
        // disabled.
        it->setDisabled(!i.disponivel);
    }
}

void TfrmMenuRelatorios::marca(int indice)
{
    if (QTreeWidgetItem* it = m_lista->topLevelItem(indice)) {
        // The mark is kept in the item data for marcado. Only the annex menu also shows a check
        // icon for it.
        it->setData(0, PapelMarcado, true);
        if (objectName() == QLatin1String("frmPE_ANEXOS"))
            it->setIcon(0, style()->standardIcon(QStyle::SP_DialogApplyButton));
    }
}

bool TfrmMenuRelatorios::marcado(int indice) const
{
    const QTreeWidgetItem* it = m_lista->topLevelItem(indice);
    return it && it->data(0, PapelMarcado).toBool();
}

QWidget* TfrmMenuRelatorios::donoRelatorios() const
{
    // Reports are parented to the top-level window that holds the menu. When the menu is its own
    // window, the reports get no parent.
    QWidget* janela = window();
    return janela == this ? nullptr : janela;
}

int TfrmMenuRelatorios::mesEscolhido() const
{
    const int i = cbMesRef->currentIndex();
    // The blank item (index 0), or no selection (-1), gives 0.
    return i >= 1 && i <= 12 ? i : 0;
}

// ---- annexes --------------------------------------------------------------

namespace {

// One row of the annex table. A row with neither cria nor dialogo is opened by its index in
// executa.
struct ItemAnexo {
    const char* caption;
    const char* subItem;
    bool precisaMes;
    // Creates the run form; empty when the report is not built here.
    std::function<TFormExecucao*(const Sessao&, QWidget*)> cria;
    // Or shows the report's own modal dialog with the period and the month.
    std::function<void(const Sessao&, QWidget*, const QString& inicio, const QString& fim, int tag)> dialogo = {};
};

// The run form of an item, on the menu's session.
template <typename Form>
TFormExecucao* criaForm(const Sessao& sessao, QWidget* pai)
{
    return new Form(sessao, pai);
}

// A modal dialog of the menu: filled with the period and the month, shown,
// freed when it closes.
template <typename Dialogo>
void abreDialogo(const Sessao& sessao, QWidget* pai, const QString& inicio, const QString& fim, int tag)
{
    Dialogo form(sessao, pai);
    form.DTAINICIO = inicio;
    form.DTAFIM = fim;
    form.Tag = tag;
    form.exec();
}

const QList<ItemAnexo>& itensAnexos()
{
    static const QList<ItemAnexo> itens = {
        {"ANEXO I", "Balancete Financeiro", false, {}},   // a dialog of its own, see executa
        {"ANEXO II", "Balancete da Receita", false, &criaForm<TFrmAnexo_II>},
        {"ANEXO III", "Balancete de Metas de Arrecadação", true, &criaForm<TFrmAnexo_III>},
        {"ANEXO IV", "Balancete Extra-Orçamentário", false, &criaForm<TFrmAnexo_IV>},
        {"ANEXO V", "Demonstrativo da Despesa Realizada Por Categoria Econômica", true, &criaForm<TFrmAnexo_V>},
        {"ANEXO VI", "Balancete da Despesa", true, &criaForm<TFrmAnexo_VI>},
        {"ANEXO VII", "Razão de Banco/Caixa", false, &criaForm<TFrmAnexo_VII>},
        {"ANEXO VIII", "Comparativo da Receita Orçada com a Arrecadada", false, &criaForm<TFrmAnexo_VIII>},
        {"ANEXO IX", "Comparativo da Despesa Autorizada com a Realizada", false, &criaForm<TFrmAnexo_IX>},
        {"ANEXO X", "Suplementações e Reduções Orçamentárias", true, &criaForm<TFrmAnexo_X>},
        {"ANEXO XI", "Demonstrativo da Evolução e Execução Orçamentária", true, &criaForm<TFrmAnexo_XI>},
        {"ANEXO XII", "Relação dos Pagamentos Efetuados no Mês", false, &criaForm<TFrmAnexo_XII>},
        {"ANEXO XIII", "Relação dos Pagamentos Efetuados no Mês", false, &criaForm<TFrmAnexo_XIII>},
        {"ANEXO XIV", "Quadro Demonstrativo da Despesa com Pessoal", true, &criaForm<TfrmAnexo_XIV>},
        {"ANEXO XV", "Quadro de Detalhamento por Conta Bancária", true, &criaForm<TFrmAnexo_XV>},
        {"ANEXO XVI", "Quadro de Detalhamento de Créditos Adicionais", true, &criaForm<TFrmAnexo_XVI>},
        {"ANEXO XVII", "Relação Analítica de Receita Extra-Orçamentária", false, {}, &abreDialogo<TFrmAnexo_XVII>},
        {"...", "...", false, {}, &abreDialogo<TFrmAnexo_XVIII>},
        {"...", "OFÍCIO DE ENCAMINHAMENTO", false, {}, &abreDialogo<TFrmAnexo_Oficio>},
        {"Fundo Previdência", "Execução Orçamentária", false, &criaForm<TFrmFunPrev_I>},
        {"Fundo Previdência", "Acompanhamento Contábil", false, &criaForm<TFrmFunPrev_II>},
        {"Extrato Bancário", "Extrato de Conta Corrente", false, {}},
    };
    return itens;
}

// This must match the position of "Extrato Bancário", the last of the 22 rows in itensAnexos.
const int ItemExtrato = 21;

QLineEdit* editData(QWidget* pai, const QString& nome)
{
    auto* e = new QLineEdit(pai);
    e->setObjectName(nome);
    e->setInputMask(QStringLiteral("00/00/0000"));
    // An untouched edit therefore reads "00/00/0000", which telaVazia treats as empty.
    e->setText(QStringLiteral("00/00/0000"));
    e->setFixedWidth(90);
    return e;
}

} // namespace

TfrmPE_ANEXOS::TfrmPE_ANEXOS(const Sessao& sessao, QWidget* parent)
    : TfrmMenuRelatorios(sessao, QStringLiteral("frmPE_ANEXOS"), QStringLiteral("ListView1"), parent)
{
    frmPE_ANEXOS = this;
    // The static_cast relies on the base constructor giving m_topo a QHBoxLayout. Inserting at 1
    // and 2 places the period and link groups after the month group and before the stretch.
    auto* topo = static_cast<QHBoxLayout*>(m_topo->layout());
    auto* grpPeriodo = new QGroupBox(QStringLiteral(" Filtra por Período "), m_topo);
    grpPeriodo->setObjectName(QStringLiteral("grpPeriodo"));
    auto* lp = new QHBoxLayout(grpPeriodo);
    evDTINI = editData(grpPeriodo, QStringLiteral("evDTINI"));
    evDTFIM = editData(grpPeriodo, QStringLiteral("evDTFIM"));
    lp->addWidget(evDTINI);
    lp->addWidget(new QLabel(QStringLiteral("Até"), grpPeriodo));
    lp->addWidget(evDTFIM);
    topo->insertWidget(1, grpPeriodo);

    grpVinculo = new QGroupBox(QStringLiteral(" Vinc Receita/Despesa "), m_topo);
    grpVinculo->setObjectName(QStringLiteral("grpVinculo"));
    auto* lv = new QHBoxLayout(grpVinculo);
    lv->addWidget(new QLabel(QStringLiteral("Grupo"), grpVinculo));
    edVingrupo = new QLineEdit(grpVinculo);
    edVingrupo->setObjectName(QStringLiteral("edVingrupo"));
    lv->addWidget(edVingrupo);
    btnconsultaPre = new QPushButton(QStringLiteral("..."), grpVinculo);
    btnconsultaPre->setObjectName(QStringLiteral("btnconsultaPre"));
    btnconsultaPre->setToolTip(QStringLiteral("Consulta tabela de Vinculos"));
    lv->addWidget(btnconsultaPre);
    lv->addWidget(new QLabel(QStringLiteral("Codigo"), grpVinculo));
    edVinCodigo = new QLineEdit(grpVinculo);
    edVinCodigo->setObjectName(QStringLiteral("edVinCodigo"));
    lv->addWidget(edVinCodigo);
    LGRUPO = new QLabel(grpVinculo);
    LGRUPO->setObjectName(QStringLiteral("LGRUPO"));
    LCODIGO = new QLabel(grpVinculo);
    LCODIGO->setObjectName(QStringLiteral("LCODIGO"));
    lv->addWidget(LGRUPO);
    lv->addWidget(LCODIGO);
    topo->insertWidget(2, grpVinculo);
    // The link group is hidden, but executa still passes its group and code to ANEXO II.
    grpVinculo->setVisible(false);

    QList<Item> itens;
    // A row is available when it has cria or dialogo, or when it is one of the two captions
    // executa handles directly. For the current table, every row qualifies.
    for (const ItemAnexo& i : itensAnexos())
        itens << Item{QString::fromUtf8(i.caption), QString::fromUtf8(i.subItem),
                      i.cria || i.dialogo || QLatin1String(i.caption) == QLatin1String("ANEXO I")
                          || QLatin1String(i.caption) == QLatin1String("Extrato Bancário")};
    criaLista(itens);
    const QIcon documento = style()->standardIcon(QStyle::SP_FileDialogContentsView);
    for (int i = 0; i < m_lista->topLevelItemCount(); ++i)
        m_lista->topLevelItem(i)->setIcon(1, documento);

    connect(m_lista, &QTreeWidget::itemClicked, this, [this] { ListView1Click(); });
    m_saidas.aoSair(evDTINI, [this] { evDTINIExit(); });
    // Enter in the start date moves focus to the end date. Leaving the start date runs
    // evDTINIExit, which can fill in the end date.
    connect(evDTINI, &QLineEdit::returnPressed, this, [this] { evDTFIM->setFocus(); });
    m_saidas.aoSair(edVingrupo, [this] { edVingrupoExit(); });
    m_saidas.aoSair(edVinCodigo, [this] { edVinCodigoExit(); });
}

TfrmPE_ANEXOS::~TfrmPE_ANEXOS()
{
    if (frmPE_ANEXOS == this)
        frmPE_ANEXOS = nullptr;
}

void TfrmPE_ANEXOS::evDTINIExit()
{
    // When the typed start has a usable month and year, the end becomes the last day of that
    // calendar month and focus moves there.
    const QString fim = FimDoMesDigitado(evDTINI->text());
    if (fim.isEmpty())
        return;
    evDTFIM->setText(fim);
    evDTFIM->setFocus();
}

void TfrmPE_ANEXOS::ListView1Click()
{
    const int mes = mesEscolhido();
    // The year is read only when a month is chosen, because ResolvePeriodoAnexos uses it only in
    // that case.
    const int ano = mes ? ClienteRelatorio::le(&m_sessao.conexao()).ano : 0;
    const PeriodoMenu p = ResolvePeriodoAnexos(mes, evDTINI->text(), evDTFIM->text(), ano);
    // The screen texts are written back even when a check fails, so a chosen month always shows
    // its dates.
    evDTINI->setText(p.inicioTela);
    evDTFIM->setText(p.fimTela);
    if (!p.mensagem.isEmpty()) {
        Mensagens::informa(Atencao, p.mensagem);
        (p.foco == PeriodoMenu::Foco::Fim ? evDTFIM : evDTINI)->setFocus();
        return;
    }
    m_periodoInicio = p.periodoInicio;
    m_periodoFim = p.periodoFim;
    QTreeWidgetItem* item = m_lista->currentItem();
    // The period is checked before the row, so a bad period is reported even when the clicked row
    // is disabled.
    if (!item || item->isDisabled())
        return;
    executa(m_lista->indexOfTopLevelItem(item));
}

void TfrmPE_ANEXOS::executa(int indice)
{
    const QList<ItemAnexo>& itens = itensAnexos();
    if (indice < 0 || indice >= itens.size())
        return;
    const ItemAnexo& item = itens[indice];
    const int mes = mesEscolhido();
    // A report that needs a month refuses to run with the blank item.
    if (item.precisaMes && mes == 0) {
        Mensagens::informa(Atencao, QStringLiteral("É Necessário Escolher o Mês de Referência para Esse Relatório!"));
        cbMesRef->setFocus();
        return;
    }
    // The tag is the combo index, which equals the month number, or 0 when no month is chosen.
    const int tag = cbMesRef->currentIndex();
    // The menu may be destroyed while a report is open. The QPointer lets marca run only if the
    // menu still exists.
    const QPointer<TfrmPE_ANEXOS> aberto(this);
    if (indice == 0) {
        TFrmAnexo_I form(m_sessao, donoRelatorios());
        form.DTAINICIO = m_periodoInicio;
        form.DTAFIM = m_periodoFim;
        form.Tag = tag;
        form.exec();
    } else if (indice == ItemExtrato) {
        // The statement takes the dates as the menu shows them: a January
        // starts on the 1st, not on the 2nd that the other reports use.
        TFrmextrato form(m_sessao, donoRelatorios());
        form.DataInicial->setText(evDTINI->text());
        form.DataFinal->setText(evDTFIM->text());
        form.exec();
    } else if (item.dialogo) {
        item.dialogo(m_sessao, donoRelatorios(), m_periodoInicio, m_periodoFim, tag);
    } else {
        std::unique_ptr<TFormExecucao> form(item.cria(m_sessao, donoRelatorios()));
        form->DTAINICIO = m_periodoInicio;
        form->DTAFIM = m_periodoFim;
        // ANEXO III (index 2) gets the bimester instead of the month, so month 5 gives Tag 3.
        form->Tag = indice == 2 ? BimestreDoMes(mes) : tag;
        // Only ANEXO II receives the hidden link filter's group and code.
        if (auto* tc02 = qobject_cast<TFrmAnexo_II*>(form.get())) {
            tc02->vinGrupo = edVingrupo->text();
            tc02->vinCodigo = edVinCodigo->text();
        }
        rodaForm(*form);
    }
    if (aberto)
        marca(indice);
}

// The hidden link filter: a group or code that no link starts with is told.
void TfrmPE_ANEXOS::edVingrupoExit()
{
    if (!edVingrupo->text().isEmpty())
        ConfereVinculo(m_sessao.conexao(), edVingrupo->text());
}

void TfrmPE_ANEXOS::edVinCodigoExit()
{
    // The code is checked together with the group typed beside it.
    if (!edVinCodigo->text().isEmpty())
        ConfereVinculo(m_sessao.conexao(), edVingrupo->text(), edVinCodigo->text());
}

// ---- fiscal responsibility and regional menus ------------------------------

TfrmPE_LC101::TfrmPE_LC101(const Sessao& sessao, QWidget* parent)
    : TfrmMenuRelatorios(sessao, QStringLiteral("frmPE_LC101"), QStringLiteral("ListView2"), parent)
{
    frmPE_LC101 = this;
    criaLista({{QStringLiteral("ANEXO I"), QStringLiteral("RCL - Receita Corrente Líquida"), true},
               {QStringLiteral("ANEXO II"), QStringLiteral("DTP - Despesa Total com Pessoal"), true}});
    connect(m_lista, &QTreeWidget::itemClicked, this, [this] { ListView2Click(); });
}

TfrmPE_LC101::~TfrmPE_LC101()
{
    if (frmPE_LC101 == this)
        frmPE_LC101 = nullptr;
}

void TfrmPE_LC101::ListView2Click()
{
    if (mesEscolhido() == 0) {
        Mensagens::informa(Atencao, QStringLiteral("Escolha o Mês de Referência !"));
        return;
    }
    QTreeWidgetItem* item = m_lista->currentItem();
    if (!item || item->isDisabled())
        return;
    const int indice = m_lista->indexOfTopLevelItem(item);
    std::unique_ptr<TFormExecucao> form;
    if (indice == 0) {
        auto* rcl = new TImpAnexo3(m_sessao, donoRelatorios());
        // The RCL form receives the month number as Tag. The DTP form receives the month item's
        // text.
        rcl->Tag = mesEscolhido();
        form.reset(rcl);
    } else if (indice == 1) {
        auto* dtp = new TImpAnexo10(m_sessao, donoRelatorios());
        dtp->combomes = cbMesRef->currentText();
        form.reset(dtp);
    } else {
        return;
    }
    const QPointer<TfrmPE_LC101> aberto(this);
    rodaForm(*form);
    if (aberto)
        marca(indice);
}

TfrmPE_REGIONAIS::TfrmPE_REGIONAIS(const Sessao& sessao, QWidget* parent)
    : TfrmMenuRelatorios(sessao, QStringLiteral("frmPE_REGIONAIS"), QStringLiteral("ListView3"), parent)
{
    frmPE_REGIONAIS = this;
    criaLista({{QStringLiteral("TABELA I"), QStringLiteral("Informações Gerais"), true},
               {QStringLiteral("TABELA II"), QStringLiteral("Relatório de Empenhos"), true},
               {QStringLiteral("TABELA III"), QStringLiteral("Processo Licitatório"), true},
               {QStringLiteral("ANEXO "), QStringLiteral("Empenhos/Liquidações/Pagamentos"), true},
               {QStringLiteral("ANUAIS"), QStringLiteral("Empenhos/Liquidações/Pagamentos"), true},
               {QStringLiteral("ANUAIS II"), QStringLiteral("Relação da Receita"), true},
               {QStringLiteral("ANUAIS III"), QStringLiteral("Relação da Despesa"), true}});
    connect(m_lista, &QTreeWidget::itemClicked, this, [this] { ListView3Click(); });
}

TfrmPE_REGIONAIS::~TfrmPE_REGIONAIS()
{
    if (frmPE_REGIONAIS == this)
        frmPE_REGIONAIS = nullptr;
}

void TfrmPE_REGIONAIS::ListView3Click()
{
    const int indice = m_lista->currentItem() ? m_lista->indexOfTopLevelItem(m_lista->currentItem()) : -1;
    // Rows 4 to 6 are the annual workbooks and run without a month. Every other row needs one.
    if (mesEscolhido() == 0 && !(indice >= 4 && indice <= 6)) {
        Mensagens::informa(Atencao, QStringLiteral("Escolha o Mês de Referência !"));
        return;
    }
    // The annual workbooks cover the whole year; the regional tables and
    // the annex take the chosen month.
    const int mes = mesEscolhido();
    std::unique_ptr<QDialog> form;
    switch (indice) {
    case 0:
        form = std::make_unique<TTabela_I>(m_sessao, donoRelatorios());
        // The form is known to be this type here, so the cast only reaches its Tag.
        static_cast<TTabela_I*>(form.get())->Tag = mes;
        break;
    case 1:
        form = std::make_unique<TTabela_II>(m_sessao, donoRelatorios());
        static_cast<TTabela_II*>(form.get())->Tag = mes;
        break;
    case 2:
        form = std::make_unique<TTabela_III>(m_sessao, donoRelatorios());
        static_cast<TTabela_III*>(form.get())->Tag = mes;
        break;
    case 3: {
        auto extra = std::make_unique<TFRMANEXO_EXTRA>(m_sessao, donoRelatorios());
        extra->Tag = mes;
        // The extra annex receives both the month number and the month item's text.
        extra->mesTexto = cbMesRef->currentText();
        form = std::move(extra);
        break;
    }
    default:
        // The annual rows open through AbreAnexoAnual with their list index and return without a
        // modal form here.
        AbreAnexoAnual(m_sessao, indice, donoRelatorios());
        return;
    }
    form->exec();
}

} // namespace vivez
