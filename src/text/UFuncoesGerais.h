#pragma once
// Small shared routines without a user interface: SQL conditions from search
// texts and check lists, text helpers, the check of text to be saved, and
// starting an external program.
#include <QString>
#include <QStringList>

namespace vivez {

QString TrocaEspacos(const QString& texto); // every blank to "_"
QString TiraPontos(const QString& texto);   // every full stop removed

// An SQL condition on `campo` from the texts of the checked items of a check
// list, in order: "( " + " campo = 'FM'" + " or " + "  campo = 'FO'" + ")";
// an empty item gives "campo IS NULL"; no item gives an empty text. A quote in
// an item is doubled, so an item is always one SQL string.
QString FiltroCheckList(const QStringList& itensMarcados, const QString& campo);

// An SQL LIKE condition from a search text whose terms are separated by ";":
// the first term is a prefix ("ANA%"), each later one matches anywhere
// ("%SILVA%"), upper case of "a".."z", the conditions joined by " AND ".
// Terms before a ";" are trimmed, the last one is taken as typed. A quote in
// the search text is doubled, so the text cannot change the statement.
QString FiltroLike(const QString& campo, const QString& pesquisa);
// The LIKE patterns of those conditions, one per term, as plain values (for a
// statement that binds them).
QStringList PadroesLike(const QString& pesquisa);

// Kept for the callers that close the sessions of a table engine; there is
// no such engine here, so it does nothing.
void FechaBancosSessao();

// True when each of the first 255 characters is a blank (an empty text too).
// Text the database or a Windows-1252 file cannot hold is refused. Checks
// the text of a field named `rotulo` (its label as the user sees it): a
// character with no Windows-1252 byte or a control character shows a warning
// naming the field and the character and gives false.
bool TextoGravavel(const QString& texto, const QString& rotulo);

bool EstaEmBranco(const QString& texto);
// True when the text occurs in "0123456789" (meant for one character).
bool EhDigito(const QString& texto);
// The last `quantidade` characters, or the whole text when it is not longer.
QString Direita(const QString& texto, int quantidade);
// The digits of the text, zeros in front up to `largura`, then the last
// `largura` characters: "12-3" gives "000123" in 6 and "23" in 2.
QString DigitosZerosEsquerda(const QString& texto, int largura);
// The character `quantidade` times; empty when `quantidade` <= 0.
QString ReplicaCaractere(int quantidade, QChar caractere);

// Starts the program with its arguments as a process of its own, without
// waiting and never through a shell. True when the process was started;
// a program that cannot be started gives false and shows nothing. The
// process does not receive the database password (IniciaProcesso).
bool ExecutaPrograma(const QString& programa, const QStringList& argumentos = {});

} // namespace vivez
