#pragma once
// The demo data set: one municipality of Pernambuco with several accounting
// entities, fiscal year 2013 and 2012 as the previous year.
#include <QList>
#include <QString>
#include <QVariant>
#include <functional>

namespace vivez::demo {

// Fills an empty accounting database of `ano` (made by CriaBancoContabil).
// `escala` multiplies the volumes (1: a small town; 25: a large city with
// 5,000 allocations, 20,000 chart rows and 2,000 bank accounts). The same
// arguments always give the same rows.
void PreencheBancoContabil(const QString& caminho, int ano, int escala);

// The database a part of the demo fills: statements with positional values
// ("?"), all in the demo's one transaction, after the accounting base (client,
// entities, budget, chart, registrations, expense, revenue, entries) is in.
struct BancoDemo {
    int ano = 0;
    int escala = 1;
    std::function<void(const QString& sql, const QVariantList& valores)> executa;
    std::function<QList<QVariantList>(const QString& sql, const QVariantList& valores)> consulta;
};

// A part of the demo data kept in a source of its own: declared at namespace
// scope (`static ParteDemo parte(30, &preenche);`), run in `ordem`, then in
// the order of declaration, for the current and the previous year alike.
struct ParteDemo {
    ParteDemo(int ordem, void (*preenche)(BancoDemo& banco));
};

// A court list the demo puts into TABDEF beside the element list, kept in a
// source of its own: declared at namespace scope
// (`static ListaTribunalDemo lista("VIVEZ_....XML", &escreve);`); `escreve`
// writes the list as a data packet at the path it is given.
struct ListaTribunalDemo {
    ListaTribunalDemo(const char* arquivo, void (*escreve)(const QString& caminho));
};

// Makes `pasta` a program folder: VURN.INI of a local installation,
// ARQ<ano>/VURN<ano>.FDB, ARQ<ano-1>/VURN<ano-1>.FDB and TABDEF with
// TCE_PCASP.FDB, the court's element list and the lists of ListaTribunalDemo. Everything is built in a
// temporary folder beside `pasta` and then moved into place item by item,
// replacing the items of an earlier run; other files of `pasta` stay.
// Throws std::runtime_error.
void CriaPastaDemo(const QString& pasta, int escala);

}  // namespace vivez::demo
