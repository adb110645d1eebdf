#pragma once
// Display masks of the reports, always in Brazilian Portuguese: comma for
// decimals, full stop between thousands, Portuguese month and day names.
//
// Number masks: up to three sections "positive;negative;zero". In a section
// '0' is a digit always shown, '#' a digit shown when significant, the first
// '.' the decimal point, a ',' before the point turns on thousands grouping;
// text in quotes and any other character is printed as it stands
// ("OP 00000" gives "OP 00042"). A negative value printed with a negative
// section shows no sign of its own: "#,0.00;(#,0.00)" gives "(1.234,50)".
// With one section a negative value gets a leading '-'. Amounts are rounded
// half away from zero on their decimal digits, so 2,675 gives "2,68", and a
// value that rounds to zero prints as zero, never "-0,00".
//
// Date masks: d dd ddd dddd, m mm mmm mmmm, yy yyyy, h hh, n nn, s ss
// (mm after an hour is minutes), ddddd the short date "dd/mm/yyyy",
// dddddd the long date; letters in either case.
#include "platform/Dinheiro.h"
#include "platform/Meses.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVariant>

namespace vivez {

// An amount is rounded on its exact value; a double (a ratio, a percentage)
// on its first 15 significant digits.
QString FormataMascara(Dinheiro valor, const QString& mascara);
QString FormataMascara(double valor, const QString& mascara);
QString FormataDataMascara(const QDateTime& data, const QString& mascara);
QString FormataDataMascara(const QDate& data, const QString& mascara);
// "quarta-feira, 2 de janeiro de 2013"
QString DataPorExtenso(const QDate& data);
QString NomeMesMinusculo(int mes); // "janeiro" .. "dezembro"
QString NomeDiaSemana(int dia);    // 1 = "segunda-feira" .. 7 = "domingo"

// How a report prints a value: numbers and dates through their mask (a date
// without a mask as "dd/mm/yyyy", a number without one in plain form), null
// as blank unless `nuloComoZero`, zero as blank when `brancoSeZero`. An
// amount is a QVariant holding a Dinheiro.
QString FormataValorRelatorio(const QVariant& v, const QString& mascara,
                              bool nuloComoZero = false, bool brancoSeZero = false);

} // namespace vivez
