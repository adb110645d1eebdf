#pragma once
// A grid's view of a client dataset: one row per record in the dataset's
// current order (index and filter applied), one column per visible field,
// headed by its display label. Editing a cell moves the dataset to the row,
// edits the field and posts the record; a text is taken composed
// (TextoComposto) and refused with the forms' warning when it holds a
// character its field cannot keep. The grid and the dataset follow each
// other's current row once acompanha() joined them.
#include "platform/ClientDataSet.h"

#include <QAbstractTableModel>
#include <QStyledItemDelegate>
#include <vector>

class QTableView;

namespace vivez {

class DataSetModel : public QAbstractTableModel {
    Q_OBJECT
public:
    // The characters a cell's text field holds (its size), for the cell's
    // editor; nothing for other fields and texts of any length.
    static constexpr int PapelTamanho = Qt::UserRole + 1;

    explicit DataSetModel(ClientDataSet* dataSet, QObject* parent = nullptr);
    ~DataSetModel() override;

    ClientDataSet* DataSet() const { return m_ds; } // null once the dataset is gone
    // The field shown in a column (null when out of range), and the column of
    // a field (-1 when hidden or absent).
    Field* campoDaColuna(int coluna) const;
    int colunaDoCampo(const QString& nome) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

    // Shows the dataset in the view and keeps the view's current row and the
    // dataset's current record together, both ways. A view with its default
    // delegate is given an EditorCelulas.
    void acompanha(QTableView* view);

signals:
    void linhaAtualMudou(int linha); // the dataset's current record is now at this row

private:
    void aoEvento(EventoDataSet e);
    void montaColunas();
    void mostraErro(const QString& texto) const;

    ClientDataSet* m_ds;
    int m_observador = 0;
    std::vector<int> m_colunas; // field index of each column
    int m_resetando = 0;
    bool m_sincronizando = false;
};

// The delegate of a grid over a dataset: a cell of a text field is edited in
// a line that takes no more characters than the field holds (PapelTamanho)
// and refuses a longer paste whole, as the forms' edit fields do (LimitaTamanho). Cells look as the default delegate draws them;
// a delegate that draws cells its own way derives from this one.
class EditorCelulas : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
};

} // namespace vivez
