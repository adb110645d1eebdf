#pragma once
// The demo data set: one municipality of Pernambuco with several accounting
// entities, fiscal year 2013 and 2012 as the previous year.
#include <QString>

namespace vivez::demo {

// Fills an empty accounting database of `ano` (made by CriaBancoContabil).
// `escala` multiplies the volumes (1: a small town; 25: a large city with
// 5,000 allocations, 20,000 chart rows and 2,000 bank accounts). The same
// arguments always give the same rows.
void PreencheBancoContabil(const QString& caminho, int ano, int escala);

// Makes `pasta` a program folder: VURN.INI of a local installation,
// ARQ<ano>/VURN<ano>.FDB, ARQ<ano-1>/VURN<ano-1>.FDB and TABDEF with
// TCE_PCASP.FDB and the court's element list. Everything is built in a
// temporary folder beside `pasta` and then moved into place item by item,
// replacing the items of an earlier run; other files of `pasta` stay.
// Throws std::runtime_error.
void CriaPastaDemo(const QString& pasta, int escala);

}  // namespace vivez::demo
