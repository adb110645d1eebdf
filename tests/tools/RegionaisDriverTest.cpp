// The regional menu and the bank statement on the demo folder through the
// driver: each table, the annex of commitments and the statement run from
// their items and leave a preview.
#include "common/RodaPrograma.h"
#include "common/ValoresLegiveis.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using vivez::teste::criaDemo;
using vivez::teste::rodaRoteiro;
using vivez::teste::separa;

TEST(DriverRegionais, TablesAnnexAndStatementRunFromTheirMenus)
{
    QTemporaryDir dir;
    int codigo = -1;
    ASSERT_EQ(criaDemo(dir.path() + QStringLiteral("/demo")), 0);
    const QString previews = dir.path() + QStringLiteral("/previews");
    const QString passos = QStringLiteral("previews %1\n"
                                          "cuts\n"
                                          "command REGIONAIS\n"
                                          "item ListView3 TABELA I\n"
                                          "set cbMesRef 03 - Março\n"
                                          "item ListView3 TABELA I\n"
                                          "click BitBtn1\n"
                                          "click btnFechar\n"
                                          "item ListView3 TABELA II\n"
                                          "click BitBtn1\n"
                                          "click btnFechar\n"
                                          "item ListView3 TABELA III\n"
                                          "click btnOK\n"
                                          "click BtnImprimir\n"
                                          "click btncancelar\n"
                                          "item ListView3 Empenhos/Liquidações/Pagamentos\n"
                                          "click BTNIMPRIME\n"
                                          "command ANEXOS\n"
                                          "set cbMesRef 03 - Março\n"
                                          "item ListView1 Extrato Bancário\n"
                                          "click checkbanco\n"
                                          "set editbanco 001\n"
                                          "click BitBtn1\n"
                                          "set DataInicial 01/01/1990\n"
                                          "set DataFinal 31/01/1990\n"
                                          "click BitBtn1\n"
                                          "click btnFechar\n")
                               .arg(previews);
    // The steps run on the demo folder; `codigo` receives the driver's exit code and the returned
    // list holds the lines it printed.
    const QStringList linhas = rodaRoteiro(dir.path() + QStringLiteral("/demo"), passos, &codigo);
    EXPECT_EQ(codigo, 0) << linhas.join(QLatin1Char('\n')).toStdString();
    // The output is split into the lines used as messages, the file names of the previews, and the
    // rest.
    const auto [mensagens, vistas, outras] = separa(linhas);
    EXPECT_EQ(mensagens, (QStringList{QStringLiteral("MSG Atenção | Escolha o Mês de Referência !"),
                                      QStringLiteral("MSG VIV-EZ | Dados Salvos !"),
                                      QStringLiteral("MSG VIV-EZ | Não existe movimentação no periodo especificado!")}))
        << linhas.join(QLatin1Char('\n')).toStdString();
    // Previews are numbered in the order they were made, so this also checks the sequence: three
    // tables, then the annex, then the statement.
    EXPECT_EQ(vistas, (QStringList{QStringLiteral("001_Tabela_I.pdf"), QStringLiteral("002_Tabela_II.pdf"),
                                   QStringLiteral("003_Tabela_III.pdf"), QStringLiteral("004_FRMANEXO_EXTRA.pdf"),
                                   QStringLiteral("005_Frmextrato.pdf")}));
    // QFileInfo::size gives 0 for a missing file, so this checks both that each preview exists and
    // that it has more than 3000 bytes.
    for (const QString& v : vistas)
        EXPECT_GT(QFileInfo(previews + QLatin1Char('/') + v).size(), 3000) << v.toStdString();
    // Every text of the regional menu's reports prints whole.
    QStringList cortesRegionais;
    // `vista` holds the name of the last preview announced. Each CUT line is charged to the
    // preview announced before it, and a cut printed before any preview gets an empty name.
    QString vista;
    for (const QString& l : linhas) {
        // Cuts in the statement's preview are left out; only the regional menu's reports must
        // print whole.
        if (l.startsWith(QLatin1String("PREVIEW ")))
            vista = QFileInfo(l.mid(8)).fileName();
        else if (l.startsWith(QLatin1String("CUT ")) && !vista.endsWith(QLatin1String("_Frmextrato.pdf")))
            cortesRegionais << vista + QLatin1Char(' ') + l;
    }
    // On failure, each cut is listed with the preview it was charged to.
    EXPECT_TRUE(cortesRegionais.isEmpty()) << cortesRegionais.join(QLatin1Char('\n')).toStdString();
    // Table III keeps its list in the year's data folder.
    EXPECT_TRUE(QFile::exists(dir.path() + QStringLiteral("/demo/ARQ2013/TCEPELICITPROCESSO.XML")));
}

} // namespace
