/*
 * A dialog that lists the entities of TABEMPRESA in a striped grid. It opens the query only on a
 * non-spontaneous show, while the dataset is closed, and sizes the columns then. A double-click
 * and OK both end it with mrOk, and Voltar ends it with mrCancel. The chosen row stays current in
 * cdsLocEmpresa for the caller to read.
 */
#include "ui/LocalizaEmpresa.h"

#include "platform/DataSetModel.h"
#include "platform/Mensagens.h"
#include "ui/ListaListrada.h"
#include "ui/RotinasTela.h"
#include "ui/UFundo.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QShowEvent>
#include <QTableView>
#include <QVBoxLayout>

namespace vivez {

TFrmPesquisaEmpresa::TFrmPesquisaEmpresa(const BancoFirebird& conexao, QWidget* parent)
    : QDialog(parent)
    , dspLocEmpresa(conexao)
{
    setObjectName(QStringLiteral("FrmPesquisaEmpresa"));
    setWindowTitle(QStringLiteral("Pesquisa de Empresas"));
    resize(560, 380);

    dspLocEmpresa.SetCommandText(QStringLiteral("select EMPRESA, NOME, CODAUDESP\nfrom TABEMPRESA\norder by EMPRESA"));
    cdsLocEmpresa.SetProvider(&dspLocEmpresa);
    // Runs after each open and relabels the CODAUDESP column as SAGRES in the grid header.
    cdsLocEmpresa.AfterOpen = [](ClientDataSet& ds) {
        if (Field* f = ds.FindField(QStringLiteral("CODAUDESP")))
            f->SetDisplayLabel(QStringLiteral("SAGRES"));
    };

    DBGrid1 = new QTableView(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    auto* modelo = new DataSetModel(&cdsLocEmpresa, DBGrid1);
    modelo->acompanha(DBGrid1);
    aplicaListaListrada(DBGrid1);
    DBGrid1->horizontalHeader()->setStretchLastSection(true);

    btnOk = new QPushButton(QStringLiteral("&Ok"), this);
    btnOk->setObjectName(QStringLiteral("btnOk"));
    btnOk->setDefault(true);
    btnVoltar = new QPushButton(QStringLiteral("&Voltar"), this);
    btnVoltar->setObjectName(QStringLiteral("btnVoltar"));
    btnVoltar->setAutoDefault(false);
    auto* rodape = new QHBoxLayout;
    rodape->addStretch();
    rodape->addWidget(btnOk);
    rodape->addWidget(btnVoltar);

    auto* l = new QVBoxLayout(this);
    l->addWidget(DBGrid1, 1);
    l->addLayout(rodape);

    // A double-click goes through the OK button's click, so both paths end the dialog the same
    // way.
    connect(DBGrid1, &QTableView::doubleClicked, btnOk, &QPushButton::click);
    connect(btnOk, &QPushButton::clicked, this, [this] { done(mrOk); });
    connect(btnVoltar, &QPushButton::clicked, this, [this] { done(mrCancel); });
}

TFrmPesquisaEmpresa::~TFrmPesquisaEmpresa()
{
    // The grid and its model go before the dataset they show.
    delete DBGrid1;
    cdsLocEmpresa.Close();
}

void TFrmPesquisaEmpresa::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // Spontaneous shows, such as a restore by the window system, and an already open dataset skip
    // the load, so the query runs only while the dataset is closed.
    if (e->spontaneous() || cdsLocEmpresa.Active())
        return;
    try {
        cdsLocEmpresa.Open();
        // The entities' names show whole.
        AjustaColunasGrade(DBGrid1);
    } catch (const std::exception& ex) {
        // A failed open is reported, and the dialog stays up with an empty grid.
        Mensagens::erro(QStringLiteral("VIV-EZ"), QString::fromUtf8(ex.what()));
    }
}

} // namespace vivez
