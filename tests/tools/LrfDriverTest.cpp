// The fiscal-responsibility menu on the demo folder through the driver,
// without the previous year's database: both reports say so before their
// preview, and still print.
#include "common/RodaPrograma.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using vivez::teste::criaDemo;
using vivez::teste::rodaRoteiro;

// One case of the previous year's database. nome becomes the suffix of the test's name.
struct CasoAnterior {
    const char* nome;
    bool apaga;  // the file is removed; otherwise it is overwritten with what is no database
};

class DriverLrfSemAnoAnterior : public ::testing::TestWithParam<CasoAnterior> {};

TEST_P(DriverLrfSemAnoAnterior, BothReportsWarnBeforeTheirPreview)
{
    QTemporaryDir dir;
    const QString demo = dir.path() + QStringLiteral("/demo");
    int codigo = -1;
    ASSERT_EQ(criaDemo(demo), 0);
    const QString anterior = demo + QStringLiteral("/ARQ2012/VURN2012.FDB");
    // The file is removed in both cases. The unreadable case then writes it anew with text, so
    // both start from the same absent database.
    ASSERT_TRUE(QFile::remove(anterior));
    QString aviso = QStringLiteral("MSG Atençao | Não foi encontrada a Base de Dados do ano Anterior ! Alguns "
                                   "relatórios ficarão incompletos sem essas informações!");
    // The unreadable case expects a different warning, one that names the file by its cleaned path
    // through QDir::cleanPath.
    if (!GetParam().apaga) {
        QFile f(anterior);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The repeated line makes a file of some size that still is not a database.
        f.write(QByteArray("isto não é uma base de dados\n").repeated(2000));
        f.close();
        aviso = QStringLiteral("MSG Atençao | O arquivo ") + QDir::cleanPath(anterior)
            + QStringLiteral(" não é uma base de dados válida.\\n\\nAlguns relatórios ficarão incompletos sem "
                             "essas informações!");
    }
    const QString previews = dir.path() + QStringLiteral("/previews");
    const QString passos = QStringLiteral("previews %1\n"
                                          "command LC101\n"
                                          "set cbMesRef 03 - Março\n"
                                          "item ListView2 ANEXO I\n"
                                          "item ListView2 ANEXO II\n")
                               .arg(previews);
    // Not const: the lines are only read below, but the variable is declared mutable.
    QStringList linhas = rodaRoteiro(demo, passos, &codigo);
    EXPECT_EQ(codigo, 0) << linhas.join(QLatin1Char('\n')).toStdString();
    // The boxes and previews in the order they came.
    QStringList ordem;
    // MSG lines are kept whole. PREVIEW lines are cut to the file name, where mid(8) skips
    // "PREVIEW " (eight characters) and QFileInfo drops the folder.
    for (const QString& l : linhas)
        if (l.startsWith(QLatin1String("MSG ")))
            ordem << l;
        else if (l.startsWith(QLatin1String("PREVIEW ")))
            ordem << QFileInfo(l.mid(8)).fileName();
    // The warning must appear once before each of the two previews, and both reports must still
    // print.
    EXPECT_EQ(ordem, (QStringList{aviso, QStringLiteral("001_ImpAnexo3.pdf"), aviso, QStringLiteral("002_ImpAnexo10.pdf")}))
        << linhas.join(QLatin1Char('\n')).toStdString();
}

// The lambda names each instance after nome, giving suffixes Missing and Unreadable.
INSTANTIATE_TEST_SUITE_P(Casos, DriverLrfSemAnoAnterior,
                         ::testing::Values(CasoAnterior{"Missing", true}, CasoAnterior{"Unreadable", false}),
                         [](const auto& info) { return std::string(info.param.nome); });

} // namespace
