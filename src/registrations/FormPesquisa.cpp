/*
 * Implements a search dialog over a read-only query, Query1, on a given connection. The user picks
 * one of three options (by code, starts with or contains), types the text and presses Pesquisar.
 * Pesquisar reopens Query1 through abre with a statement and bound parameters. The grid and four
 * buttons move through the result, and a status bar shows the position through an observer on
 * Query1. Enter searches from the edit and confirms from the grid. The dialog ends with mrOk from
 * OK or a double click, and with mrCancel from Voltar, Esc or the close box.
 */
#include "registrations/FormPesquisa.h"

#include "platform/DataSetModel.h"
#include "registrations/FormCadastro.h"
#include "text/UFuncoesTexto.h"
#include "ui/ListaListrada.h"
#include "ui/RotinasTela.h"
#include "ui/UFundo.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QTableView>
#include <QVBoxLayout>

namespace vivez {

namespace {

QPushButton* botao(QWidget* dono, const char* nome, const QString& texto)
{
    auto* b = new QPushButton(texto, dono);
    b->setObjectName(QLatin1String(nome));
    // With auto-default off, Enter does not press these buttons; the event filter gives Enter its
    // meaning instead.
    b->setAutoDefault(false);
    return b;
}

} // namespace

TFrmPesquisaCadastro::TFrmPesquisaCadastro(Conexao& conexao, const QString& titulo, QWidget* parent)
    : QDialog(parent)
    , dspQuery1(conexao.banco())
    , m_conexao(conexao)
{
    setWindowTitle(titulo);
    resize(640, 460);

    Query1.SetName(QStringLiteral("Query1"));
    Query1.SetProvider(&dspQuery1);
    Query1.SetReadOnly(true);
    // The connection is opened before each opening of the query.
    Query1.BeforeOpen = [this](ClientDataSet&) { m_conexao.Open(); };

    RadioGroup1 = new QGroupBox(QStringLiteral(" Opções de Pesquisa: "), this);
    RadioGroup1->setObjectName(QStringLiteral("RadioGroup1"));
    rbCodigo = new QRadioButton(QStringLiteral("&1- Código"), RadioGroup1);
    rbCodigo->setObjectName(QStringLiteral("rbCodigo"));
    rbComeca = new QRadioButton(QStringLiteral("&2- Começa com"), RadioGroup1);
    rbComeca->setObjectName(QStringLiteral("rbComeca"));
    rbContem = new QRadioButton(QStringLiteral("&3- Contém"), RadioGroup1);
    rbContem->setObjectName(QStringLiteral("rbContem"));
    // "Starts with" is the default option.
    rbComeca->setChecked(true);
    auto* opcoes = new QHBoxLayout(RadioGroup1);
    opcoes->addWidget(rbCodigo);
    opcoes->addWidget(rbComeca);
    opcoes->addWidget(rbContem);

    MaskEdit1 = new QLineEdit(this);
    MaskEdit1->setObjectName(QStringLiteral("MaskEdit1"));
    btnPesquisar = botao(this, "btnPesquisar", QStringLiteral("&Pesquisar"));

    DBGrid1 = new QTableView(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    m_modelo = new DataSetModel(&Query1, DBGrid1);
    m_modelo->acompanha(DBGrid1);
    aplicaListaListrada(DBGrid1, ListraAntiga);
    DBGrid1->horizontalHeader()->setStretchLastSection(true);
    DBGrid1->verticalHeader()->hide();
    OrdenaPeloTitulo(DBGrid1, m_modelo);

    btnOK = botao(this, "btnOK", QStringLiteral("&OK"));
    btnVoltar = botao(this, "btnVoltar", QStringLiteral("&Voltar"));
    btnPrimeiro = botao(this, "btnPrimeiro", QStringLiteral("|<"));
    btnAnterior = botao(this, "btnAnterior", QStringLiteral("<"));
    btnProximo = botao(this, "btnProximo", QStringLiteral(">"));
    btnUltimo = botao(this, "btnUltimo", QStringLiteral(">|"));

    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setSizeGripEnabled(false);
    pnPosicao = new QLabel;
    pnPosicao->setObjectName(QStringLiteral("pnPosicao"));
    StatusBar1->addWidget(pnPosicao, 1);

    auto* pesquisa = new QHBoxLayout;
    pesquisa->addWidget(MaskEdit1, 1);
    pesquisa->addWidget(btnPesquisar);
    auto* rodape = new QHBoxLayout;
    rodape->addWidget(btnPrimeiro);
    rodape->addWidget(btnAnterior);
    rodape->addWidget(btnProximo);
    rodape->addWidget(btnUltimo);
    rodape->addStretch();
    rodape->addWidget(btnOK);
    rodape->addWidget(btnVoltar);
    auto* l = new QVBoxLayout(this);
    l->addWidget(RadioGroup1);
    l->addLayout(pesquisa);
    l->addWidget(DBGrid1, 1);
    l->addLayout(rodape);
    l->addWidget(StatusBar1);

    for (QRadioButton* rb : {rbCodigo, rbComeca, rbContem})
        connect(rb, &QRadioButton::clicked, this, [this] {
            // Any input mask is dropped whenever the option changes, and the focus goes back to
            // the text.
            MaskEdit1->setInputMask(QString());
            MaskEdit1->setFocus();
        });
    connect(btnPesquisar, &QPushButton::clicked, this, [this] {
        // A text the database cannot hold is refused before it is searched for.
        if (TextoGravavel(MaskEdit1->text(), QStringLiteral("Pesquisar"), MaskEdit1))
            executaComando([this] { Pesquisar(); });
    });
    connect(btnOK, &QPushButton::clicked, this, [this] { done(mrOk); });
    connect(btnVoltar, &QPushButton::clicked, this, [this] { done(mrCancel); });
    // A double click has the same effect as OK.
    connect(DBGrid1, &QTableView::doubleClicked, btnOK, &QPushButton::click);
    const auto move = [this](QPushButton* b, void (ClientDataSet::*passo)()) {
        connect(b, &QPushButton::clicked, this, [this, passo] {
            // The moves are ignored while no search has opened the query.
            if (Query1.Active())
                executaComando([this, passo] { (Query1.*passo)(); });
        });
    };
    move(btnPrimeiro, &ClientDataSet::First);
    move(btnAnterior, &ClientDataSet::Prior);
    move(btnProximo, &ClientDataSet::Next);
    move(btnUltimo, &ClientDataSet::Last);
    MaskEdit1->installEventFilter(this);
    DBGrid1->installEventFilter(this);

    // The handle is kept so the destructor can remove the observer.
    m_observador = Query1.AdicionaObservador([this](EventoDataSet e) {
        if (e == EventoDataSet::Rolagem || e == EventoDataSet::DepoisMudanca)
            mostraPosicao();
    });
}

TFrmPesquisaCadastro::~TFrmPesquisaCadastro()
{
    // The observer is removed first, so closing the query cannot call mostraPosicao on a dialog
    // being destroyed.
    Query1.RemoveObservador(m_observador);
    delete DBGrid1; // the grid and its model go before the list they show
    DBGrid1 = nullptr;
    Query1.Close();
}

void TFrmPesquisaCadastro::mostraPosicao()
{
    if (Query1.Active())
        pnPosicao->setText(QStringLiteral(" Registro %1 de %2").arg(std::max(Query1.RecNo(), 0)).arg(Query1.RecordCount()));
    else
        pnPosicao->clear();
}

QString TFrmPesquisaCadastro::textoPesquisa() const
{
    return AparaTexto(MaskEdit1->text());
}

void TFrmPesquisaCadastro::abre(const QString& sql, const QVariantMap& parametros)
{
    // The query is closed before its statement and parameters change, and each parameter is bound
    // by name.
    Query1.Close();
    Query1.SetCommandText(sql);
    for (auto it = parametros.begin(); it != parametros.end(); ++it)
        Query1.Params().ParamByName(it.key()).SetValue(it.value());
    Query1.Open();
    AjustaColunasGrade(DBGrid1);
    // The focus goes to the grid, so a following Enter confirms the row shown.
    DBGrid1->setFocus();
}

void TFrmPesquisaCadastro::reject()
{
    // Unlike the registration forms, this dialog closes without asking; there is nothing to
    // discard.
    done(mrCancel);
}

bool TFrmPesquisaCadastro::eventFilter(QObject* o, QEvent* e)
{
    if (e->type() == QEvent::KeyPress) {
        const int tecla = static_cast<QKeyEvent*>(e)->key();
        if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
            if (o == MaskEdit1)
                btnPesquisar->click();
            else if (o == DBGrid1)
                btnOK->click();
            // Enter is consumed on both watched widgets, so it never reaches the edit, the grid or
            // the dialog's default handling. Other keys pass on.
            return true;
        }
    }
    return QDialog::eventFilter(o, e);
}

} // namespace vivez
