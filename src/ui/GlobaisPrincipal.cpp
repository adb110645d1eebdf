/*
 * Defines the shared globals, starting from the system's short date format.
 */
#include "ui/GlobaisPrincipal.h"

#include <QLocale>

namespace vivez {

bool EntidadeTipo2 = false;
QString FormatoDataCurta = QLocale::system().dateFormat(QLocale::ShortFormat);

} // namespace vivez
