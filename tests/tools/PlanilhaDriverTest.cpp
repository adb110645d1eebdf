// The "Planilha" command on the demo folder, driven as a user would: the
// spreadsheet of March is opened for the user, and its payments add up to the
// payment splits of March in the database.
#include "common/RodaPrograma.h"
#include "common/ValoresLegiveis.h"

#include "common/LeitorXlsx.h"
#include "data/Conexao.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace vivez;
using vivez::teste::LeitorXlsx;

namespace {

using vivez::teste::criaDemo;
using vivez::teste::roda;

} // namespace

TEST(DriverPlanilha, MarchOfTheDemoOpensWithItsPayments)
{
    // The temporary folder holds the demo, the script and the exported spreadsheets, and
    // everything in it is removed when the test ends.
    QTemporaryDir dir;
    const QString demo = dir.path() + QStringLiteral("/demo");
    int codigo = -1;
    ASSERT_EQ(criaDemo(demo), 0);

    const QString saida = dir.path() + QStringLiteral("/planilhas");
    const QString script = dir.path() + QStringLiteral("/planilha.txt");
    QFile f(script);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The script sends the exported files to `saida`, opens the command, picks March in the month
    // box, clicks the export button and closes the window.
    f.write(QStringLiteral("planilhas %1\ncommand Planilha\nset cbMesRef 03 - Março\nclick BitPlanilha\nclose\n")
                .arg(saida)
                .toUtf8());
    f.close();
    const QStringList linhas = roda(QStringLiteral("vivez-driver"), {"--dir", demo, "script", script}, &codigo);
    ASSERT_EQ(codigo, 0) << linhas.join('\n').toStdString();
    QString planilha;
    // The driver announces the written file with a "PLANILHA " line; the path is whatever follows
    // those nine characters, and if there are several such lines the last one wins.
    for (const QString& l : linhas)
        if (l.startsWith(QStringLiteral("PLANILHA ")))
            planilha = l.mid(9);
    ASSERT_FALSE(planilha.isEmpty()) << linhas.join('\n').toStdString();
    EXPECT_TRUE(linhas.contains(QStringLiteral("MSG VIV-EZ | Fim da Exportação!, Salve o Arquivo.")));

    const LeitorXlsx x(planilha);
    ASSERT_TRUE(x.ok()) << x.erro().toStdString();
    EXPECT_EQ(x.celula(1, 1).valor, QStringLiteral("EMPENHO"));
    EXPECT_EQ(x.celula(1, 22).valor, QStringLiteral("VALOR BRUTO PAGO"));
    EXPECT_TRUE(x.celula(2, 1).valor.startsWith(QStringLiteral("ENTIDADE: ")));
    Dinheiro pago;
    // Row 1 holds the headers, so sums start at row 2; column 22 is "VALOR BRUTO PAGO", and a cell
    // that Dinheiro::DeTexto cannot read, such as an "ENTIDADE: " line, adds nothing.
    for (int l = 2; l <= x.ultimaLinha(); ++l)
        if (auto v = Dinheiro::DeTexto(x.celula(l, 22).valor))
            pago += *v;

    Conexao con(QStringLiteral("demo"));
    con.setDatabaseName(demo + QStringLiteral("/ARQ2013/VURN2013.FDB"));
    Consulta q(&con);
    // The expected total is the positive payment splits dated in March 2013 whose commitment's
    // record in DESDIS has EXTRA = 'N'.
    q.setSQL(QStringLiteral("SELECT SUM(R.VALOR) FROM RATEIO_PAGAMENTO R INNER JOIN DESPES P ON P.PKEMP = R.PKEMP "
                            "INNER JOIN DESDIS D ON D.FICHA = P.FICHA "
                            "WHERE R.DTLAN BETWEEN '01.03.2013' AND '31.03.2013' AND R.VALOR > 0 AND D.EXTRA = 'N'"));
    q.Open();
    // Checked first, so that an export with no payments cannot pass by matching a zero total.
    EXPECT_FALSE(pago.isZero());
    EXPECT_EQ(pago, q.Fields(0).AsDinheiro());
    con.Close();
}
