#pragma once
// The numbering of the month's accounting entries that files 32 and 33 send.
//
// Every line of the month (all entities) loses its number; then every line of
// the month whose account is in the court chart gets the number of its entry:
// consecutive lines in the order kind, date, event, key and system that share
// kind, date, event and key form one entry. Numbers come from the generator
// GEN_CONPLA_SAGRES_ID, which only grows.
//
// The numbering runs in a transaction of its own, kept in the run's context
// (ContextoSagres::numeracao), which first locks the client record: one
// numbering at a time per database. The transaction stays open while files 32 and 33 read the numbers
// it gave, so no other run can renumber the month in between; it is committed
// once they are written. A failure rolls it back whole: the lines keep the
// numbers of the previous run and the error ends the run.
#include <QString>

namespace vivez {

struct ContextoSagres;

class NumeracaoLancamentos {
public:
    // Clears and renumbers the month's lines in a transaction begun here and
    // left open; returns the lines numbered. Database errors arrive as
    // ErroBanco, after the rollback.
    static int numera(ContextoSagres& ctx);
    // Whether the numbering transaction of `ctx` is open.
    static bool aberta(const ContextoSagres& ctx);
    // Commits the numbering transaction when it is open.
    static void conclui(ContextoSagres& ctx);
    // Rolls the numbering transaction back when it is open.
    static void desfaz(ContextoSagres& ctx);
};

} // namespace vivez
