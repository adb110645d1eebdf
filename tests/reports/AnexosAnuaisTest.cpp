// The annual workbooks of the regional menu and the retention flags: rows
// worked out by hand from the fixture, read back from the written workbooks.
#include "app/SessaoPrograma.h"
#include "platform/ArquivoIni.h"
#include "reports/Anexo_ANUAIS.h"
#include "reports/ListasAnuais.h"
#include "reports/PlanilhasTeste.h"
#include "ui/UAguardeVista.h"

#include <QDateEdit>
#include <QGroupBox>
#include <QLineEdit>
#include <QTableView>

using namespace vivez;
using namespace vivez::teste;

namespace {

// Builds a QStringList from UTF-8 literals, so the expected rows can hold accented text such as
// "JOSÉ DA SILVA" and "FOLHA DA CÂMARA". An empty initializer list gives an empty list.
QStringList L(std::initializer_list<const char*> v)
{
    QStringList r;
    for (const char* s : v)
        r << QString::fromUtf8(s);
    return r;
}

// The fixture year: every workbook is opened for 01/01/2013 to 31/12/2013, and the forms are
// expected to show these two dates when they open.
const QDate Inicio(2013, 1, 1);
const QDate Fim(2013, 12, 31);

// A fixture on PlanilhasTeste, whose dm, caminho, linhas, executa and gravador the tests use. It
// adds a helper that writes one workbook and reads it back, and a reader of one allocation's
// retention flags.
class AnexosAnuaisTest : public PlanilhasTeste {
protected:
    // Abre is called before Escreve, since Escreve writes what Abre read for the year. The file is
    // saved before the reader opens it. When linhas is given, it receives the row count returned
    // by Escreve, which must also match Linhas(). Every call writes to the same anual.xlsx.
    LeitorXlsx gera(PlanilhaAnual& a, int* linhas = nullptr)
    {
        const QString arq = caminho(QStringLiteral("anual.xlsx"));
        a.Abre(*dm->Conexao, Inicio, Fim);
        Planilha p(arq);
        const int n = a.Escreve(p);
        p.salva();
        if (linhas) {
            *linhas = n;
            EXPECT_EQ(a.Linhas(), n);
        }
        return LeitorXlsx(arq);
    }
    // Reads the four retention flags of one allocation from RECDIS as the first row returned by
    // the fixture's linhas helper. The expectations read that row as its columns joined by "|"
    // with NULL shown as "<null>", e.g. "N|S|N|N".
    QString flagsDe(int ficha)
    {
        return linhas(QStringLiteral("SELECT INSS, PREV, IRRF, ISSQN FROM RECDIS WHERE FICHA = %1").arg(ficha)).value(0);
    }
};

// A row of the commitments workbook, its three date cells as "dd/MM/yyyy".
QStringList linhaEmpenhos(const LeitorXlsx& x, int linha)
{
    // Reads the first 29 cells of the row, then puts the three date columns 4 to 6 back as text
    // through dataCelula. The index is c - 1 because the list is zero-based while the cells count
    // from 1.
    QStringList r = x.linha(linha, 29);
    for (int c = 4; c <= 6; ++c)
        r[c - 1] = dataCelula(x, linha, c);
    return r;
}

} // namespace

// The document is formatted by its digit count alone. 11 digits take the CPF mask and 14 the CNPJ
// mask; every other length here (12, 13 or empty) gives an empty string.
TEST(PlanilhaEmpenhosAnualFormato, DocumentsByTheirLength)
{
    const char* casos[][2] = {{"01234567890", "012.345.678-90"}, {"01234567000189", "01.234.567/0001-89"},
                              {"012345678901", ""}, {"0123456789012", ""}, {"", ""}};
    for (const auto& c : casos)
        EXPECT_EQ(PlanilhaEmpenhosAnual::FormataCnpjCpf(QString::fromLatin1(c[0])), QString::fromLatin1(c[1])) << c[0];
}

// A mask with no digit, made only of blanks or only of underscores, gives an empty pattern.
// Otherwise blanks become underscores and "%" is appended, so "3.3.  .  .  " and "3.3.__.__.__"
// both give the LIKE pattern "3.3.__.__.__%".
TEST(PlanilhaEmpenhosAnualFormato, CategoryPatternByPrefix)
{
    const char* casos[][2] = {{" . .  .  .  ", ""}, {"_._.__.__.__", ""}, {"3.3.__.__.__", "3.3.__.__.__%"},
                              {"3.3.  .  .  ", "3.3.__.__.__%"}, {"3.1.90.11.__", "3.1.90.11.__%"}};
    for (const auto& c : casos)
        EXPECT_EQ(PlanilhaEmpenhosAnual::PadraoCategoria(QString::fromLatin1(c[0])), QString::fromLatin1(c[1])) << c[0];
}

// Writes every commitment event of the year with no category filter. It then checks the header
// row, each of the 29 cells of the 8 data rows, and three cell formats.
TEST_F(AnexosAnuaisTest, CommitmentsOfTheYearByCommitmentSubAndDate)
{
    PlanilhaEmpenhosAnual a(TipoEmpenhoAnual::Todos, QStringLiteral(" . .  .  .  "));
    int n = 0;
    const LeitorXlsx x = gera(a, &n);
    ASSERT_TRUE(x.ok()) << x.erro().toStdString();
    // Eight events, in this order: four of commitment 5, two of commitment 7 and two of the
    // carried-over commitment 9.
    EXPECT_EQ(n, 8);
    QStringList cab = a.Cabecalhos();
    EXPECT_EQ(x.linha(1, 29), cab);
    // Column 18 has an empty heading, yet the rows still fill it: "100" for commitment 5.
    EXPECT_EQ(cab[17], QString());

    // Columns 7 to 18, which every row of commitment 5 repeats. fimPapelaria holds columns 22 to
    // 29; the last of them is a history with a CR-LF break kept inside the cell.
    const QStringList papelaria = L({"01.234.567/0001-89", "PAPELARIA BOA VISTA LTDA", "2", "01", "04", "122", "0001",
                                     "2001", "30", "01", "001", "100"});
    const QStringList fimPapelaria = L({" 012/2013 ", " 031/2013 ", "850001", "001", "1234", "0001", "12345-6",
                                        "MATERIAL DE EXPEDIENTE\r\nPARA A SECRETARIA"});
    const QStringList jose = L({"012.345.678-90", "JOSÉ DA SILVA", "1", "01", "01", "031", "0002", "2002", "11", "", "", ""});
    const QStringList fimJose = L({"", "", "990001", "104", "0987", "0002", "55555-1", "FOLHA DA CÂMARA"});
    // The carried-over commitment shows José's document and name but leaves most of its
    // classification blank, and its columns 22 to 28 are empty.
    const QStringList resto = L({"012.345.678-90", "JOSÉ DA SILVA", "", "", "04", "122", "", "", "", "", "", ""});
    const QStringList fimResto = L({"", "", "", "", "", "", "", "RESTO"});
    // Joins six leading cells, twelve shared cells, three amounts in the order of the three date
    // columns and eight trailing cells into one 29-cell row.
    auto linha = [](std::initializer_list<const char*> ini, const QStringList& meio, std::initializer_list<const char*> valores,
                    const QStringList& fim) { return L(ini) + meio + L(valores) + fim; };
    // Each event lands in the date column of its kind: 4 for the commitment, 5 for the
    // liquidation, 6 for the payment. Its amount goes in the matching column 19 to 21. The
    // annulment of 20/03 is a commitment-date row carrying -200.
    const QList<QStringList> esperadas = {
        linha({"5", "0", "OR", "05/03/2013", "", ""}, papelaria, {"1500", "0", "0"}, fimPapelaria),
        linha({"5", "0", "OR", "20/03/2013", "", ""}, papelaria, {"-200", "0", "0"}, fimPapelaria),
        linha({"5", "1", "OR", "", "10/03/2013", ""}, papelaria, {"0", "1000", "0"}, fimPapelaria),
        linha({"5", "1", "OR", "", "", "15/03/2013"}, papelaria, {"0", "0", "1000"}, fimPapelaria),
        linha({"7", "0", "ES", "10/03/2013", "", ""}, jose, {"800", "0", "0"}, fimJose),
        // Liquidated and paid on one day: one row with both dates.
        linha({"7", "1", "ES", "", "12/03/2013", "12/03/2013"}, jose, {"0", "800", "800"}, fimJose),
        // The carried-over commitment's events of the year (its commitment is of 2012).
        linha({"9", "1", "XX", "", "05/03/2013", ""}, resto, {"0", "300", "0"}, fimResto),
        linha({"9", "1", "XX", "", "", "06/03/2013"}, resto, {"0", "0", "300"}, fimResto),
    };
    // Data rows start at row 2, since row 1 is the header.
    for (int i = 0; i < esperadas.size(); ++i)
        EXPECT_EQ(linhaEmpenhos(x, i + 2), esperadas[i]) << "row " << i + 2;
    // The header plus the eight event rows.
    EXPECT_EQ(x.ultimaLinha(), 9);
    // Amounts carry the money format and dates the date format. The document in column 7 is stored
    // as text, so its mask stays as written.
    EXPECT_EQ(x.celula(2, 19).formato, Planilha::FormatoValor);
    EXPECT_EQ(x.celula(2, 4).formato, Planilha::FormatoData);
    EXPECT_EQ(x.celula(2, 7).tipo, CelulaXlsx::Texto);
}

// Filters by commitment kind and by category mask, then compares only the commitment numbers in
// column 1 of each written row.
TEST_F(AnexosAnuaisTest, CommitmentsByKindAndCategory)
{
    struct Caso {
        TipoEmpenhoAnual tipo;
        const char* categoria;
        QStringList empenhos;
    };
    // Commitments 5 and 7 are the budgetary ones, and the fixture has no extra-budget one. The
    // pattern 3.1 matches only commitment 7's nature 3.1.90.11.
    const Caso casos[] = {
        {TipoEmpenhoAnual::Orcamentarios, " . .  .  .  ", L({"5", "5", "5", "5", "7", "7"})},
        {TipoEmpenhoAnual::ExtraOrcamentarios, " . .  .  .  ", {}},
        {TipoEmpenhoAnual::RestosAPagar, " . .  .  .  ", L({"9", "9"})},
        {TipoEmpenhoAnual::Todos, "3.1.__.__.__", L({"7", "7"})},
        // The carried-over commitment has no nature of its own: its former one counts.
        {TipoEmpenhoAnual::Todos, "3.3.90.39.__", L({"9", "9"})},
    };
    for (const Caso& c : casos) {
        PlanilhaEmpenhosAnual a(c.tipo, QString::fromLatin1(c.categoria));
        const LeitorXlsx x = gera(a);
        QStringList empenhos;
        // When only the header is written the loop never runs, which leaves the empty list the
        // extra-budget case expects.
        for (int l = 2; l <= x.ultimaLinha(); ++l)
            empenhos << x.celula(l, 1).valor;
        EXPECT_EQ(empenhos, c.empenhos) << int(c.tipo) << " " << c.categoria;
    }
}

// Writes the revenue workbook of the year and checks its 15 columns row by row, then the cell
// types and formats of the FPM row.
TEST_F(AnexosAnuaisTest, RevenueEntriesWithTheirDeductionsAndShares)
{
    PlanilhaReceitaAnual a;
    int n = 0;
    const LeitorXlsx x = gera(a, &n);
    EXPECT_EQ(n, 3);  // the deduction entry (9510) is left out
    EXPECT_EQ(x.linha(1, 15), a.Cabecalhos());
    // Amounts appear at two decimal places, so 300.0045 shows as 300 and 1300.0195 as 1300.02. The
    // reversal shows -100 in columns 6 and 10 and 100 in column 7.
    const QList<QStringList> esperadas = {
        L({"1112.02.00", " 04/02/2013", " 05/02/2013", " 20/02/2013", "IPTU 2013", "1000", "0", "0", "0", "1000",
           "001", "1234", "0001", "0_1_0001", "1"}),
        // FUNDEB deducted 400; health 15% = 300.0045; net 2000.03 - 400.006 - 300.0045 = 1300.0195.
        L({"1721.01.02", " 10/02/2013", " 10/02/2013", "", "FPM 1º DECÊNDIO", "2000.03", "0", "400", "300", "1300.02",
           "001", "1234", "0001", "0_1_0002", "1"}),
        L({"1112.02.00", " 20/02/2013", " 20/02/2013", " 20/02/2013", "ESTORNO IPTU", "-100", "100", "0", "0", "-100",
           "001", "1234", "0001", "0_1_0001", "1"}),
    };
    for (int i = 0; i < esperadas.size(); ++i)
        EXPECT_EQ(x.linha(i + 2, 15), esperadas[i]) << "row " << i + 2;
    // On row 3, the FPM entry, columns 6 to 10 carry the money format. Its date in column 2 is
    // text with its leading blank, and column 15 is an integer number.
    for (int c = 6; c <= 10; ++c)
        EXPECT_EQ(x.celula(3, c).formato, Planilha::FormatoValor) << c;
    EXPECT_EQ(x.celula(3, 2).tipo, CelulaXlsx::Texto);
    EXPECT_EQ(x.celula(3, 15).tipo, CelulaXlsx::Numero);
    EXPECT_EQ(x.celula(3, 15).formato, Planilha::FormatoInteiro);
}

// Writes the expense workbook and checks 25 columns per row: seven leading cells, three supplier
// cells, the history, three classification cells and eleven amounts.
TEST_F(AnexosAnuaisTest, ExpenseEventsWithTheWithholdingsOfTheirSubCommitment)
{
    PlanilhaDespesaAnual a;
    int n = 0;
    const LeitorXlsx x = gera(a, &n);
    EXPECT_EQ(n, 7);
    EXPECT_EQ(x.linha(1, 25), a.Cabecalhos());
    // The address is seven parts joined by ", ". When every part is empty, only the six separators
    // are left, as in José's row.
    const QStringList papelaria = L({"PAPELARIA BOA VISTA LTDA", "01234567000189",
                                     "RUA DA AURORA, 100, BOA VISTA, SALA 2, 50050000, RECIFE, PE"});
    const QStringList jose = L({"JOSÉ DA SILVA", "01234567890", ", , , , , , "});
    const QStringList classe5 = L({"02.001", "04.122.0001.2001", "3.3.90.30"});
    const QStringList classe7 = L({"01.001", "01.031.0002.2002", "3.1.90.11"});
    const char* historico5 = "MATERIAL DE EXPEDIENTE\r\nPARA A SECRETARIA";
    auto linha = [](std::initializer_list<const char*> ini, const QStringList& fornecedor, const char* historico,
                    const QStringList& classe, std::initializer_list<const char*> valores) {
        return L(ini) + fornecedor + QStringList{QString::fromUtf8(historico)} + classe + L(valores);
    };
    // Here the liquidation and payment of commitment 7 on one day take two rows, one per event.
    // Withholdings appear on both rows, but only the payment row has the net. For commitment 5 the
    // net is 1000 - 50 = 950, with the 10 not deducted. For commitment 7 it is 800 - 5 - 25 - 1 =
    // 769.
    const QList<QStringList> esperadas = {
        linha({"5", "0", " 05/03/2013", "", "", "", "O"}, papelaria, historico5, classe5,
              {"1500", "0", "0", "0", "0", "0", "0", "0", "0", "0", "1"}),
        linha({"5", "0", "", "", "", " 20/03/2013", "O"}, papelaria, historico5, classe5,
              {"0", "0", "0", "-200", "0", "0", "0", "0", "0", "0", "1"}),
        linha({"5", "1", "", " 10/03/2013", "", "", "O"}, papelaria, "LIQUIDAÇÃO NF 77", classe5,
              {"0", "1000", "0", "0", "0", "0", "50", "0", "10", "0", "1"}),
        // Net paid: the payment less the budget withholdings (COMP 'S') of its sub-commitment.
        linha({"5", "1", "", "", " 15/03/2013", "", "O"}, papelaria, "PAGAMENTO DA NF 77", classe5,
              {"0", "0", "1000", "0", "0", "0", "50", "0", "10", "950", "1"}),
        linha({"7", "0", " 10/03/2013", "", "", "", "E"}, jose, "FOLHA DA CÂMARA", classe7,
              {"800", "0", "0", "0", "0", "0", "0", "0", "0", "0", "2"}),
        linha({"7", "1", "", " 12/03/2013", "", "", "S"}, jose, "", classe7,
              {"0", "800", "0", "0", "0", "5", "25", "0", "1", "0", "2"}),
        linha({"7", "1", "", "", " 12/03/2013", "", "S"}, jose, "", classe7,
              {"0", "0", "800", "0", "0", "5", "25", "0", "1", "769", "2"}),
    };
    for (int i = 0; i < esperadas.size(); ++i) {
        EXPECT_EQ(x.linha(i + 2, 25), esperadas[i]) << "row " << i + 2;
    }
    // Row 5, the commitment row of commitment 7, shows the money format in all ten amount columns
    // 15 to 24.
    for (int c = 15; c <= 24; ++c)
        EXPECT_EQ(x.celula(5, c).formato, Planilha::FormatoValor) << c;
}

// Opens the expense list (true) and the revenue list (false) on the same database. It compares the
// allocations each one shows and the flag columns each one offers.
TEST_F(AnexosAnuaisTest, FlagListsOfEachForm)
{
    FlagsRetencao despesa(*dm->Conexao, true);
    despesa.Abre();
    FlagsRetencao receita(*dm->Conexao, false);
    receita.Abre();
    // Walks the list's query from First to Eof and collects the FICHA of each row in the query's
    // order.
    auto fichas = [](FlagsRetencao& f) {
        QStringList r;
        for (f.Q_FICHA_INSS.First(); !f.Q_FICHA_INSS.Eof(); f.Q_FICHA_INSS.Next())
            r << f.Q_FICHA_INSS.FieldByName(QStringLiteral("FICHA")).AsString();
        return r;
    };
    // Allocations that received a withholding, each once: extra-budget ones,
    // and on the expense list the ISS and IRRF revenues.
    EXPECT_EQ(fichas(despesa), L({"900", "901", "902"}));
    EXPECT_EQ(fichas(receita), L({"900", "901"}));
    // The expense list offers all four flags; the revenue list offers only INSS and PREV.
    EXPECT_EQ(despesa.Flags(), L({"INSS", "PREV", "IRRF", "ISSQN"}));
    EXPECT_EQ(receita.Flags(), L({"INSS", "PREV"}));
}

// A click toggles one flag of the current row and saves it, so a second click on PREV puts it back
// to N. On the expense list the three other flags are written as N. The revenue list leaves IRRF
// and ISSQN NULL.
TEST_F(AnexosAnuaisTest, AFlagClickSetsOneFlagAndSavesIt)
{
    FlagsRetencao f(*dm->Conexao, true);
    f.Abre();
    // Locate moves the list to allocation 900, the row that Clica acts on.
    ASSERT_TRUE(f.Q_FICHA_INSS.Locate(QStringLiteral("FICHA"), 900));
    EXPECT_TRUE(f.Clica(QStringLiteral("PREV")));
    EXPECT_EQ(flagsDe(900), QStringLiteral("N|S|N|N"));
    EXPECT_TRUE(f.Clica(QStringLiteral("PREV")));
    EXPECT_EQ(flagsDe(900), QStringLiteral("N|N|N|N"));
    // Not a flag: nothing.
    EXPECT_FALSE(f.Clica(QStringLiteral("NOMRE")));
    // The revenue list writes only its two flags.
    FlagsRetencao r(*dm->Conexao, false);
    r.Abre();
    ASSERT_TRUE(r.Q_FICHA_INSS.Locate(QStringLiteral("FICHA"), 901));
    EXPECT_TRUE(r.Clica(QStringLiteral("INSS")));
    EXPECT_EQ(flagsDe(901), QStringLiteral("S|N|<null>|<null>"));
    // None of these clicks showed a message.
    EXPECT_TRUE(gravador.mostradas().isEmpty());
}

// The list was read before the outside update, so its row is stale. The click is refused and the
// database keeps the other writer's value. One error message is shown, and the list is read again
// on the same allocation with no pending change, so the next click acts on the new row.
TEST_F(AnexosAnuaisTest, AFlagChangedMeanwhileIsNotOverwritten)
{
    FlagsRetencao f(*dm->Conexao, true);
    f.Abre();
    // Someone else sets INSS of 901 after the list was read.
    executa({"UPDATE RECDIS SET INSS = 'S' WHERE FICHA = 901"});
    ASSERT_TRUE(f.Q_FICHA_INSS.Locate(QStringLiteral("FICHA"), 901));
    EXPECT_FALSE(f.Clica(QStringLiteral("IRRF")));
    EXPECT_EQ(flagsDe(901), QStringLiteral("S|<null>|<null>|<null>"));
    ASSERT_EQ(gravador.mostradas().size(), 1);
    EXPECT_TRUE(gravador.mostradas()[0].texto.startsWith(QStringLiteral("Atenção: O seguinte erro ocorreu: \n\n")));
    EXPECT_TRUE(gravador.mostradas()[0].texto.endsWith(QStringLiteral("\n\nOperação Cancelada !!!")));
    // The list shows what the database holds, on the same allocation, with nothing pending.
    EXPECT_EQ(f.Q_FICHA_INSS.FieldByName(QStringLiteral("FICHA")).AsInteger(), 901);
    EXPECT_EQ(f.Q_FICHA_INSS.FieldByName(QStringLiteral("INSS")).AsString(), QStringLiteral("S"));
    EXPECT_EQ(f.Q_FICHA_INSS.ChangeCount(), 0);
    // A click on the row as it is now is saved.
    gravador.limpa();
    EXPECT_TRUE(f.Clica(QStringLiteral("IRRF")));
    EXPECT_EQ(flagsDe(901), QStringLiteral("N|N|S|N"));
    EXPECT_TRUE(gravador.mostradas().isEmpty());
}

// Checks, in order: the path before the start date; an error on a missing folder that keeps the
// form open with no visible wait window; and a successful save. The save closes the form, fixes
// the extension and stores the path for the next form.
TEST_F(AnexosAnuaisTest, CommitmentsFormChecksSavesAndKeepsThePath)
{
    TFRMANEXO_ANUAIS f(SessaoDoPrograma());
    setTag(&f, 99);
    f.show();
    // The form opens on option 3, with the year's dates and an empty path.
    EXPECT_EQ(f.rdIndice(), 3);
    EXPECT_EQ(DataDoEdit(f.EvIni), Inicio);
    EXPECT_EQ(DataDoEdit(f.EvFim), Fim);
    EXPECT_TRUE(f.pArquivo->isVisible());
    EXPECT_TRUE(f.edCaminho->text().isEmpty());

    clica(&f, QStringLiteral("btnimprimi"));
    EXPECT_EQ(gravador.textos(), QStringList{QStringLiteral("Aviso | Caminho do Arquivo não Informado ou Inválido.")});

    gravador.limpa();
    f.edCaminho->setText(caminho(QStringLiteral("anual")));
    // A null QDate makes the start date invalid while the path is now set, so the date message is
    // the one shown.
    DefineDataEdit(f.EvIni, QDate());
    clica(&f, QStringLiteral("btnimprimi"));
    EXPECT_EQ(gravador.textos(), QStringList{QStringLiteral("Erro | Data Inicial Inválida!")});

    // A folder that does not exist: the error, no wait window left, the form stays.
    gravador.limpa();
    DefineDataEdit(f.EvIni, Inicio);
    f.edCaminho->setText(caminho(QStringLiteral("nao/existe/anual")));
    clica(&f, QStringLiteral("btnimprimi"));
    ASSERT_EQ(gravador.mostradas().size(), 1);
    EXPECT_EQ(gravador.mostradas()[0].icone, IconeMensagem::Erro);
    EXPECT_TRUE(f.isVisible());
    // Any wait window the form created must be hidden again after the failure.
    for (auto* w : f.findChildren<TfrmAguardeVista*>())
        EXPECT_FALSE(w->isVisible());

    // Saved with one extension; the form closes and keeps the path.
    gravador.limpa();
    f.edCaminho->setText(caminho(QStringLiteral("anual.xls")));
    clica(&f, QStringLiteral("btnimprimi"));
    // The typed ".xls" is replaced, giving "anual.xlsx" and not "anual.xls.xlsx".
    const QString arq = caminho(QStringLiteral("anual.xlsx"));
    EXPECT_EQ(gravador.textos(), QStringList{QStringLiteral("Informação | Arquivo Criado com Sucesso:\n\n") + arq});
    EXPECT_FALSE(f.isVisible());
    // Nine rows, the same workbook as the first commitments test: the header and eight events.
    EXPECT_EQ(LeitorXlsx(arq).ultimaLinha(), 9);
    // The saved path is stored under VIVEZ / CAMINHO_ANUAIS in the parameters file, and a new form
    // shows it in its path field.
    EXPECT_EQ(ArquivoIni(TFRMANEXO_ANUAIS::CaminhoParametros()).leTexto(QStringLiteral("VIVEZ"), QStringLiteral("CAMINHO_ANUAIS")), arq);
    TFRMANEXO_ANUAIS outra(SessaoDoPrograma());
    setTag(&outra, 99);
    outra.show();
    EXPECT_EQ(outra.edCaminho->text(), arq);
}

// The revenue form keeps the retention panel hidden, while the expense form shows it with its
// grid. Each form writes its workbook through its own buttons.
TEST_F(AnexosAnuaisTest, ListFormsAndTheirFlagGrid)
{
    TFRMANEXO_ANUAIS_II receita(SessaoDoPrograma());
    setTag(&receita, 99);
    // Replaces the file dialog, so btnAbrir takes this path without user input. The ".xls" is
    // shown as ".xlsx".
    receita.EscolheArquivo = [this] { return caminho(QStringLiteral("receita.xls")); };
    receita.show();
    EXPECT_EQ(receita.windowTitle(), QStringLiteral("TCE - PE "));
    EXPECT_FALSE(receita.Panel6->isVisible());
    EXPECT_TRUE(receita.edCaminho->text().isEmpty());
    clica(&receita, QStringLiteral("btnAbrir"));
    EXPECT_EQ(receita.edCaminho->text(), caminho(QStringLiteral("receita.xlsx")));
    clica(&receita, QStringLiteral("RzBitBtn1"));
    // The header plus the three revenue rows.
    EXPECT_EQ(LeitorXlsx(caminho(QStringLiteral("receita.xlsx"))).ultimaLinha(), 4);

    TFRMANEXO_ANUAIS_III despesa(SessaoDoPrograma());
    setTag(&despesa, 99);
    despesa.show();
    EXPECT_EQ(despesa.windowTitle(), QStringLiteral("TCE - PE"));
    EXPECT_TRUE(despesa.Panel6->isVisible());
    QAbstractItemModel* m = despesa.DBGrid1->model();
    // One grid row per allocation of the expense list: 900, 901 and 902.
    ASSERT_EQ(m->rowCount(), 3);
    QStringList titulos;
    for (int c = 0; c < m->columnCount(); ++c)
        titulos << m->headerData(c, Qt::Horizontal).toString();
    // The PREV flag is titled RPPS in the grid.
    EXPECT_EQ(titulos, L({"INSS", "RPPS", "IRRF", "ISSQN", "FICHA", "Descrição da Ficha"}));
    // A click on ISSQN of the first row (900) sets it; a click on its name does nothing.
    despesa.DBGrid1CellClick(0, 3);
    EXPECT_EQ(flagsDe(900), QStringLiteral("N|N|N|S"));
    despesa.DBGrid1CellClick(0, 5);
    EXPECT_EQ(flagsDe(900), QStringLiteral("N|N|N|S"));

    // A start after the end is told when the end is left.
    gravador.limpa();
    DefineDataEdit(despesa.EvIni, QDate(2013, 6, 1));
    DefineDataEdit(despesa.EvFim, QDate(2013, 5, 1));
    // Called directly, as leaving the end date would be, with the start one month after the end.
    despesa.EvFimExit();
    EXPECT_EQ(gravador.textos().value(0), QStringLiteral("VIV-EZ | A Data Inicial não deve ser posterior a Data Final"));
}

// Items 4 to 6 open the three forms in the order of classes. Each form is intercepted when shown:
// its start date is read and it is closed by its own button. Item 3 opens nothing.
TEST_F(AnexosAnuaisTest, TheRegionalMenuItemsOpenTheirFormForTheYear)
{
    const char* classes[] = {"vivez::TFRMANEXO_ANUAIS", "vivez::TFRMANEXO_ANUAIS_II", "vivez::TFRMANEXO_ANUAIS_III"};
    for (int item = 4; item <= 6; ++item) {
        QDate inicio;
        AoMostrarClasse fecha(classes[item - 4], [&inicio](QWidget* w) {
            inicio = DataDoEdit(static_cast<TFormAnexoAnual*>(w)->EvIni);
            clica(w, QStringLiteral("btnFechar"));
        });
        // Returns true once the item's form was opened.
        EXPECT_TRUE(AbreAnexoAnual(SessaoDoPrograma(), item, nullptr));
        EXPECT_TRUE(fecha.feito()) << item;
        EXPECT_EQ(inicio, Inicio) << item;
    }
    EXPECT_FALSE(AbreAnexoAnual(SessaoDoPrograma(), 3, nullptr));
}
