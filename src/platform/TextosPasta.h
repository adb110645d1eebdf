#pragma once
// What a run says of the folder it writes into when a killed run's files are
// in the way, a lock holds it, or the folder cannot be put back: each text
// names the folder, the files, and what the user does.
#include <QString>
#include <QStringList>

#include <sys/types.h>

namespace vivez {

// The put-back of the target `destino` left the files `falhas` ("name: why")
// undone; the earlier ones wait in `anteriores` (empty: none is set aside).
QString TextoNaoVoltou(const QString& destino, const QStringList& falhas, const QString& anteriores);
// A killed run's journal `diario` could not be put back: `naoVoltou` says
// why, `nomes` are the files of the target that run moved or set aside.
QString TextoNaoDesfez(const QString& diario, const QString& naoVoltou, const QStringList& nomes);
// The files `nomes` of `destino` were changed by hand after a killed run,
// and the files they replaced were kept as `copias` (their paths).
QString TextoGuardados(const QString& destino, const QStringList& nomes, const QStringList& copias);
// The files `nomes` of `destino`, changed by hand after a killed run, were
// kept as `copias` before this run replaced them.
QString TextoAlteradosGuardados(const QString& destino, const QStringList& nomes, const QStringList& copias);
// The file `arquivo`, changed by hand after a killed run, could not be kept
// before this run replaced it.
QString TextoAlteradoNaoGuardado(const QString& arquivo, const QString& motivo);
// The journal `diario` holds a list that fails the checks.
QString TextoListaNaoConfere(const QString& diario);
// The journal `diario` is of the user `dono`, or (`doUsuario`) of this user
// but others may change it: not obeyed. `lido`: its list could be read, and
// only the names it holds are kept from this run.
QString TextoDiarioDeOutro(const QString& diario, const QString& dono, const QString& destino, bool doUsuario, bool lido);
// What stands under a name that should be a file (stat's mode `modo`).
QString TextoNaoArquivo(mode_t modo);

// The target's lock of moves is held by another run, working now.
QString TextoPastaOcupada(const QString& destino);
// What stands under a lock's name, of the kind `modo` (stat's st_mode; 0:
// not told), when it is not a lock file: "é uma pasta", ...
QString TextoOQueE(mode_t modo);
// The target's lock of moves `trava` is not a file (`oQueE` says what it is).
QString TextoNaoEhTrava(const QString& destino, const QString& trava, const QString& oQueE);
// The target's disk refuses locks.
QString TextoSemTravas(const QString& destino);

} // namespace vivez
