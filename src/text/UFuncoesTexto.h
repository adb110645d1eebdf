#pragma once
// The fixed-width field routines every court-file writer builds its records
// with: cutting and padding, zero-padded codes and signed amounts, amounts in
// fixed point, dates as eight digits and the cleaning of free text.
// Lengths and widths count characters.
#include "platform/Dinheiro.h"

#include <QDate>
#include <QString>

namespace vivez {

// The first `largura` characters of the text, blank-padded on the right.
QString CompletaEspacos(int largura, const QString& texto);
// The first `largura` characters of the text, zero-padded on the left.
QString CompletaZerosEsquerda(const QString& texto, int largura);
// The first `largura` characters of the text, zero-padded on the right.
QString CompletaZerosDireita(const QString& texto, int largura);
// Zeros on the left up to `largura`; a longer text is returned whole.
QString ZerosEsquerda(const QString& texto, int largura);
// Full stops removed, LimpaTexto, every blank removed, ZerosEsquerda: so
// "1.2.3-4 5" in 8 gives "00012345". Never cut; a minus sign is dropped.
QString FormataCodigo(const QString& texto, int largura);
// As FormataCodigo, but a text with a minus sign keeps it in front of
// `largura` − 1 characters: "-12.50" in 8 gives "-0001250".
QString FormataCodigoSinal(const QString& texto, int largura);

// The amount in fixed point with `decimais` decimals (0 to 18), a half
// rounded away from zero on its exact value; the process locale's decimal
// separator, no thousands separator, no sign on zero.
QString FormataValor(Dinheiro valor, int decimais);
// The amount as FormataValor shows it: rounded to `decimais` decimals.
Dinheiro ArredondaValor(Dinheiro valor, int decimais);

// "ddmmyyyy"; a null date gives an empty text.
QString FormataDataDDMMAAAA(const QDate& data);
// False for a null (zero) date or one that is not a calendar date.
bool DataValida(const QDate& data);
// Days of the month (1 to 12) of the year; 0 for a month outside 1 to 12.
int UltimoDiaMes(int mes, int ano);

// Upper case of "a".."z" only; every other character as it is.
QString MaiusculasAscii(const QString& texto);
// Blanks and control characters (every character up to " ") off both ends.
QString AparaTexto(const QString& texto);
QString SoNumeros(const QString& texto);        // only "0".."9", in order
QString RemoveQuebraLinha(const QString& texto); // without CR and LF
QString RemoveAcentos(const QString& texto);     // accented letters to plain ones, case kept
// Free text cleaned for the court files: quotes, slashes and backslashes and
// CR to blanks; dashes, accents marks and underscores removed; runs of blanks
// shortened; accents folded; "a".."z" upper case; trimmed. Line feeds inside
// the text stay (RemoveQuebraLinha takes them out).
QString LimpaTexto(const QString& texto);

} // namespace vivez
