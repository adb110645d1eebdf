#pragma once
// Pieces the work areas of the file runs share: the title band and the
// state pictures of their status lists.
#include <QIcon>
#include <QString>

class QLabel;
class QWidget;

namespace vivez {

// The title band `pTitulo`: the caption in large bold white letters on blue.
QLabel* CriaFaixaTitulo(const QString& texto, QWidget* pai);

// The state picture of a status-list row, drawn once: 0 incorrect data (a
// cross), 1 written (a tick), 2 being written, 3 no information found,
// 4 not written by the run.
QIcon IconeEstadoArquivo(int estado);

} // namespace vivez
