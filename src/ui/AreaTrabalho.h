#pragma once
// Pieces the work areas of the file runs share: the title band and the
// status lists with their state pictures.
#include <QIcon>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

class QHBoxLayout;
class QLabel;
class QTreeWidget;
class QWidget;

namespace vivez {

// The title band `pTitulo`: the caption in large bold white letters on blue.
QLabel* CriaFaixaTitulo(const QString& texto, QWidget* pai);

// The state picture of a status-list row, drawn once: 0 incorrect data (a
// cross), 1 written (a tick), 2 being written, 3 no information found,
// 4 not written by the run.
QIcon IconeEstadoArquivo(int estado);

// The legend under a status list: each state's picture followed by its caption.
QHBoxLayout* CriaLegendaEstados(const QList<QPair<int, QString>>& estados, QWidget* pai);

// Fills row `linha` of a status list when the row is there: the texts column
// by column, and on the first column the state's picture with its caption as
// the tool tip.
void PreencheLinhaStatus(QTreeWidget* lista, int linha, const QStringList& textos, int estado,
                         const QString& legenda);

// A row just added to a status list, shown at once: the list scrolls to it,
// paints and takes the focus.
void MostraLinhaNova(QTreeWidget* lista);

} // namespace vivez
