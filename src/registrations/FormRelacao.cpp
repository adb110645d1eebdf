/*
 * Builds the parts the relationship forms share. The free functions fill the entity combo, set up
 * the grid, and attach a colouring rule to the grid's striped painter. PreparaGradeRelacao returns
 * that painter, which ColoreCelulasRelacao then needs. FormRelacao turns its two buttons, its
 * first show and its close into calls to the handlers each form overrides. ModeloComMarca turns an
 * "S"/"N" text field into a check box column.
 */
#include "registrations/FormRelacao.h"

#include "data/Conexao.h"
#include "registrations/FormCadastro.h"
#include "registrations/ListaCodigos.h"
#include "ui/RotinasTela.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>

namespace vivez {

QStringList ItensEntidades(Conexao& conexao)
{
    // The consolidated item is added before the query runs, so it is present even when tabempresa
    // has no rows.
    QStringList itens{QStringLiteral("00 - CONSOLIDADO")};
    Consulta q(&conexao);
    q.setSQL(QStringLiteral("select EMPRESA, NOME from tabempresa order by empresa ascending"));
    q.Open();
    // The number is padded to two digits with zeros: entity 7 gives "07 - name". A number with
    // three digits is not cut: 123 gives "123 - name".
    for (q.First(); !q.Eof(); q.Next())
        itens << QStringLiteral("%1 - %2")
                     .arg(q.FieldByName(QStringLiteral("EMPRESA")).AsInteger(), 2, 10, QLatin1Char('0'))
                     .arg(q.FieldByName(QStringLiteral("NOME")).AsString());
    return itens;
}

DesenhoListrado* PreparaGradeRelacao(QTableView* grade, CoresListra cores)
{
    DesenhoListrado* desenho = aplicaListaListrada(grade, cores);
    grade->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                           | QAbstractItemView::AnyKeyPressed);
    grade->horizontalHeader()->setStretchLastSection(true);
    grade->verticalHeader()->hide();
    return desenho;
}

void ColoreCelulasRelacao(DesenhoListrado* desenho, ClientDataSet& ds, const DataSetModel* modelo,
                          const QString& campo, std::function<bool(const QVariant&)> valido, bool vermelhoNaSelecao)
{
    // The lambda runs for every painted cell. It keeps `ds` by reference and `modelo` by pointer,
    // so both must outlive the painter. The field is looked up at each paint, so a dataset opened
    // after setup is found.
    desenho->setAjuste([&ds, modelo, campo, valido = std::move(valido), vermelhoNaSelecao](
                           const QModelIndex& i, bool selecionado, QColor& fundo, QFont&) {
        const Field* codigo = ds.Active() ? ds.FindField(campo) : nullptr;
        if (!codigo)
            return;
        // Validity is read from the dataset's stored value at the row's number, not from the
        // grid's text. The result then decides the colour of every cell in the row.
        const bool ok = valido(ds.ValorNaLinha(i.row(), codigo->Index()));
        // Example: an unselected cell of row 3 in another column, with an invalid code, keeps the
        // stripe: 3 % 2 is 1, which gives ListraPadrao.par.
        fundo = corBgr(
            CorCelulaRelacao(i.row(), selecionado, modelo->campoDaColuna(i.column()) == codigo, ok, vermelhoNaSelecao));
    });
}

QLabel* RotuloNegrito(const QString& texto, QWidget* pai)
{
    auto* l = new QLabel(texto, pai);
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    return l;
}

FormRelacao::FormRelacao(QWidget* parent, Qt::WindowFlags flags)
    : QDialog(parent, flags)
{
}

QToolButton* FormRelacao::novoBotaoAjuda(const char* nome, const QString& topico)
{
    auto* b = new QToolButton(this);
    b->setObjectName(QLatin1String(nome));
    b->setText(QStringLiteral("?"));
    // The topic is copied into the lambda and tested at each click. With an empty topic the button
    // does nothing.
    connect(b, &QToolButton::clicked, this, [topico] {
        if (!topico.isEmpty())
            executaComando([topico] { AbreAjuda(topico); });
    });
    return b;
}

QHBoxLayout* FormRelacao::barraBotoes(std::initializer_list<QWidget*> antes, const QString& textoOK,
                                      const QString& textoVoltar)
{
    auto* ok = novoBotao("btnOK", textoOK);
    auto* voltar = novoBotao("btncancelar", textoVoltar);
    auto* barra = new QHBoxLayout;
    for (QWidget* w : antes)
        barra->addWidget(w);
    // The stretch pushes OK and Voltar to the right edge, whatever number of widgets `antes`
    // holds.
    barra->addStretch();
    barra->addWidget(ok);
    barra->addWidget(voltar);
    // The bool that btnOKClick returns is dropped here; only callers that invoke it directly see
    // it.
    connect(ok, &QPushButton::clicked, this, [this] { executaComando([this] { btnOKClick(); }); });
    connect(voltar, &QPushButton::clicked, this, [this] { executaComando([this] { btncancelarClick(); }); });
    return barra;
}

void FormRelacao::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // QDialog's own handling runs first. m_mostrado is the flag primeiraExibicao uses to tell the
    // first show from later ones.
    primeiraExibicao(e, m_mostrado, [this] { FormShow(); });
}

void FormRelacao::reject()
{
    // QDialog::reject is not called. So Esc or the title bar's button does not close the dialog by
    // itself; btncancelarClick decides whether it closes.
    executaComando([this] { btncancelarClick(); });
}

ModeloComMarca::ModeloComMarca(ClientDataSet* dataSet, const QString& campoMarca, QObject* parent)
    : DataSetModel(dataSet, parent)
    , m_campo(campoMarca)
{
}

bool ModeloComMarca::ehMarca(const QModelIndex& index) const
{
    const Field* f = campoDaColuna(index.column());
    // A column with no field (null from campoDaColuna) is never the mark column.
    return f && f->FieldName() == m_campo;
}

QVariant ModeloComMarca::data(const QModelIndex& index, int role) const
{
    if (!ehMarca(index))
        return DataSetModel::data(index, role);
    if (role == Qt::CheckStateRole)
        return DataSetModel::data(index, Qt::EditRole).toString() == u"S" ? Qt::Checked : Qt::Unchecked;
    if (role == Qt::DisplayRole || role == Qt::EditRole)
        return QVariant();
    return DataSetModel::data(index, role);
}

Qt::ItemFlags ModeloComMarca::flags(const QModelIndex& index) const
{
    Qt::ItemFlags f = DataSetModel::flags(index);
    if (ehMarca(index))
        f = (f & ~Qt::ItemIsEditable) | Qt::ItemIsUserCheckable;
    return f;
}

bool ModeloComMarca::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (ehMarca(index) && role == Qt::CheckStateRole)
        return DataSetModel::setData(index, value.toInt() == Qt::Checked ? QStringLiteral("S") : QStringLiteral("N"),
                                     Qt::EditRole);
    return DataSetModel::setData(index, value, role);
}

} // namespace vivez
