#pragma once
// The striped drawing of the read-only lists: black text, rows painted by
// their record number (odd and even colours), the selected or focused cell in
// the selection colour. Colours are kept as the integers the forms were
// designed with (blue in the high byte) and converted by corBgr.
#include "platform/DataSetModel.h"

#include <QColor>
#include <QFont>
#include <functional>

class QTableView;

namespace vivez {

// A blue-green-red colour integer (blue in the high byte) as a QColor.
QColor corBgr(int bgr);

struct CoresListra {
    int impar;     // rows with an odd record number
    int par;       // rows with an even record number
    int selecao;   // a selected or focused cell
};

// The registration, relationship and lookup forms.
inline constexpr CoresListra ListraPadrao{12966618, 16251385, 7124735};
// The older lookups and pickers.
inline constexpr CoresListra ListraAntiga{15134703, 15726583, 10280695};

// Its cells are edited as any grid's over a dataset (EditorCelulas).
class DesenhoListrado : public EditorCelulas {
    Q_OBJECT
public:
    explicit DesenhoListrado(CoresListra cores = ListraPadrao, QObject* parent = nullptr);

    // Lets a form change one row's look after the stripe was chosen
    // (selecionado: the cell is drawn selected or focused).
    using Ajuste = std::function<void(const QModelIndex& indice, bool selecionado, QColor& fundo, QFont& fonte)>;
    void setAjuste(Ajuste ajuste) { m_ajuste = std::move(ajuste); }

    const CoresListra& cores() const { return m_cores; }

    // The colour a cell is painted with (what paint() uses).
    QColor corFundo(const QModelIndex& indice, bool selecionado) const;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    void escolhe(const QModelIndex& indice, bool selecionado, QColor& fundo, QFont& fonte) const;
    CoresListra m_cores;
    Ajuste m_ajuste;
};

// Makes a grid a striped read-only list: whole-row selection, no editing,
// Tag 99 (the focus painter leaves it alone), striped drawing. Returns the delegate.
DesenhoListrado* aplicaListaListrada(QTableView* grade, CoresListra cores = ListraPadrao);

} // namespace vivez
