// The spreadsheet of the expense execution: rows worked out by hand from the
// fixture, read back from the written workbook.
#include "app/SessaoPrograma.h"
#include "platform/Meses.h"
#include "reports/PlanilhaDespesa.h"
#include "reports/PlanilhasTeste.h"
#include "reports/UPlanilhaExecel.h"
#include "ui/LocalizaEmpresa.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QValidator>

using namespace vivez;
using namespace vivez::teste;

namespace {

// A row of the workbook as text, its four date cells as "dd/MM/yyyy".
QStringList linhaDespesa(const LeitorXlsx& x, int linha)
{
    // Date cells hold serial numbers, so the raw text of columns 3..6 is replaced by dd/MM/yyyy.
    // Empty cells become empty strings. r is 0-based while columns are 1-based, hence c - 1.
    QStringList r = x.linha(linha, 32);
    for (int c = 3; c <= 6; ++c)
        r[c - 1] = dataCelula(x, linha, c);
    return r;
}

// Builds the list from UTF-8 literals so accented expected texts compare correctly.
QStringList L(std::initializer_list<const char*> v)
{
    QStringList r;
    for (const char* s : v)
        r << QString::fromUtf8(s);
    return r;
}

// The columns of the supplier, the history and the classification of
// commitment 5, and of commitment 7.
const char* const Papelaria[] = {"PAPELARIA BOA VISTA LTDA", "01234567000189", "RUA DA AURORA", "100", "BOA VISTA", "RECIFE", "PE"};

// Every workbook goes to the same despesa.xlsx in the fixture's folder, so each call to gera
// replaces the previous one.
class PlanilhaDespesaTest : public PlanilhasTeste {
protected:
    // The order matters: Prepara sets the query from the options, then Open, Escreve and salva.
    // The reader opens the file only after salva, so it sees the finished workbook. The optional
    // count is of events, not sheet rows.
    LeitorXlsx gera(const OpcoesPlanilhaDespesa& o, int* eventos = nullptr)
    {
        const QString arq = caminho(QStringLiteral("despesa.xlsx"));
        Consulta q(dm->Conexao.get());
        PlanilhaDespesa::Prepara(q, o);
        q.Open();
        Planilha p(arq);
        const int n = PlanilhaDespesa::Escreve(q, p);
        p.salva();
        if (eventos)
            *eventos = n;
        return LeitorXlsx(arq);
    }
    // March 2013: 01/03/2013 to 31/03/2013, as the first test below checks.
    OpcoesPlanilhaDespesa marco() const
    {
        OpcoesPlanilhaDespesa o;
        const Periodo p = MesCalendario(3, 2013);
        o.inicio = p.inicio;
        o.fim = p.fim;
        return o;
    }
};

// One expected row in column order: number, sub, four dates, kind, seven supplier columns,
// history, four classification columns, ten amounts and three final columns. That is
// 2+4+1+7+1+4+10+3 = 32 cells.
QStringList evento(const char* nempg, const char* sub, const char* datas[4], const char* tipo,
                   const QStringList& fornecedor, const char* historico, const QStringList& classes,
                   const QStringList& valores, const QStringList& finais)
{
    // The number, sub, dates and kind are ASCII; only the history is decoded as UTF-8, since it
    // may carry accents.
    QStringList r{QString::fromLatin1(nempg), QString::fromLatin1(sub)};
    for (int i = 0; i < 4; ++i)
        r << QString::fromLatin1(datas[i]);
    r << QString::fromLatin1(tipo) << fornecedor << QString::fromUtf8(historico) << classes << valores << finais;
    return r;
}

} // namespace

TEST(PlanilhaDespesaPeriodo, AMonthFromItsFirstToItsLastDay)
{
    struct Caso { int mes, ano; const char* ini; const char* fim; };
    // February 2012 is a leap month and ends on the 29th, 2013 on the 28th. December ends on the
    // 31st, with no spill into the next year.
    const Caso casos[] = {{3, 2013, "01/03/2013", "31/03/2013"}, {2, 2012, "01/02/2012", "29/02/2012"},
                          {2, 2013, "01/02/2013", "28/02/2013"}, {12, 2013, "01/12/2013", "31/12/2013"}};
    for (const Caso& c : casos) {
        const Periodo p = MesCalendario(c.mes, c.ano);
        EXPECT_EQ(p.inicio.toString("dd/MM/yyyy"), QString::fromLatin1(c.ini));
        EXPECT_EQ(p.fim.toString("dd/MM/yyyy"), QString::fromLatin1(c.fim));
    }
}

TEST_F(PlanilhaDespesaTest, EveryEventOfTheMonthUnderItsEntity)
{
    int eventos = 0;
    const LeitorXlsx x = gera(marco(), &eventos);
    ASSERT_TRUE(x.ok()) << x.erro().toStdString();
    EXPECT_EQ(eventos, 10);
    // Thirteen rows: the header, two entity rows and the ten events.
    EXPECT_EQ(x.ultimaLinha(), 13);

    // Headers in bold, with their widths.
    EXPECT_EQ(x.linha(1, 32), PlanilhaDespesa::Cabecalhos());
    for (int c = 1; c <= 32; ++c)
        EXPECT_TRUE(x.celula(1, c).negrito) << c;
    // Column 8 is the supplier name and column 15 the history; both widths are checked to within
    // 0.01.
    EXPECT_NEAR(x.largura(8), 52.71, 0.01);
    EXPECT_NEAR(x.largura(15), 70.71, 0.01);

    QStringList papelaria;
    for (const char* s : Papelaria)
        papelaria << QString::fromUtf8(s);
    const QStringList jose = L({"JOSÉ DA SILVA", "01234567890", "", "", "", "", ""});
    const QStringList classe5 = L({"02.001", "04.122", "04.122.0001.2001", "3.3.90.30"});
    const QStringList classe7 = L({"01.001", "01.031", "01.031.0002.2002", "3.1.90.11"});
    // Pads to the ten amount columns with "0". valores({"1500"}) puts 1500 in the first amount
    // column and zero in the other nine.
    auto valores = [](std::initializer_list<const char*> v) {
        QStringList r = L(v);
        while (r.size() < 10)
            r << QStringLiteral("0");
        return r;
    };
    // Each array places the event's date in one of the four date columns, columns 3 to 6:
    // emission, liquidation, payment, then annulment.
    const char* emp[4] = {"05/03/2013", "", "", ""};
    const char* anu[4] = {"", "", "", "20/03/2013"};
    const char* liq[4] = {"", "10/03/2013", "", ""};
    const char* pag[4] = {"", "", "15/03/2013", ""};
    const char* emp7[4] = {"10/03/2013", "", "", ""};
    const char* liq7[4] = {"", "12/03/2013", "", ""};
    const char* pag7[4] = {"", "", "12/03/2013", ""};
    // The fixture's history has CR LF between "EXPEDIENTE" and "PARA". In the sheet the break is
    // gone and the two words meet with no blank.
    const char* historico5 = "MATERIAL DE EXPEDIENTEPARA A SECRETARIA";

    // An entity row fills only its first cell, "ENTIDADE: " plus the name; the other 31 stay
    // empty.
    QStringList entidade1(32), entidade2(32);
    entidade1[0] = QStringLiteral("ENTIDADE: PREFEITURA MUNICIPAL");
    entidade2[0] = QStringLiteral("ENTIDADE: CÂMARA MUNICIPAL");
    // Commitment 5's annulment of 20/03 comes before its sub 1 liquidation of 10/03, so rows are
    // not in plain date order. Split 1 (600 with discount 50) gives a row of 50 in the ninth
    // amount column. A second row then carries the gross 600 and the net 550.
    const QList<QStringList> esperadas = {
        entidade1,
        evento("5", "0", emp, "O", papelaria, historico5, classe5, valores({"1500"}), L({"012/2013", "", ""})),
        evento("5", "0", anu, "O", papelaria, "ANULAÇÃO PARCIAL", classe5, valores({"0", "0", "0", "-200"}), L({"", "", ""})),
        evento("5", "1", liq, "O", papelaria, historico5, classe5, valores({"0", "1000"}), L({"012/2013", "", ""})),
        // The discount of a payment split, then its gross and net payment.
        evento("5", "1", pag, "O", papelaria, historico5, classe5, valores({"0", "0", "0", "0", "0", "0", "0", "0", "50", "0"}),
               L({"012/2013", "100", "0001"})),
        evento("5", "1", pag, "O", papelaria, historico5, classe5, valores({"0", "0", "600", "0", "0", "0", "0", "0", "0", "550"}),
               L({"012/2013", "100", "0001"})),
        // Two splits equal in every column are two rows.
        evento("5", "1", pag, "O", papelaria, historico5, classe5, valores({"0", "0", "200", "0", "0", "0", "0", "0", "0", "200"}),
               L({"012/2013", "101", "0001"})),
        evento("5", "1", pag, "O", papelaria, historico5, classe5, valores({"0", "0", "200", "0", "0", "0", "0", "0", "0", "200"}),
               L({"012/2013", "101", "0001"})),
        entidade2,
        evento("7", "0", emp7, "E", jose, "FOLHA DA CÂMARA", classe7, valores({"800"}), L({"", "", ""})),
        evento("7", "1", liq7, "E", jose, "FOLHA DA CÂMARA", classe7, valores({"0", "800"}), L({"", "", ""})),
        evento("7", "1", pag7, "E", jose, "FOLHA DA CÂMARA", classe7, valores({"0", "0", "800", "0", "0", "0", "0", "0", "0", "800"}),
               L({"", "102", "0002"})),
    };
    // Expected row i sits on sheet row i + 2, under the header.
    for (int i = 0; i < esperadas.size(); ++i)
        EXPECT_EQ(linhaDespesa(x, i + 2), esperadas[i]) << "row " << i + 2;

    // The entity rows are bold; codes and documents are texts, amounts numbers with two decimals.
    EXPECT_TRUE(x.celula(2, 1).negrito);
    // Row 10 is the chamber's entity row: header, entity row and seven events of entity 1 fill
    // rows 1 to 9.
    EXPECT_TRUE(x.celula(10, 1).negrito);
    EXPECT_FALSE(x.celula(3, 1).negrito);
    // Row 7 is a payment. Its codes and document numbers are text cells, so values such as account
    // "0001" keep their leading zeros.
    for (int c : {1, 2, 9, 16, 17, 18, 19, 31, 32})
        EXPECT_EQ(x.celula(7, c).tipo, CelulaXlsx::Texto) << c;
    for (int c = 20; c <= 29; ++c) {
        EXPECT_EQ(x.celula(7, c).tipo, CelulaXlsx::Numero) << c;
        EXPECT_EQ(x.celula(7, c).formato, Planilha::FormatoValor) << c;
    }
    // Row 3, column 3 is the emission date of commitment 5.
    EXPECT_EQ(x.celula(3, 3).formato, Planilha::FormatoData);
}

TEST_F(PlanilhaDespesaTest, OneEntityHasOneEntityRow)
{
    OpcoesPlanilhaDespesa o = marco();
    o.empresa = 2;
    const LeitorXlsx x = gera(o);
    EXPECT_EQ(x.celula(2, 1).valor, QStringLiteral("ENTIDADE: CÂMARA MUNICIPAL"));
    EXPECT_EQ(x.celula(3, 1).valor, QStringLiteral("7"));
    // Only the chamber: header, its entity row and the three events of commitment 7 end on row 5.
    EXPECT_EQ(x.ultimaLinha(), 5);
}

TEST_F(PlanilhaDespesaTest, OnlyPaymentsLeavesTheOtherDatesEmpty)
{
    OpcoesPlanilhaDespesa o = marco();
    o.somentePagamentos = true;
    int eventos = 0;
    const LeitorXlsx x = gera(o, &eventos);
    // Five payment events: four of commitment 5 and one of commitment 7.
    EXPECT_EQ(eventos, 5);
    for (int l = 2; l <= x.ultimaLinha(); ++l) {
        // Entity rows have no dates and are skipped by their prefix.
        if (x.celula(l, 1).valor.startsWith(QStringLiteral("ENTIDADE")))
            continue;
        EXPECT_FALSE(dataCelula(x, l, 5).isEmpty()) << l;
        for (int c : {3, 4, 6})
            EXPECT_EQ(x.celula(l, c).tipo, CelulaXlsx::Vazia) << l << "," << c;
    }
}

TEST_F(PlanilhaDespesaTest, CarriedOverCommitmentsOnlyWhenAsked)
{
    OpcoesPlanilhaDespesa o = marco();
    o.empresa = 1;
    // ContaLinhas counts without writing a workbook. Entity 1 has 7 events in March. Asking for
    // carried-over commitments adds commitment 9's row, giving 8.
    EXPECT_EQ(PlanilhaDespesa::ContaLinhas(*dm->Conexao, o), 7);
    o.restos = true;
    EXPECT_EQ(PlanilhaDespesa::ContaLinhas(*dm->Conexao, o), 8);
    const LeitorXlsx x = gera(o);
    // The carried-over commitment 9: its former unit, programme and nature, kind "R".
    const QStringList l = linhaDespesa(x, 10);
    // With only entity 1 and eight events, rows 3 to 10 are events, so the carried-over row comes
    // last.
    EXPECT_EQ(l.mid(0, 7), L({"9", "1", "", "05/03/2013", "", "", "R"}));
    // Cells 16 to 19 take the former unit, programme and nature from CODLO_ANT, CFPRO_ANT and
    // CATEC_ANT. "04.122" is ficha 30's function and subfunction. Cell 21 is the second amount
    // column, liquidation.
    EXPECT_EQ(l.mid(15, 4), L({"03.002", "04.122", "10.301.0003.2003", "3.3.90.39.01"}));
    EXPECT_EQ(l[20], QStringLiteral("300"));
}

TEST_F(PlanilhaDespesaTest, FormAsksForAMonthOrAPeriod)
{
    TFrmPlanilhaExecel f(SessaoDoPrograma());
    f.show();
    clica(&f, QStringLiteral("BitPlanilha"));
    // gravador holds the messages the form showed; exactly one is expected, the request for a
    // month or period.
    ASSERT_EQ(gravador.mostradas().size(), 1);
    EXPECT_EQ(gravador.textos().value(0), QStringLiteral("Atenção | Escolha o Mês de Referência ou Informe um Período !"));
    EXPECT_EQ(gravador.mostradas()[0].icone, IconeMensagem::Informacao);
    // One date typed and no month: the same.
    gravador.limpa();
    f.evDataIni->setDate(QDate(2013, 3, 1));
    clica(&f, QStringLiteral("BitPlanilha"));
    EXPECT_EQ(gravador.mostradas().size(), 1);
    // No workbook path was recorded, so nothing was exported.
    EXPECT_TRUE(f.ultimaPlanilha().isEmpty());
}

TEST_F(PlanilhaDespesaTest, FormOpensTheWorkbookUnsaved)
{
    QString aberta;
    // The replacement records the path instead of opening the workbook. It is reset with {} before
    // the ASSERT below, so an early return cannot leave it in place.
    defineAbridorPlanilha([&](const QString& c) { aberta = c; return true; });
    TFrmPlanilhaExecel f(SessaoDoPrograma());
    f.show();
    preenche(&f, QStringLiteral("cbMesRef"), QStringLiteral("02 - Fevereiro"));
    // Choosing the month fills the dates with February's first and last day, the 28th in 2013.
    EXPECT_EQ(f.sDtIni, QDate(2013, 2, 1));
    EXPECT_EQ(f.sDtFim, QDate(2013, 2, 28));
    // February has no event.
    clica(&f, QStringLiteral("BitPlanilha"));
    EXPECT_EQ(gravador.textos(), QStringList{QStringLiteral("VIV-EZ | Sem Dados para Exportar...")});
    // With no data the opener is never called.
    EXPECT_TRUE(aberta.isEmpty());
    // A typed period goes before the month.
    gravador.limpa();
    // The typed dates win over the chosen month. Entity 2 limits the sheet to the chamber, hence
    // the last row 5.
    f.evDataIni->setDate(QDate(2013, 3, 1));
    f.evDataFim->setDate(QDate(2013, 3, 31));
    f.edEmpresa->setText(QStringLiteral("2"));
    clica(&f, QStringLiteral("BitPlanilha"));
    defineAbridorPlanilha({});
    EXPECT_EQ(gravador.textos(), QStringList{QStringLiteral("VIV-EZ | Fim da Exportação!, Salve o Arquivo.")});
    ASSERT_FALSE(aberta.isEmpty());
    EXPECT_EQ(aberta, f.ultimaPlanilha());
    EXPECT_TRUE(aberta.endsWith(QStringLiteral(".xlsx")));
    const LeitorXlsx x(aberta);
    EXPECT_EQ(x.celula(2, 1).valor, QStringLiteral("ENTIDADE: CÂMARA MUNICIPAL"));
    EXPECT_EQ(x.ultimaLinha(), 5);
    // The wait label and the progress bar are hidden again once the export ends.
    EXPECT_FALSE(f.lblAtencao->isVisible());
    EXPECT_FALSE(f.ProgressBar->isVisible());
    // The workbook lies outside the fixture's folder, so it is deleted here.
    QFile::remove(aberta);
}

TEST_F(PlanilhaDespesaTest, AFailedWorkbookIsSaidAndLeavesNoWaitLabel)
{
    // isNull tells an unset TMPDIR from one set to an empty value, so the restore below can unset
    // it again.
    const QByteArray antes = qgetenv("TMPDIR");
    // A temporary folder that is a file: the workbook cannot be written.
    QFile arquivo(caminho(QStringLiteral("arquivo")));
    ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly));
    arquivo.close();
    // With TMPDIR naming a regular file, no file can be created beneath it, so saving the workbook
    // fails.
    qputenv("TMPDIR", QFile::encodeName(arquivo.fileName()));
    bool aberta = false;
    defineAbridorPlanilha([&](const QString&) { aberta = true; return true; });
    TFrmPlanilhaExecel f(SessaoDoPrograma());
    f.show();
    preenche(&f, QStringLiteral("cbMesRef"), QStringLiteral("03 - Março"));
    clica(&f, QStringLiteral("BitPlanilha"));
    defineAbridorPlanilha({});
    // Restores TMPDIR as it was, unsetting it when it had no value, before anything is checked.
    if (antes.isNull())
        qunsetenv("TMPDIR");
    else
        qputenv("TMPDIR", antes);
    // The program's message, then which folder could not be written and why.
    EXPECT_EQ(gravador.textos(), QStringList{QStringLiteral("VIV-EZ | \\Ocorreu erro ao executar a transferência\\\n\n"
                                                            "Não foi possível gravar em %1: uma parte do caminho não é "
                                                            "uma pasta.")
                                                 .arg(arquivo.fileName())});
    // A failed workbook is never handed to the opener.
    EXPECT_FALSE(aberta);
    EXPECT_FALSE(f.lblAtencao->isVisible());
    EXPECT_FALSE(f.ProgressBar->isVisible());
}

TEST_F(PlanilhaDespesaTest, TheEntityComesFromTheLookup)
{
    TFrmPlanilhaExecel f(SessaoDoPrograma());
    f.show();
    // When a widget of that class is shown, the lambda runs: it moves the lookup to EMPRESA 2 and
    // presses OK. feito tells whether it ran.
    AoMostrarClasse escolhe("vivez::TFrmPesquisaEmpresa", [](QWidget* w) {
        auto* p = static_cast<TFrmPesquisaEmpresa*>(w);
        p->cdsLocEmpresa.Locate(QStringLiteral("EMPRESA"), 2);
        clica(w, QStringLiteral("btnOk"));
    });
    clica(&f, QStringLiteral("btnEntidade"));
    EXPECT_TRUE(escolhe.feito());
    EXPECT_EQ(f.edEmpresa->text(), QStringLiteral("2"));
    EXPECT_EQ(f.lblNome->text(), QStringLiteral("CÂMARA MUNICIPAL"));
    // Only a code can be typed.
    QString digitado = QStringLiteral("1 OR 1=1");
    int pos = 0;
    ASSERT_TRUE(f.edEmpresa->validator());
    EXPECT_EQ(f.edEmpresa->validator()->validate(digitado, pos), QValidator::Invalid);
}
