// Annexes TC-06 to TC-11 from the annex menu on the demo folder through the
// driver: each runs from its item and leaves a PDF preview; a month-only
// annex refuses a typed period; nothing on the pages is cut.
#include "common/RodaPrograma.h"
#include "common/ValoresLegiveis.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using vivez::teste::cortes;
using vivez::teste::criaDemo;
using vivez::teste::rodaRoteiro;
using vivez::teste::separa;

TEST(DriverAnexos6a11, EachAnnexRunsFromItsItemAndLeavesAPreview)
{
    QTemporaryDir dir;
    int codigo = -1;
    ASSERT_EQ(criaDemo(dir.path() + QStringLiteral("/demo"), 600000), 0);
    const QString previews = dir.path() + QStringLiteral("/previews");
    const QString passos = QStringLiteral("previews %1\n"
                                          "cuts\n"
                                          "command ANEXOS\n"
                                          "set evDTINI 01/03/2013\n"
                                          "set evDTFIM 20/03/2013\n"
                                          "item ListView1 ANEXO VI\n"
                                          "item ListView1 ANEXO VII\n"
                                          "item ListView1 ANEXO VIII\n"
                                          "item ListView1 ANEXO IX\n"
                                          "set cbMesRef 03 - Março\n"
                                          "item ListView1 ANEXO VI\n"
                                          "item ListView1 ANEXO X\n"
                                          "item ListView1 ANEXO XI\n")
                               .arg(previews);
    const QStringList linhas = rodaRoteiro(dir.path() + QStringLiteral("/demo"), passos, &codigo, 600000);
    EXPECT_EQ(codigo, 0) << linhas.join(QLatin1Char('\n')).toStdString();
    const auto [mensagens, vistas, outras] = separa(linhas);
    EXPECT_EQ(mensagens, QStringList{QStringLiteral(
                             "MSG Atenção | É Necessário Escolher o Mês de Referência para Esse Relatório!")});
    EXPECT_EQ(vistas, (QStringList{QStringLiteral("001_FrmAnexo_VII.pdf"), QStringLiteral("002_FrmAnexo_VIII.pdf"),
                                   QStringLiteral("003_FrmAnexo_IX.pdf"), QStringLiteral("004_FrmAnexo_VI.pdf"),
                                   QStringLiteral("005_FrmAnexo_X.pdf"), QStringLiteral("006_FrmAnexo_XI.pdf")}));
    for (const QString& v : vistas)
        EXPECT_GT(QFileInfo(previews + QLatin1Char('/') + v).size(), 5000) << v.toStdString();
    // Every code, name and amount of every preview printed whole.
    EXPECT_EQ(cortes(linhas), QStringList()) << cortes(linhas).join(QLatin1Char('\n')).toStdString();
}

} // namespace
