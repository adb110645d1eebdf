#pragma once
// Text to whole number, with the rules of the settings and INI files:
// leading blanks allowed, an optional sign, decimal digits or hexadecimal
// written "$1F" or "0x1F"; nothing else, trailing blanks included.
#include <QString>
#include <optional>

namespace vivez {

std::optional<int> textoParaInteiro(const QString& texto);
// As textoParaInteiro; raises ErroConversao ("'abc' não é um valor inteiro válido").
int paraInteiro(const QString& texto);
// As textoParaInteiro, or `padrao` when the text is not a whole number.
int paraInteiroPadrao(const QString& texto, int padrao);

} // namespace vivez
