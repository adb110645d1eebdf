#pragma once
// What the user reads when a database cannot be opened: the cause in plain
// Portuguese, naming the database (or the server) it is about.
#include "platform/Firebird.h"

#include <QString>

namespace vivez {

// True when the text names a database through a server ("server:path").
bool TemServidor(const QString& caminhoBanco);

// The sentence for a failure to open the database `caminho` (a file, or
// "server:path"). A missing file gives `textoAusente`; a cause the engine's
// codes do not tell gives the engine's own message after the database's name.
QString TextoFalhaConexao(const ErroBanco& erro, const QString& caminho, const QString& textoAusente);

// Whether a year read from VURN.INI is a year (four digits).
bool AnoValido(const QString& ano);

// The sentence for a VURN.INI that is not in the folder `pasta`.
QString TextoIniAusente(const QString& pasta);

// The sentence for a year in VURN.INI that is not one.
QString TextoAnoInvalido(const QString& ano);

// The failure of connecting again after the connection was lost, said plainly.
ErroBanco ErroReconexao(const ErroBanco& erro, const QString& caminho);

} // namespace vivez
