// The fiscal-responsibility reports on small current and previous year
// databases: net current revenue and personnel expense checked against sums
// worked out by hand, every printed cell of the net current revenue under its
// own month (also run from its menu on a session over both years), their row
// files, computed and period files, and both run from their menu with every
// text printed whole.
#include "DemoGrande.h"
#include "app/SessaoPrograma.h"
#include "common/BancoTeste.h"
#include "common/ComandosBanco.h"
#include "common/TextoInteiro.h"
#include "data/BaseDados.h"
#include "common/NomeCaso.h"
#include "data/Conexao.h"
#include "data/Configuracao.h"
#include "data/ProgramaTeste.h"
#include "platform/ClientDataSet.h"
#include "platform/Mensagens.h"
#include "platform/Meses.h"
#include "platform/report/Relatorio.h"
#include "reports/ImpAnexo10.h"
#include "reports/ImpAnexo3.h"
#include "reports/uPE_ANEXOS.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>

using namespace vivez;
using teste::executa;

namespace {

Dinheiro d(const char* texto) { return *Dinheiro::DeTexto(QString::fromLatin1(texto)); }

// The rows of a page: the texts printed at one height, left to right, joined
// by " | " (blank texts left out).
QStringList linhasDaPagina(const Documento& doc, int pagina)
{
    std::vector<const ItemColocado*> itens;
    for (const ItemColocado& i : doc.paginas[size_t(pagina)].itens)
        if (i.tipo == TipoItem::Texto && !i.texto.trimmed().isEmpty())
            itens.push_back(&i);
    auto altura = [](const ItemColocado* i) { return qRound(i->area.top() * 10); };
    std::stable_sort(itens.begin(), itens.end(), [&](const ItemColocado* a, const ItemColocado* b) {
        return altura(a) != altura(b) ? altura(a) < altura(b) : a->area.left() < b->area.left();
    });
    QStringList linhas;
    int ultima = -1;
    for (const ItemColocado* i : itens) {
        if (linhas.isEmpty() || altura(i) != ultima)
            linhas << i->texto;
        else
            linhas.last() += QStringLiteral(" | ") + i->texto;
        ultima = altura(i);
    }
    return linhas;
}

// The item of a component that printed `texto` on a page.
const ItemColocado* itemCom(const Documento& doc, const char* componente, const QString& texto, int pagina = 0)
{
    for (const Achado& a : doc.procura(QLatin1String(componente)))
        if (a.pagina == pagina && a.item->texto == texto)
            return a.item;
    ADD_FAILURE() << componente << " never printed " << texto.toStdString() << " on page " << pagina;
    return nullptr;
}

std::vector<int> paginasDe(const Documento& doc, const char* componente)
{
    std::vector<int> r;
    for (const Achado& a : doc.procura(QLatin1String(componente)))
        r.push_back(a.pagina);
    return r;
}

// `deCima` prints right above `de_baixo`, over the same column.
void expectSobre(const ItemColocado* deCima, const ItemColocado* deBaixo)
{
    ASSERT_TRUE(deCima && deBaixo);
    EXPECT_DOUBLE_EQ(deCima->area.left(), deBaixo->area.left()) << deCima->texto.toStdString();
    EXPECT_DOUBLE_EQ(deCima->area.width(), deBaixo->area.width()) << deCima->texto.toStdString();
    EXPECT_LE(deCima->area.bottom(), deBaixo->area.top()) << deCima->texto.toStdString();
    EXPECT_GT(deCima->area.bottom() + 1, deBaixo->area.top()) << deCima->texto.toStdString();
}

class Lrf : public ::testing::Test {
protected:
    void SetUp() override
    {
        con.setDatabaseName(BancoTeste::conexao(banco.caminhoContabil()));
        ant.setDatabaseName(BancoTeste::conexao(bancoAnt.caminhoContabil()));
        pasta = dir.path() + QLatin1Char('/');
    }
    BancoTeste banco;
    BancoTeste bancoAnt;
    Conexao con{QStringLiteral("lrf")};
    Conexao ant{QStringLiteral("lrfAnt")};
    QTemporaryDir dir;
    QString pasta;
};

// ---- net current revenue ----------------------------------------------------

class ReceitaLiquidaTeste : public Lrf {
protected:
    void SetUp() override
    {
        Lrf::SetUp();
        const QStringList comum = {
            "INSERT INTO VINCODIGO (VINGRUPO, VINCODIGO, CLASSE) VALUES ('001', '001', 'D')",
            "INSERT INTO VINCODIGO (VINGRUPO, VINCODIGO, CLASSE, TIPO) VALUES ('002', '001', 'A', 'A')",
            "INSERT INTO VINCODIGO (VINGRUPO, VINCODIGO, CLASSE, TIPO) VALUES ('002', '002', 'A', 'F')",
            "INSERT INTO VINCODIGO (VINGRUPO, VINCODIGO, CLASSE) VALUES ('001', '002', 'L')",
            "INSERT INTO RECDIS (FICHA, CODRE, VINGRUPO, VINCODIGO) VALUES (1, '1112.02.00', '001', '001')",
            "INSERT INTO RECDIS (FICHA, CODRE, VINGRUPO, VINCODIGO) VALUES (2, '1113.05.00', '002', '001')",
            "INSERT INTO RECDIS (FICHA, CODRE, VINGRUPO, VINCODIGO) VALUES (3, '1722.01.00', '002', '002')",
            "INSERT INTO RECDIS (FICHA, CODRE, VINGRUPO, VINCODIGO, TIPO) VALUES (4, '1710.10.00', '001', '001', 'TI')",
            "INSERT INTO RECDIS (FICHA, CODRE, VINGRUPO, VINCODIGO) VALUES (5, '1210.29.07', '001', '001')",
            "INSERT INTO RECDIS (FICHA, CODRE, VINGRUPO, VINCODIGO, TIPO) VALUES (6, '1724.01.00', '001', '001', 'FU')",
            "INSERT INTO RECDIS (FICHA, CODRE) VALUES (7, '9724.01.00')",
            "INSERT INTO RECDIS (FICHA, CODRE, VINGRUPO, VINCODIGO) VALUES (8, '1112.04.00', '001', '002')",
        };
        executa(con, comum);
        executa(ant, comum);
        executa(con, {
            "INSERT INTO RECEIT (ID, FICHA, DTLAN, VAREC) VALUES (1, 1, '2013-01-15', 100)",
            "INSERT INTO RECEIT (ID, FICHA, DTLAN, VAREC) VALUES (2, 1, '2013-04-10', 50)",
            "INSERT INTO RECEIT (ID, FICHA, DTLAN, VAREC) VALUES (3, 1, '2013-05-10', 999)",
            "INSERT INTO RECEIT (ID, FICHA, DTLAN, VAREC) VALUES (4, 2, '2013-03-01', 30)",
            "INSERT INTO RECEIT (ID, FICHA, DTLAN, VAREC) VALUES (5, 4, '2013-02-01', 20)",
            "INSERT INTO RECEIT (ID, FICHA, DTLAN, VAREC) VALUES (6, 5, '2013-04-02', 7)",
            "INSERT INTO RECEIT (ID, FICHA, DTLAN, VAREC) VALUES (7, 6, '2013-03-05', 40)",
            "INSERT INTO RECEIT (ID, FICHA, DTLAN, VAREC) VALUES (8, 7, '2013-03-05', -25)",
            "INSERT INTO RECEIT (ID, FICHA, DTLAN, VAREC) VALUES (9, 6, '2013-01-05', 10)",
            "INSERT INTO RECEIT (ID, FICHA, DTLAN, VAREC) VALUES (10, 8, '2013-04-05', 33)",
        });
        executa(ant, {
            "INSERT INTO RECEIT (ID, FICHA, DTLAN, VAREC) VALUES (1, 1, '2012-12-20', 200)",
            "INSERT INTO RECEIT (ID, FICHA, DTLAN, VAREC) VALUES (2, 1, '2012-03-10', 11)",
            "INSERT INTO RECEIT (ID, FICHA, DTLAN, VAREC) VALUES (3, 1, '2012-02-10', 999)",
            "INSERT INTO RECEIT (ID, FICHA, DTLAN, VAREC) VALUES (4, 3, '2012-06-10', 60)",
        });
        // Typed amounts: March of the fiscal year and December of the previous one.
        ClientDataSet cds;
        CriaArquivoAnexo3(cds, pasta, 2013);
        CriaArquivoAnexo3(cds, pasta, 2012);
        digita(2013, "MARCO", 5);
        digita(2012, "DEZEMBRO", 1);
    }

    void digita(int ano, const char* mes, int valor)
    {
        ClientDataSet cds;
        cds.LoadFromFile(ArquivoAnexo3(pasta, ano));
        ASSERT_TRUE(cds.Locate(QStringLiteral("RECEITA"), QStringLiteral("0100.00.00")));
        cds.Edit();
        cds.FieldByName(QLatin1String(mes)).SetAsCurrency(Dinheiro::DeInteiro(valor));
        cds.Post();
        cds.SaveToFile(ArquivoAnexo3(pasta, ano));
    }

    static const LinhaRcl& linha(const ReceitaLiquida& r, const char* id)
    {
        static const LinhaRcl vazia;
        for (const LinhaRcl& l : r.linhas)
            if (l.id == QLatin1String(id))
                return l;
        ADD_FAILURE() << "no line " << id;
        return vazia;
    }

    // MES .. MES13 of a line.
    static std::array<Dinheiro, 14> esperado(std::initializer_list<std::pair<int, int>> valores)
    {
        std::array<Dinheiro, 14> r{};
        for (auto [k, v] : valores)
            r[size_t(k)] = Dinheiro::DeInteiro(v);
        return r;
    }
};

TEST_F(ReceitaLiquidaTeste, LinesOfBothYearsWithTypedAmountsFundefAndTotals)
{
    // April: bimester 2, MES = April 2013 ... MES4 = December 2012 ... MES13 = March 2012.
    const ReceitaLiquida r = TReceitaCorrenteLiquida::calcula(&con, &ant, pasta, 2013, 4, false);
    EXPECT_EQ(r.bimestre, 2);
    ASSERT_EQ(r.linhas.size(), 15);
    EXPECT_EQ(linha(r, "00010").mes, esperado({{0, 57}, {1, 45}, {2, 20}, {3, 110}, {4, 201}, {13, 11}}));
    EXPECT_EQ(linha(r, "00030").mes, esperado({{1, 30}}));
    EXPECT_EQ(linha(r, "00040").mes, esperado({{10, 60}}));
    EXPECT_EQ(linha(r, "00020").mes, esperado({{1, 30}, {10, 60}}));
    EXPECT_EQ(linha(r, "00060").mes, esperado({{0, 57}, {1, 75}, {2, 20}, {3, 110}, {4, 201}, {10, 60}, {13, 11}}));
    EXPECT_EQ(linha(r, "00080").mes, esperado({{2, 20}}));
    EXPECT_EQ(linha(r, "00090").mes, esperado({{0, 7}}));
    // FUNDEF: March 40 against deductions of 25 gives 25; January 10 without deductions gives 0.
    EXPECT_EQ(linha(r, "00110").mes, esperado({{1, 25}}));
    EXPECT_EQ(linha(r, "00140").mes, esperado({{0, 7}, {1, 25}, {2, 20}}));
    const LinhaRcl& rcl = linha(r, "00300");
    EXPECT_EQ(rcl.mes, esperado({{0, 50}, {1, 50}, {3, 110}, {4, 201}, {10, 60}, {13, 11}}));
    EXPECT_EQ(rcl.total(), d("471"));
    EXPECT_EQ(rcl.bimestreAnterior(), d("382"));
    EXPECT_EQ(linha(r, "00010").nomeMes[0], QStringLiteral("Abril"));
    EXPECT_EQ(linha(r, "00010").nomeMes[13], QStringLiteral("Marco"));
    EXPECT_TRUE(rcl.nomeMes[0].isEmpty());
}

TEST_F(ReceitaLiquidaTeste, WithoutPreviousYearDatabaseOnlyTypedAmountsOfThatYear)
{
    const ReceitaLiquida r = TReceitaCorrenteLiquida::calcula(&con, nullptr, pasta, 2013, 3, false);
    EXPECT_EQ(linha(r, "00010").mes, esperado({{0, 57}, {1, 45}, {2, 20}, {3, 110}, {4, 1}}));
}

TEST_F(ReceitaLiquidaTeste, EntityOfType2GetsTypedAmountsAndCurrentFundef)
{
    const ReceitaLiquida r = TReceitaCorrenteLiquida::calcula(&con, &ant, pasta, 2013, 4, true);
    EXPECT_EQ(linha(r, "00010").mes, esperado({{1, 5}, {4, 1}}));
    EXPECT_EQ(linha(r, "00090").mes, esperado({}));
    EXPECT_EQ(linha(r, "00110").mes, esperado({{1, 25}}));
}

TEST_F(ReceitaLiquidaTeste, RowFileKeepsTypedAmountsAndComputedFileIsWritten)
{
    const ReceitaLiquida r = TReceitaCorrenteLiquida::calcula(&con, &ant, pasta, 2013, 4, false);
    ClientDataSet cds;
    cds.LoadFromFile(ArquivoAnexo3(pasta, 2013));
    EXPECT_EQ(cds.RecordCount(), 15);
    ASSERT_TRUE(cds.Locate(QStringLiteral("RECEITA"), QStringLiteral("0100.00.00")));
    EXPECT_EQ(cds.FieldByName(QStringLiteral("MARCO")).AsDinheiro(), Dinheiro::DeInteiro(5));
    ASSERT_TRUE(cds.Locate(QStringLiteral("ID"), QStringLiteral("00300")));
    EXPECT_EQ(cds.FieldByName(QStringLiteral("FILTRO")).AsString(), QStringLiteral("00060+00140-"));

    const QString arquivo = TReceitaCorrenteLiquida::salva(r, pasta);
    EXPECT_EQ(QFileInfo(arquivo).fileName(), QStringLiteral("LC101_RCL2.XML"));
    ClientDataSet imp;
    imp.LoadFromFile(arquivo);
    EXPECT_EQ(imp.RecordCount(), 15);
    ASSERT_TRUE(imp.Locate(QStringLiteral("ID"), QStringLiteral("00010")));
    EXPECT_EQ(imp.FieldByName(QStringLiteral("MES4")).AsDinheiro(), Dinheiro::DeInteiro(201));
    EXPECT_EQ(imp.FieldByName(QStringLiteral("M4")).AsString(), QStringLiteral("Dezembro"));
    EXPECT_EQ(imp.FieldByName(QStringLiteral("M")).AsString(), QStringLiteral("Abril"));
}

TEST_F(ReceitaLiquidaTeste, SecondTableHeadsTheReferenceMonthAndThePreviousBimesterOnTwoLines)
{
    // April: the first table runs from May 2012 to November 2012, the second
    // from December 2012 to April 2013, the reference month.
    const ReceitaLiquida r = TReceitaCorrenteLiquida::calcula(&con, &ant, pasta, 2013, 4, false);
    const Documento doc = CriaRelatorioAnexo3(r, QString(), QStringLiteral("SANTA LUZIA"))->prepara();
    const QStringList linhas = linhasDaPagina(doc, 0);
    EXPECT_TRUE(linhas.contains(QStringLiteral(
        "Receitas Correntes | Maio | Junho | Julho | Agosto | Setembro | Outubro | Novembro")))
        << linhas.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(linhas.contains(QStringLiteral("Mes ref. | Apuracao"))) << linhas.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(linhas.contains(QStringLiteral(
        "Receitas Correntes | Dezembro | Janeiro | Fevereiro | Marco | Abril | Total | Bim Anterior")))
        << linhas.join(QLatin1Char('\n')).toStdString();
    expectSobre(itemCom(doc, "dbS5", QStringLiteral("Mes ref.")), itemCom(doc, "dbH5", QStringLiteral("Abril")));
    expectSobre(itemCom(doc, "dbS7", QStringLiteral("Apuracao")), itemCom(doc, "dbH7", QStringLiteral("Bim Anterior")));
    // The reference month, its twelve months and the previous bimester's, under their heads.
    EXPECT_TRUE(linhas.contains(QStringLiteral("RECEITA CORRENTE LÍQUIDA | 0,00 | 60,00 | 0,00 | 0,00 | 0,00 | 0,00 | "
                                               "0,00")))
        << linhas.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(linhas.contains(QStringLiteral("RECEITA CORRENTE LÍQUIDA | 201,00 | 110,00 | 0,00 | 50,00 | 50,00 | "
                                               "471,00 | 382,00")))
        << linhas.join(QLatin1Char('\n')).toStdString();
}

struct CasoJanela {
    int mes;
    int k;
    int mesColuna;
    int anoColuna;
};

class JanelaRcl : public ::testing::TestWithParam<CasoJanela> {};

TEST_P(JanelaRcl, ColumnMonth)
{
    const CasoJanela c = GetParam();
    int m = 0, a = 0;
    TReceitaCorrenteLiquida::mesDaColuna((c.mes + 1) / 2, 2013, c.k, m, a);
    EXPECT_EQ(m, c.mesColuna);
    EXPECT_EQ(a, c.anoColuna);
}

INSTANTIATE_TEST_SUITE_P(Casos, JanelaRcl,
                         ::testing::Values(
                             // January and February: March 2012 to February 2013.
                             CasoJanela{1, 0, 2, 2013}, CasoJanela{2, 0, 2, 2013}, CasoJanela{1, 11, 3, 2012},
                             CasoJanela{2, 2, 12, 2012}, CasoJanela{1, 13, 1, 2012},
                             // November and December: January to December of the fiscal year.
                             CasoJanela{11, 0, 12, 2013}, CasoJanela{12, 11, 1, 2013},
                             CasoJanela{12, 13, 11, 2012}),
                         teste::nomePorTexto([](const CasoJanela& c) {
                             return QStringLiteral("mes %1 coluna %2").arg(c.mes).arg(c.k);
                         }));

// Each month of both years with an amount of its own, a power of two, so that
// a total that skips a month, or counts one twice, comes out wrong: the
// direct administration line 00010 collects 2^i, the deduction line 00090
// 2^i cents, i counting the months from 0 (January 2012) to 23 (December 2013).
class ReceitaLiquidaPorMes : public Lrf {
protected:
    void SetUp() override
    {
        Lrf::SetUp();
        const QStringList comum = {
            "INSERT INTO VINCODIGO (VINGRUPO, VINCODIGO, CLASSE) VALUES ('001', '001', 'D')",
            "INSERT INTO RECDIS (FICHA, CODRE, VINGRUPO, VINCODIGO) VALUES (1, '1112.02.00', '001', '001')",
            "INSERT INTO RECDIS (FICHA, CODRE) VALUES (5, '1210.29.07')",
        };
        executa(con, comum);
        executa(ant, comum);
        for (int i = 0; i < 24; ++i) {
            const QString data = QStringLiteral("'%1-%2-10'").arg(2012 + i / 12).arg(i % 12 + 1, 2, 10, QLatin1Char('0'));
            const qint64 valor = qint64(1) << i;
            const QString insere = QStringLiteral("INSERT INTO RECEIT (ID, FICHA, DTLAN, VAREC) VALUES (%1, %2, %3, %4)");
            executa(i < 12 ? ant : con,
                    {insere.arg(2 * i + 1).arg(1).arg(data).arg(valor),
                     insere.arg(2 * i + 2).arg(5).arg(data).arg(Dinheiro::DeEscalado(valor, 2).texto(2, QLatin1Char('.')))});
        }
    }
};

struct CasoTotais {
    int mes;
    const char* total;            // of line 00010
    const char* bimestreAnterior;
    const char* totalLiquida;     // of line 00300, as printed
    const char* anteriorLiquida;
};

class TotaisRcl : public ReceitaLiquidaPorMes, public ::testing::WithParamInterface<CasoTotais> {};

TEST_P(TotaisRcl, EveryMonthOfTheWindowCountsOnce)
{
    const CasoTotais c = GetParam();
    const ReceitaLiquida r = TReceitaCorrenteLiquida::calcula(&con, &ant, pasta, 2013, c.mes, false);
    const LinhaRcl* direta = nullptr;
    const LinhaRcl* liquida = nullptr;
    for (const LinhaRcl& l : r.linhas) {
        if (l.id == QLatin1String("00010"))
            direta = &l;
        if (l.id == QLatin1String("00300"))
            liquida = &l;
    }
    ASSERT_TRUE(direta && liquida);
    EXPECT_EQ(direta->total(), d(c.total));
    EXPECT_EQ(direta->bimestreAnterior(), d(c.bimestreAnterior));
    // The net revenue of each column is its line 00010 less its line 00090.
    for (size_t k = 0; k < 14; ++k)
        EXPECT_EQ(liquida->mes[k] * 100, direta->mes[k] * 99) << k;
    // The printed totals of the net revenue: the last two columns of its row
    // in the second table.
    const Documento doc = CriaRelatorioAnexo3(r, QString(), QStringLiteral("SANTA LUZIA"))->prepara();
    QStringList impressas;
    for (int p = 0; p < doc.totalPaginas(); ++p)
        for (const QString& l : linhasDaPagina(doc, p))
            if (l.startsWith(QStringLiteral("RECEITA CORRENTE LÍQUIDA |")))
                impressas << l.section(QStringLiteral(" | "), 6);
    ASSERT_EQ(impressas.size(), 2);
    EXPECT_EQ(impressas.last().toStdString(),
              std::string(c.totalLiquida) + " | " + std::string(c.anteriorLiquida));
}

INSTANTIATE_TEST_SUITE_P(
    Casos, TotaisRcl,
    ::testing::Values(
        // February: March 2012 (2^2) to February 2013 (2^13); January 2012 (2^0) to December 2012 (2^11).
        CasoTotais{2, "16380", "4095", "16.216,20", "4.054,05"},
        // April: May 2012 (2^4) to April 2013 (2^15); March 2012 (2^2) to February 2013 (2^13).
        CasoTotais{4, "65520", "16380", "64.864,80", "16.216,20"},
        // December: January (2^12) to December 2013 (2^23); November 2012 (2^10) to October 2013 (2^21).
        CasoTotais{12, "16773120", "4193280", "16.605.388,80", "4.151.347,20"}));

// Every line of the report with an amount of its own in every month of both
// years, so that a cell printed from its neighbouring month, or from the
// other year's database, reads wrong. A line read from the databases
// collects, in month i (0: January 2012 .. 23: December 2013), its base plus
// i + 1; the subtotals and the net revenue add those up, and the deductions'
// heading prints zeros.
struct LinhaCadaMes {
    const char* id;
    const char* nome;
    qint64 base;       // 0 on the lines the report adds up
};

const LinhaCadaMes LinhasCadaMes[] = {
    {"00010", "ADMINISTRACAO DIRETA", 90000},
    {"00020", "ADMINISTRACAO INDIRETA", 0},
    {"00030", "  Autarquias", 8000},
    {"00040", "  Fundações Públicas", 7000},
    {"00050", "  Empresas Públicas Dependentes", 6000},
    {"00060", "  SubTotal", 0},
    {"00070", "(-) DEDUÇÕES", 0},
    {"00080", "  Receita Transf Intrag Adm Dir/Ind e Fund", 500},
    {"00090", "  Contrib Serv Reg Propr Previdência", 400},
    {"00100", "  Compensação Financ entre Reg Previdência", 300},
    {"00110", "  FUNDEF", 200},
    {"00120", "  Anulação de Restos a Pagar", 100},
    {"00130", "  Outras", 50},
    {"00140", "  SubTotal", 0},
    {"00300", "RECEITA CORRENTE LÍQUIDA", 0},
};

// In reais.
qint64 valorCadaMes(const QString& id, int i)
{
    auto soma = [i](std::initializer_list<const char*> ids) {
        qint64 s = 0;
        for (const char* l : ids)
            s += valorCadaMes(QLatin1String(l), i);
        return s;
    };
    if (id == QLatin1String("00020"))
        return soma({"00030", "00040", "00050"});
    if (id == QLatin1String("00060"))
        return soma({"00010", "00020"});
    if (id == QLatin1String("00140"))
        return soma({"00080", "00090", "00100", "00110", "00120", "00130"});
    if (id == QLatin1String("00300"))
        return valorCadaMes(QStringLiteral("00060"), i) - valorCadaMes(QStringLiteral("00140"), i);
    for (const LinhaCadaMes& l : LinhasCadaMes)
        if (id == QLatin1String(l.id) && l.base)
            return l.base + i + 1;
    return 0;
}

// The accounting data of both years: one revenue record a month for each
// line read from the databases (FUNDEF: its deductions, the smaller side).
void preencheCadaMes(Conexao& atual, Conexao& anterior)
{
    const QStringList comum = {
        "INSERT INTO VINCODIGO (VINGRUPO, VINCODIGO, CLASSE) VALUES ('001', '001', 'D')",
        "INSERT INTO VINCODIGO (VINGRUPO, VINCODIGO, CLASSE, TIPO) VALUES ('002', '001', 'A', 'A')",
        "INSERT INTO VINCODIGO (VINGRUPO, VINCODIGO, CLASSE, TIPO) VALUES ('002', '002', 'A', 'F')",
        "INSERT INTO VINCODIGO (VINGRUPO, VINCODIGO, CLASSE, TIPO) VALUES ('002', '003', 'A', 'E')",
        "INSERT INTO RECDIS (FICHA, CODRE, VINGRUPO, VINCODIGO) VALUES (1, '1112.02.00', '001', '001')",
        "INSERT INTO RECDIS (FICHA, CODRE, VINGRUPO, VINCODIGO) VALUES (2, '1113.05.00', '002', '001')",
        "INSERT INTO RECDIS (FICHA, CODRE, VINGRUPO, VINCODIGO) VALUES (3, '1722.01.00', '002', '002')",
        "INSERT INTO RECDIS (FICHA, CODRE, VINGRUPO, VINCODIGO) VALUES (4, '1114.00.00', '002', '003')",
        "INSERT INTO RECDIS (FICHA, CODRE, TIPO) VALUES (5, '1710.10.00', 'TI')",
        "INSERT INTO RECDIS (FICHA, CODRE) VALUES (6, '1210.29.07')",
        "INSERT INTO RECDIS (FICHA, CODRE) VALUES (7, '1210.46.01')",
        "INSERT INTO RECDIS (FICHA, CODRE) VALUES (8, '9724.01.00')",
        "INSERT INTO RECDIS (FICHA, CODRE, TIPO) VALUES (9, '1922.10.00', 'RP')",
        "INSERT INTO RECDIS (FICHA, CODRE, TIPO) VALUES (10, '1990.99.00', 'OD')",
        "INSERT INTO RECDIS (FICHA, CODRE, TIPO) VALUES (11, '1724.01.00', 'FU')",
    };
    executa(atual, comum);
    executa(anterior, comum);
    const char* const linhaDaFicha[] = {"00010", "00030", "00040", "00050", "00080",
                                        "00090", "00100", "00110", "00120", "00130"};
    const QString insere = QStringLiteral("INSERT INTO RECEIT (ID, FICHA, DTLAN, VAREC) VALUES (%1, %2, '%3', %4)");
    int id = 0;
    for (int i = 0; i < 24; ++i) {
        const QString data = QStringLiteral("%1-%2-10").arg(2012 + i / 12).arg(i % 12 + 1, 2, 10, QLatin1Char('0'));
        QStringList comandos;
        for (int ficha = 1; ficha <= 10; ++ficha) {
            const qint64 valor = valorCadaMes(QLatin1String(linhaDaFicha[ficha - 1]), i);
            // FUNDEF's deductions are collected with their sign turned.
            comandos << insere.arg(++id).arg(ficha).arg(data).arg(ficha == 8 ? -valor : valor);
        }
        comandos << insere.arg(++id).arg(11).arg(data).arg(1000000);
        executa(i < 12 ? anterior : atual, comandos);
    }
}

// The rows printed by the report, on every page: the texts at one height,
// left to right.
QStringList linhasImpressas(const Documento& doc)
{
    QStringList r;
    for (int p = 0; p < doc.totalPaginas(); ++p)
        r << linhasDaPagina(doc, p);
    return r;
}

// Both tables of the report of bimester `b`, row by row as printed: the
// month heads, then every line with every amount cell. Column k of the
// window is the month 2b - k of the fiscal year (counting back into the
// previous one); the first table holds k = 11 .. 5, the second k = 4 .. 0,
// the total of k = 0 .. 11 and that of the previous bimester, k = 2 .. 13.
void expectTabelasCadaMes(const Documento& doc, int b)
{
    auto indice = [b](int k) { return 11 + 2 * b - k; };   // of the month of column k, 0: January 2012
    const QString separador = QStringLiteral(" | ");
    auto cabecalho = [&](int de, int ate) {
        QStringList h{QStringLiteral("Receitas Correntes")};
        for (int k = de; k >= ate; --k)
            h << NomeMesSemAcento(indice(k) % 12 + 1);
        return h;
    };
    auto texto = [](qint64 reais) { return TextoValor(Dinheiro::DeInteiro(reais)); };
    auto valores = [&](const QString& id, int de, int ate) {
        QStringList v;
        for (int k = de; k >= ate; --k)
            v << texto(valorCadaMes(id, indice(k)));
        return v;
    };
    auto soma = [&](const QString& id, int de, int ate) {
        qint64 s = 0;
        for (int k = de; k >= ate; --k)
            s += valorCadaMes(id, indice(k));
        return texto(s);
    };
    QStringList primeira{cabecalho(11, 5).join(separador)};
    QStringList segunda{QStringLiteral("Mes ref. | Apuracao"),
                        (cabecalho(4, 0) << QStringLiteral("Total") << QStringLiteral("Bim Anterior")).join(separador)};
    for (const LinhaCadaMes& l : LinhasCadaMes) {
        const QString id = QLatin1String(l.id);
        const QStringList nome{QString::fromUtf8(l.nome)};
        primeira << (nome + valores(id, 11, 5)).join(separador);
        segunda << (nome + valores(id, 4, 0) << soma(id, 11, 0) << soma(id, 13, 2)).join(separador);
    }
    const QStringList impressas = linhasImpressas(doc);
    const QString todas = impressas.join(QLatin1Char('\n'));
    for (const QStringList* tabela : {&primeira, &segunda}) {
        const qsizetype inicio = impressas.indexOf(tabela->first());
        ASSERT_GE(inicio, 0) << tabela->first().toStdString() << "\n" << todas.toStdString();
        EXPECT_EQ(impressas.mid(inicio, tabela->size()), *tabela);
    }
}

class ReceitaLiquidaCadaMes : public Lrf, public ::testing::WithParamInterface<int> {
protected:
    void SetUp() override
    {
        Lrf::SetUp();
        preencheCadaMes(con, ant);
    }
};

// Every amount cell of both tables, under its month's head.
TEST_P(ReceitaLiquidaCadaMes, EveryCellPrintsItsOwnMonth)
{
    const int mes = GetParam();
    const ReceitaLiquida r = TReceitaCorrenteLiquida::calcula(&con, &ant, pasta, 2013, mes, false);
    const Documento doc = CriaRelatorioAnexo3(r, QString(), QStringLiteral("SANTA LUZIA"))->prepara();
    expectTabelasCadaMes(doc, (mes + 1) / 2);
}

// February: March 2012 to February 2013; June: July 2012 to June 2013;
// December: the fiscal year, its previous bimester from November 2012.
INSTANTIATE_TEST_SUITE_P(Casos, ReceitaLiquidaCadaMes, ::testing::Values(2, 6, 12),
                         [](const auto& info) { return "mes" + std::to_string(info.param); });

// The reports run from their menu as the user runs them, on a session over
// the fiscal year's database and the previous year's.
class ReceitaLiquidaSessao : public ::testing::Test {
protected:
    void SetUp() override
    {
        Conexao atual(QStringLiteral("prepara2013"));
        atual.setDatabaseName(BancoTeste::conexao(programa.atual()));
        Conexao anterior(QStringLiteral("prepara2012"));
        anterior.setDatabaseName(BancoTeste::conexao(programa.anterior()));
        executa(atual, {"INSERT INTO CADCLI (EMPRESA, CLNT1, CID, EST, MEXER) "
                        "VALUES (1, 'PREFEITURA MUNICIPAL DE SANTA LUZIA', 'SANTA LUZIA', 'PE', 2013)"});
        preencheCadaMes(atual, anterior);
        con.setDatabaseName(BancoTeste::conexao(programa.atual()));
        ant.setDatabaseName(BancoTeste::conexao(programa.anterior()));
        Relatorio::defineDestinoVisualizacao(previas.path(), AvisoDocumento([this](const QString&, const Documento& doc) {
                                                 vistas.push_back(doc);
                                             }));
    }
    void TearDown() override { Relatorio::defineDestinoVisualizacao(QString()); }

    // Item `item` of the menu for April (May 2012 to April 2013).
    void roda(int item)
    {
        TfrmPE_LC101 menu(sessao);
        menu.cbMesRef->setCurrentIndex(4);
        menu.lista()->setCurrentItem(menu.lista()->topLevelItem(item));
        menu.ListView2Click();
    }

    teste::ProgramaTeste programa{{2013, true, true}};
    Conexao con{QStringLiteral("sessao2013")};
    Conexao ant{QStringLiteral("sessao2012")};
    const Sessao sessao{con, &ant};
    GravadorMensagens gravador;
    QTemporaryDir previas;
    std::vector<Documento> vistas;
};

// The months of the previous year print what its own database holds.
TEST_F(ReceitaLiquidaSessao, PreviousYearMonthsComeFromThePreviousYearsDatabase)
{
    roda(0);
    EXPECT_TRUE(gravador.textos().isEmpty()) << gravador.textos().join(QLatin1Char('\n')).toStdString();
    ASSERT_EQ(vistas.size(), 1u);
    EXPECT_EQ(vistas[0].nome, QStringLiteral("ImpAnexo3"));
    expectTabelasCadaMes(vistas[0], 2);
}

// Once a report has opened the previous year's database, a later report of
// the session still reads that database for the previous year's months.
TEST_F(ReceitaLiquidaSessao, LaterRunsStillReadThePreviousYearsDatabase)
{
    const struct {
        const char* nome;
        int antes;   // the menu item run first
    } casos[] = {{"the same report", 0}, {"the personnel expense", 1}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        roda(c.antes);
        ASSERT_TRUE(ant.Connected());
        gravador.limpa();
        vistas.clear();
        roda(0);
        EXPECT_TRUE(gravador.textos().isEmpty()) << gravador.textos().join(QLatin1Char('\n')).toStdString();
        ASSERT_EQ(vistas.size(), 1u);
        EXPECT_EQ(vistas[0].nome, QStringLiteral("ImpAnexo3"));
        expectTabelasCadaMes(vistas[0], 2);
    }
}

// ---- personnel expense -------------------------------------------------------

class DespesaPessoalTeste : public Lrf {
protected:
    void SetUp() override
    {
        Lrf::SetUp();
        const QStringList comum = {
            "INSERT INTO DESDIS (FICHA, CATEC, PODER) VALUES (1, '3.1.90.11', 2)",
            "INSERT INTO DESDIS (FICHA, CATEC, PODER) VALUES (2, '3.1.90.13', 1)",
            "INSERT INTO DESDIS (FICHA, CATEC, PODER, TIPO) VALUES (3, '3.1.90.01', 2, 'PR')",
            "INSERT INTO DESDIS (FICHA, CATEC, PODER, TIPO) VALUES (4, '3.1.90.94', 2, 'ID')",
            "INSERT INTO RECDIS (FICHA, CODRE) VALUES (10, '1210.29.07.00')",
            "INSERT INTO RECDIS (FICHA, CODRE, TIPO) VALUES (11, '1210.99.00', 'OD')",
        };
        executa(con, comum);
        executa(ant, comum);
        executa(con, {
            "INSERT INTO DESPES (PKEMP, FICHA, DATAE, VADEM, CATEC) VALUES (1, 1, '2013-01-10', 1000, '3.1.90.11')",
            "INSERT INTO DESPES (PKEMP, FICHA, DATAE, VADEM, CATEC) VALUES (2, 1, '2013-03-10', 500, '3.1.90.11')",
            "INSERT INTO DESPES (PKEMP, FICHA, DATAE, VADEM, CATEC) VALUES (3, 2, '2013-03-11', 300, '3.1.90.13')",
            "INSERT INTO DESPES (PKEMP, FICHA, DATAE, VADEM, CATEC) VALUES (4, 3, '2013-02-01', 200, '3.1.90.01')",
            "INSERT INTO DESPES (PKEMP, FICHA, DATAE, VADEM, CATEC) VALUES (5, 4, '2013-03-01', 80, '3.1.90.94')",
            "INSERT INTO RECEIT (ID, FICHA, DTLAN, VAREC) VALUES (1, 10, '2013-02-15', 40)",
            "INSERT INTO RECEIT (ID, FICHA, DTLAN, VAREC) VALUES (2, 11, '2013-02-15', 9)",
        });
        executa(ant, {
            "INSERT INTO DESPES (PKEMP, FICHA, DATAE, VADEM, CATEC) VALUES (1, 1, '2012-12-05', 700, '3.1.90.11')",
            "INSERT INTO DESPES (PKEMP, FICHA, DATAE, VADEM, CATEC) VALUES (2, 1, '2012-03-05', 999, '3.1.90.11')",
        });
    }

    static const LinhaDp& linha(const DespesaPessoal& r, const char* id)
    {
        static const LinhaDp vazia;
        for (const LinhaDp& l : r.linhas)
            if (l.id == QLatin1String(id))
                return l;
        ADD_FAILURE() << "no line " << id;
        return vazia;
    }

    // The amounts VALOR1..VALOR24 of a line that are not zero.
    static QString valores(const LinhaDp& l)
    {
        QStringList r;
        for (int n = 1; n <= 24; ++n)
            if (!l.valorEm(n).isZero())
                r << QStringLiteral("%1=%2").arg(n).arg(l.valorEm(n).texto(2, QLatin1Char('.')));
        return r.join(QLatin1Char(' '));
    }
};

TEST_F(DespesaPessoalTeste, ExecutiveLinesOfBothYearsAndTotals)
{
    const auto r = TDespesaPessoal::calcula(&con, &ant, pasta, 2013, 3, false);
    ASSERT_TRUE(r.has_value());
    ASSERT_EQ(r->linhas.size(), 25);
    EXPECT_EQ(r->linhas[21].id, QStringLiteral("00044"));   // by SEQ, between 00210 and 00230
    EXPECT_EQ(valores(linha(*r, "00020")), QStringLiteral("3=999.00 12=700.00 13=1000.00 15=500.00"));
    EXPECT_EQ(valores(linha(*r, "00040")), QString());   // power 01 left out
    EXPECT_EQ(valores(linha(*r, "00050")), QStringLiteral("14=200.00"));
    EXPECT_EQ(valores(linha(*r, "00090")), QStringLiteral("15=80.00"));
    EXPECT_EQ(valores(linha(*r, "00100")), QStringLiteral("3=999.00 12=700.00 13=1000.00 14=200.00 15=580.00"));
    EXPECT_EQ(valores(linha(*r, "00160")), QStringLiteral("14=200.00 15=80.00"));
    const LinhaDp& total = linha(*r, "00170");
    EXPECT_EQ(valores(total), QStringLiteral("3=999.00 12=700.00 13=1000.00 15=500.00"));
    // The window April 2012 .. March 2013 leaves March 2012 out.
    EXPECT_EQ(r->total(total), d("2200"));
    EXPECT_EQ(valores(linha(*r, "00044")), QStringLiteral("14=200.00"));
    EXPECT_EQ(valores(linha(*r, "00240")), QStringLiteral("14=40.00"));
    EXPECT_EQ(valores(linha(*r, "00250")), QStringLiteral("14=160.00"));
    EXPECT_TRUE(linha(*r, "00010").valor[0].isNull());
    EXPECT_EQ(r->periodo(), QStringLiteral("PODER EXECUTIVO MUNICIPAL - Abril/2012 a Março/2013"));
}

TEST_F(DespesaPessoalTeste, TwoPagesEachWithBothTablesOfItsSectionAndTheMonthsUnderTheirPlaces)
{
    // March: the window runs from April 2012 to March 2013.
    const auto r = TDespesaPessoal::calcula(&con, &ant, pasta, 2013, 3, false);
    ASSERT_TRUE(r.has_value());
    auto rel = CriaRelatorioAnexo10(*r, QStringLiteral("SANTA LUZIA"));
    ClienteRelatorio cliente;
    cliente.nome = QStringLiteral("PREFEITURA MUNICIPAL DE SANTA LUZIA");
    cliente.nome1 = QStringLiteral("CONTADOR");
    cliente.nome2 = QStringLiteral("PREFEITO");
    cliente.nome3 = QStringLiteral("TESOUREIRO");
    PreencheCabecalho(*rel, cliente, QString());
    const Documento doc = rel->prepara();
    ASSERT_EQ(doc.totalPaginas(), 2);
    EXPECT_EQ(doc.textos(QStringLiteral("lblPagina")),
              (QStringList{QStringLiteral("Página 01 de 02"), QStringLiteral("Página 02 de 02")}));
    for (int pagina = 0; pagina < 2; ++pagina) {
        const QStringList linhas = linhasDaPagina(doc, pagina);
        const QString todas = linhas.join(QLatin1Char('\n'));
        for (const char* linha : {"11º mes | 10º mes | 9º mes | 8º mes | 7º mes | 6º mes",
                                  "Abril | Maio | Junho | Julho | Agosto | Setembro",
                                  "5º mes | 4º mes | 3º mes | 2º mes | 1º mes | Mes | Totais",
                                  "Outubro | Novembro | Dezembro | Janeiro | Fevereiro | Março"})
            EXPECT_EQ(linhas.count(QString::fromUtf8(linha)), 1) << pagina << ": " << linha << "\n" << todas.toStdString();
        expectSobre(itemCom(doc, "dbS1", QStringLiteral("11º mes"), pagina), itemCom(doc, "dbH1", QStringLiteral("Abril"), pagina));
        expectSobre(itemCom(doc, "dbS6", QStringLiteral("Mes"), pagina), itemCom(doc, "dbH6", QStringLiteral("Março"), pagina));
    }
    // Page 1: both tables of the first section; page 2: the second section and the signatures.
    const QStringList primeira = linhasDaPagina(doc, 0);
    EXPECT_TRUE(primeira.contains(QStringLiteral("TOTAL | 0,00 | 0,00 | 0,00 | 0,00 | 0,00 | 0,00")));
    EXPECT_TRUE(primeira.contains(QStringLiteral("TOTAL | 0,00 | 0,00 | 700,00 | 1.000,00 | 0,00 | 500,00 | 2.200,00")))
        << primeira.join(QLatin1Char('\n')).toStdString();
    auto paginas = [&doc](const char* componente, const QString& texto) {
        std::vector<int> r;
        for (const Achado& a : doc.procura(QLatin1String(componente)))
            if (a.item->texto == texto)
                r.push_back(a.pagina);
        return r;
    };
    EXPECT_EQ(paginas("dbNOME", QStringLiteral("DESPESAS COM PESSOAL")), (std::vector<int>{0, 0}));
    EXPECT_EQ(paginas("dbNOME", QStringLiteral("TOTAL DAS DESPESAS LÍQUIDAS")), (std::vector<int>{1, 1}));
    for (const char* assinatura : {"nome1", "nome2", "nome3"})
        EXPECT_EQ(paginasDe(doc, assinatura), std::vector<int>{1}) << assinatura;
    EXPECT_EQ(doc.textos(QStringLiteral("nome2")), QStringList{QStringLiteral("PREFEITO")});
    // Left to right: the head of the body, the accountant, the treasurer.
    const double x1 = doc.procura(QStringLiteral("nome1")).front().item->area.left();
    EXPECT_LT(doc.procura(QStringLiteral("nome2")).front().item->area.left(), x1);
    EXPECT_LT(x1, doc.procura(QStringLiteral("nome3")).front().item->area.left());
}

TEST_F(DespesaPessoalTeste, LegislativeCountsEveryPowerWithoutPreviousYear)
{
    const auto r = TDespesaPessoal::calcula(&con, nullptr, pasta, 2013, 12, true);
    ASSERT_TRUE(r.has_value());
    EXPECT_EQ(valores(linha(*r, "00040")), QStringLiteral("15=300.00"));
    EXPECT_EQ(valores(linha(*r, "00020")), QStringLiteral("13=1000.00 15=500.00"));
    EXPECT_EQ(r->total(linha(*r, "00170")), d("1800"));
    EXPECT_EQ(r->periodo(), QStringLiteral("PODER LEGISLATIVO MUNICIPAL - Janeiro/2013 a Dezembro/2013"));
}

TEST_F(DespesaPessoalTeste, PeriodFileOnlyForAprilAugustDecember)
{
    for (int mes : {3, 4}) {
        ASSERT_TRUE(TDespesaPessoal::calcula(&con, &ant, pasta, 2013, mes, false).has_value());
        EXPECT_TRUE(QFile::exists(TDespesaPessoal::copiaTrabalho(pasta)));
        TDespesaPessoal::encerra(pasta, mes);
        EXPECT_FALSE(QFile::exists(TDespesaPessoal::copiaTrabalho(pasta)));
    }
    EXPECT_FALSE(QFile::exists(pasta + QStringLiteral("LC101_DP03.XML")));
    ClientDataSet dp;
    dp.LoadFromFile(pasta + QStringLiteral("LC101_DP04.XML"));
    ASSERT_TRUE(dp.Locate(QStringLiteral("ID"), QStringLiteral("00170")));
    EXPECT_EQ(dp.FieldByName(QStringLiteral("VALOR13")).AsDinheiro(), Dinheiro::DeInteiro(1000));
    EXPECT_EQ(dp.FieldByName(QStringLiteral("VALOR12")).AsDinheiro(), Dinheiro::DeInteiro(700));
}

TEST_F(DespesaPessoalTeste, FailedWorkingCopyStopsWithItsMessageAndKeepsThePeriodFile)
{
    ASSERT_TRUE(TDespesaPessoal::calcula(&con, &ant, pasta, 2013, 4, false).has_value());
    TDespesaPessoal::encerra(pasta, 4);
    const QString periodo = pasta + QStringLiteral("LC101_DP04.XML");
    QFile f(periodo);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray antes = f.readAll();
    f.close();
    // A folder in the working copy's place: the copy cannot be made.
    ASSERT_TRUE(QDir(pasta).mkdir(QStringLiteral("LC101_ANX10C.XML")));
    QStringList vistas;
    Mensagens::instalaRespondedor([&vistas](Mensagem& m) {
        vistas << m.texto;
        return 0;
    });
    const auto r = TDespesaPessoal::calcula(&con, &ant, pasta, 2013, 4, false);
    Mensagens::removeRespondedor();
    EXPECT_FALSE(r.has_value());
    EXPECT_EQ(vistas, QStringList{QStringLiteral("Erro ao Gerar o Relatorio!!!! Tente Novamente, persistindo o Erro "
                                                 "entre em Contato com o Suporte da Carvendi")});
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), antes);
}

struct CasoPoder {
    const char* nome;
    bool legislativo;
};

class PoderCliente : public ::testing::TestWithParam<CasoPoder> {};

TEST_P(PoderCliente, LegislativeByTheFirstLetters)
{
    EXPECT_EQ(TDespesaPessoal::legislativo(QString::fromUtf8(GetParam().nome)), GetParam().legislativo);
}

INSTANTIATE_TEST_SUITE_P(Casos, PoderCliente,
                         ::testing::Values(CasoPoder{"CAMARA MUNICIPAL DE TESTE", true},
                                           CasoPoder{"CÂMARA MUNICIPAL DE TESTE", true},
                                           CasoPoder{"camara municipal", true},
                                           CasoPoder{"Câmara Municipal", false},
                                           CasoPoder{"PREFEITURA MUNICIPAL", false}, CasoPoder{"CA", false}),
                         teste::nomePorTexto([](const CasoPoder& c) { return c.nome; }));

// ---- every value prints whole ---------------------------------------------------

// A text of exactly `n` characters: `base` repeated.
QString cheio(const char* base, int n)
{
    QString r;
    while (r.size() < n)
        r += QString::fromUtf8(base);
    return r.left(n);
}

// Both reports of the menu, run from their items as the user runs them, on a
// client whose texts fill their columns (a chamber, so the longer period
// head) and amounts in the hundreds of millions, negative ones among them,
// in every month of both years: no text of either report may be cut or run
// over its neighbour.
TEST(LrfInteiro, EveryTextOfBothReportsPrintsWhole)
{
    teste::ProgramaTeste programa({2013, true, true});
    const QString cliente = QStringLiteral(
        "INSERT INTO CADCLI (EMPRESA, CLNT1, CID, EST, MEXER, CONN, CON, PREN, PRE, TESN, TES) "
        "VALUES (1, '%1', '%2', 'PE', %3, '%4', '%5', '%4', '%5', '%4', '%5')");
    const QString nome = QStringLiteral("CÂMARA ") + cheio("MUNICIPAL DE SÃO JOSÉ DO BELMONTE WANDERLEY ", 73);
    const QString cidade = cheio("SÃO JOSÉ DO BELMONTE WANDERLEY MOURA ", 40);
    const QString pessoa = cheio("MARIA DAS GRAÇAS WANDERLEY CAVALCANTI DE ALBUQUERQUE ", 60);
    const QString cargo = cheio("SECRETÁRIA MUNICIPAL DE ADMINISTRAÇÃO E FINANÇAS ", 60);
    const char* const grande = "987654321.98";
    for (int ano : {2012, 2013}) {
        const QString banco = ano == 2013 ? programa.atual() : programa.anterior();
        Conexao con(QStringLiteral("inteiro%1").arg(ano));
        con.setDatabaseName(BancoTeste::conexao(banco));
        QStringList comandos{cliente.arg(nome, cidade).arg(ano).arg(pessoa, cargo),
                             "INSERT INTO TABEMPRESA (EMPRESA, NOME, TIPO) VALUES (1, 'CAMARA', '2')",
                             "INSERT INTO RECDIS (FICHA, CODRE) VALUES (10, '1210.29.07.00')"};
        // Personnel expense: active staff, social charges, inactive staff,
        // pensioners, other benefits and dismissals, and a negative outsourced labour.
        const char* const catec[] = {"3.1.90.11", "3.1.90.13", "3.1.90.01", "3.1.90.03", "3.1.90.05", "3.1.90.94",
                                     "3.1.90.34"};
        const char* const tipo[] = {"", "", "PR", "PR", "PR", "ID", ""};
        for (int f = 0; f < 7; ++f)
            comandos << QStringLiteral("INSERT INTO DESDIS (FICHA, CATEC, PODER, TIPO) VALUES (%1, '%2', 2, '%3')")
                            .arg(f + 1)
                            .arg(QLatin1String(catec[f]), QLatin1String(tipo[f]));
        int id = 0;
        for (int mes = 1; mes <= 12; ++mes) {
            const QString data = QStringLiteral("'%1-%2-15'").arg(ano).arg(mes, 2, 10, QLatin1Char('0'));
            for (int f = 0; f < 7; ++f)
                comandos << QStringLiteral("INSERT INTO DESPES (PKEMP, FICHA, DATAE, VADEM, CATEC) "
                                           "VALUES (%1, %2, %3, %4%5, '%6')")
                                .arg(++id)
                                .arg(f + 1)
                                .arg(data, f == 6 ? QStringLiteral("-") : QString(), QLatin1String(grande),
                                     QLatin1String(catec[f]));
            comandos << QStringLiteral("INSERT INTO RECEIT (ID, FICHA, DTLAN, VAREC) VALUES (%1, 10, %2, %3)")
                            .arg(mes)
                            .arg(data, QLatin1String(grande));
        }
        executa(con, comandos);
    }
    // Net current revenue: typed amounts in every month of both years, the
    // indirect administration's autarchies negative; the deductions pass the
    // revenue, so the net revenue is negative.
    const QString pasta = CaminhoPorCodigo(QStringLiteral("D"));
    for (int ano : {2012, 2013}) {
        ClientDataSet cds;
        CriaArquivoAnexo3(cds, pasta, ano);
        cds.LoadFromFile(ArquivoAnexo3(pasta, ano));
        for (cds.First(); !cds.Eof(); cds.Next()) {
            if (cds.FieldByName(QStringLiteral("TITULO")).AsString() != QLatin1String("VA"))
                continue;
            const bool negativo = cds.FieldByName(QStringLiteral("ID")).AsString() == QLatin1String("00030");
            cds.Edit();
            for (int mes = 1; mes <= 12; ++mes)
                cds.FieldByName(NomeMesSemAcento(mes).toUpper())
                    .SetAsCurrency(*Dinheiro::DeTexto(QString(negativo ? QStringLiteral("-") : QString())
                                                      + QLatin1String(grande)));
            cds.Post();
        }
        cds.SaveToFile(ArquivoAnexo3(pasta, ano));
    }

    GravadorMensagens gravador;
    Tdm modulo;
    QTemporaryDir previas;
    std::vector<Documento> vistas;
    Relatorio::defineDestinoVisualizacao(previas.path(),
                                         AvisoDocumento([&](const QString&, const Documento& doc) { vistas.push_back(doc); }));
    {
        TfrmPE_LC101 menu(SessaoDoPrograma());
        menu.cbMesRef->setCurrentIndex(1);   // January: the DTP's window opens in February of the previous year
        for (int item : {0, 1}) {
            menu.lista()->setCurrentItem(menu.lista()->topLevelItem(item));
            menu.ListView2Click();
        }
    }
    Relatorio::defineDestinoVisualizacao(QString());
    EXPECT_TRUE(gravador.textos().isEmpty()) << gravador.textos().join(QLatin1Char('\n')).toStdString();
    ASSERT_EQ(vistas.size(), 2u);
    EXPECT_EQ(vistas[0].nome, QStringLiteral("ImpAnexo3"));
    EXPECT_EQ(vistas[1].nome, QStringLiteral("ImpAnexo10"));
    // The widest amounts are there: with G = 987.654.321,98 a month, twelve
    // months of the net revenue (2G less 7G of deductions, the contributions
    // both typed and collected) and of the first subtotal of the personnel
    // expense (5G).
    EXPECT_TRUE(vistas[0].textos(QStringLiteral("dbV6")).contains(QStringLiteral("-59.259.259.318,80")));
    EXPECT_TRUE(vistas[1].textos(QStringLiteral("dbV7")).contains(QStringLiteral("59.259.259.318,80")));
    for (const Documento& doc : vistas)
        EXPECT_TRUE(teste::TudoInteiro(doc));
}

} // namespace

// ---- benchmark ------------------------------------------------------------------
//
// Disabled by default: not part of the test run, it asserts no time. Run
//
//   QT_QPA_PLATFORM=offscreen build/test_reports --gtest_also_run_disabled_tests \
//       --gtest_filter='*BenchmarkLrf*'
//
// on the scale-25 demo folder (see DemoGrande.h). For each report it times,
// best of several rounds after a warm-up round, (a) its statements alone on
// the engine, run and read, on both years' databases, and (b) the whole
// report: row files, figures and the layout of every page; and prints both
// and their ratio. The goal is a ratio of at most 2.
TEST(LrfMunicipioGrande, DISABLED_BenchmarkLrf)
{
    const QString demo = teste::pastaDemoGrande();
    ASSERT_TRUE(teste::preparaDemoGrande(demo));
    Conexao con(QStringLiteral("bench-lrf"));
    con.setDatabaseName(BancoTeste::conexao(demo + QStringLiteral("/ARQ2013/VURN2013.FDB")));
    Conexao ant(QStringLiteral("bench-lrf-ant"));
    ant.setDatabaseName(BancoTeste::conexao(demo + QStringLiteral("/ARQ2012/VURN2012.FDB")));
    QTemporaryDir dir;
    const QString pasta = dir.path() + QLatin1Char('/');
    auto instrucoes = [&](const QStringList& sqls) {
        for (Conexao* c : {&con, &ant})
            for (const QString& sql : sqls) {
                Consulta q(c);
                q.setSQL(sql);
                q.Open();
                for (q.First(); !q.Eof(); q.Next())
                    q.Fields(1).AsDinheiro();
            }
    };
    struct Caso {
        const char* nome;
        std::function<void()> instrucoes;
        std::function<void()> relatorio;
    };
    const Caso casos[] = {
        {"RCL", [&] { instrucoes(TReceitaCorrenteLiquida::instrucoes()); },
         [&] {
             const ReceitaLiquida r = TReceitaCorrenteLiquida::calcula(&con, &ant, pasta, 2013, 6, false);
             CriaRelatorioAnexo3(r, QString(), QStringLiteral("CIDADE"))->prepara();
             TReceitaCorrenteLiquida::salva(r, pasta);
         }},
        {"DTP", [&] { instrucoes(TDespesaPessoal::instrucoes(false)); },
         [&] {
             const auto d = TDespesaPessoal::calcula(&con, &ant, pasta, 2013, 8, false);
             CriaRelatorioAnexo10(*d, QStringLiteral("CIDADE"))->prepara();
             TDespesaPessoal::encerra(pasta, 8);
         }},
    };
    std::printf("\n  %-8s %14s %12s %7s\n", "report", "statements ms", "report ms", "ratio");
    for (const Caso& c : casos) {
        const double f = double(teste::melhorDe(c.instrucoes)) / 1e6;
        const double r = double(teste::melhorDe(c.relatorio)) / 1e6;
        std::printf("  %-8s %14.1f %12.1f %7.2f\n", c.nome, f, r, f > 0 ? r / f : 0.0);
    }
}
