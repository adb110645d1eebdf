#pragma once
// The decimal separator of the process locale. The program never sets it:
// amounts in the court files follow the machine (a comma on a pt_BR machine).
// Read in one place so that tests can pin it.
#include <QChar>

namespace vivez {

// The decimal separator of QLocale::system(), read at the first call, or the
// one pinned by fixaSeparadorDecimal.
QChar separadorDecimal();
// Pins the separator (tests, the driver). A null QChar goes back to the system's.
void fixaSeparadorDecimal(QChar separador);

} // namespace vivez
