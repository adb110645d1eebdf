#pragma once
// Asserts that every text of a laid-out report printed whole: no value cut to
// its width, no text running over its neighbour or off the paper.
//     EXPECT_TRUE(teste::TudoInteiro(relatorio.prepara()));
#include "platform/report/Documento.h"

#include <gtest/gtest.h>

namespace vivez::teste {

inline ::testing::AssertionResult TudoInteiro(const Documento& doc)
{
    const std::vector<TextoCortado> cortes = doc.textosCortados();
    if (cortes.empty())
        return ::testing::AssertionSuccess();
    auto r = ::testing::AssertionFailure();
    r << doc.nome.toStdString() << ": " << cortes.size() << " text(s) not printed whole";
    for (const TextoCortado& c : cortes)
        r << "\n  " << c.descricao().toStdString();
    return r;
}

} // namespace vivez::teste
