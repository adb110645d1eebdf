#pragma once
// The numbering of the month's accounting entries that files 32 and 33 send.
//
// Every line of the month (all entities) loses its number; then every line of
// the month whose account is in the court chart gets the number of its entry:
// consecutive lines in the order kind, date, event, key and system that share
// kind, date, event and key form one entry. Numbers come from the generator
// GEN_CONPLA_SAGRES_ID, which only grows.
//
// The numbering runs on an attachment of its own, in a transaction kept in
// the run's context (ContextoSagres::numeracao), which first locks the client
// record: one numbering at a time per database. The transaction stays open
// while files 32 and 33 read the numbers it gave (through that attachment),
// so no other run can renumber the month in between; it is committed when the
// run has put its files in the folder. A failure, or a run that stops before
// its files are in, rolls it back whole: the lines keep the numbers the files
// left in the folder went with. Nothing else ever runs in
// that transaction: a save made meanwhile in another window goes through the
// program's own connection and stays saved whatever becomes of the run.
#include "data/Conexao.h"

#include <QString>

#include <optional>

namespace vivez {

struct ContextoSagres;

// The open numbering: its attachment to the run's database and its transaction.
struct NumeracaoAberta {
    Conexao conexao{QStringLiteral("NumeracaoSagres")};
    std::optional<GuardaTransacao> transacao;   // ends before the attachment goes
};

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
    // The connection files 32 and 33 read through: the numbering's while it
    // is open (its numbers are not committed yet), else the run's.
    static Conexao* leitura(const ContextoSagres& ctx);
};

} // namespace vivez
