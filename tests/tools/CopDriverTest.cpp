// The COP file on the demo folder, driven as a user would: the work area
// opened from the command "4.320" (its group is hidden), the city hall, a
// month, the path, "Gerar Arquivos"; January and March give records in every
// one of the fourteen sections.
#include "common/RodaPrograma.h"
#include "common/ValoresLegiveis.h"

#include "platform/TextoAnsi.h"

#include <QFile>
#include <QMap>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using vivez::teste::criaDemo;

namespace {

// Joins the steps one per line and adds a final newline, so the last step is ended like the rest.
QStringList roteiro(const QString& demo, const QStringList& passos, int* codigo)
{
    return vivez::teste::rodaRoteiro(demo, passos.join(QLatin1Char('\n')) + QLatin1Char('\n'), codigo);
}

} // namespace

TEST(DriverCop, JanuaryAndMarchOfTheCityHallHaveEverySection)
{
    QTemporaryDir dir;
    const QString demo = dir.path() + QStringLiteral("/demo");
    int codigo = -1;
    ASSERT_EQ(criaDemo(demo), 0);

    // The command is not reachable as a visible one.
    roteiro(demo, {QStringLiteral("command 4.320")}, &codigo);
    // Only the exit code is checked: any non-zero code counts as the visible command being
    // refused.
    EXPECT_NE(0, codigo);

    // SCOPED_TRACE tags each failure with the month, since both passes share the same checks.
    for (const char* mes : {"01 - Janeiro", "03 - Março"}) {
        SCOPED_TRACE(mes);
        // Both months write to the same path, and each pass reads the file right after its own
        // run.
        const QString arquivo = dir.path() + QStringLiteral("/Lei4320.txt");
        const QStringList linhas = roteiro(demo,
                                           {
                                               QStringLiteral("hidden 4.320"),
                                               QStringLiteral("window"),
                                               QStringLiteral("set edEmpresa 1"),
                                               QStringLiteral("set cbMesRef ") + QString::fromUtf8(mes),
                                               QStringLiteral("set edCaminho ") + arquivo,
                                               QStringLiteral("click btnGeraArq"),
                                               QStringLiteral("wait btnGeraArq"),
                                               QStringLiteral("close"),
                                           },
                                           &codigo);
        ASSERT_EQ(0, codigo) << linhas.join(QLatin1Char('\n')).toStdString();
        // The output must be exactly these two lines. The "\\n" in the literal is a backslash
        // followed by n inside the message text, not a line break.
        EXPECT_EQ((QStringList{QStringLiteral("WINDOW LAYOUT COP - 4.320"),
                               QStringLiteral("MSG Atenção | Arquivo Gerado Com Sucesso!\\n") + arquivo}),
                  linhas)
            << linhas.join(QLatin1Char('\n')).toStdString();

        QFile f(arquivo);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        // Records end in CRLF. SkipEmptyParts drops the empty piece after the last terminator so
        // it is not counted as a record.
        const QStringList registros = vivez::deAnsi(f.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
        // Records are counted by their first character, the section letter.
        QMap<QChar, int> porSecao;
        for (const QString& r : registros)
            ++porSecao[r.at(0)];
        // Fourteen section characters, the leading blank included. Each one must appear at least
        // once.
        for (QChar c : QStringLiteral(" RDUBCT1234EMO"))
            EXPECT_GT(porSecao.value(c), 0) << c.toLatin1();
        // The blank and E sections hold exactly one record each, while C, T and M must have equal
        // counts.
        EXPECT_EQ(1, porSecao.value(QLatin1Char(' ')));
        EXPECT_EQ(1, porSecao.value(QLatin1Char('E')));
        EXPECT_EQ(porSecao.value(QLatin1Char('C')), porSecao.value(QLatin1Char('T')));
        EXPECT_EQ(porSecao.value(QLatin1Char('C')), porSecao.value(QLatin1Char('M')));
        // The first record begins with the year and then the month's two digits twice, e.g. for
        // "03 - Março" it starts " 20130303PREFEITURA MUNICIPAL".
        EXPECT_TRUE(registros.value(0).startsWith(QStringLiteral(" 2013") + QString::fromLatin1(mes, 2)
                                                  + QString::fromLatin1(mes, 2) + QStringLiteral("PREFEITURA MUNICIPAL")));
    }
}
