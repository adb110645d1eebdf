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
//           number in a text may group thousands ("1.234,56") and hold blanks;
//           a value of another kind converts as QVariant converts it; what is
//           no number raises ErroDataSet.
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

// A number as a user types it: "1.234,56" (full stops group thousands when a
// comma separates decimals), "1234.56", blanks anywhere.
double leNumeroTexto(const QString& texto, bool* ok);
// A typed amount read exactly; an exponent ("1e3") goes through double.
std::optional<Dinheiro> leDinheiroTexto(const QString& texto);

} // namespace vivez
