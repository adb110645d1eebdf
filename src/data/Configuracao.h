#pragma once
// Where things are: the folder of the accounting product's VURN.INI and the
// path builder that turns a short code into a folder or a database
// connection string from that file's section VURN.
#include <QString>

namespace vivez {

// The value of an environment variable; empty when it is not set.
QString LeVariavelAmbiente(const QString& nome);

// The program folder, ending with "/": the executable's folder, unless
// FixaPastaPrograma chose another (tests, the driver). An empty text goes
// back to the executable's folder.
QString PastaPrograma();
void FixaPastaPrograma(const QString& pasta);

// The folder, ending with "/", of the INI file `nomeArquivo` (callers pass
// "VURN.INI"): the program folder, or, with TERMINAL_SERVICES=S in the
// program folder's VURN.INI, the per-user folder $APPDATA/Carvendi/VURN_8/,
// where the program folder's file is copied when it is missing there. Any
// failure of the per-user folder falls back to the program folder.
QString PastaIni(const QString& nomeArquivo);

// A folder ending with a separator, a connection string "server:path" or a
// file name for a path code ("D", "B", "DA", "BA2", "TD", "TB", "RTM" ...;
// any case). Reads VURN.INI afresh at every call. Raises Excecao
// ("Não é possível criar o diretório: " + folder) when a folder it must create
// cannot be created, and ErroConversao when Ano, or the number after
// DA/BA/DS/BS, is not a whole number. An unknown code gives an empty text
// with a server, the court-table folder without one.
QString CaminhoPorCodigo(const QString& codigo);

// This program's settings file, TCEPEPARAM.ini in the year's data folder
// (path code "D"), and the section its keys live in.
QString CaminhoTCEPEPARAM();
inline const QString SecaoTCEPEPARAM = QStringLiteral("VIVEZ");

} // namespace vivez
