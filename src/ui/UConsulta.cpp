/*
 * Builds the lookup dialog around a provider and dataset on the given connection, shown through a
 * model in a striped grid sortable by column title. Pesquisar rebuilds the command text and
 * reopens the rows; a double click acts as OK, and OK and Voltar end with mrOk or mrCancel.
 */
#include "ui/UConsulta.h"

#include "platform/DataSetModel.h"
#include "platform/Mensagens.h"
#include "ui/ListaListrada.h"
#include "ui/RotinasTela.h"
#include "ui/UFundo.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QTableView>
#include <QVBoxLayout>

namespace vivez {

namespace {
const QString ParametroPesquisa = QStringLiteral("PESQUISA");
}

TfrmCosulta::TfrmCosulta(const BancoFirebird& conexao, QWidget* parent)
    : QDialog(parent)
    , sql(conexao)
{
    setObjectName(QStringLiteral("frmCosulta"));
    setWindowTitle(QStringLiteral("Cosulta ..."));
    resize(600, 420);
    // The dataset takes its rows from sql, so changing sql's command text and reopening cds is how
    // each search takes effect.
    cds.SetProvider(&sql);

    ED = new QLineEdit(this);
    ED->setObjectName(QStringLiteral("ED"));
    btnPesquisar = new QPushButton(QStringLiteral("Pesquisar"), this);
    btnPesquisar->setObjectName(QStringLiteral("btnPesquisar"));
    auto* busca = new QHBoxLayout;
    busca->addWidget(ED, 1);
    busca->addWidget(btnPesquisar);

    DBGrid1 = new QTableView(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    m_modelo = new DataSetModel(&cds, DBGrid1);
    m_modelo->acompanha(DBGrid1);
    aplicaListaListrada(DBGrid1);
    DBGrid1->horizontalHeader()->setStretchLastSection(true);
    OrdenaPeloTitulo(DBGrid1, m_modelo);

    btnOK = new QPushButton(QStringLiteral("&OK"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnVoltar = new QPushButton(QStringLiteral("&Voltar"), this);
    btnVoltar->setObjectName(QStringLiteral("btnVoltar"));
    for (QPushButton* b : {btnPesquisar, btnOK, btnVoltar})
        b->setAutoDefault(false);
    auto* rodape = new QHBoxLayout;
    rodape->addStretch();
    rodape->addWidget(btnOK);
    rodape->addWidget(btnVoltar);

    auto* l = new QVBoxLayout(this);
    l->addLayout(busca);
    l->addWidget(DBGrid1, 1);
    l->addLayout(rodape);

    connect(btnPesquisar, &QPushButton::clicked, this, &TfrmCosulta::Pesquisar);
    connect(DBGrid1, &QTableView::doubleClicked, btnOK, &QPushButton::click);
    connect(btnOK, &QPushButton::clicked, this, [this] { done(mrOk); });
    connect(btnVoltar, &QPushButton::clicked, this, [this] { done(mrCancel); });
}

TfrmCosulta::~TfrmCosulta()
{
    // The grid and its model go before the dataset they show.
    delete DBGrid1;
    cds.Close();
}

void TfrmCosulta::reabre()
{
    // Open errors are shown in a message box instead of leaving the event handler or button slot.
    try {
        cds.Close();
        cds.Open();
    } catch (const std::exception& e) {
        Mensagens::erro(QStringLiteral("VIV-EZ"), QString::fromUtf8(e.what()));
    }
}

void TfrmCosulta::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // Spontaneous shows come from the window system, such as a restore after minimising, so only a
    // show the program requested rereads the rows.
    if (!e->spontaneous())
        reabre();
}

void TfrmCosulta::Pesquisar()
{
    cds.Close();
    const QString texto = ED->text();
    // An empty search runs the base SQL alone.
    if (texto.isEmpty()) {
        sql.SetCommandText(filtro);
    } else {
        // With campo " WHERE NOME LIKE" and text "ana", the command ends in " WHERE NOME LIKE
        // :PESQUISA" and the bound value is "%ANA%", matching ANA anywhere in the field.
        sql.SetCommandText(filtro + campo + QStringLiteral(" :") + ParametroPesquisa);
        sql.Params().ParamByName(ParametroPesquisa).SetAsString(QLatin1Char('%') + texto.toUpper() + QLatin1Char('%'));
    }
    reabre();
}

} // namespace vivez
