#pragma once
// Reading a field's value as another type: one set of rules for the fields
// of a query (`Campo`) and those of a client dataset (`Field`).
//
// `tipo` is the type the value is held as: a query field's value's own type,
// a dataset field's the type of its field (`tipoValor`). A null value reads as
// "", 0, a zero amount or an invalid date. The two readers differ on purpose
// where `origem` says:
//   Banco   a value as the database gave it. A text is read strictly (a plain
//           number with the locale's decimal separator); a value of another
//           kind is read through its text; what is no number or date raises
//           ErroConversao.
//   DataSet a value a client dataset holds, which a user may have typed: a
//           number in a text is read as leNumeroTexto reads it (thousands
//           grouped as the locale's separator allows, blanks); a value of
//           another kind converts as QVariant converts it; what is no number
//           raises ErroDataSet.
#include "platform/Dinheiro.h"

#include <QDateTime>
#include <QMetaType>
#include <QString>
#include <QVariant>
#include <optional>

namespace vivez {

enum class OrigemValor { Banco, DataSet };

// The text of a value as a field shows it: numbers with the locale's decimal
// separator (an amount with no trailing zeros), dates "dd/MM/yyyy" (with
// "HH:mm:ss" when the time is not midnight), "True"/"False", null as "".
QString textoDoValor(const QVariant& v, QMetaType tipo, OrigemValor origem);
qlonglong inteiroDoValor(const QVariant& v, QMetaType tipo, OrigemValor origem);
double numeroDoValor(const QVariant& v, QMetaType tipo, OrigemValor origem);
Dinheiro dinheiroDoValor(const QVariant& v, QMetaType tipo, OrigemValor origem);
QDateTime dataHoraDoValor(const QVariant& v, QMetaType tipo, OrigemValor origem);

// A number as a user types it, with the locale's decimal separator. The
// other one of comma and full stop only groups thousands, in groups of three
// digits after a first group of one to three that does not start with 0
// ("1.500", "1.500,25" and "12.345.678,9" with the comma; "1.5", "0.500" and
// "12.34,5" are no number); blanks
// anywhere are left out; a sign may lead. No exponent, hexadecimal, infinity
// or NaN. `ok` tells whether the text was such a number.
double leNumeroTexto(const QString& texto, bool* ok);
// The same reading of a typed amount, exact. `casas` receives the decimals it
// was typed with, trailing zeros left out ("1,50" has one), so a caller can
// refuse more than its field holds: past Dinheiro::Escala they are rounded.
std::optional<Dinheiro> leDinheiroTexto(const QString& texto, int* casas = nullptr);

} // namespace vivez
