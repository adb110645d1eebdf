#pragma once
// Check digits of the Brazilian taxpayer numbers: CPF (individuals, 11
// digits) and CNPJ (companies, 14 digits). The usual punctuation (full stops,
// dashes, a slash, blanks) is accepted around the digits; any other character,
// or a wrong count of digits, makes the number invalid. An empty text is not
// a valid number.
#include <QString>

namespace vivez {

bool ValidaCPF(const QString& cpf);
bool ValidaCNPJ(const QString& cnpj);

} // namespace vivez
