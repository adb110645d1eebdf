#pragma once
// What a run says of the folder it writes into when a killed run's files are
// in the way, a lock holds it, or the folder cannot be put back: each text
// names the folder, the files, and what the user does.
#include <QDateTime>
#include <QString>
#include <QStringList>

namespace vivez {

// The put-back of the target `destino` left the files `falhas` ("name: why")
// undone; the earlier ones wait in `anteriores` (empty: none is set aside).
QString TextoNaoVoltou(const QString& destino, const QStringList& falhas, const QString& anteriores);
// A killed run's journal `diario` could not be put back: `naoVoltou` says
// why, `nomes` are the files of the target that run moved or set aside.
QString TextoNaoDesfez(const QString& diario, const QString& naoVoltou, const QStringList& nomes);
// The files `nomes` of `destino` were changed by hand after a killed run,
// and the files they replaced were kept in `guardados`.
QString TextoGuardados(const QString& destino, const QStringList& nomes, const QString& guardados);
// The journal `diario` holds a list that fails the checks.
QString TextoListaNaoConfere(const QString& diario);
// The journal `diario` of the user `dono` cannot be read.
QString TextoDiarioIlegivel(const QString& diario, const QString& dono, const QString& destino);

// The target's lock of moves is another run's: one working now (`renovada`),
// or a killed one's that counts as dead from `livre` (invalid: unknown);
// `dono` names the owner of a lock this run cannot read.
QString TextoPastaOcupada(const QString& destino, bool renovada, const QDateTime& livre, const QString& trava,
                          const QString& dono);
// The run's lock of moves was broken by another run while it moved its files.
QString TextoTravaPerdida(const QString& destino, const QString& trava);

} // namespace vivez
