// A report menu replaced by another menu while one of its reports is still on
// screen (its own dialog, or a preview shown without the `previews` step): the
// report ends, the new menu works and the program does not crash.
#include "common/RodaPrograma.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using vivez::teste::criaDemo;
using vivez::teste::rodaRoteiro;
using vivez::teste::separa;

struct CasoTroca {
    const char* nome;
    const char* passos;   // the report left on screen, then the other menu
};

class DriverMenuTrocado : public ::testing::TestWithParam<CasoTroca> {};

TEST_P(DriverMenuTrocado, TheReportEndsAndTheNewMenuWorks)
{
    QTemporaryDir dir;
    const QString demo = dir.path() + QStringLiteral("/demo");
    ASSERT_EQ(criaDemo(demo), 0);
    // After the switch the new menu runs a report of its own, which is
    // refused for want of a month: its message shows the menu answers.
    const QString passos = QString::fromUtf8(GetParam().passos)
                           + QStringLiteral("item ListView2 ANEXO I\n");
    int codigo = -1;
    const QStringList linhas = rodaRoteiro(demo, passos, &codigo);
    EXPECT_EQ(codigo, 0) << linhas.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(separa(linhas).mensagens, QStringList{QStringLiteral("MSG Atenção | Escolha o Mês de Referência !")})
        << linhas.join(QLatin1Char('\n')).toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Casos, DriverMenuTrocado,
    ::testing::Values(CasoTroca{"AnnexOwnDialog", "command ANEXOS\nset cbMesRef 03 - Março\n"
                                                  "item ListView1 ANEXO I\ncommand LC101\n"},
                      CasoTroca{"AnnexRunForm", "command ANEXOS\nset cbMesRef 03 - Março\n"
                                                "item ListView1 ANEXO II\ncommand LC101\n"},
                      CasoTroca{"FiscalRunForm", "command LC101\nset cbMesRef 03 - Março\n"
                                                 "item ListView2 ANEXO I\ncommand LC101\n"},
                      CasoTroca{"AnnualWorkbook", "command REGIONAIS\nitem ListView3 Relação da Receita\n"
                                                  "command LC101\n"}),
    [](const auto& info) { return std::string(info.param.nome); });

} // namespace
