/*
 * Tests TPCASP, which answers per-state questions about the accounting chart: which state's
 * revenue, expense and chart tables to use, fixed rules per state, the parsing and formatting of
 * expense (TCatec) and revenue (TCodre) codes, expense and revenue lookups, counterpart accounts,
 * and the current-account field catalogue of CamposContaCorrente. Most tests give TPCASP an
 * AcessoFalso through Motor; it answers each SQL question with canned rows and records the
 * question and its bound parameters, so a test can check both the result and what was asked.
 * PCASPBancoTest runs the same engine on a real PCASP database through TPCASPDataVURN, Conexao,
 * DataSetProvider and ClientDataSet, and counts attaches. The last block transcribes the whole
 * catalogue into a table and compares every state, type and mode against it.
 */
#include <gtest/gtest.h>
#include <QRegularExpression>
#include <algorithm>
#include <cstring>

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
    // One recorded question: the SQL text and the parameters bound to it.
    struct Pergunta { QString sql; QVariantMap parametros; };

    // Records the question, then answers with the rows of the first key, in QMap order, that
    // appears as a case-insensitive substring of the SQL. A question that matches no key gets an
    // empty DadosConsulta.
    DadosConsulta ExecutaConsulta(const QString& sql, const QVariantMap& parametros) override
    {
        perguntas << Pergunta{sql, parametros};
        for (auto it = respostas.begin(); it != respostas.end(); ++it)
            if (sql.contains(it.key(), Qt::CaseInsensitive))
                return it.value();
        return {};
    }

    // Keys are fragments of SQL, mostly table names; a longer fragment such as "FROM GRUPO"
    // matches fewer questions than a bare name.
    QMap<QString, DadosConsulta> respostas;
    QList<Pergunta> perguntas;
};

// One ESTADOS_PCASP row: the flags for receita, despesa and plano, then the first year, in the
// order the columns are named.
DadosConsulta estado(const QString& r, const QString& d, const QString& p, const QString& inicial)
{
    return {{"UTILIZA_RECEITA_PADRAO", "UTILIZA_DESPESA_PADRAO", "UTILIZA_PLANO_PADRAO", "EXERC_INICIAL"},
            {{r, d, p, inicial}}};
}

// The ESTADOS_PCASP columns with no row, as for a state absent from the table.
const DadosConsulta SemLinha{{"UTILIZA_RECEITA_PADRAO", "UTILIZA_DESPESA_PADRAO", "UTILIZA_PLANO_PADRAO",
                              "EXERC_INICIAL"},
                             {}};

struct Motor {
    // Shared with TPCASP, so the test can read the questions after TPCASP has asked them.
    std::shared_ptr<AcessoFalso> acesso = std::make_shared<AcessoFalso>();
    std::unique_ptr<TPCASP> pcasp;

    Motor(const QString& uf, const QString& ano, const DadosConsulta& linha = SemLinha)
    {
        // Set before TPCASP is made, because it asks ESTADOS_PCASP at creation.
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
    // Traced: before EXERC_INICIAL (RR 2013, MG 2013), all three answers are SP, the standard plan
    // applies and PCASP is not used. From that year on, a flag "S" turns its part to SP (receita
    // for PE 2014), while anything else, lowercase "s" included, keeps the state. The plan stays
    // SP for PE even with every flag "N", and a state with no row behaves as its own.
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
        // Only one question, at creation: the getters answer from the row read then.
        ASSERT_EQ(1, m.acesso->perguntas.size()) << id;  // one question, at creation
        // The state goes in as the UF parameter.
        EXPECT_EQ(QVariant(c.uf), m.acesso->perguntas[0].parametros.value("UF")) << id;
    }
}

TEST(PCASP, StateValuesAreBoundNotWrittenIntoTheQuestion)
{
    // The quote makes any state text written into the SQL show up in the check below; the state
    // must travel only as a bound value.
    Motor m("P'E", "2014");
    m.acesso->respostas["TABCATEC"] = {{"EMPENHO_DEBITO", "EMPENHO_CREDITO", "CONTA_VARIACAO", "CONTA_COMPETEN"}, {}};
    const auto r = m.pcasp->ConsultaDespesa("3.3.90.30.01");
    for (const auto& p : m.acesso->perguntas)
        EXPECT_FALSE(p.sql.contains("P'E")) << p.sql.toStdString();
    EXPECT_EQ(QVariant("P'E"), m.acesso->perguntas.last().parametros.value("UF"));
}

TEST(PCASP, YearIsConvertedOnlyWhereAStateRuleNeedsIt)
{
    // PB converts the year while being made, so a non-numeric year throws there; BA and MT do not.
    EXPECT_THROW(Motor("PB", "20x3"), ErroConversao);
    Motor ba("BA", "20x3");
    EXPECT_FALSE(ba.pcasp->UtilizaSubElemento());
    Motor mt("MT", "20x3");
    // MT converts the year only when its sub-element rule is asked; BA's rule answers without it.
    EXPECT_THROW(mt.pcasp->UtilizaSubElemento(), ErroConversao);
    // The counterpart lookup converts the year even for BA.
    EXPECT_THROW(ba.pcasp->ContaContrapartida("212110100"), ErroConversao);
}

TEST(PCASP, FixedRulesPerState)
{
    struct Caso { const char* uf; const char* ano; bool subElemento; int niveis; };
    // Lowercase "pr" is not taken as PR and gets the same answers as PE 2013: no sub-element and 7
    // levels.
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
    // Sub-element width per state; lowercase "pe" still gets PE's width, unlike the state given to
    // the constructor.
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
    // AL's form fills the code out to 16 digits.
    EXPECT_EQ("3390300100000000", TCatec("3.3.90.30.01").ToString(ufAL));
    // An empty text is refused with an Excecao.
    EXPECT_THROW(TCatec(""), Excecao);
}

TEST(PCASP, RevenueCodesLoseTheirDotsAndAreCutPerState)
{
    // Dots are removed; PE keeps the first eight of the ten digits, MT keeps all ten, and TO
    // leaves a short code unpadded.
    EXPECT_EQ("11120200", TCodre("1.1.1.2.02.00.00").ToString(ufPE));
    EXPECT_EQ("1112020000", TCodre("1.1.1.2.02.00.00").ToString(ufMT));
    EXPECT_EQ("1112", TCodre("1.1.1.2").ToString(ufTO));
}

TEST(PCASP, ExpenseLookupUsesTheClientsSubElementAndTheExpenseStatesTable)
{
    // The despesa flag "S" for AL 2014 sends the expense question to SP's rows.
    Motor m("AL", "2014", estado("N", "S", "N", "2014"));
    m.acesso->respostas["TABCATEC"] = {{"EMPENHO_DEBITO", "EMPENHO_CREDITO", "CONTA_VARIACAO", "CONTA_COMPETEN"},
                                        {{"(/*CONTA*/ LIKE '6%' OR /*CONTA*/ LIKE '7%')", "", "331", "213"}}};
    const auto r = m.pcasp->ConsultaDespesa("3.3.90.30.01");
    const QVariantMap p = m.acesso->perguntas.last().parametros;
    // The code goes in AL's 16-digit form, from the client's state, while UF is the expense state.
    EXPECT_EQ("3390300100000000", p.value("CATEC").toString());
    EXPECT_EQ("SP", p.value("UF").toString());
    EXPECT_EQ("2014", p.value("ANO").toString());
    EXPECT_EQ("(BALCO LIKE '6%' OR BALCO LIKE '7%')", r->FiltroDebito());
    EXPECT_EQ("", r->FiltroCredito());
    EXPECT_EQ("331", r->ContaDebito());
    EXPECT_EQ("213", r->ContaCredito());

    // With no row found, the answers are empty strings instead of an error.
    m.acesso->respostas["TABCATEC"].linhas.clear();
    const auto vazio = m.pcasp->ConsultaDespesa("3.3.90.30.01");
    EXPECT_EQ("", vazio->ContaDebito());
}

TEST(PCASP, CounterpartIsTheRowAfterADebitRow)
{
    Motor m("PE", "2013");
    // Rows in order: group 001 has 212 as debit and then 213 as credit; group 002 has 218 as debit
    // alone.
    m.acesso->respostas["FROM GRUPO"] = {{"GRUPO", "CONTA", "D_C"},
                                         {{"001", "212", "D"}, {"001", "213", "C"}, {"002", "218", "D"}}};
    struct Caso { const char* conta; const char* esperada; };
    // Traced: 212 is a debit followed by 213, so the answer is 213. 213 is a credit, so it is
    // empty. 218 is the last row and is expected to give itself. 999 is not in the rows, so it is
    // empty.
    for (const Caso& c : {Caso{"212", "213"}, {"213", ""}, {"218", "218"}, {"999", ""}})
        EXPECT_EQ(QString(c.esperada), m.pcasp->ContaContrapartida(c.conta)) << c.conta;
    const QVariantMap p = m.acesso->perguntas.last().parametros;
    // PE 2013 asks with year 2012 and UF SP.
    EXPECT_EQ("2012", p.value("ANO").toString());
    EXPECT_EQ("SP", p.value("UF").toString());
}

// The engine on a real PCASP database, through the data access of the program.
class PCASPBancoTest : public TesteComBanco {
protected:
    // BeforeOpen attaches the connection each time cds opens, which is what AntesConectar counts
    // in the tests.
    void SetUp() override
    {
        conexao.setDatabaseName(BancoTeste::conexao(banco.caminhoPCASP()));
        cds.SetProvider(&dsp);
        cds.BeforeOpen = [this](ClientDataSet&) { conexao.Open(); };
    }
    // Members are built in declaration order: conexao must exist before dsp takes its database.
    Conexao conexao{"ConexaoPCASP"};
    DataSetProvider dsp{conexao.banco()};
    ClientDataSet cds;
};

TEST_F(PCASPBancoTest, ReadsTheStateAndAnswersWithoutStayingAttached)
{
    int conexoes = 0;
    conexao.AntesConectar = [&](Conexao&) { ++conexoes; };
    // Creation reads the state row, which is one attach.
    TPCASP pcasp("PE", "2013", std::make_shared<TPCASPDataVURN>(cds, conexao));
    EXPECT_EQ(1, conexoes);
    // The connection is closed again after each answer.
    EXPECT_FALSE(conexao.Connected());
    EXPECT_EQ("PE", pcasp.UFReceita());
    EXPECT_EQ("PE", pcasp.UFDespesa());
    EXPECT_EQ("SP", pcasp.UFPlano());
    EXPECT_TRUE(pcasp.UtilizaPcasp());

    const auto d = pcasp.ConsultaDespesa("3.3.90.30");
    EXPECT_EQ("331110100", d->ContaDebito());
    EXPECT_EQ("(BALCO LIKE '62213%' OR BALCO LIKE '8211%')", d->FiltroCredito());
    // Revenue lookup with the code given in dotted form.
    const auto r = pcasp.ConsultaReceita("1.1.1.2.02.00.00");
    EXPECT_EQ("411210100", r->CONTA_BALCO_PATRIM_V());
    // Counterparts taken from the real GRUPO rows.
    EXPECT_EQ("228110100", pcasp.ContaContrapartida("218810100"));
    EXPECT_EQ("213110100", pcasp.ContaContrapartida("212110100"));
    // One attach at creation, plus one each for the two lookups and the two counterparts: 1 + 4 =
    // 5.
    EXPECT_EQ(5, conexoes);
    EXPECT_FALSE(conexao.Connected());
}

TEST_F(PCASPBancoTest, AFailedQuestionLeavesTheDatabaseDetached)
{
    TPCASPDataVURN acesso(cds, conexao);
    // An unknown column makes the question fail with ErroDataSet.
    EXPECT_THROW(acesso.ExecutaConsulta("select NAO_EXISTE from ESTADOS_PCASP"), ErroDataSet);
    // The failure still leaves the connection closed.
    EXPECT_FALSE(conexao.Connected());
}

} // namespace

namespace {

// An engine whose chart state is the state itself (no standard chart).
QVariant campos(const char* uf, int tipo, const char* modo, const char* ano = "2014")
{
    // Flags "N" with first year 2014 make the chart state the state itself from 2014 on; for an
    // earlier year it is SP.
    Motor m(uf, ano, estado("N", "N", "N", "2014"));
    return m.pcasp->CamposContaCorrente(tipo, modo);
}

TEST(PCASPContaCorrente, CatalogueAnswersByChartStateTypeAndMode)
{
    const QString isf = "COALESCE(CONDIA_TCE.ISF, CONPLA_TCE.IDENTIFICADOR_SUP_FINAN)";
    const QStringList padrao{"UG", "BALCO", "ISF"};
    // BA has no entries of its own, so any type, negative and out-of-range ones included, gets the
    // default: UG, BALCO and ISF.
    for (int tipo : {7, -5, 99}) {
        EXPECT_EQ(QVariant(padrao), campos("BA", tipo, "A")) << tipo;
        // Mode "G" joins the default fields with ||, taking ISF from CONDIA_TCE or else from the
        // chart.
        EXPECT_EQ(QVariant("CONDIA_TCE.UG||CONDIA_TCE.BALCO||" + isf), campos("BA", tipo, "G")) << tipo;
    }
    // Mode "S" lists the same fields, with the ISF expression aliased.
    EXPECT_EQ(QVariant("CONDIA_TCE.UG, CONDIA_TCE.BALCO, " + isf + " AS ISF"), campos("BA", 0, "S"));

    struct SemValor { const char* uf; int tipo; const char* modo; };
    // No answer for types a state lacks (PR 1, RO 5, SP 36), for modes an entry does not offer
    // ("G" for PR 2, RO 1 and PI 0), for negative types, and for modes that are lowercase or
    // longer than one letter.
    const SemValor nenhum[] = {
        {"PR", 1, "A"}, {"PR", 1, "S"}, {"PR", 1, "G"}, {"PR", 2, "G"}, {"RO", 1, "G"}, {"RO", 5, "A"},
        {"SP", 36, "A"}, {"PI", 0, "G"}, {"PE", -1, "A"}, {"PE", 0, "a"}, {"PE", 0, "AS"},
    };
    for (const SemValor& c : nenhum)
        EXPECT_FALSE(campos(c.uf, c.tipo, c.modo).isValid()) << c.uf << c.tipo << c.modo;

    // In 2013, SP type 8 has UG, BALCO and twelve columns ending in DATA_XML, 14 in all; from 2014
    // on, NUMEROATO and TIPOATO follow DATA_XML at index 13.
    EXPECT_EQ(14, campos("SP", 8, "A", "2013").toStringList().size());
    const QStringList sp2014 = campos("SP", 8, "A", "2014").toStringList();
    EXPECT_EQ((QStringList{"DATA_XML", "NUMEROATO", "TIPOATO"}), sp2014.mid(13));
    EXPECT_TRUE(campos("SP", 8, "S", "2014").toString().endsWith("CONDIA_TCE.NUMEROATO, CONDIA_TCE.TIPOATO"));
    // The year is converted only for SP type 8, so type 0 still answers with "20x4".
    EXPECT_THROW(campos("SP", 8, "A", "20x4"), ErroConversao);
    EXPECT_EQ(QVariant(QStringList{"UG", "BALCO", "ISF"}), campos("SP", 0, "A", "20x4"));

    // PI casts the source group to an integer, aliased in "S" and bare in "G".
    const QString fongrupo = "CAST(COALESCE(CONDIA_TCE.FONGRUPO,0) AS INTEGER)";
    EXPECT_EQ(QVariant("CONDIA_TCE.UG, CONDIA_TCE.BALCO, " + fongrupo + " AS \"FONGRUPO\", " + isf + " AS ISF"),
              campos("PI", 1, "S"));
    EXPECT_EQ(QVariant("CONDIA_TCE.UG, CONDIA_TCE.BALCO, " + fongrupo + ", " + isf), campos("PI", 1, "G"));

    // PB type 0 groups by a constant text.
    EXPECT_EQ(QVariant("'Sem conta corrente'"), campos("PB", 0, "G"));
    EXPECT_EQ(QVariant("VINCODIGO.VINCODIGO_TCE"), campos("PE", 7, "G"));
    // MT type 3 lists FORN_TIPO, but its select list uses only FORN_IDENT.
    EXPECT_EQ(QVariant(QStringList{"UG", "BALCO", "FORN_TIPO", "FORN_IDENT"}), campos("MT", 3, "A"));
    EXPECT_EQ(QVariant("CONDIA_TCE.UG, CONDIA_TCE.BALCO, CONDIA_TCE.FORN_IDENT"), campos("MT", 3, "S"));
    // PI and RR share the catalogue except for types 15 and 16, which are swapped.
    EXPECT_EQ(campos("PI", 16, "A"), campos("RR", 15, "A"));
    EXPECT_EQ(campos("PI", 15, "S"), campos("RR", 16, "S"));
    // PR type 0 selects and groups VINGRUPO and VINCODIGO besides ISF, while its "A" list holds
    // only ISF.
    EXPECT_EQ(QVariant("CONDIA_TCE.UG, CONDIA_TCE.BALCO, CONDIA_TCE.VINGRUPO, CONDIA_TCE.VINCODIGO, " + isf),
              campos("PR", 0, "G"));
}

TEST(PCASPContaCorrente, StandardChartStatesUseTheCatalogueOfSP)
{
    // This setting makes the chart state SP, so SP's entries apply: type 35 offers "A" and "S" but
    // not "G".
    Motor pe("PE", "2013", estado("N", "N", "N", "2013"));  // SP's chart before 2014
    EXPECT_TRUE(pe.pcasp->CamposContaCorrente(35, "A").isValid());
    EXPECT_FALSE(pe.pcasp->CamposContaCorrente(35, "G").isValid());
}

} // namespace

namespace {

// The whole current-account catalogue, transcribed from the court's layout:
// one line per chart state and detail type. `colunas` follow UG and BALCO;
// `selecao` is the select list where it is not the column set; `modos` are the
// forms the entry answers; `grupo` is the grouping expression of PB and PE
// (the other states group by their select list without aliases).
struct EntradaCatalogo {
    // The chart state of the entry, compared as exact uppercase text.
    const char* uf;
    int tipo;
    // The one-letter modes the entry answers: A for the column list, S for the select list, G for
    // the grouping expression.
    const char* modos;
    // Space-separated column names that follow UG and BALCO; empty when the list is only those
    // two.
    const char* colunas;
    // The column set of the S and G lists where it differs from colunas; nullptr means colunas.
    const char* selecao = nullptr;
    // The exact G answer; nullptr means the select list without aliases.
    const char* grupo = nullptr;
};

// These macros are pasted into the table and into the tests by adjacent string-literal
// concatenation.
#define ISF_ "COALESCE(CONDIA_TCE.ISF, CONPLA_TCE.IDENTIFICADOR_SUP_FINAN)"
#define CASO_ISF_ "CASE   WHEN coalesce(CONDIA_TCE.ISF, CONPLA_TCE.IDENTIFICADOR_SUP_FINAN) = 'F' THEN '1'   WHEN " \
                  "coalesce(CONDIA_TCE.ISF, CONPLA_TCE.IDENTIFICADOR_SUP_FINAN) = 'P' THEN '2' ELSE '99' END"
#define UNIDADE_ "COALESCE(RIGHT('00000'||TABUNIDADE.CODAUDESP,5),'XXXXX')"

// PI_RR writes the 22 shared PI and RR entries, for types 0 to 21. PI15_ expands to two literals,
// so wherever it is passed it fills both colunas and selecao; PI16_ fills colunas only.
const EntradaCatalogo Catalogo[] = {
    {"RO", 0, "AS", "ISF"},
    {"RO", 1, "AS", "FONGRUPO VINGRUPO VINCODIGO ISF"},
    {"RO", 2, "AS", "BANCO AGENCIA DVAGENCIA CONTA_XML DVCONTA_XML ISF"},
    {"RO", 3, "AS", "FORN_TIPO FORN_IDENT ISF"},
    {"RO", 4, "AS", "CODRE ISF"},

    {"MT", 0, "AS", "ISF"},
    {"MT", 1, "AS", "BANCO AGENCIA DVAGENCIA CONTA_XML DVCONTA_XML CONTA_TIPO"},
    {"MT", 2, "AS", "BANCO AGENCIA DVAGENCIA CONTA_XML DVCONTA_XML CONTA_TIPO FONINDUSO FONGRUPO FONCODIGO FONRO"},
    {"MT", 3, "AS", "FORN_TIPO FORN_IDENT", "FORN_IDENT"},
    {"MT", 4, "AS", "FORN_TIPO FORN_IDENT FONINDUSO FONGRUPO FONCODIGO FONRO", "FORN_IDENT FONINDUSO FONGRUPO FONCODIGO FONRO"},
    {"MT", 5, "AS", "FORN_TIPO FORN_IDENT MES EXERC_COMPET", "FORN_IDENT MES EXERC_COMPET"},
    {"MT", 6, "AS", "FONINDUSO FONGRUPO FONCODIGO FONRO"},
    {"MT", 7, "AS", "FONINDUSO FONGRUPO FONCODIGO FONRO GRUPO_DES MES EXERC_COMPET"},
    {"MT", 8, "AS", "FONINDUSO FONGRUPO FONCODIGO FONRO"},
    {"MT", 9, "AS", "FONINDUSO FONGRUPO FONCODIGO FONRO GRUPO_DES"},
    {"MT", 10, "AS", "FONINDUSO FONGRUPO FONCODIGO FONRO GRUPO_DES MES EXERC_COMPET"},
    {"MT", 11, "AS", "CODLO CDFUNCAO CDSUBFUNCAO CDPROGRAMA CDPROJATIV CDCATEC"},
    {"MT", 12, "AS", "NDOC ANO_DOC FORN_TIPO FORN_IDENT", "NDOC ANO_DOC FORN_IDENT FORN_TIPO"},
    {"MT", 13, "AS", "CODRE"},
    {"MT", 14, "AS", "CODRE FONINDUSO FONGRUPO FONCODIGO FONRO"},
    {"MT", 15, "AS", "GRUPO_PAT CHAPA_PAT", "CODRE GRUPO_PAT CHAPA_PAT"},
    {"MT", 16, "AS", "NUMCONTRATO ANO_CONTRATO CONTRATO_TIPO CONTRATO_ADIT CONTRATO_ADIT_ANO"},
    {"MT", 17, "AS", "NUMCONV ANO_CONV CONVENIO_ADIT CONVENIO_ADIT_ANO"},
    {"MT", 18, "AS", "DOC_FIN DOC_FIN_TIPO ORDPGSEQ"},
    {"MT", 19, "AS", "CODLO NDOC ANO_DOC"},
    {"MT", 20, "AS", "CODLO NDOC ANO_DOC EXERC_COMPET MES"},
    {"MT", 21, "AS", "GRUPO_PAT CHAPA_PAT"},
    {"MT", 22, "AS", "CDFUNCAO CDSUBFUNCAO CDPROGRAMA CDPROJATIV EXERC_COMPET"},
    {"MT", 23, "AS", "OBRA_NUMERO OBRA_ANO"},
    {"MT", 24, "AS", "NDOC ANO_DOC CODLO CDFUNCAO CDSUBFUNCAO CDPROGRAMA CDPROJATIV CDCATEC FORN_TIPO FORN_IDENT"},

    {"PB", 0, "ASG", "", nullptr, "'Sem conta corrente'"},
    {"PB", 1, "ASG", "ISF", nullptr, ISF_},
    {"PB", 2, "ASG", "CODLO NDOC ANO_DOC", "CODLO NDOC", UNIDADE_ "||CONDIA_TCE.NDOC"},
    {"PB", 3, "ASG", "VINGRUPO VINCODIGO", nullptr, "CONDIA_TCE.VINGRUPO||CONDIA_TCE.VINCODIGO"},
    {"PB", 4, "ASG", "CODRE", nullptr, "REPLACE(CONDIA_TCE.CODRE,'.','')"},
    {"PB", 5, "ASG", "CONTA ISF", nullptr, "CONDIA_TCE.CONTA||" ISF_},
    {"PB", 6, "ASG", "CODLO CDFUNCAO CDSUBFUNCAO CDPROGRAMA CDPROJATIV CDCATEC", nullptr,
     "REPLACE(" UNIDADE_ "||CONDIA_TCE.CDFUNCAO||CONDIA_TCE.CDSUBFUNCAO||CONDIA_TCE.CDPROGRAMA||CONDIA_TCE.CDPROJATIV"
     "||CONDIA_TCE.CDCATEC,'.','')"},
    {"PB", 7, "ASG", "FORN_IDENT ISF", nullptr, "COALESCE(CONDIA_TCE.FORN_IDENT, '00000000000000')||" ISF_},
    {"PB", 8, "ASG", "CODLO NDOC NUMLIQ ISF", nullptr, UNIDADE_ "||'0000000'||'0000000'||" ISF_},
    {"PB", 9, "ASG", "CODLO NDOC ANO_DOC", nullptr, UNIDADE_ "||CONDIA_TCE.NDOC||CONDIA_TCE.ANO_DOC"},
    {"PB", 10, "ASG", "CDPROGRAMA CDPROJATIV", nullptr, "CONDIA_TCE.CDPROGRAMA||CONDIA_TCE.CDPROJATIV"},

#define PI_RR(UF, T15, T16)                                                                                            \
    {UF, 0, "AS", ""},                                                                                                 \
    {UF, 1, "ASG", "FONGRUPO ISF"},                                                                                    \
    {UF, 2, "ASG", "BANCO AGENCIA DVAGENCIA CONTA_XML DVCONTA_XML CONTA_TIPO ISF"},                                    \
    {UF, 3, "ASG", "FORN_TIPO FORN_IDENT ISF", "FORN_IDENT ISF"},                                                      \
    {UF, 4, "ASG", "CODRE FONGRUPO ISF"},                                                                              \
    {UF, 5, "ASG", "CODRE FONGRUPO"},                                                                                  \
    {UF, 6, "ASG", "CODRE FONGRUPO"},                                                                                  \
    {UF, 7, "ASG", "CDCATEC CODLO UO CDFUNCAO CDSUBFUNCAO CDPROGRAMA CDPROJATIV FONGRUPO"},                            \
    {UF, 8, "ASG", "NUMEROATO CDCATEC CODLO UO CDFUNCAO CDSUBFUNCAO CDPROGRAMA CDPROJATIV FONGRUPO DECRETO_TIPOALT"},  \
    {UF, 9, "ASG", "CODLO UO NDOC ANO_DOC", "CODLO UO NDOC"},                                                          \
    {UF, 10, "ASG", "CODLO UO DATA_XML ANO_DOC NDOC", "CODLO UO DATA_XML NDOC"},                                       \
    {UF, 11, "ASG", "CODLO UO DATA_XML ANO_DOC NDOC NUMLIQ", "CODLO UO DATA_XML NDOC"},                                \
    {UF, 12, "ASG",                                                                                                    \
     "CODLO UO NDOC ANO_DOC ORDPGSEQ FONGRUPO VINGRUPO VINCODIGO DATA_XML BANCO AGENCIA DVAGENCIA CONTA_XML "          \
     "DVCONTA_XML CONTA_TIPO",                                                                                         \
     "CODLO UO NDOC ORDPGSEQ FONGRUPO VINGRUPO VINCODIGO DATA_XML BANCO AGENCIA DVAGENCIA CONTA_XML DVCONTA_XML "      \
     "CONTA_TIPO"},                                                                                                    \
    {UF, 13, "ASG", "CODLO UO DATA_XML ANO_DOC NDOC", "CODLO UO DTREF NDOC ANO_DOC"},                                  \
    {UF, 14, "ASG", "CODLO UO DATA_XML ANO_DOC NDOC", "CODLO UO DATA_XML NDOC ANO_DOC"},                               \
    {UF, 15, "ASG", T15},                                                                                              \
    {UF, 16, "ASG", T16},                                                                                              \
    {UF, 17, "ASG", "CODLO UO DATA_XML ANO_DOC NDOC FORN_TIPO FORN_IDENT", "CODLO UO DATA_XML NDOC FORN_IDENT"},       \
    {UF, 18, "ASG", "ORGAORECEBEDOR"},                                                                                 \
    {UF, 19, "ASG", "ORGAOCONCESSOR"},                                                                                 \
    {UF, 20, "ASG", "ISF", "ISF NDOC ANO_DOC CODLO"},                                                                  \
    {UF, 21, "ASG", "ISF"}
#define PI15_ "CODLO UO DATA_XML ANO_DOC NDOC NUMLIQ", "CODLO UO DATA_XML NDOC ANO_DOC"
#define PI16_ "CODLO UO NDOC ANO_DOC DATA_XML BANCO AGENCIA DVAGENCIA CONTA_XML DVCONTA_XML CONTA_TIPO ORDPGSEQ"
    PI_RR("PI", PI15_, PI16_),
    PI_RR("RR", PI16_, PI15_),

    {"PE", 0, "ASG", "ISF", nullptr, "CONDIA_TCE.UG||CONDIA_TCE.BALCO||" CASO_ISF_ "  AS ISF"},
    {"PE", 1, "ASG", "ISF", nullptr, CASO_ISF_},
    {"PE", 2, "ASG", "CDFUNCAO CDSUBFUNCAO CDCATEC VINGRUPO VINCODIGO", nullptr,
     "REPLACE((CONDIA_TCE.CDFUNCAO||CONDIA_TCE.CDSUBFUNCAO||SUBSTRING(CONDIA_TCE.CDCATEC from 1 for 9)"
     "||VINCODIGO.VINCODIGO_TCE),'.','')"},
    {"PE", 3, "ASG", "CODRE VINGRUPO VINCODIGO", nullptr,
     "REPLACE((RIGHT(CONDIA_TCE.CODRE||'000',11)|| VINCODIGO.VINCODIGO_TCE), '.', '')"},
    {"PE", 4, "ASG", "ANO_DOC CDFUNCAO CDSUBFUNCAO CDCATEC VINGRUPO VINCODIGO", nullptr,
     "REPLACE((CONDIA_TCE.ANO_DOC||CONDIA_TCE.CDFUNCAO||CONDIA_TCE.CDSUBFUNCAO||SUBSTRING(CONDIA_TCE.CDCATEC from 1 "
     "for 9)||VINCODIGO.VINCODIGO_TCE),'.','')"},
    {"PE", 5, "ASG", "ANO_DOC CDFUNCAO CDSUBFUNCAO CDCATEC VINGRUPO VINCODIGO", nullptr,
     "REPLACE((CONDIA_TCE.CDFUNCAO||CONDIA_TCE.CDSUBFUNCAO||SUBSTRING(CONDIA_TCE.CDCATEC from 1 for 9)"
     "||VINCODIGO.VINCODIGO_TCE||CONDIA_TCE.ANO_DOC),'.','')"},
    {"PE", 6, "ASG", "BANCO AGENCIA DVAGENCIA CONTA_XML DVCONTA_XML ISF", nullptr,
     "REPLACE(( RIGHT(('000'||CONDIA_TCE.BANCO),3)    || RIGHT(('000000'||CONDIA_TCE.AGENCIA),5) || "
     "RIGHT(('0'||CONDIA_TCE.DVAGENCIA),1) ||  RIGHT(('00000000000'||CONDIA_TCE.CONTA_XML),11) || "
     "RIGHT(('0'||CONDIA_TCE.DVCONTA_XML),1) || " CASO_ISF_ "),'.','')"},
    {"PE", 7, "ASG", "VINGRUPO VINCODIGO", nullptr, "VINCODIGO.VINCODIGO_TCE"},

    {"SP", 0, "AS", "ISF"},
    {"SP", 1, "AS", "FONGRUPO VINGRUPO VINCODIGO"},
    {"SP", 2, "AS", "BANCO AGENCIA DVAGENCIA CONTA_XML DVCONTA_XML"},
    {"SP", 3, "AS", "FORN_TIPO FORN_IDENT"},
    {"SP", 4, "AS", "CODRE"},
    {"SP", 5, "AS", "CODRE FONGRUPO VINGRUPO VINCODIGO"},
    {"SP", 6, "AS", "CODRE FONGRUPO VINGRUPO VINCODIGO MES"},
    {"SP", 7, "AS", "CDCATEC CODLO UO UE CDFUNCAO CDSUBFUNCAO CDPROGRAMA CDPROJATIV FONGRUPO VINGRUPO VINCODIGO"},
    {"SP", 8, "AS", "CDCATEC CODLO UO UE CDFUNCAO CDSUBFUNCAO CDPROGRAMA CDPROJATIV FONGRUPO VINGRUPO VINCODIGO DATA_XML "
                    "NUMEROATO TIPOATO"},  // year 2014
    {"SP", 9, "AS", "CDCATEC CODLO UO UE CDFUNCAO CDSUBFUNCAO CDPROGRAMA CDPROJATIV FONGRUPO VINGRUPO VINCODIGO DATA_XML "
                    "ANO_DOC NDOC TPEM_NDOC LICIT NUMLIC REGIMEDESPESA FORN_TIPO FORN_IDENT"},
    {"SP", 10, "AS", "CODLO UO UE DATA_XML ANO_DOC NDOC"},
    {"SP", 11, "AS", "CODLO UO UE DATA_XML ANO_DOC NDOC"},
    {"SP", 12, "AS", "FONGRUPO VINGRUPO VINCODIGO GRUPO_DES MES"},
    {"SP", 13, "AS", ""},
    {"SP", 14, "AS", "UO UE DATA_XML ANO_DOC NDOC"},
    {"SP", 15, "AS", "CODLO UO UE DATA_XML ANO_DOC NDOC"},
    {"SP", 16, "AS", "CODLO UO UE DATA_XML ANO_DOC NDOC"},
    {"SP", 17, "AS", "CODLO UO UE DATA_XML ANO_DOC NDOC"},
    {"SP", 18, "AS", "CODRE FONGRUPO VINGRUPO DATA_XML"},
    {"SP", 19, "AS", "CODLO UO UE DATA_XML ANO_DOC NDOC FORN_TIPO FORN_IDENT AD_PERIODO"},
    {"SP", 20, "AS", "CODLO UO UE DATA_XML ANO_DOC NDOC FORN_TIPO FORN_IDENT"},
    {"SP", 21, "AS", "CODLO UO UE DATA_XML ANO_DOC NDOC FORN_TIPO FORN_IDENT"},
    {"SP", 22, "AS", "ANO_CONV NUMCONV DATA_XML FORN_TIPO FORN_IDENT"},
    {"SP", 23, "AS", "ANO_CONV NUMCONV DATA_XML FORN_TIPO FORN_IDENT"},
    {"SP", 24, "AS", "ANO_CONV NUMCONV DATA_XML FORN_TIPO FORN_IDENT"},
    {"SP", 25, "AS", "ANO_CONTRATO NUMCONTRATO FORN_TIPO FORN_IDENT"},
    {"SP", 26, "AS", "CDCATEC CODLO UO UE CDFUNCAO CDSUBFUNCAO CDPROGRAMA CDPROJATIV FONGRUPO VINGRUPO VINCODIGO "
                     "PROCESSO DATA_XML"},
    {"SP", 27, "AS", "CDCATEC CODLO UO UE CDFUNCAO CDSUBFUNCAO CDPROGRAMA CDPROJATIV FONGRUPO VINGRUPO VINCODIGO"},
    {"SP", 28, "AS", "CODLO UO UE NDOC ANO_DOC"},
    {"SP", 29, "AS", "CODLO UO UE DATA_XML ANO_DOC NDOC"},
    {"SP", 30, "AS", "ORGAORECEBEDOR"},
    {"SP", 31, "AS", "CDFUNCAO CDSUBFUNCAO CDPROGRAMA CDPROJATIV FONGRUPO VINGRUPO VINCODIGO"},
    {"SP", 32, "AS", "ORGAOCONCESSOR"},
    {"SP", 33, "AS", "FONGRUPO VINGRUPO VINCODIGO ORGAOCONCESSOR ORGAORECEBEDOR MES"},
    {"SP", 34, "AS", "FONGRUPO VINGRUPO VINCODIGO ORGAOCONCESSOR ORGAORECEBEDOR MES ANO_DOC CODCONTRIBUICAO"},
    {"SP", 35, "AS", "FONGRUPO VINGRUPO VINCODIGO ANO_CONTRATO NUMCONTRATO FORN_TIPO FORN_IDENT DATA_XML"},

    {"PR", 0, "ASG", "ISF", "VINGRUPO VINCODIGO ISF"},
    {"PR", 2, "AS", "BANCO AGENCIA CONTA DVAGENCIA CONTA_XML DVCONTA_XML FONGRUPO VINGRUPO VINCODIGO"},
    {"PR", 3, "ASG", "FORN_TIPO FORN_IDENT VINGRUPO VINCODIGO ISF"},
};

// UG and BALCO come first, then the names in lista; blanks split it and empty pieces are dropped,
// so "" gives just UG and BALCO.
QStringList colunasCatalogo(const char* lista)
{
    return QStringList{"UG", "BALCO"} + QString::fromLatin1(lista).split(' ', Qt::SkipEmptyParts);
}

// A select list as the layout writes it: each column prefixed by its table,
// ISF from the entry or else from the chart, and in PI and RR the source group
// as an integer. Without aliases it is the grouping list.
QString listaCatalogo(const QString& uf, const QStringList& colunas, bool comAlias)
{
    QStringList itens;
    for (const QString& c : colunas) {
        // ISF comes from the entry's own column or else from the chart.
        if (c == "ISF")
            itens << QStringLiteral(ISF_) + (comAlias ? " AS ISF" : "");
        else if (c == "FONGRUPO" && (uf == "PI" || uf == "RR"))
            itens << QStringLiteral("CAST(COALESCE(CONDIA_TCE.FONGRUPO,0) AS INTEGER)") + (comAlias ? " AS \"FONGRUPO\"" : "");
        else
            itens << "CONDIA_TCE." + c;
    }
    // Joined with bare commas; comparisons pass both sides through semBrancos.
    return itens.join(',');
}

// Blanks next to the commas of a select list mean nothing to the database.
QString semBrancos(const QVariant& v)
{
    // Both sides of a comparison go through it, so the blank after the comma inside COALESCE also
    // compares equal.
    return v.toString().replace(QRegularExpression("\\s*,\\s*"), ",");
}

TEST(PCASPContaCorrente, EveryStateTypeAndModeOfTheCatalogue)
{
    // Besides the three valid modes, these include lowercase, two-letter, empty and unknown modes,
    // none of which may give a value.
    const char* const modos[] = {"A", "S", "G", "a", "s", "g", "AS", "", "X"};
    for (const char* uf : {"RO", "MT", "PB", "PI", "RR", "PE", "SP", "PR"}) {
        Motor m(uf, "2014", estado("N", "N", "N", "2014"));
        // The chart state must be uf itself, or another state's catalogue would be in use.
        ASSERT_EQ(QString(uf), m.pcasp->UFPlano());
        int maior = 0;
        for (const EntradaCatalogo& e : Catalogo)
            if (QString(e.uf) == uf)
                maior = std::max(maior, e.tipo);
        // Two types past each end, so gaps such as PR type 1 and both bounds are covered.
        for (int tipo = -2; tipo <= maior + 2; ++tipo) {
            const EntradaCatalogo* entrada = nullptr;
            // The last matching entry is the one kept.
            for (const EntradaCatalogo& e : Catalogo)
                if (QString(e.uf) == uf && e.tipo == tipo)
                    entrada = &e;
            for (const char* modo : modos) {
                const std::string id = std::string(uf) + " " + std::to_string(tipo) + " '" + modo + "'";
                const QVariant v = m.pcasp->CamposContaCorrente(tipo, modo);
                // The size check is needed because strchr finds the terminating zero, so an empty
                // mode would otherwise match every entry.
                const bool temModo = entrada && std::string(modo).size() == 1 && std::strchr(entrada->modos, modo[0]);
                if (!temModo) {
                    EXPECT_FALSE(v.isValid()) << id;
                    continue;
                }
                const QStringList colunas = colunasCatalogo(entrada->colunas);
                // Entries with selecao select a different column set from the one that "A" lists.
                const QStringList selecao = entrada->selecao ? colunasCatalogo(entrada->selecao) : colunas;
                // "A" must give a string list of names; "S" a select list with aliases; "G" the
                // entry's grouping text or else the list without aliases.
                if (modo == std::string("A")) {
                    EXPECT_EQ(QMetaType::QStringList, v.typeId()) << id;
                    EXPECT_EQ(colunas.join(' ').toStdString(), v.toStringList().join(' ').toStdString()) << id;
                } else if (modo == std::string("S")) {
                    EXPECT_EQ(QMetaType::QString, v.typeId()) << id;
                    EXPECT_EQ(semBrancos(listaCatalogo(uf, selecao, true)).toStdString(), semBrancos(v).toStdString()) << id;
                } else if (entrada->grupo) {
                    // PB and PE give a fixed grouping text, which is compared exactly.
                    EXPECT_EQ(std::string(entrada->grupo), v.toString().toStdString()) << id;
                } else {
                    EXPECT_EQ(semBrancos(listaCatalogo(uf, selecao, false)).toStdString(), semBrancos(v).toStdString()) << id;
                }
            }
        }
    }

    // Any other chart state, empty or in lower case included, whatever the type.
    for (const char* uf : {"BA", "", "pe", "AC", "Sp"}) {
        // States without entries, including an empty and a mixed-case name, fall back to the
        // default for every type.
        Motor m(uf, "2014", estado("N", "N", "N", "2014"));
        for (int tipo : {-5, 0, 7, 36, 99}) {
            const std::string id = std::string(uf) + " " + std::to_string(tipo);
            EXPECT_EQ(QVariant(QStringList{"UG", "BALCO", "ISF"}), m.pcasp->CamposContaCorrente(tipo, "A")) << id;
            EXPECT_EQ(semBrancos(QString("CONDIA_TCE.UG,CONDIA_TCE.BALCO," ISF_ " AS ISF")), semBrancos(m.pcasp->CamposContaCorrente(tipo, "S")))
                << id;
            EXPECT_EQ(QVariant("CONDIA_TCE.UG||CONDIA_TCE.BALCO||" ISF_), m.pcasp->CamposContaCorrente(tipo, "G")) << id;
            // Even the default answers only an exact one-letter uppercase mode.
            for (const char* modo : {"a", "GS", "", " A"})
                EXPECT_FALSE(m.pcasp->CamposContaCorrente(tipo, modo).isValid()) << id << modo;
        }
    }

    // SP type 8 ends with DATA_XML before 2014.
    Motor sp2013("SP", "2013", estado("N", "N", "N", "2014"));
    // The 2014 list without NUMEROATO and TIPOATO.
    const QStringList oito = colunasCatalogo("CDCATEC CODLO UO UE CDFUNCAO CDSUBFUNCAO CDPROGRAMA CDPROJATIV FONGRUPO "
                                             "VINGRUPO VINCODIGO DATA_XML");
    EXPECT_EQ(QVariant(oito), sp2013.pcasp->CamposContaCorrente(8, "A"));
    // In 2013 the select list for type 8 also stops at DATA_XML.
    EXPECT_EQ(semBrancos(listaCatalogo("SP", oito, true)), semBrancos(sp2013.pcasp->CamposContaCorrente(8, "S")));
}

#undef ISF_
#undef CASO_ISF_
#undef UNIDADE_
#undef PI_RR
#undef PI15_
#undef PI16_

} // namespace
