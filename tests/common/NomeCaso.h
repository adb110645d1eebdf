#pragma once
// Parameterized cases named by what they hold: the last argument of
// INSTANTIATE_TEST_SUITE_P, so a test's name says which case failed and stays
// the same from build to build.
//
//   INSTANTIATE_TEST_SUITE_P(Casos, Busca, ::testing::Values(...),
//                            nomePorTexto([](const CasoBusca& c) { return c.nome; }));
#include <QString>
#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <string_view>

namespace vivez::teste {

// A valid test name from a text: letters without their accents and digits
// kept, the minus sign of a number written "menos", every run of other
// characters one '_', none at either end, at most 60 characters
// ("-1.234,50" gives "menos_1_234_50", "Câmara" "Camara"). Empty when the
// text has no letter or digit.
std::string nomeDeTeste(const QString& texto);

// The name of the case at `indice` of the suite being named: nomeDeTeste of
// its text, followed by "_<indice>" when an earlier case of the same suite
// already has it; "caso_<indice>" when the text gives no name. gtest names a
// suite's cases in order, starting at index 0, one suite at a time.
std::string nomeUnicoDoCaso(const QString& texto, std::size_t indice);

inline QString textoDoCaso(const QString& s) { return s; }
inline QString textoDoCaso(std::string_view s) { return QString::fromUtf8(s.data(), qsizetype(s.size())); }
inline QString textoDoCaso(const char* s) { return QString::fromUtf8(s); }

// The name generator: `texto(caso)` gives the case's text (a QString,
// std::string or C string).
template <class Texto>
auto nomePorTexto(Texto texto)
{
    return [texto](const auto& info) { return nomeUnicoDoCaso(textoDoCaso(texto(info.param)), info.index); };
}

} // namespace vivez::teste
