// The fiscal-responsibility reports on small current and previous year
// databases: net current revenue and personnel expense checked against sums
// worked out by hand, their row files, computed and period files.
#include "DemoGrande.h"
#include "common/BancoTeste.h"
#include "common/ComandosBanco.h"
#include "common/NomeCaso.h"
#include "data/Conexao.h"
#include "platform/ClientDataSet.h"
#include "platform/Mensagens.h"
#include "reports/ImpAnexo10.h"
#include "reports/ImpAnexo3.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>

using namespace vivez;
using teste::executa;

namespace {

Dinheiro d(const char* texto) { return *Dinheiro::DeTexto(QString::fromLatin1(texto)); }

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
