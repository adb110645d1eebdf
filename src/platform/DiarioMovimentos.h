#pragma once
// The journal of a run's move-in: it lets whoever next takes a folder's lock
// of moves put the folder back as it was when a run was killed while it
// moved its files in.
//
// It is a hidden folder inside the target (".vivez-diario-" and six letters
// or digits), made under the target's lock of moves just before the first
// move, with the target's permissions, and gone once the last move is on
// the disk. It holds the earlier files the moves set aside, and its list of
// moves (".lista": a first line of its own, then each file's name, the
// digest of the run's file moved in under it, and whether an earlier file of
// that name was set aside), written under a name of its own and then given
// its name in one step, so that a list under its name is whole. Each step
// the put-back relies on is forced to the disk before the step that depends
// on it: the list and the journal's entry in the target before the first
// move, the earlier files set aside before the run's files replace them,
// the moves before the list is marked done (".feita"), which is when the
// move-in has happened, whatever comes after.
//
// Any run that holds the lock of moves and finds a journal knows that its
// run is dead (a live one would hold the lock), whatever path, mount or
// workstation it came from, and puts it back before anything of its own
// moves. The list is read as anyone may have written it: every name must be
// a plain file name, every call is made relative to the folders opened
// without following links, and a list that fails a check is left as it is.
// An earlier file goes back only over the run's own file, known by its
// digest; where the target holds another one (changed by hand since), both
// are kept: the earlier one in the target's ".vivez-guardados/", which no
// run removes.
#include "platform/PastaAberta.h"

#include <QSet>
#include <QString>
#include <QStringList>

namespace vivez {

class TravaPasta;

// What the journals a target held asked of a run, and what they left.
struct Sobras {
    QStringList guardados;        // earlier files kept beside files changed by hand, a paragraph each
    QStringList pendentes;        // what could not be put back or trusted, a paragraph each
    QSet<QString> presos;         // names of the target a journal left may still put back
    bool desconhecida = false;    // a journal whose names cannot be read
};

// Puts back the move-ins of dead runs that the journals of the open target
// `destino` tell; the caller holds the target's lock of moves.
Sobras DesfazSobras(const PastaAberta& destino);

// How a move-in ended.
struct FimMovimento {
    bool ok = false;
    bool comoEra = true;   // on a failure: the target holds what it held before
    QString erro;
};

// Moves the files `nomes` of `origem` into `destino`, replacing those of the
// same names, under the journal of the move; the caller holds the target's
// lock of moves `trava`, which is checked to be still its own before each
// move. `origem` is the run's own folder, on the target's mount.
FimMovimento MoveComDiario(const PastaAberta& origem, const PastaAberta& destino, const QStringList& nomes,
                           const TravaPasta& trava);

} // namespace vivez
