// The annex menu on the demo folder through the driver: every built report
// runs from its item and leaves a preview, and the refusals are told.
#include "common/RodaPrograma.h"
#include "common/ValoresLegiveis.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using vivez::teste::cortes;
using vivez::teste::criaDemo;
using vivez::teste::rodaRoteiro;
using vivez::teste::separa;

// The first ANEXO II is asked for before any period or month and gets the first refusal. A period
// ending before it starts gets the second. With a valid period, ANEXO V gets the month-only
// refusal while IV runs. February then lets II, III and V run, and the last three items end with
// the print and exit clicks.
TEST(DriverAnexos, EveryBuiltReportRunsFromTheMenuAndTheRefusalsAreTold)
{
    QTemporaryDir dir;
    // Starts at -1 so the later check for 0 can only pass if rodaRoteiro writes the driver's exit
    // code.
    int codigo = -1;
    // ASSERT rather than EXPECT: without the demo folder every later step would fail for the same
    // reason.
    ASSERT_EQ(criaDemo(dir.path() + QStringLiteral("/demo")), 0);
    const QString previews = dir.path() + QStringLiteral("/previews");
    const QString passos = QStringLiteral("previews %1\n"
                                          "cuts\n"
                                          "command ANEXOS\n"
                                          "item ListView1 ANEXO II\n"
                                          "set evDTINI 10/03/2013\n"
                                          "set evDTFIM 05/03/2013\n"
                                          "item ListView1 ANEXO II\n"
                                          "set evDTFIM 20/03/2013\n"
                                          "item ListView1 ANEXO V\n"
                                          "item ListView1 ANEXO IV\n"
                                          "set cbMesRef 02 - Fevereiro\n"
                                          "item ListView1 ANEXO II\n"
                                          "item ListView1 ANEXO III\n"
                                          "item ListView1 ANEXO V\n"
                                          "item ListView1 Execução Orçamentária\n"
                                          "item ListView1 Acompanhamento Contábil\n"
                                          "item ListView1 ANEXO I\n"
                                          "click btnprint\n"
                                          "click btnSair\n")
                               .arg(previews);
    // Returns the driver's output lines and stores its exit code through the pointer.
    const QStringList linhas = rodaRoteiro(dir.path() + QStringLiteral("/demo"), passos, &codigo);
    // On failure the whole output is printed, which is the only trace of which step went wrong.
    EXPECT_EQ(codigo, 0) << linhas.join(QLatin1Char('\n')).toStdString();
    // As the checks below use them, mensagens holds the "MSG" lines, vistas the preview file names
    // and outras the remaining printed values.
    const auto [mensagens, vistas, outras] = separa(linhas);
    EXPECT_EQ(mensagens,
              (QStringList{QStringLiteral("MSG Atenção | Especifique um Periodo ou Escolha o Mês de Referência!"),
                           QStringLiteral("MSG Atenção | A Data Final do Período é Anterior à Data Inicial!"),
                           QStringLiteral("MSG Atenção | É Necessário Escolher o Mês de Referência para Esse Relatório!")}));
    // Numbers follow the order the previews were produced, so refused steps take no number: IV is
    // 001 because every step before it was refused.
    EXPECT_EQ(vistas, (QStringList{QStringLiteral("001_FrmAnexo_IV.pdf"), QStringLiteral("002_FrmAnexo_II.pdf"),
                                   QStringLiteral("003_FrmAnexo_III.pdf"), QStringLiteral("004_FrmAnexo_V.pdf"),
                                   QStringLiteral("005_FrmFunPrev_I.pdf"), QStringLiteral("006_FrmFunPrev_II.pdf"),
                                   QStringLiteral("007_FrmAnexo_I.pdf")}));
    // QFileInfo::size gives 0 for a file that does not exist, so this check also fails when a
    // preview is missing.
    for (const QString& v : vistas)
        EXPECT_GT(QFileInfo(previews + QLatin1Char('/') + v).size(), 5000) << v.toStdString();
    // Every value and caption of every preview printed whole.
    EXPECT_EQ(cortes(linhas), QStringList()) << cortes(linhas).join(QLatin1Char('\n')).toStdString();
}

// Before the month is set, only the letter steps run with the period, and the single refusal
// expected comes from them, since no preview precedes XII. After March is chosen, the annex items,
// the two BitImprimir clicks and the letter with Edit2 set give nine previews in all.
TEST(DriverAnexos12a18, EachAnnexAndTheLetterLeaveAPreview)
{
    QTemporaryDir dir;
    int codigo = -1;
    ASSERT_EQ(criaDemo(dir.path() + QStringLiteral("/demo")), 0);
    const QString previews = dir.path() + QStringLiteral("/previews");
    const QString passos = QStringLiteral("previews %1\n"
                                          "cuts\n"
                                          "command ANEXOS\n"
                                          "set evDTINI 01/03/2013\n"
                                          "set evDTFIM 31/03/2013\n"
                                          "item ListView1 OFÍCIO DE ENCAMINHAMENTO\n"
                                          "click BitBtn1\n"
                                          "click BitBtn2\n"
                                          "set cbMesRef 03 - Março\n"
                                          "item ListView1 ANEXO XII\n"
                                          "item ListView1 ANEXO XIII\n"
                                          "item ListView1 ANEXO XIV\n"
                                          "item ListView1 ANEXO XV\n"
                                          "item ListView1 ANEXO XVI\n"
                                          "item ListView1 ANEXO XVII\n"
                                          "click BitImprimir\n"
                                          "item ListView1 ...\n"
                                          "click BitImprimir\n"
                                          "item ListView1 OFÍCIO DE ENCAMINHAMENTO\n"
                                          "set Edit2 12/2013\n"
                                          "click BitBtn1\n"
                                          "click BitBtn2\n")
                               .arg(previews);
    const QStringList linhas = rodaRoteiro(dir.path() + QStringLiteral("/demo"), passos, &codigo);
    EXPECT_EQ(codigo, 0) << linhas.join(QLatin1Char('\n')).toStdString();
    const auto [mensagens, vistas, outras] = separa(linhas);
    EXPECT_EQ(mensagens,
              QStringList{QStringLiteral("MSG Atenção | É Necessário Escolher o Mês de Referência para Esse Relatório!")});
    EXPECT_EQ(vistas, (QStringList{QStringLiteral("001_FrmAnexo_XII.pdf"), QStringLiteral("002_FrmAnexo_XIII.pdf"),
                                   QStringLiteral("003_frmAnexo_XIV.pdf"), QStringLiteral("004_FrmAnexo_XV.pdf"),
                                   QStringLiteral("005_Termo.pdf"), QStringLiteral("006_FrmAnexo_XVI.pdf"),
                                   QStringLiteral("007_FrmAnexo_XVII.pdf"), QStringLiteral("008_FrmAnexo_XVIII.pdf"),
                                   QStringLiteral("009_FrmAnexo_Oficio.pdf")}));
    // The floor here is 3000 bytes, lower than the 5000 used for the annexes above.
    for (const QString& v : vistas)
        EXPECT_GT(QFileInfo(previews + QLatin1Char('/') + v).size(), 3000) << v.toStdString();
    // Same whole-print check as in the annex test, with its output printed on failure.
    EXPECT_EQ(cortes(linhas), QStringList()) << cortes(linhas).join(QLatin1Char('\n')).toStdString();
}

// The bank statement takes the menu's own dates: for January it starts on the
// 1st (the other reports start on the 2nd), so a movement of 1 January is in
// the month and not in the previous balance.
TEST(DriverExtrato, JanuaryStatementStartsOnTheFirst)
{
    QTemporaryDir dir;
    int codigo = -1;
    ASSERT_EQ(criaDemo(dir.path() + QStringLiteral("/demo")), 0);
    // Two dates are printed on the statement form, the form is closed, and then the menu's own
    // start date is printed, so the comparison can be made on both sides.
    const QString passos = QStringLiteral("previews %1\n"
                                          "command ANEXOS\n"
                                          "set cbMesRef 01 - Janeiro\n"
                                          "item ListView1 Extrato Bancário\n"
                                          "print DataInicial\n"
                                          "print DataFinal\n"
                                          "click btnFechar\n"
                                          "print evDTINI\n")
                               .arg(dir.path() + QStringLiteral("/previews"));
    const QStringList linhas = rodaRoteiro(dir.path() + QStringLiteral("/demo"), passos, &codigo);
    EXPECT_EQ(codigo, 0) << linhas.join(QLatin1Char('\n')).toStdString();
    const auto [mensagens, vistas, outras] = separa(linhas);
    // No message: January was chosen, so the statement is not refused.
    EXPECT_EQ(mensagens, QStringList());
    // The three printed values in order: the statement's start and end dates, then the menu's
    // evDTINI after the form closed, all starting on 1 January.
    EXPECT_EQ(outras, (QStringList{QStringLiteral("01/01/2013"), QStringLiteral("31/01/2013"),
                                   QStringLiteral("01/01/2013")}));
}

} // namespace
