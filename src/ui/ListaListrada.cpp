/*
 * Paints read-only grids in stripes through an item delegate. escolhe picks the row's background
 * and lets the form's adjustment change the background and font. corFundo exposes that choice, and
 * paint draws the cell with it. aplicaListaListrada installs the delegate and sets up the
 * read-only, whole-row grid.
 */
#include "ui/ListaListrada.h"

#include "ui/Controles.h"

#include <QApplication>
#include <QHeaderView>
#include <QPainter>
#include <QTableView>

namespace vivez {

QColor corBgr(int bgr)
{
    // The low byte is red, the next is green and the third is blue: 0x0000FF gives pure red, and
    // 0xFF0000 gives pure blue.
    return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF);
}

DesenhoListrado::DesenhoListrado(CoresListra cores, QObject* parent)
    : EditorCelulas(parent)
    , m_cores(cores)
{
}

void DesenhoListrado::escolhe(const QModelIndex& indice, bool selecionado, QColor& fundo, QFont& fonte) const
{
    // Record numbers start at 1: the first row is odd.
    fundo = corBgr(selecionado ? m_cores.selecao : (indice.row() % 2 == 0 ? m_cores.impar : m_cores.par));
    // The adjustment runs after the stripe is chosen, so it can override both colour and font.
    if (m_ajuste)
        m_ajuste(indice, selecionado, fundo, fonte);
}

QColor DesenhoListrado::corFundo(const QModelIndex& indice, bool selecionado) const
{
    QColor fundo;
    QFont fonte;
    escolhe(indice, selecionado, fundo, fonte);
    return fundo;
}

void DesenhoListrado::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QStyleOptionViewItem opt(option);
    initStyleOption(&opt, index);
    const bool selecionado = opt.state & (QStyle::State_Selected | QStyle::State_HasFocus);
    QColor fundo;
    escolhe(index, selecionado, fundo, opt.font);

    painter->fillRect(opt.rect, fundo);
    // The selected and focused states are cleared so the style draws no highlight of its own over
    // the chosen background; the text stays black either way.
    opt.state &= ~(QStyle::State_Selected | QStyle::State_HasFocus);
    opt.backgroundBrush = fundo;
    opt.palette.setColor(QPalette::Text, Qt::black);
    opt.palette.setColor(QPalette::HighlightedText, Qt::black);
    const QWidget* w = opt.widget;
    QStyle* estilo = w ? w->style() : QApplication::style();
    estilo->drawControl(QStyle::CE_ItemViewItem, &opt, painter, w);
}

DesenhoListrado* aplicaListaListrada(QTableView* grade, CoresListra cores)
{
    auto* d = new DesenhoListrado(cores, grade);
    grade->setItemDelegate(d);
    grade->setSelectionBehavior(QAbstractItemView::SelectRows);
    grade->setSelectionMode(QAbstractItemView::SingleSelection);
    grade->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Row height follows the font: 6 pixels more than its line height.
    grade->verticalHeader()->setDefaultSectionSize(grade->fontMetrics().height() + 6);
    setTag(grade, 99);
    return d;
}

} // namespace vivez
