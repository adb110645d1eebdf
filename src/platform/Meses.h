#pragma once
// Month names and the period of a month, as every window, run and report
// writes them.
#include <QDate>
#include <QString>
#include <array>

namespace vivez {

// "Janeiro" .. "Dezembro", January first.
const std::array<QString, 12>& NomesMeses();
// The name of month 1 to 12; empty outside.
QString NomeMes(int mes);
// The same names with "Marco" for March (no cedilla): the month columns of
// the revenue data packets. Empty outside 1 to 12.
QString NomeMesSemAcento(int mes);
// "01 - Janeiro": an item of the month lists of the menus and runs.
QString ItemListaMes(int mes);

// A period of dates, both ends included.
struct Periodo {
    QDate inicio;
    QDate fim;
};
// The month as the calendar has it: the 1st to its last day.
Periodo MesCalendario(int mes, int ano);
// The month as the monthly reports read the ledger: the 1st to its last day,
// except January, which starts on the 2nd (the 1st holds the opening
// balances, not the month's movement).
Periodo PeriodoDoMes(int mes, int ano);

} // namespace vivez
