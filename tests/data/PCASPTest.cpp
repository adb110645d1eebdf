#include <gtest/gtest.h>

#include "common/BancoTeste.h"
#include "data/Conexao.h"
#include "data/uTPCASP.h"
#include "data/uTPCASPDataVURN.h"
#include "platform/ClientDataSet.h"
#include "platform/Provider.h"
#include "platform/Excecao.h"

using namespace vivez;

namespace {

// Answers every question with the rows given for its table and keeps the questions.
class AcessoFalso : public IPCASPDataAccess {
public:
    struct Pergunta { QString sql; QVariantMap parametros; };

    DadosConsulta ExecutaConsulta(const QString& sql, const QVariantMap& parametros) override
    {
        perguntas << Pergunta{sql, parametros};
        for (auto it = respostas.begin(); it != respostas.end(); ++it)
            if (sql.contains(it.key(), Qt::CaseInsensitive))
                return it.value();
        return {};
    }

    QMap<QString, DadosConsulta> respostas;
    QList<Pergunta> perguntas;
};

DadosConsulta estado(const QString& r, const QString& d, const QString& p, const QString& inicial)
{
    return {{"UTILIZA_RECEITA_PADRAO", "UTILIZA_DESPESA_PADRAO", "UTILIZA_PLANO_PADRAO", "EXERC_INICIAL"},
            {{r, d, p, inicial}}};
}

const DadosConsulta SemLinha{{"UTILIZA_RECEITA_PADRAO", "UTILIZA_DESPESA_PADRAO", "UTILIZA_PLANO_PADRAO",
                              "EXERC_INICIAL"},
                             {}};

struct Motor {
    std::shared_ptr<AcessoFalso> acesso = std::make_shared<AcessoFalso>();
    std::unique_ptr<TPCASP> pcasp;

    Motor(const QString& uf, const QString& ano, const DadosConsulta& linha = SemLinha)
    {
        acesso->respostas["ESTADOS_PCASP"] = linha;
        pcasp = std::make_unique<TPCASP>(uf, ano, acesso);
    }
};

TEST(PCASP, StateSettingsFollowTheRowAndTheRulesBefore2014)
{
    struct Caso {
        const char* uf; const char* ano; DadosConsulta linha;
        const char* receita; const char* despesa; const char* plano; bool padrao; bool utiliza;
    };
    const Caso casos[] = {
        {"RR", "2013", estado("N", "N", "N", "2014"), "SP", "SP", "SP", true, false},
        {"RR", "2014", estado("N", "N", "N", "2014"), "RR", "RR", "RR", false, true},
        {"PE", "2013", estado("N", "N", "N", "2013"), "PE", "PE", "SP", true, true},
        {"PE", "2014", estado("S", "N", "S", "2013"), "SP", "PE", "SP", true, true},
        {"BA", "2014", estado("s", "s", "s", "2014"), "BA", "BA", "BA", false, true},
        {"BA", "2014", SemLinha, "BA", "BA", "BA", false, true},
        {"MG", "2013", estado("S", "S", "S", "2014"), "SP", "SP", "SP", true, false},
    };
    for (const Caso& c : casos) {
        Motor m(c.uf, c.ano, c.linha);
        const std::string id = std::string(c.uf) + "/" + c.ano;
        EXPECT_EQ(QString(c.receita), m.pcasp->UFReceita()) << id;
        EXPECT_EQ(QString(c.despesa), m.pcasp->UFDespesa()) << id;
        EXPECT_EQ(QString(c.plano), m.pcasp->UFPlano()) << id;
        EXPECT_EQ(c.padrao, m.pcasp->UtilizaPlanoPadrao()) << id;
        EXPECT_EQ(c.utiliza, m.pcasp->UtilizaPcasp()) << id;
        ASSERT_EQ(1, m.acesso->perguntas.size()) << id;  // one question, at creation
        EXPECT_EQ(QVariant(c.uf), m.acesso->perguntas[0].parametros.value("UF")) << id;
    }
}

TEST(PCASP, StateValuesAreBoundNotWrittenIntoTheQuestion)
{
    Motor m("P'E", "2014");
    m.acesso->respostas["TABCATEC"] = {{"EMPENHO_DEBITO", "EMPENHO_CREDITO", "CONTA_VARIACAO", "CONTA_COMPETEN"}, {}};
    const auto r = m.pcasp->ConsultaDespesa("3.3.90.30.01");
    for (const auto& p : m.acesso->perguntas)
        EXPECT_FALSE(p.sql.contains("P'E")) << p.sql.toStdString();
    EXPECT_EQ(QVariant("P'E"), m.acesso->perguntas.last().parametros.value("UF"));
}

TEST(PCASP, YearIsConvertedOnlyWhereAStateRuleNeedsIt)
{
    EXPECT_THROW(Motor("PB", "20x3"), ErroConversao);
    Motor ba("BA", "20x3");
    EXPECT_FALSE(ba.pcasp->UtilizaSubElemento());
    Motor mt("MT", "20x3");
    EXPECT_THROW(mt.pcasp->UtilizaSubElemento(), ErroConversao);
    EXPECT_THROW(ba.pcasp->ContaContrapartida("212110100"), ErroConversao);
}

TEST(PCASP, FixedRulesPerState)
{
    struct Caso { const char* uf; const char* ano; bool subElemento; int niveis; };
    const Caso casos[] = {
        {"MT", "2013", false, 8}, {"MT", "2014", true, 8}, {"PA", "2013", true, 8},
        {"PE", "2013", false, 7}, {"RS", "2013", true, 10}, {"PR", "2013", true, 9},
        {"AL", "2013", false, 11}, {"AL", "2014", true, 11}, {"pr", "2013", false, 7},
    };
    for (const Caso& c : casos) {
        Motor m(c.uf, c.ano);
        EXPECT_EQ(c.subElemento, m.pcasp->UtilizaSubElemento()) << c.uf << c.ano;
        EXPECT_EQ(c.niveis, m.pcasp->QuantidadeNiveis()) << c.uf << c.ano;
    }
    Motor m("PE", "2013");
    struct Tamanho { const char* uf; int tamanho; };
    for (const Tamanho& t : {Tamanho{"pe", 2}, {"TO", 8}, {"RO", 6}, {"MT", 4}})
        EXPECT_EQ(t.tamanho, m.pcasp->TamanhoSubElemento(t.uf)) << t.uf;
}

TEST(PCASP, ExpenseNatureCodesSplitAndJoin)
{
    struct Caso { const char* texto; QStringList partes; const char* pontos; const char* compactoPE; };
    const Caso casos[] = {
        {"3.3.90.30.01.02.03", {"3", "3", "90", "30", "01", "0203"}, "3.3.90.30.01.0203", "339030010203"},
        {"3.3.90.30.01", {"3", "3", "90", "30", "01", ""}, "3.3.90.30.01", "3390300100"},
        {"3.3.90.30", {"3", "3", "90", "30", "", ""}, "3.3.90.30", "33903000"},
        {" 3. 3.90 .30", {"3", "3", "90", "30", "", ""}, "3.3.90.30", "33903000"},
        {"\"3.3\".90", {"3.3", "90", "", "", "", ""}, "3.3.90..", "3.39000"},
    };
    for (const Caso& c : casos) {
        const TCatec t(c.texto);
        EXPECT_EQ(c.partes, (QStringList{t.categoria, t.grupo, t.modalidade, t.elemento, t.desdobro, t.subdesdobro}))
            << c.texto;
        EXPECT_EQ(QString(c.pontos), t.ToString()) << c.texto;
        EXPECT_EQ(QString(c.compactoPE), t.ToString(ufPE)) << c.texto;
    }
    EXPECT_EQ("3390300100000000", TCatec("3.3.90.30.01").ToString(ufAL));
    EXPECT_THROW(TCatec(""), Excecao);
}

TEST(PCASP, RevenueCodesLoseTheirDotsAndAreCutPerState)
{
    EXPECT_EQ("11120200", TCodre("1.1.1.2.02.00.00").ToString(ufPE));
    EXPECT_EQ("1112020000", TCodre("1.1.1.2.02.00.00").ToString(ufMT));
    EXPECT_EQ("1112", TCodre("1.1.1.2").ToString(ufTO));
}

TEST(PCASP, ExpenseLookupUsesTheClientsSubElementAndTheExpenseStatesTable)
{
    Motor m("AL", "2014", estado("N", "S", "N", "2014"));
    m.acesso->respostas["TABCATEC"] = {{"EMPENHO_DEBITO", "EMPENHO_CREDITO", "CONTA_VARIACAO", "CONTA_COMPETEN"},
                                        {{"(/*CONTA*/ LIKE '6%' OR /*CONTA*/ LIKE '7%')", "", "331", "213"}}};
    const auto r = m.pcasp->ConsultaDespesa("3.3.90.30.01");
    const QVariantMap p = m.acesso->perguntas.last().parametros;
    EXPECT_EQ("3390300100000000", p.value("CATEC").toString());
    EXPECT_EQ("SP", p.value("UF").toString());
    EXPECT_EQ("2014", p.value("ANO").toString());
    EXPECT_EQ("(BALCO LIKE '6%' OR BALCO LIKE '7%')", r->FiltroDebito());
    EXPECT_EQ("", r->FiltroCredito());
    EXPECT_EQ("331", r->ContaDebito());
    EXPECT_EQ("213", r->ContaCredito());

    m.acesso->respostas["TABCATEC"].linhas.clear();
    const auto vazio = m.pcasp->ConsultaDespesa("3.3.90.30.01");
    EXPECT_EQ("", vazio->ContaDebito());
}

TEST(PCASP, CounterpartIsTheRowAfterADebitRow)
{
    Motor m("PE", "2013");
    m.acesso->respostas["FROM GRUPO"] = {{"GRUPO", "CONTA", "D_C"},
                                         {{"001", "212", "D"}, {"001", "213", "C"}, {"002", "218", "D"}}};
    struct Caso { const char* conta; const char* esperada; };
    for (const Caso& c : {Caso{"212", "213"}, {"213", ""}, {"218", "218"}, {"999", ""}})
        EXPECT_EQ(QString(c.esperada), m.pcasp->ContaContrapartida(c.conta)) << c.conta;
    const QVariantMap p = m.acesso->perguntas.last().parametros;
    EXPECT_EQ("2012", p.value("ANO").toString());
    EXPECT_EQ("SP", p.value("UF").toString());
}

// The engine on a real PCASP database, through the data access of the program.
class PCASPBancoTest : public TesteComBanco {
protected:
    void SetUp() override
    {
        conexao.setDatabaseName(BancoTeste::conexao(banco.caminhoPCASP()));
        cds.SetProvider(&dsp);
        cds.BeforeOpen = [this](ClientDataSet&) { conexao.Open(); };
    }
    Conexao conexao{"ConexaoPCASP"};
    DataSetProvider dsp{conexao.banco()};
    ClientDataSet cds;
};

TEST_F(PCASPBancoTest, ReadsTheStateAndAnswersWithoutStayingAttached)
{
    int conexoes = 0;
    conexao.AntesConectar = [&](Conexao&) { ++conexoes; };
    TPCASP pcasp("PE", "2013", std::make_shared<TPCASPDataVURN>(cds, conexao));
    EXPECT_EQ(1, conexoes);
    EXPECT_FALSE(conexao.Connected());
    EXPECT_EQ("PE", pcasp.UFReceita());
    EXPECT_EQ("PE", pcasp.UFDespesa());
    EXPECT_EQ("SP", pcasp.UFPlano());
    EXPECT_TRUE(pcasp.UtilizaPcasp());

    const auto d = pcasp.ConsultaDespesa("3.3.90.30");
    EXPECT_EQ("331110100", d->ContaDebito());
    EXPECT_EQ("(BALCO LIKE '62213%' OR BALCO LIKE '8211%')", d->FiltroCredito());
    const auto r = pcasp.ConsultaReceita("1.1.1.2.02.00.00");
    EXPECT_EQ("411210100", r->CONTA_BALCO_PATRIM_V());
    EXPECT_EQ("228110100", pcasp.ContaContrapartida("218810100"));
    EXPECT_EQ("213110100", pcasp.ContaContrapartida("212110100"));
    EXPECT_EQ(5, conexoes);
    EXPECT_FALSE(conexao.Connected());
}

TEST_F(PCASPBancoTest, AFailedQuestionLeavesTheDatabaseDetached)
{
    TPCASPDataVURN acesso(cds, conexao);
    EXPECT_THROW(acesso.ExecutaConsulta("select NAO_EXISTE from ESTADOS_PCASP"), ErroDataSet);
    EXPECT_FALSE(conexao.Connected());
}

} // namespace

namespace {

// An engine whose chart state is the state itself (no standard chart).
QVariant campos(const char* uf, int tipo, const char* modo, const char* ano = "2014")
{
    Motor m(uf, ano, estado("N", "N", "N", "2014"));
    return m.pcasp->CamposContaCorrente(tipo, modo);
}

TEST(PCASPContaCorrente, CatalogueAnswersByChartStateTypeAndMode)
{
    const QString isf = "COALESCE(CONDIA_TCE.ISF, CONPLA_TCE.IDENTIFICADOR_SUP_FINAN)";
    const QStringList padrao{"UG", "BALCO", "ISF"};
    for (int tipo : {7, -5, 99}) {
        EXPECT_EQ(QVariant(padrao), campos("BA", tipo, "A")) << tipo;
        EXPECT_EQ(QVariant("CONDIA_TCE.UG||CONDIA_TCE.BALCO||" + isf), campos("BA", tipo, "G")) << tipo;
    }
    EXPECT_EQ(QVariant("CONDIA_TCE.UG, CONDIA_TCE.BALCO, " + isf + " AS ISF"), campos("BA", 0, "S"));

    struct SemValor { const char* uf; int tipo; const char* modo; };
    const SemValor nenhum[] = {
        {"PR", 1, "A"}, {"PR", 1, "S"}, {"PR", 1, "G"}, {"PR", 2, "G"}, {"RO", 1, "G"}, {"RO", 5, "A"},
        {"SP", 36, "A"}, {"PI", 0, "G"}, {"PE", -1, "A"}, {"PE", 0, "a"}, {"PE", 0, "AS"},
    };
    for (const SemValor& c : nenhum)
        EXPECT_FALSE(campos(c.uf, c.tipo, c.modo).isValid()) << c.uf << c.tipo << c.modo;

    EXPECT_EQ(14, campos("SP", 8, "A", "2013").toStringList().size());
    const QStringList sp2014 = campos("SP", 8, "A", "2014").toStringList();
    EXPECT_EQ((QStringList{"DATA_XML", "NUMEROATO", "TIPOATO"}), sp2014.mid(13));
    EXPECT_TRUE(campos("SP", 8, "S", "2014").toString().endsWith("CONDIA_TCE.NUMEROATO, CONDIA_TCE.TIPOATO"));
    EXPECT_THROW(campos("SP", 8, "A", "20x4"), ErroConversao);
    EXPECT_EQ(QVariant(QStringList{"UG", "BALCO", "ISF"}), campos("SP", 0, "A", "20x4"));

    const QString fongrupo = "CAST(COALESCE(CONDIA_TCE.FONGRUPO,0) AS INTEGER)";
    EXPECT_EQ(QVariant("CONDIA_TCE.UG, CONDIA_TCE.BALCO, " + fongrupo + " AS \"FONGRUPO\", " + isf + " AS ISF"),
              campos("PI", 1, "S"));
    EXPECT_EQ(QVariant("CONDIA_TCE.UG, CONDIA_TCE.BALCO, " + fongrupo + ", " + isf), campos("PI", 1, "G"));

    EXPECT_EQ(QVariant("'Sem conta corrente'"), campos("PB", 0, "G"));
    EXPECT_EQ(QVariant("VINCODIGO.VINCODIGO_TCE"), campos("PE", 7, "G"));
    EXPECT_EQ(QVariant(QStringList{"UG", "BALCO", "FORN_TIPO", "FORN_IDENT"}), campos("MT", 3, "A"));
    EXPECT_EQ(QVariant("CONDIA_TCE.UG, CONDIA_TCE.BALCO, CONDIA_TCE.FORN_IDENT"), campos("MT", 3, "S"));
    EXPECT_EQ(campos("PI", 16, "A"), campos("RR", 15, "A"));
    EXPECT_EQ(campos("PI", 15, "S"), campos("RR", 16, "S"));
    EXPECT_EQ(QVariant("CONDIA_TCE.UG, CONDIA_TCE.BALCO, CONDIA_TCE.VINGRUPO, CONDIA_TCE.VINCODIGO, " + isf),
              campos("PR", 0, "G"));
}

TEST(PCASPContaCorrente, StandardChartStatesUseTheCatalogueOfSP)
{
    Motor pe("PE", "2013", estado("N", "N", "N", "2013"));  // SP's chart before 2014
    EXPECT_TRUE(pe.pcasp->CamposContaCorrente(35, "A").isValid());
    EXPECT_FALSE(pe.pcasp->CamposContaCorrente(35, "G").isValid());
}

} // namespace
