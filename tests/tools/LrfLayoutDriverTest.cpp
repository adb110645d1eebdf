// The fiscal-responsibility menu on the demo folder through the driver: both
// reports run from their items, and their PDFs carry the column heads and the
// pages of their layouts.
#include "common/RodaPrograma.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using vivez::teste::criaDemo;
using vivez::teste::rodaRoteiro;
using vivez::teste::separa;

// The pages of a PDF as text laid out as printed (pdftotext -layout), each
// page's lines with their runs of blanks squeezed to one blank.
QList<QStringList> paginasPdf(const QString& arquivo)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), arquivo, QStringLiteral("-")});
    if (!p.waitForFinished(60000))
        return {};
    QList<QStringList> paginas;
    const QStringList textos = QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\f'));
    for (const QString& texto : textos) {
        QStringList linhas;
        for (const QString& l : texto.split(QLatin1Char('\n')))
            if (!l.trimmed().isEmpty())
                linhas << l.simplified();
        if (!linhas.isEmpty())
            paginas << linhas;
    }
    return paginas;
}

TEST(DriverLrf, BothReportsPrintTheirHeadsAndPagesAsLaidOut)
{
    QTemporaryDir dir;
    int codigo = -1;
    ASSERT_EQ(criaDemo(dir.path() + QStringLiteral("/demo")), 0);
    const QString previews = dir.path() + QStringLiteral("/previews");
    const QString passos = QStringLiteral("previews %1\n"
                                          "command LC101\n"
                                          "item ListView2 ANEXO I\n"
                                          "set cbMesRef 03 - Março\n"
                                          "item ListView2 ANEXO I\n"
                                          "item ListView2 ANEXO II\n")
                               .arg(previews);
    const QStringList linhas = rodaRoteiro(dir.path() + QStringLiteral("/demo"), passos, &codigo);
    EXPECT_EQ(codigo, 0) << linhas.join(QLatin1Char('\n')).toStdString();
    const auto [mensagens, vistas, outras] = separa(linhas);
    EXPECT_EQ(mensagens, QStringList{QStringLiteral("MSG Atenção | Escolha o Mês de Referência !")});
    ASSERT_EQ(vistas, (QStringList{QStringLiteral("001_ImpAnexo3.pdf"), QStringLiteral("002_ImpAnexo10.pdf")}));

    // Net current revenue, March (bimester 2): the reference month April
    // under "Mes ref.", the previous bimester's total under "Apuracao".
    const QList<QStringList> rcl = paginasPdf(previews + QStringLiteral("/001_ImpAnexo3.pdf"));
    ASSERT_FALSE(rcl.isEmpty());
    const QStringList& r1 = rcl.first();
    const qsizetype sobre = r1.indexOf(QStringLiteral("Mes ref. Apuracao"));
    ASSERT_GE(sobre, 0) << r1.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(r1.value(sobre + 1), QStringLiteral("Receitas Correntes Dezembro Janeiro Fevereiro Marco Abril Total Bim Anterior"));
    EXPECT_TRUE(r1.contains(QStringLiteral("Receitas Correntes Maio Junho Julho Agosto Setembro Outubro Novembro")));

    // Personnel expense, March: two pages numbered with two digits, each
    // with both tables of its section, the month's place over its name.
    const QList<QStringList> dtp = paginasPdf(previews + QStringLiteral("/002_ImpAnexo10.pdf"));
    ASSERT_EQ(dtp.size(), 2);
    for (int p = 0; p < 2; ++p) {
        const QStringList& pagina = dtp[p];
        const QString todas = pagina.join(QLatin1Char('\n'));
        EXPECT_TRUE(todas.contains(QStringLiteral("Página 0%1 de 02").arg(p + 1))) << todas.toStdString();
        const qsizetype primeira = pagina.indexOf(QStringLiteral("11º mes 10º mes 9º mes 8º mes 7º mes 6º mes"));
        ASSERT_GE(primeira, 0) << todas.toStdString();
        EXPECT_EQ(pagina.value(primeira + 1), QStringLiteral("Abril Maio Junho Julho Agosto Setembro"));
        const qsizetype segunda = pagina.indexOf(QStringLiteral("5º mes 4º mes 3º mes 2º mes 1º mes Mes Totais"));
        ASSERT_GT(segunda, primeira) << todas.toStdString();
        EXPECT_EQ(pagina.value(segunda + 1), QStringLiteral("Outubro Novembro Dezembro Janeiro Fevereiro Março"));
    }
    EXPECT_TRUE(dtp[0].filter(QStringLiteral("TOTAL DAS DESPESAS")).isEmpty());
    EXPECT_EQ(dtp[1].filter(QStringLiteral("TOTAL DAS DESPESAS LÍQUIDAS")).size(), 2);
    EXPECT_EQ(dtp[0].filter(QStringLiteral("Despesas com Pessoal Ativo")).size(), 2);
    // The signatures close the second page.
    EXPECT_TRUE(dtp[0].filter(QStringLiteral("_____")).isEmpty());
    EXPECT_EQ(dtp[1].filter(QStringLiteral("_____")).size(), 1);
}

} // namespace
