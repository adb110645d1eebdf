/*
 * Tests for the workbook writer. Each case builds a Planilha on a temporary path, writes cells and
 * column widths, saves it, then reads the file back with LeitorXlsx to compare kind, value, number
 * format and bold. Other cases check that an earlier file is replaced only by a saved workbook,
 * and that an unreachable path throws ErroPlanilha. They also check how the .xlsx extension is
 * attached, and that temporary workbook paths are distinct and handed to a replaceable opener.
 */
#include "common/LeitorXlsx.h"
#include "common/ValoresLegiveis.h"
#include "platform/Planilha.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace vivez;
using vivez::teste::CelulaXlsx;
using vivez::teste::LeitorXlsx;

namespace {

// Parses a decimal literal into Dinheiro and dereferences the result, so only literals that parse
// may be passed; text lets the cases state exact cents.
Dinheiro D(const char* t) { return *Dinheiro::DeTexto(QString::fromLatin1(t)); }

} // namespace

TEST(Planilha, CellsKeepTheirKindValueAndFormat)
{
    // QTemporaryDir deletes itself and its contents at scope end, so each run starts with no
    // earlier workbook.
    QTemporaryDir dir;
    const QString caminho = dir.filePath(QStringLiteral("teste.xlsx"));
    {
        // The block makes the Planilha go out of scope before LeitorXlsx opens the same path.
        Planilha p(caminho);
        // Rows and columns are 1-based, so (1, 1) is read back as A1; the last argument asks for
        // bold, checked through the negrito column of the table below.
        p.texto(1, 1, QStringLiteral("CÓDIGO"), true);
        p.texto(1, 2, QStringLiteral("VALOR"), true);
        p.largura(1, 10);
        p.largura(2, 20.5);
        // Text that looks numeric stays text, keeping the leading zeros here and the dotted code
        // in row 3.
        p.texto(2, 1, QStringLiteral("007"));
        // 1234.565 is stored at two places: the final 5 rounds up, giving 1234.57.
        p.valor(2, 2, D("1234.565"));
        p.inteiro(2, 3, 42);
        p.data(2, 4, QDate(2013, 3, 31));
        // A null QString and an invalid QDate must both leave the cell empty, as E2 and F2 expect,
        // rather than write an empty string or a zero date.
        p.texto(2, 5, QString());
        p.data(2, 6, QDate());
        p.texto(3, 1, QStringLiteral("02.001"));
        // -0.004 rounds to zero cents and must come back as plain 0.
        p.valor(3, 2, D("-0.004"));
        p.valor(3, 3, D("987654321.99"));
        p.salva();
    }
    LeitorXlsx x(caminho);
    ASSERT_TRUE(x.ok()) << x.erro().toStdString();
    // Each row names a cell, the kind and text LeitorXlsx should report, the number format string
    // and whether the cell is bold.
    struct Caso {
        const char* ref;
        CelulaXlsx::Tipo tipo;
        const char* valor;
        const char* formato;
        bool negrito;
    };
    const Caso casos[] = {
        {"A1", CelulaXlsx::Texto, "CÓDIGO", "General", true},
        {"B1", CelulaXlsx::Texto, "VALOR", "General", true},
        {"A2", CelulaXlsx::Texto, "007", "General", false},
        {"B2", CelulaXlsx::Numero, "1234.57", "#,##0.00", false},   // half away from zero
        {"C2", CelulaXlsx::Numero, "42", "0", false},
        {"D2", CelulaXlsx::Numero, "41364", "dd/mm/yyyy", false},   // 31/03/2013
        {"E2", CelulaXlsx::Vazia, "", "", false},
        {"F2", CelulaXlsx::Vazia, "", "", false},
        {"A3", CelulaXlsx::Texto, "02.001", "General", false},
        {"B3", CelulaXlsx::Numero, "0", "#,##0.00", false},         // never -0
        {"C3", CelulaXlsx::Numero, "987654321.99", "#,##0.00", false},  // every digit of a large amount
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.ref);
        const CelulaXlsx cel = x.celula(QString::fromLatin1(c.ref));
        EXPECT_EQ(cel.tipo, c.tipo);
        EXPECT_EQ(cel.valor, QString::fromUtf8(c.valor));
        // Empty cells carry no format or bold to compare, so only their kind and value are
        // checked.
        if (c.tipo != CelulaXlsx::Vazia) {
            EXPECT_EQ(cel.formato, QString::fromLatin1(c.formato));
            EXPECT_EQ(cel.negrito, c.negrito);
        }
    }
    // Checks the reader's own serial-to-date conversion, so the D2 serial in the table is known to
    // stand for the date written.
    EXPECT_EQ(LeitorXlsx::dataDoSerial(QStringLiteral("41364")), QStringLiteral("31/03/2013"));
    EXPECT_NEAR(x.largura(1), 10.71, 0.01);  // the spreadsheet's width with its padding
    // Column 2 is only required to be wider than the 20.5 asked for, since the stored width adds
    // padding.
    EXPECT_GT(x.largura(2), 20.5);
    EXPECT_EQ(x.ultimaLinha(), 3);
}

TEST(Planilha, WrittenWholeOrNotAtAll)
{
    QTemporaryDir dir;
    const QString caminho = dir.filePath(QStringLiteral("anual.xlsx"));
    {
        // The first save leaves a workbook with ANTIGO in A1 for the abandoned write to protect.
        Planilha p(caminho);
        p.texto(1, 1, QStringLiteral("ANTIGO"));
        p.salva();
    }
    {
        // Abandoned before it was saved: the earlier file stays, and nothing else is left.
        Planilha p(caminho);
        p.texto(1, 1, QStringLiteral("NOVO"));
    }
    EXPECT_EQ(LeitorXlsx(caminho).celula(1, 1).valor, QStringLiteral("ANTIGO"));
    // Hidden files are listed too, so a temporary left by the abandoned write would show up here.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("anual.xlsx")});
    {
        Planilha p(caminho);
        p.texto(1, 1, QStringLiteral("NOVO"));
        p.salva();
    }
    EXPECT_EQ(LeitorXlsx(caminho).celula(1, 1).valor, QStringLiteral("NOVO"));
    // After a successful save the temporary it used is gone, leaving one file.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 1);
}

TEST(Planilha, AMissingFolderIsAnError)
{
    QTemporaryDir dir;
    // Building the Planilha itself throws when the folder is missing or the path is empty, before
    // any cell is written.
    EXPECT_THROW(Planilha{dir.filePath(QStringLiteral("nao/existe/x.xlsx"))}, ErroPlanilha);
    EXPECT_THROW(Planilha{QString()}, ErroPlanilha);
}

TEST(Planilha, OneExtension)
{
    // Each pair is an input path and the result ComExtensaoPlanilha must give. A .xls ending in
    // any case becomes .xlsx, and only the last ending is replaced. Any other ending gets .xlsx
    // appended, and an empty path stays empty.
    const char* casos[][2] = {
        {"/tmp/anual", "/tmp/anual.xlsx"},
        {"/tmp/anual.xls", "/tmp/anual.xlsx"},
        {"/tmp/anual.XLS", "/tmp/anual.xlsx"},
        {"/tmp/anual.xlsx", "/tmp/anual.xlsx"},
        {"/tmp/anual.xls.xls", "/tmp/anual.xls.xlsx"},
        {"/tmp/anual.txt", "/tmp/anual.txt.xlsx"},
        {"", ""},
    };
    for (const auto& c : casos)
        EXPECT_EQ(ComExtensaoPlanilha(QString::fromLatin1(c[0])), QString::fromLatin1(c[1])) << c[0];
}

TEST(Planilha, TemporaryWorkbooksAreNewFilesOpenedByTheDesktop)
{
    const QString a = CaminhoPlanilhaTemporaria(QStringLiteral("VIVEZ_Planilha"));
    const QString b = CaminhoPlanilhaTemporaria(QStringLiteral("VIVEZ_Planilha"));
    // Two calls with the same prefix must return different paths, so two exports in a row do not
    // share a file.
    EXPECT_NE(a, b);
    EXPECT_TRUE(a.endsWith(QStringLiteral(".xlsx")));
    QString aberto;
    // The opener is replaced by a lambda that records the path, so no program is launched. It is
    // cleared again before aberto, which the lambda captures by reference, goes out of scope.
    defineAbridorPlanilha([&](const QString& c) { aberto = c; return true; });
    EXPECT_TRUE(AbrePlanilha(a));
    defineAbridorPlanilha({});
    EXPECT_EQ(aberto, a);
    // Removing both paths cleans up whatever the calls created; QFile::remove just returns false
    // where no file exists.
    QFile::remove(a);
    QFile::remove(b);
}
