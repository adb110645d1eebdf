/*
 * Shows the court's source-of-funds list from its file, read-only, with only code and description
 * visible, and hands the chosen code back to the caller. FormShow makes sure the file exists,
 * loads it and reports the row count, and the caller reads codigoEscolhido after the dialog ends
 * with mrOk.
 */
#include "registrations/ULFonte.h"

#include "platform/DataSetModel.h"
#include "registrations/FormCadastro.h"
#include "registrations/ULista.h"
#include "ui/ListaListrada.h"
#include "ui/UFundo.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QStatusBar>
#include <QTableView>
#include <QVBoxLayout>

namespace vivez {

TFLFonte::TFLFonte(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("FLFonte"));
    setWindowTitle(QStringLiteral("SAGRES - Fonte de Recurso"));
    resize(640, 480);
    cdsDados.SetName(QStringLiteral("cdsDados"));

    DBGrid1 = new QTableView(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    auto* modelo = new DataSetModel(&cdsDados, DBGrid1);
    modelo->acompanha(DBGrid1);
    aplicaListaListrada(DBGrid1, ListraAntiga);
    DBGrid1->horizontalHeader()->setStretchLastSection(true);
    DBGrid1->verticalHeader()->hide();

    lblFONTE = new QLabel(this);
    lblFONTE->setObjectName(QStringLiteral("lblFONTE"));
    btnOK = novoBotao("btnOK", QStringLiteral("&OK"));
    btncancelar = novoBotao("btncancelar", QStringLiteral("&Voltar"));
    auto* botoes = new QHBoxLayout;
    botoes->addWidget(lblFONTE, 1);
    botoes->addWidget(btnOK);
    botoes->addWidget(btncancelar);

    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setSizeGripEnabled(false);

    auto* l = new QVBoxLayout(this);
    l->addWidget(DBGrid1, 1);
    l->addLayout(botoes);
    l->addWidget(StatusBar1);

    // A double click accepts only when the current row has a code, so an empty list cannot return
    // OK this way.
    connect(DBGrid1, &QTableView::doubleClicked, this, [this] {
        if (!codigoEscolhido().isEmpty())
            btnOK->click();
    });
    // OK and Voltar end the dialog with mrOk and mrCancel; the caller only acts on mrOk.
    connect(btnOK, &QPushButton::clicked, this, [this] { done(mrOk); });
    connect(btncancelar, &QPushButton::clicked, this, [this] { done(mrCancel); });
}

TFLFonte::~TFLFonte()
{
    // The grid and its model go before the dataset they show.
    delete DBGrid1;
}

QString TFLFonte::codigoEscolhido() const
{
    // Empty when the list is closed or has no rows, or when the file has no CODIGO column.
    if (!cdsDados.Active() || cdsDados.IsEmpty())
        return {};
    const Field* f = cdsDados.FindField(QStringLiteral("CODIGO"));
    return f ? f->AsString() : QString();
}

void TFLFonte::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // Loads on a non-spontaneous show only, so restoring the window does not reload.
    if (!e->spontaneous())
        executaComando([this] { FormShow(); });
}

void TFLFonte::FormShow()
{
    // Written from the built-in rows the first time it is needed.
    const QString caminho = GaranteListaEmbutida(ListaFonteRecurso);
    cdsDados.Close();
    cdsDados.LoadFromFile(caminho);
    // Every column is hidden, then CODIGO and DESCRICAO are shown under their titles.
    for (int i = 0; i < cdsDados.FieldCount(); ++i)
        cdsDados.Fields(i).SetVisible(false);
    const struct { const char* campo; const char* titulo; } colunas[] = {{"CODIGO", " Código"},
                                                                          {"DESCRICAO", " Descrição"}};
    for (const auto& c : colunas) {
        Field& f = cdsDados.FieldByName(QLatin1String(c.campo));
        f.SetVisible(true);
        f.SetDisplayLabel(QString::fromUtf8(c.titulo));
    }
    cdsDados.SetReadOnly(true);
    cdsDados.Refilter(); // the grid takes the columns as set
    cdsDados.First();
    // With the built-in file of 23 rows this reads "23 Registro Encontrados".
    StatusBar1->showMessage(QString::number(cdsDados.RecordCount()) + QStringLiteral(" Registro Encontrados"));
}

void TFLFonte::reject() { done(mrCancel); }

} // namespace vivez
