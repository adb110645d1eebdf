/*
 * Provides three lookup dialogs over the database: a bank list, an account search with filters
 * over DESCON, and a tree of link groups and codes. The account search opens the tree dialog to
 * fill its link fields. Each dialog runs its query when shown and copies the result into a local
 * ClientDataSet through CarregaConsulta, which builds the fields from the query's column types.
 * The grids are read-only views over those sets through DataSetModel. Each dialog ends with
 * done(1) for a choice and done(2) for going back, and the account search keeps the last chosen
 * account in a static shared by all its instances.
 */
#include "reports/UBancos.h"

#include "data/Conexao.h"
#include "platform/CampoTexto.h"
#include "platform/DataSetModel.h"
#include "platform/Mensagens.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableView>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace vivez {

// Shared by every TFrmpesqconta. OK sets it, and the next showing moves the grid to that account.
QString TFrmpesqconta::ultimaConta;

namespace {

const QString Atencao = QStringLiteral("Atenção");

// A read-only grid that selects whole rows, bound to cds through a DataSetModel created as the
// grid's child.
QTableView* grade(QWidget* pai, const QString& nome, ClientDataSet* cds)
{
    auto* g = new QTableView(pai);
    g->setObjectName(nome);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setAlternatingRowColors(true);
    auto* modelo = new DataSetModel(cds, g);
    modelo->acompanha(g);
    return g;
}

QPushButton* botao(QWidget* pai, const QString& nome, const QString& texto)
{
    auto* b = new QPushButton(texto, pai);
    b->setObjectName(nome);
    return b;
}

} // namespace

// Rebuilds cds from scratch in the query's shape. Integers of any width become Integer, dates and
// timestamps become Date, doubles become Currency, and everything else becomes a String of the
// declared length.
void CarregaConsulta(ClientDataSet& cds, Consulta& q)
{
    cds.Close();
    cds.ClearFields();
    for (int i = 0; i < q.FieldCount(); ++i) {
        const QString nome = q.FieldNames().at(i);
        switch (q.Fields(i).DataType()) {
        case QMetaType::Int:
        case QMetaType::LongLong:
        case QMetaType::Short:
            cds.AddField(nome, FieldType::Integer);
            break;
        case QMetaType::QDate:
        case QMetaType::QDateTime:
            cds.AddField(nome, FieldType::Date);
            break;
        case QMetaType::Double:
            cds.AddField(nome, FieldType::Currency);
            break;
        default:
            // A declared length of 0 still yields a one-character field.
            cds.AddField(nome, FieldType::String, std::max(q.tamanhoDeclarado(i), 1));
            break;
        }
    }
    cds.CreateDataSet();
    // Change logging is off while rows are loaded, so the filled set starts with nothing pending.
    // It is turned back on afterwards for later edits.
    cds.SetLogChanges(false);
    for (q.First(); !q.Eof(); q.Next()) {
        cds.Append();
        for (int i = 0; i < q.FieldCount(); ++i) {
            const Campo c = q.Fields(i);
            // Null columns are skipped, so the field in the appended row stays empty.
            if (c.IsNull())
                continue;
            Field& f = cds.Fields(i);
            // Currency and Date go through Dinheiro and AsDate; all other types take the column's
            // raw value.
            if (f.DataType() == FieldType::Currency)
                f.SetAsCurrency(c.AsDinheiro());
            else if (f.DataType() == FieldType::Date)
                f.SetAsDate(c.AsDate());
            else
                f.SetValue(c.Value());
        }
        cds.Post();
    }
    cds.SetLogChanges(true);
    cds.First();
}

// ---- banks -------------------------------------------------------------------

TFRMBancos::TFRMBancos(Conexao& conexao, QWidget* parent)
    : QDialog(parent), m_conexao(conexao)
{
    setObjectName(QStringLiteral("FRMBancos"));
    setWindowTitle(QStringLiteral("Cadastro de Bancos"));
    // Removes the close and help buttons from the title bar, leaving OK, Cancelar or Esc to end
    // the dialog.
    setWindowFlags(windowFlags() & ~Qt::WindowCloseButtonHint & ~Qt::WindowContextHelpButtonHint);
    auto* layout = new QVBoxLayout(this);
    DBGrid1 = grade(this, QStringLiteral("DBGrid1"), &cdsBancos);
    layout->addWidget(DBGrid1, 1);
    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    btnOK = botao(this, QStringLiteral("btnOK"), QStringLiteral("&OK"));
    btnCancelar = botao(this, QStringLiteral("btnCancelar"), QStringLiteral("&Cancelar"));
    botoes->addWidget(btnOK);
    botoes->addWidget(btnCancelar);
    layout->addLayout(botoes);
    connect(btnOK, &QPushButton::clicked, this, [this] { done(1); });
    connect(btnCancelar, &QPushButton::clicked, this, [this] { done(2); });
    // A double-click chooses the row just as OK does.
    connect(DBGrid1, &QTableView::doubleClicked, btnOK, &QPushButton::click);
    resize(600, 400);
}

void TFRMBancos::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // Re-queries on every show, including shows that the window system sends on its own.
    FormShow();
}

void TFRMBancos::FormShow()
{
    Consulta q(&m_conexao);
    q.Unidirecional = true;
    q.setSQL(QStringLiteral("SELECT BANCO, SIGLA, NOME, DTINIC, CONVENIO FROM BANCOS ORDER BY BANCO"));
    q.Open();
    CarregaConsulta(cdsBancos, q);
}

// ---- accounts ----------------------------------------------------------------

void PesquisaContas(Conexao* conexao, const PesquisaConta& p, ClientDataSet& cds)
{
    // Builds an AND of conditions, one for each non-blank filter. Each condition is bound to a
    // named parameter P0, P1 and so on, numbered in the order the filters are met.
    QStringList cond;
    QList<std::pair<QString, QString>> valores;
    // Matches by prefix: the text plus '%'. With espacos, the text keeps its spaces untrimmed and
    // turns each one into the '_' one-character wildcard, so "1 2" becomes "1_2%". Otherwise the
    // text is trimmed, so " 12 " becomes "12%".
    auto comeca = [&](const QString& coluna, const QString& texto, bool espacos) {
        if (texto.trimmed().isEmpty())
            return;
        // Names come from the count of values so far, so they stay unique across all filters.
        const QString nome = QStringLiteral("P%1").arg(valores.size());
        cond << coluna + QStringLiteral(" LIKE :") + nome;
        valores << std::pair{nome, (espacos ? QString(texto).replace(QLatin1Char(' '), QLatin1Char('_')) : texto.trimmed())
                                       + QLatin1Char('%')};
    };
    comeca(QStringLiteral("DESCON.CONTA"), p.conta, false);
    comeca(QStringLiteral("DESCON.RECUR"), p.recur, false);
    // The bank is compared exactly and bound untrimmed, as typed, although the test for blank
    // trims it.
    if (!p.banco.trimmed().isEmpty()) {
        const QString nome = QStringLiteral("P%1").arg(valores.size());
        cond << QStringLiteral("DESCON.BANCO = :") + nome;
        valores << std::pair{nome, p.banco};
    }
    // Each checked type gets its own parameter. With two earlier filters and FM and EI checked,
    // this gives "DESCON.TIPO IN (:P2, :P3)".
    if (!p.tipos.isEmpty()) {
        QStringList nomes;
        for (const QString& t : p.tipos) {
            const QString nome = QStringLiteral("P%1").arg(valores.size());
            nomes << QLatin1Char(':') + nome;
            valores << std::pair{nome, t};
        }
        cond << QStringLiteral("DESCON.TIPO IN (") + nomes.join(QStringLiteral(", ")) + QLatin1Char(')');
    }
    comeca(QStringLiteral("DESCON.VINGRUPO"), p.vingrupo, true);
    comeca(QStringLiteral("DESCON.VINCODIGO"), p.vincodigo, true);
    comeca(QStringLiteral("DESCON.BALCO"), p.balco, false);
    Consulta q(conexao);
    q.Unidirecional = true;
    // With no filter at all, every DESCON row is selected.
    q.setSQL(QStringLiteral("SELECT * FROM DESCON")
             + (cond.isEmpty() ? QString() : QStringLiteral(" WHERE ") + cond.join(QStringLiteral(" AND "))));
    for (const auto& [nome, valor] : valores)
        q.ParamByName(nome).setAsString(valor);
    q.Open();
    CarregaConsulta(cds, q);
    // Results are shown ordered by RECUR whatever order the query returned.
    cds.SetIndexFieldNames(QStringLiteral("RECUR"));
    cds.First();
}

TFrmpesqconta::TFrmpesqconta(Conexao& conexao, QWidget* parent)
    : QDialog(parent), m_conexao(conexao)
{
    setObjectName(QStringLiteral("Frmpesqconta"));
    setWindowTitle(QStringLiteral("Pesquisa de contas"));
    auto* layout = new QVBoxLayout(this);
    auto* nota = new QLabel(
        QStringLiteral("PREENCHA O CAMPO DESEJADO E PRESSIONE <ENTER> PARA LOCALIZAR OU CLIQUE NO BOTÃO <PROCURAR>"), this);
    nota->setTextFormat(Qt::PlainText);
    layout->addWidget(nota);
    auto* barra = new QHBoxLayout;
    // Each edit sits under its label, is limited to the given length by LimitaTamanho, and runs
    // the search when Enter is pressed.
    auto edit = [&](const QString& nome, const QString& rotulo, int tamanho) {
        auto* col = new QVBoxLayout;
        col->addWidget(new QLabel(rotulo, this));
        auto* e = new QLineEdit(this);
        e->setObjectName(nome);
        LimitaTamanho(e, tamanho, rotulo);
        col->addWidget(e);
        barra->addLayout(col);
        connect(e, &QLineEdit::returnPressed, this, &TFrmpesqconta::btnprocuraClick);
        return e;
    };
    EDITCONTA = edit(QStringLiteral("EDITCONTA"), QStringLiteral("N Conta"), 16);
    editRECUR = edit(QStringLiteral("editRECUR"), QStringLiteral("Recurso"), 20);
    editbanco = edit(QStringLiteral("editbanco"), QStringLiteral("N Banco"), 3);
    edbalco = edit(QStringLiteral("edbalco"), QStringLiteral("Cod Patrim."), 6);
    ENS = new QListWidget(this);
    ENS->setObjectName(QStringLiteral("ENS"));
    // These are checkable account-type filters, all unchecked at first.
    for (const char* t : {"FM", "FO", "EI", "EF"}) {
        auto* it = new QListWidgetItem(QLatin1String(t), ENS);
        it->setFlags(it->flags() | Qt::ItemIsUserCheckable);
        it->setCheckState(Qt::Unchecked);
    }
    ENS->setMaximumWidth(60);
    barra->addWidget(ENS);
    auto* grpVinc = new QGroupBox(QStringLiteral("Vinc Receita/Despesa"), this);
    auto* lv = new QHBoxLayout(grpVinc);
    lv->addWidget(new QLabel(QStringLiteral("Grupo"), grpVinc));
    edVingrupo = new QLineEdit(grpVinc);
    edVingrupo->setObjectName(QStringLiteral("edVingrupo"));
    lv->addWidget(edVingrupo);
    lv->addWidget(new QLabel(QStringLiteral("Codigo"), grpVinc));
    edVinCodigo = new QLineEdit(grpVinc);
    edVinCodigo->setObjectName(QStringLiteral("edVinCodigo"));
    lv->addWidget(edVinCodigo);
    btnconsultaPre = botao(grpVinc, QStringLiteral("btnconsultaPre"), QStringLiteral("..."));
    btnconsultaPre->setToolTip(QStringLiteral("Consulta tabela de Vinculos"));
    lv->addWidget(btnconsultaPre);
    LGRUPO = new QLabel(grpVinc);
    LGRUPO->setObjectName(QStringLiteral("LGRUPO"));
    LCODIGO = new QLabel(grpVinc);
    LCODIGO->setObjectName(QStringLiteral("LCODIGO"));
    lv->addWidget(LGRUPO);
    lv->addWidget(LCODIGO);
    barra->addWidget(grpVinc);
    btnprocura = botao(this, QStringLiteral("btnprocura"), QStringLiteral("&Procurar"));
    barra->addWidget(btnprocura);
    layout->addLayout(barra);
    gridpesquisa = grade(this, QStringLiteral("gridpesquisa"), &cdsLocDescon);
    layout->addWidget(gridpesquisa, 1);
    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    btnOk = botao(this, QStringLiteral("btnOk"), QStringLiteral("&Ok"));
    btnincluir = botao(this, QStringLiteral("btnincluir"), QStringLiteral("&Novo"));
    btnincluir->setToolTip(QStringLiteral("Cadastrar Nova Conta Corrente"));
    btnVoltar = botao(this, QStringLiteral("btnVoltar"), QStringLiteral("&Voltar"));
    botoes->addWidget(btnOk);
    botoes->addWidget(btnincluir);
    botoes->addWidget(btnVoltar);
    layout->addLayout(botoes);
    connect(btnprocura, &QPushButton::clicked, this, &TFrmpesqconta::btnprocuraClick);
    // This is connected only after the items got their initial check state, so building the list
    // runs no search. Later, any check change searches at once.
    connect(ENS, &QListWidget::itemChanged, this, &TFrmpesqconta::btnprocuraClick);
    connect(btnOk, &QPushButton::clicked, this, &TFrmpesqconta::btnOkClick);
    connect(btnVoltar, &QPushButton::clicked, this, [this] { done(2); });
    connect(gridpesquisa, &QTableView::doubleClicked, btnOk, &QPushButton::click);
    // Leaving a link field checks its text against the database and opens the link lookup when
    // nothing matches.
    m_saidas.aoSair(edVingrupo, [this] { edVingrupoExit(); });
    m_saidas.aoSair(edVinCodigo, [this] { edVinCodigoExit(); });
    connect(btnconsultaPre, &QPushButton::clicked, this, &TFrmpesqconta::btnconsultaPreClick);
    resize(900, 500);
}

void TFrmpesqconta::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // Every showing reloads all accounts, which drops any earlier search filter.
    FormShow();
}

void TFrmpesqconta::FormShow()
{
    Consulta q(&m_conexao);
    q.Unidirecional = true;
    q.setSQL(QStringLiteral("SELECT * FROM DESCON"));
    q.Open();
    CarregaConsulta(cdsLocDescon, q);
    // Moves to the account chosen last time, when it is found among the loaded rows.
    if (!ultimaConta.isEmpty())
        cdsLocDescon.Locate(QStringLiteral("CONTA"), ultimaConta);
    gridpesquisa->setFocus();
}

void TFrmpesqconta::btnprocuraClick()
{
    PesquisaConta p;
    p.conta = EDITCONTA->text();
    p.recur = editRECUR->text();
    p.banco = editbanco->text();
    p.balco = edbalco->text();
    p.vingrupo = edVingrupo->text();
    p.vincodigo = edVinCodigo->text();
    for (int i = 0; i < ENS->count(); ++i)
        if (ENS->item(i)->checkState() == Qt::Checked)
            p.tipos << ENS->item(i)->text();
    PesquisaContas(&m_conexao, p, cdsLocDescon);
    gridpesquisa->setFocus();
}

void TFrmpesqconta::btnOkClick()
{
    // Only a non-empty result updates ultimaConta; OK still closes with result 1 when there are no
    // rows.
    if (cdsLocDescon.Active() && !cdsLocDescon.IsEmpty())
        ultimaConta = cdsLocDescon.FieldByName(QStringLiteral("CONTA")).AsString();
    done(1);
}

// Both texts are prefixes, so grupo "1" matches every group starting with 1. Without a code only
// VINGRUPO is searched; with one, a VINCODIGO row must match both prefixes. A miss shows a message
// and returns false.
bool ConfereVinculo(Conexao& conexao, const QString& grupo, const QString& codigo)
{
    Consulta q(&conexao);
    if (codigo.isEmpty()) {
        q.setSQL(QStringLiteral("SELECT * FROM VINGRUPO WHERE VINGRUPO LIKE :GRUPO"));
    } else {
        q.setSQL(QStringLiteral("SELECT * FROM VINCODIGO WHERE VINGRUPO LIKE :GRUPO AND VINCODIGO LIKE :CODIGO"));
        q.ParamByName(QStringLiteral("CODIGO")).setAsString(codigo + QLatin1Char('%'));
    }
    // GRUPO is bound after setSQL in both branches, because the parameter exists only once the
    // statement is set.
    q.ParamByName(QStringLiteral("GRUPO")).setAsString(grupo + QLatin1Char('%'));
    q.Open();
    if (!q.IsEmpty())
        return true;
    if (codigo.isEmpty())
        Mensagens::informa(Atencao, QStringLiteral("Não existem vinculos iniciando com ") + grupo);
    else
        Mensagens::informa(Atencao, QStringLiteral("Não existem vinculos iniciando com grupo \"") + grupo
                                        + QStringLiteral("\" and subgrupo iniciando com \"") + codigo
                                        + QStringLiteral("\""));
    return false;
}

void TFrmpesqconta::edVingrupoExit()
{
    const QString grupo = edVingrupo->text();
    // An empty group is not checked and opens no lookup.
    if (!grupo.isEmpty() && !ConfereVinculo(m_conexao, grupo))
        btnconsultaPreClick();
}

void TFrmpesqconta::edVinCodigoExit()
{
    const QString codigo = edVinCodigo->text();
    // The code is checked with whatever group is typed. An empty group becomes '%', which matches
    // any group.
    if (!codigo.isEmpty() && !ConfereVinculo(m_conexao, edVingrupo->text(), codigo))
        btnconsultaPreClick();
}

void TFrmpesqconta::btnconsultaPreClick()
{
    TFrmPesquisaVinculo f(m_conexao, this);
    // Only an accepted choice from a non-empty list fills the fields. The values come from the
    // lookup set's current row, which TreeView1Change moves.
    if (f.exec() != 1 || !f.cdsLocVinculo.Active() || f.cdsLocVinculo.IsEmpty())
        return;
    edVingrupo->setText(f.cdsLocVinculo.FieldByName(QStringLiteral("VINGRUPO")).AsString());
    edVinCodigo->setText(f.cdsLocVinculo.FieldByName(QStringLiteral("VINCODIGO")).AsString());
    LGRUPO->setText(f.cdsLocVinculo.FieldByName(QStringLiteral("VINGRUPONOME")).AsString());
    LCODIGO->setText(f.cdsLocVinculo.FieldByName(QStringLiteral("VINCODIGONOME")).AsString());
}

// ---- links -------------------------------------------------------------------

TFrmPesquisaVinculo::TFrmPesquisaVinculo(Conexao& conexao, QWidget* parent)
    : QDialog(parent), m_conexao(conexao)
{
    setObjectName(QStringLiteral("FrmPesquisaVinculo"));
    setWindowTitle(QStringLiteral("VIV-EZ"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("  Pesquisa de Vínculos"), this));
    TreeView1 = new QTreeWidget(this);
    TreeView1->setObjectName(QStringLiteral("TreeView1"));
    TreeView1->setHeaderHidden(true);
    TreeView1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    layout->addWidget(TreeView1, 1);
    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    btnOk = botao(this, QStringLiteral("btnOk"), QStringLiteral("Ok"));
    btnOk->setDefault(true);
    btnCancelar = botao(this, QStringLiteral("btnCancelar"), QStringLiteral("Cancelar"));
    botoes->addWidget(btnOk);
    botoes->addWidget(btnCancelar);
    layout->addLayout(botoes);
    connect(btnOk, &QPushButton::clicked, this, [this] { done(1); });
    connect(btnCancelar, &QPushButton::clicked, this, [this] { done(2); });
    connect(TreeView1, &QTreeWidget::currentItemChanged, this, &TFrmPesquisaVinculo::TreeView1Change);
    // A click on a group moves the current item to its first code, so the click picks a code.
    connect(TreeView1, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* it) {
        if (it && it->childCount() > 0)
            TreeView1->setCurrentItem(it->child(0));
    });
    // Only a code, which has no children, accepts on double-click.
    connect(TreeView1, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* it) {
        if (it && it->childCount() == 0)
            btnOk->click();
    });
    resize(500, 500);
}

void TFrmPesquisaVinculo::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // Rebuilds the tree on every show, including shows that the window system sends on its own.
    FormActivate();
}

void TFrmPesquisaVinculo::FormActivate()
{
    Consulta q(&m_conexao);
    q.Unidirecional = true;
    // Loads the codes with their group names, ordered by group and then by code, so each group's
    // codes arrive together.
    q.setSQL(QStringLiteral("SELECT VINCODIGO.*, VINGRUPO.VINGRUPONOME FROM VINCODIGO LEFT JOIN VINGRUPO ON "
                            "VINGRUPO.VINGRUPO=VINCODIGO.VINGRUPO ORDER BY VINCODIGO.VINGRUPO, VINCODIGO.VINCODIGO"));
    q.Open();
    CarregaConsulta(cdsLocVinculo, q);
    cdsLocVinculo.SetIndexFieldNames(QStringLiteral("VINGRUPO;VINCODIGO"));
    // Signals are blocked while the tree is cleared and filled, so TreeView1Change and its
    // empty-selection message do not run for each item.
    TreeView1->blockSignals(true);
    TreeView1->clear();
    QTreeWidgetItem* raiz = nullptr;
    QString anterior;
    QFont negrito = TreeView1->font();
    negrito.setBold(true);
    for (cdsLocVinculo.First(); !cdsLocVinculo.Eof(); cdsLocVinculo.Next()) {
        auto f = [this](const char* n) { return cdsLocVinculo.FieldByName(QLatin1String(n)).AsString(); };
        const QString grupo = f("VINGRUPO") + QStringLiteral("   ") + f("VINGRUPONOME");
        // A new group node starts whenever the group text changes. This relies on the rows being
        // ordered by group.
        if (!raiz || grupo != anterior) {
            raiz = new QTreeWidgetItem(TreeView1, {grupo});
            raiz->setFont(0, negrito);
            raiz->setForeground(0, Qt::white);
            raiz->setBackground(0, QColor(0x33, 0x62, 0x73));
            anterior = grupo;
        }
        // Each code's text starts with the group, a space and the code, which TreeView1Change
        // reads back by position.
        new QTreeWidgetItem(raiz, {f("VINGRUPO") + QLatin1Char(' ') + f("VINCODIGO") + QStringLiteral("   ")
                                   + f("VINCODIGONOME")});
    }
    TreeView1->expandAll();
    TreeView1->blockSignals(false);
    cdsLocVinculo.First();
    TreeView1->setFocus();
}

void TFrmPesquisaVinculo::TreeView1Change()
{
    QTreeWidgetItem* it = TreeView1->currentItem();
    if (!it) {
        Mensagens::informa(Atencao, QStringLiteral("Clique duas vezes sobre o grupo e escolha o vínculo!"));
        TreeView1->setFocus();
        return;
    }
    // Group nodes leave the set's cursor where it is.
    if (it->childCount() > 0)
        return;
    // Reads characters 0–2 as the group and 4–6 as the code, so a leaf "101 002   name" locates
    // group "101" and code "002". Blank parts skip the Locate.
    const QString grupo = it->text(0).left(3);
    const QString codigo = it->text(0).mid(4, 3);
    if (!grupo.trimmed().isEmpty() && !codigo.trimmed().isEmpty())
        cdsLocVinculo.Locate(QStringLiteral("VINGRUPO;VINCODIGO"), QVariantList{grupo, codigo});
}

} // namespace vivez
