#pragma once
// Creation of the program's Firebird databases from the SQL scripts of db/:
// the accounting database of a fiscal year (db/contabil) and the PCASP
// database TCE_PCASP.FDB (db/pcasp), both followed by db/comum. The database
// is created and filled through the access layer, reached as every connection
// reaches a database (connection string, credentials, character set); the
// path is a local file, made by the embedded engine.
#include <QString>
#include <QStringList>
#include <stdexcept>

namespace vivez {

// A database could not be created or a script statement failed; the text
// names the script and the engine's message.
class ErroCriaBanco : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The db/ folder: beside the executable when installed, else the source tree.
QString PastaScripts();

// The .sql files of db/<subpasta>, in name order, followed by those of db/comum.
QStringList ScriptsDe(const QString& subpasta);

// Splits a script into its statements: comments dropped, the terminator
// ";" or the one set by SET TERM, quotes respected (a terminator or a comment
// mark inside a string is text). SET TERM itself is not returned.
QStringList DivideScript(const QString& texto);

// Creates the database file `caminho` (WIN1252, dialect 3; it must not exist)
// and runs the scripts in order. Data definition is committed statement by
// statement, data rows in one transaction per script. `gravacaoSincrona`
// false leaves the database with asynchronous writes (for scratch copies in
// tests). Throws ErroCriaBanco; a half-made file is removed.
void CriaBancoDados(const QString& caminho, const QStringList& scripts, bool gravacaoSincrona = true);

// Turns synchronous writes of an existing database on or off (a database
// filled in bulk is written faster without them, then switched back on).
void DefineGravacaoSincrona(const QString& caminho, bool sincrona);

// The accounting database of a fiscal year, without rows.
void CriaBancoContabil(const QString& caminho, bool gravacaoSincrona = true);

// The PCASP database with its state settings and rules.
void CriaBancoPCASP(const QString& caminho, bool gravacaoSincrona = true);

}  // namespace vivez
