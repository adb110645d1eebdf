#pragma once
// The journal of a run's move-in: it lets the next run of the same user that
// takes the folder's lock of moves put the folder back as it was when a run
// was killed while it moved its files in.
//
// A move-in, in this order, each step on the disk before the next:
//   1. the journal: a folder ".vivez-diario-" and six letters or digits inside
//      the target, the running user's alone, holding its list ".lista": a
//      first line of its own, then each file's name, the digest of the run's
//      file moved in under it, and whether an earlier file of that name was
//      set aside (written as ".lista.nova", then given its name);
//   2. the earlier files set aside in the journal: linked, where the disk has
//      links, all before the first move; else each moved aside just before
//      its name is replaced;
//   3. the run's files moved in, one by one; a name recorded as new never
//      replaces a file that appeared there meanwhile: that file is set aside
//      (and the list says so) first;
//   4. the list marked done (".feita"): the move-in has happened;
//   5. the journal removed.
// A put-back renames the list ".volta" before its first step, so that an
// earlier file no longer in the journal is known to be back; it marks the
// list done once every name is back.
//
// Only a journal of the running user that no other user may write is obeyed
// (no one else can have changed what it holds); another user's is named and
// left for that user's next run. Its list is read as untrusted all the same:
// every name must be a plain file name, every call is made relative to the
// folders held open, without following links, and a list that fails a check
// is left as it is. An earlier file goes back only over the run's own file,
// known by its digest; where the target holds another one (changed by hand
// since), both are kept: the earlier one in the target's ".vivez-guardados/",
// which no run removes.
#include "platform/PastaAberta.h"

#include <QSet>
#include <QString>
#include <QStringList>

namespace vivez {

// What the journals a target held asked of a run, and what they left.
struct Sobras {
    QStringList guardados;        // earlier files kept beside files changed by hand, a paragraph each
    QStringList pendentes;        // what could not be put back or obeyed, a paragraph each
    QSet<QString> presos;         // names of the target a journal left may still put back
    QSet<QString> alterados;      // names changed by hand after a killed run, left as they are
    bool desconhecida = false;    // a journal whose names cannot be read
};

// Puts back the move-ins of dead runs that the journals of the open target
// `destino` tell; the caller holds the target's lock of moves.
Sobras DesfazSobras(const PastaAberta& destino);

// Keeps a copy of each file `nomes` of `destino` (files changed by hand that a
// run is about to replace) in the target's folder of kept copies; a paragraph
// that says where each is, or why it could not be kept.
QString GuardaAlterados(const PastaAberta& destino, const QStringList& nomes, bool* ok);

// How a move-in ended.
struct FimMovimento {
    bool ok = false;
    bool comoEra = true;   // on a failure: the target holds what it held before
    QString erro;
};

// Moves the files `nomes` of `origem` into `destino`, replacing those of the
// same names, under the journal of the move; the caller holds the target's
// lock of moves. `origem` is the run's own folder, inside the target.
FimMovimento MoveComDiario(const PastaAberta& origem, const PastaAberta& destino, const QStringList& nomes);

} // namespace vivez
