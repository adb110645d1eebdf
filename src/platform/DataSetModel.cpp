/*
 * Adapts a ClientDataSet to Qt's table model. Each column maps through m_colunas to the index of a
 * visible field, and each row is a record position; cells are read with TextoNaLinha and
 * ValorNaLinha. The constructor subscribes to the dataset's events and the destructor
 * unsubscribes. A change bracketed by AntesMudanca/DepoisMudanca becomes one model reset, a record
 * change becomes dataChanged, and scrolling is announced through linhaAtualMudou. acompanha links
 * a view's current row and the dataset's record both ways, with m_sincronizando keeping each side
 * from echoing the other.
 */
#include "platform/DataSetModel.h"

#include "platform/CampoTexto.h"
#include "platform/Locale.h"
#include "platform/Mensagens.h"

#include <QGuiApplication>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QTableView>

namespace vivez {

DataSetModel::DataSetModel(ClientDataSet* dataSet, QObject* parent)
    : QAbstractTableModel(parent), m_ds(dataSet)
{
    // Columns are taken once here; afterwards they are rebuilt only when a DepoisMudanca closes a
    // reset.
    montaColunas();
    // The observer captures this, so the destructor must remove it while the dataset still exists.
    m_observador = m_ds->AdicionaObservador([this](EventoDataSet e) { aoEvento(e); });
}

DataSetModel::~DataSetModel()
{
    // After Destruido m_ds is null, and there is no dataset left to remove the observer from.
    if (m_ds)
        m_ds->RemoveObservador(m_observador);
}

void DataSetModel::montaColunas()
{
    m_colunas.clear();
    if (!m_ds)
        return;
    for (int i = 0; i < m_ds->FieldCount(); ++i)
        if (m_ds->Fields(i).Visible())
            m_colunas.push_back(i);
}

Field* DataSetModel::campoDaColuna(int coluna) const
{
    // The FieldCount check guards an m_colunas built before the fields shrank, until the next
    // rebuild.
    if (!m_ds || coluna < 0 || coluna >= int(m_colunas.size()) || m_colunas[size_t(coluna)] >= m_ds->FieldCount())
        return nullptr;
    return &m_ds->Fields(m_colunas[size_t(coluna)]);
}

int DataSetModel::colunaDoCampo(const QString& nome) const
{
    for (size_t c = 0; m_ds && c < m_colunas.size(); ++c)
        if (m_colunas[c] < m_ds->FieldCount()
            && m_ds->Fields(m_colunas[c]).FieldName().compare(nome, Qt::CaseInsensitive) == 0)
            return int(c);
    return -1;
}

int DataSetModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() || !m_ds ? 0 : m_ds->RecordCount();
}

int DataSetModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_colunas.size());
}

QVariant DataSetModel::data(const QModelIndex& index, int role) const
{
    const Field* f = campoDaColuna(index.column());
    // A view may still ask for rows past RecordCount during a change; those get no data.
    if (!f || index.row() >= m_ds->RecordCount())
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return m_ds->TextoNaLinha(index.row(), f->Index());
    case Qt::EditRole: {
        const QVariant v = m_ds->ValorNaLinha(index.row(), f->Index());
        // an amount is edited as the text the grid shows, with the locale's separator
        if (ehDinheiro(f->DataType()) && !v.isNull())
            return Dinheiro::DeVariant(v).value_or(Dinheiro()).textoCurto(separadorDecimal());
        return v;
    }
    case PapelTamanho:
        // Memo and WideMemo count as blobs, so only String, FixedChar and WideString fields with a
        // positive size give a limit to the editor.
        if (ehTexto(f->DataType()) && !ehBlob(f->DataType()) && f->Size() > 0)
            return f->Size();
        return {};
    case Qt::TextAlignmentRole:
        if (ehNumero(f->DataType()))
            return QVariant::fromValue<int>(Qt::AlignRight | Qt::AlignVCenter);
        return QVariant::fromValue<int>(Qt::AlignLeft | Qt::AlignVCenter);
    default:
        return {};
    }
}

QVariant DataSetModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Vertical)
        return section + 1;
    const Field* f = campoDaColuna(section);
    return f ? QVariant(f->DisplayLabel()) : QVariant();
}

Qt::ItemFlags DataSetModel::flags(const QModelIndex& index) const
{
    const Field* f = campoDaColuna(index.column());
    if (!f)
        return Qt::NoItemFlags;
    Qt::ItemFlags fl = Qt::ItemIsSelectable | Qt::ItemIsEnabled;
    // A cell is editable only when the dataset allows changes and the field is neither read-only
    // nor calculated.
    if (m_ds->CanModify() && !f->ReadOnly() && !f->IsCalculated())
        fl |= Qt::ItemIsEditable;
    return fl;
}

void DataSetModel::mostraErro(const QString& texto) const
{
    Mensagens::erro(QGuiApplication::applicationDisplayName(), texto);
}

bool DataSetModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    Field* f = campoDaColuna(index.column());
    // Checking flags here refuses edits that a view or a caller forced through without the
    // editable flag.
    if (role != Qt::EditRole || !f || !(flags(index) & Qt::ItemIsEditable) || index.row() >= m_ds->RecordCount())
        return false;
    // A text is measured and kept composed; a character a saved text cannot
    // keep is refused as the forms refuse it.
    const bool texto = ehTexto(f->DataType()) && value.typeId() == QMetaType::QString;
    const QVariant valor = texto ? QVariant(TextoComposto(value.toString())) : value;
    if (texto && !AvisaCaractereNaoGravavel(f->DisplayLabel(), valor.toString(), ehBlob(f->DataType())))
        return false;
    try {
        // SetRecNo counts from 1, so row 4 is record 5. The dataset is moved only when it is not
        // already there.
        if (m_ds->LinhaAtual() != index.row())
            m_ds->SetRecNo(index.row() + 1);
        m_ds->Edit();
        f->SetValue(valor);
        m_ds->Post();
        return true;
    } catch (const EAbort&) {
    } catch (const Excecao& e) {
        m_ds->Cancel();
        mostraErro(e.texto());
        return false;
    }
    m_ds->Cancel();
    return false;
}

void DataSetModel::aoEvento(EventoDataSet e)
{
    switch (e) {
    case EventoDataSet::Destruido:
        beginResetModel();
        m_ds = nullptr;
        m_colunas.clear();
        // Clearing the counter keeps a change left open by the dead dataset from holding the model
        // in a reset.
        m_resetando = 0;
        endResetModel();
        break;
    case EventoDataSet::AntesMudanca:
        // Nested changes are counted so that only the outermost opens the reset. For example, two
        // Antes and then two Depois go 0→1→2, then 2→1 without ending, then 1→0, which ends the
        // reset.
        if (m_resetando++ == 0)
            beginResetModel();
        break;
    case EventoDataSet::DepoisMudanca:
        // A DepoisMudanca with no matching Antes opens and closes a reset at once.
        if (m_resetando == 0)
            beginResetModel();
        else
            --m_resetando;
        if (m_resetando == 0) {
            montaColunas();
            endResetModel();
            // After a reset the view has lost its current index, so it is told the dataset's row
            // again.
            emit linhaAtualMudou(m_ds->LinhaAtual());
        }
        break;
    case EventoDataSet::Registro: {
        const int linha = m_ds->LinhaAtual();
        // Row updates are skipped during a reset, because the reset repaints everything.
        if (m_resetando == 0 && linha >= 0 && linha < rowCount() && !m_colunas.empty())
            emit dataChanged(index(linha, 0), index(linha, int(m_colunas.size()) - 1));
        break;
    }
    case EventoDataSet::Rolagem:
        if (m_resetando == 0)
            emit linhaAtualMudou(m_ds->LinhaAtual());
        break;
    case EventoDataSet::Estado:
        break;
    }
}

void DataSetModel::acompanha(QTableView* view)
{
    if (view->model() != this)
        view->setModel(this);
    // the view's own delegate is a plain QStyledItemDelegate; one a form chose stays
    if (view->itemDelegate() && view->itemDelegate()->metaObject() == &QStyledItemDelegate::staticMetaObject)
        view->setItemDelegate(new EditorCelulas(view));
    connect(view->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& atual, const QModelIndex&) {
                // The dataset is not moved while the model itself is moving the view, or when the
                // row is already current.
                if (!m_ds || m_sincronizando || !atual.isValid() || atual.row() == m_ds->LinhaAtual())
                    return;
                m_sincronizando = true;
                try {
                    m_ds->SetRecNo(atual.row() + 1);
                } catch (const EAbort&) {
                } catch (const Excecao& e) {
                    mostraErro(e.texto());
                }
                m_sincronizando = false;
            });
    const auto segue = [this, view](int linha) {
        if (m_sincronizando)
            return;
        m_sincronizando = true;
        if (linha < 0) {
            view->selectionModel()->clearCurrentIndex();
        } else {
            // The view's column is kept; a view with no current index (column -1) gets column 0.
            const int coluna = qMax(0, view->currentIndex().column());
            view->setCurrentIndex(index(linha, coluna));
        }
        m_sincronizando = false;
    };
    connect(this, &DataSetModel::linhaAtualMudou, view, segue);
    // The view starts on the dataset's current record, or on none when the dataset is gone.
    segue(m_ds ? m_ds->LinhaAtual() : -1);
}

QWidget* EditorCelulas::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                     const QModelIndex& index) const
{
    QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
    const QVariant tamanho = index.data(DataSetModel::PapelTamanho);
    if (auto* linha = qobject_cast<QLineEdit*>(editor); linha && tamanho.isValid())
        LimitaTamanho(linha, tamanho.toInt(), index.model()->headerData(index.column(), Qt::Horizontal).toString());
    return editor;
}

} // namespace vivez
