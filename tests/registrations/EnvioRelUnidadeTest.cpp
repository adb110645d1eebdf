// The send months (general form, bank accounts, chart of accounts), the
// entity and application-link relations and the units report, on a database.
#include "CadastroTeste.h"

#include "platform/report/Relatorio.h"
#include "registrations/AcertoEnvio.h"
#include "registrations/EnvioContas.h"
#include "registrations/RelUnidadeEntidade.h"
#include "registrations/UAcerto.h"
#include "registrations/ULista.h"
#include "registrations/URelacionarFonte.h"
#include "registrations/USagreEntidade.h"

#include <QComboBox>
#include <QPushButton>
#include <QTableView>

using namespace vivez;
using namespace vivez::teste;

namespace {

// Joins lines with newlines, so a failed comparison prints each message or row on its own line.
std::string texto(const QStringList& l) { return l.join(QLatin1Char('\n')).toStdString(); }

// MesesReferencia gives twelve "MM.yyyy" texts from January to December of the year it is given,
// for years before and after 2013 alike. PrimeiroDiaReferencia turns "03.2014" into 1 March 2014
// and an empty text into an invalid date.
TEST(AcertoEnvio, TheReferenceMonthsCoverTheFiscalYearWhateverTheYear)
{
    for (int ano : {2007, 2013, 2014, 2031}) {
        const QStringList meses = MesesReferencia(ano);
        ASSERT_EQ(12, meses.size()) << ano;
        EXPECT_EQ(QStringLiteral("01.%1").arg(ano), meses.first());
        EXPECT_EQ(QStringLiteral("12.%1").arg(ano), meses.last());
    }
    EXPECT_EQ(QDate(2014, 3, 1), PrimeiroDiaReferencia("03.2014"));
    EXPECT_FALSE(PrimeiroDiaReferencia("").isValid());
}

// Entities 1, 2 and 3 with codes 101, 102 and 103; unit 02001 has allocations of entities 1 and 3,
// unit 02002 none; entity 1 has one bank account and entity 2 two; three chart rows carry dates.
// The data module opens last, after every row is in.
class EnvioTest : public CadastroTeste {
protected:
    void SetUp() override
    {
        CadastroTeste::SetUp();
        // Entity 1 is written by the base setup, so here it only gets its code.
        executa({"UPDATE TABEMPRESA SET CODAUDESP = 101 WHERE EMPRESA = 1",
                 "INSERT INTO TABEMPRESA (EMPRESA, NOME, TIPO, CODAUDESP) VALUES (2, 'CAMARA', '2', 102)",
                 "INSERT INTO TABEMPRESA (EMPRESA, NOME, TIPO, CODAUDESP) VALUES (3, 'FUNDO', '3', 103)",
                 "INSERT INTO TABPROGRAMA (PROGRAMA, NOME) VALUES ('0001', 'GESTAO')",
                 "INSERT INTO TABPROGRAMA (PROGRAMA, NOME) VALUES ('0002', 'SAUDE')",
                 "INSERT INTO TABUNIDADE (CODLO, NOME, EMPRESA) VALUES ('02001', 'GABINETE', 1)",
                 "INSERT INTO TABUNIDADE (CODLO, NOME, EMPRESA) VALUES ('02002', 'SEM FICHAS', 1)",
                 "INSERT INTO DESDIS (FICHA, EMPRESA, CODLO, EXTRA) VALUES (10, 1, '02001', 'N')",
                 "INSERT INTO DESDIS (FICHA, EMPRESA, CODLO, EXTRA) VALUES (11, 3, '02001', 'N')",
                 "INSERT INTO DESDIS (FICHA, EMPRESA, CODLO, EXTRA) VALUES (12, 3, '02001', 'N')",
                 "INSERT INTO DESCON (CONTA, EMPRESA, BANCO, RECUR) VALUES ('100-1', 1, '001', 'FPM')",
                 "INSERT INTO DESCON (CONTA, EMPRESA, BANCO, RECUR) VALUES ('200-1', 2, '001', 'CAMARA')",
                 "INSERT INTO DESCON (CONTA, EMPRESA, BANCO, RECUR) VALUES ('200-2', 2, '104', 'CAMARA 2')",
                 "INSERT INTO CONPLA_VURN (EMPRESA, BALCO, TITCO, DT_INSERIR) VALUES (1, '111101', 'CAIXA', '2013-01-31')",
                 "INSERT INTO CONPLA_VURN (EMPRESA, BALCO, TITCO, DT_INSERIR) VALUES (1, '111102', 'BANCOS', '2013-02-01')",
                 "INSERT INTO CONPLA_VURN (EMPRESA, BALCO, TITCO, DT_INSERIR) VALUES (1, '111103', 'APLICACOES', '2012-12-15')"});
        abreModulo();
    }
};

// "03.2013" stores 01/03/2013 on program 0001 alone. Each refusal returns false with one message
// and writes nothing: no month, no code, an unknown code, a quoted text and a number followed by
// more text. A code with a leading space (" 11") is taken, and a unit with no allocation (02002)
// is dated all the same.
TEST_F(EnvioTest, ExecutarStoresTheFirstDayOfTheMonthForTheTypedCodeOnly)
{
    EXPECT_TRUE(ExecutaAcerto(*dm->Conexao, GrupoAcerto::Programa, "0001", "03.2013"));
    EXPECT_EQ(texto({"ATENÇÃO | Operação Efetuada Com Sucesso!"}), texto(gravador.textos()));
    EXPECT_EQ(texto({"0001|01/03/2013", "0002|<null>"}), texto(linhas("SELECT PROGRAMA, DT_INSERIR FROM TABPROGRAMA ORDER BY 1")));

    // Per refusal: the group, the code as typed, the month and the message expected.
    const struct {
        GrupoAcerto grupo;
        const char* codigo;
        const char* mes;
        const char* mensagem;
    } recusas[] = {
        {GrupoAcerto::Programa, "0001", "", "Selecione um Referência Antes de Executar ..."},
        {GrupoAcerto::Programa, "", "04.2013", "Digite um Programa Antes de Executar ..."},
        {GrupoAcerto::Programa, "9999", "04.2013", "Programa Não Encontrada, Verifique a Existencia dessa Conta"},
        // A typed code is a value, never a piece of the statement.
        {GrupoAcerto::Programa, "0002' OR '1'='1", "04.2013", "Ocorreram Alguns Erros, Operação Cancelada"},
        {GrupoAcerto::Ficha, "10 OR 1=1", "04.2013", "Ficha Não Encontrada, Verifique a Existencia dessa Ficha"},
        {GrupoAcerto::Acao, "1001", "04.2013", "Ação Não Encontrada, Verifique a Existencia dessa Conta"},
    };
    for (const auto& r : recusas) {
        gravador.limpa();
        EXPECT_FALSE(ExecutaAcerto(*dm->Conexao, r.grupo, r.codigo, r.mes)) << r.codigo;
        EXPECT_EQ(texto({QStringLiteral("ATENÇÃO | ") + QString::fromUtf8(r.mensagem)}), texto(gravador.textos()));
    }
    // After all the refusals program 0002 is still without a date.
    EXPECT_EQ(texto({"0001|01/03/2013", "0002|<null>"}), texto(linhas("SELECT PROGRAMA, DT_INSERIR FROM TABPROGRAMA ORDER BY 1")));
    EXPECT_TRUE(ExecutaAcerto(*dm->Conexao, GrupoAcerto::Ficha, " 11", "12.2013"));
    EXPECT_TRUE(ExecutaAcerto(*dm->Conexao, GrupoAcerto::Unidade, "02002", "02.2013"));
    // Only allocation 11 gets 01/12/2013; 10 and 12 stay without a date.
    EXPECT_EQ(texto({"10|<null>", "11|01/12/2013", "12|<null>"}), texto(linhas("SELECT FICHA, DT_INSERIR FROM DESDIS ORDER BY 1")));
    EXPECT_EQ(texto({"02001|<null>", "02002|01/02/2013"}), texto(linhas("SELECT CODLO, DT_INSERIR FROM TABUNIDADE ORDER BY 1")));
}

// The hidden button puts every bank account and every chart account in the
// month: both tables, or neither when the second refuses.
TEST_F(EnvioTest, EveryAccountInTheMonthWritesBothTablesOrNeither)
{
    // CONPLA gets the date column and one row, and a trigger that raises an exception on every
    // update, so the chart part of the step fails.
    executa({"ALTER TABLE CONPLA ADD DT_INSERIR DATE", "INSERT INTO CONPLA (BALCO, TITCO) VALUES ('111101', 'CAIXA')",
             "CREATE EXCEPTION E_TESTE_CONPLA 'recusado'",
             "CREATE TRIGGER T_TESTE_CONPLA FOR CONPLA BEFORE UPDATE AS BEGIN EXCEPTION E_TESTE_CONPLA; END"});
    TfrmAcerto f(sessaoDoModulo());
    f.show();
    // The month is picked in the form's first combo.
    f.cboAno[0]->setCurrentText("03.2013");

    // With the trigger in place: one error message, no transaction left open, and neither DESCON
    // nor CONPLA dated.
    f.BitBtn3->click();
    ASSERT_EQ(1, gravador.mostradas().size()) << texto(gravador.textos());
    EXPECT_EQ(IconeMensagem::Erro, gravador.mostradas()[0].icone);
    EXPECT_FALSE(dm->Conexao->InTransaction());
    EXPECT_EQ(texto({"100-1|<null>", "200-1|<null>", "200-2|<null>"}),
              texto(linhas("SELECT CONTA, DT_INSERIR FROM DESCON ORDER BY 1")));
    EXPECT_EQ(texto({"111101|<null>"}), texto(linhas("SELECT BALCO, DT_INSERIR FROM CONPLA")));

    // Without the trigger the same click dates every bank account, of all three entities, and the
    // chart row.
    executa({"DROP TRIGGER T_TESTE_CONPLA"});
    gravador.limpa();
    f.BitBtn3->click();
    EXPECT_EQ(texto({"ATENÇÃO | Operação Efetuada Com Sucesso!"}), texto(gravador.textos()));
    EXPECT_EQ(texto({"100-1|01/03/2013", "200-1|01/03/2013", "200-2|01/03/2013"}),
              texto(linhas("SELECT CONTA, DT_INSERIR FROM DESCON ORDER BY 1")));
    EXPECT_EQ(texto({"111101|01/03/2013"}), texto(linhas("SELECT BALCO, DT_INSERIR FROM CONPLA")));
}

// Abre(2) loads only entity 2's two accounts. AlteraTodas dates them in memory: Pendente is true
// and the table is unchanged until Salva, which writes 200-1 and 200-2 and leaves 100-1 without a
// date.
TEST_F(EnvioTest, BankAccountsOfOneEntityGetTheDateOfAlterarTodasWhenSaved)
{
    EnvioContas envio(*dm->Conexao, TabelaEnvio::ContasCorrentes);
    envio.Abre(2);
    EXPECT_EQ(2, envio.cdsConta.RecordCount());
    envio.AlteraTodas(QDate(2013, 5, 1));
    EXPECT_TRUE(envio.Pendente());
    EXPECT_EQ(texto({"100-1|<null>", "200-1|<null>", "200-2|<null>"}),
              texto(linhas("SELECT CONTA, DT_INSERIR FROM DESCON ORDER BY 1")));
    EXPECT_TRUE(envio.Salva());
    EXPECT_EQ(texto({"Atenção | Informações Salvas Com Sucesso!"}), texto(gravador.textos()));
    EXPECT_EQ(texto({"100-1|<null>", "200-1|01/05/2013", "200-2|01/05/2013"}),
              texto(linhas("SELECT CONTA, DT_INSERIR FROM DESCON ORDER BY 1")));

    // A refused row: nothing is written, no success message.
    executa({"ALTER TABLE DESCON ADD CONSTRAINT CK_TESTE_ENVIO CHECK (CONTA <> '200-2' OR DT_INSERIR < '2013-07-01')"});
    // Opened again with 0 rather than an entity.
    envio.Abre(0);
    envio.AlteraTodas(QDate(2013, 7, 1));
    gravador.limpa();
    // Salva returns false and shows no success, and no row moves, not even 200-1, which the check
    // allows.
    EXPECT_FALSE(envio.Salva());
    for (const QString& t : gravador.textos())
        EXPECT_FALSE(t.contains(QStringLiteral("Sucesso"))) << t.toStdString();
    EXPECT_EQ(texto({"100-1|<null>", "200-1|01/05/2013", "200-2|01/05/2013"}),
              texto(linhas("SELECT CONTA, DT_INSERIR FROM DESCON ORDER BY 1")));
}

// The chart list opens with its three rows, and the filter on "11110" keeps two accounts.
// CorrigeDatasElenco(2013) returns 2, the rows it changed: 111101 goes from 31/01/2013 to
// 01/01/2013 and 111103 from 15/12/2012 to 01/01/2013, while 111102, already on 01/02/2013, stays.
TEST_F(EnvioTest, TheChartFilterAndTheDateCorrection)
{
    EnvioContas envio(*dm->Conexao, TabelaEnvio::ElencoContabil);
    envio.Abre();
    EXPECT_EQ(3, envio.cdsConta.RecordCount());
    envio.Filtra("11110", QDate(2013, 1, 15));
    QStringList contas;
    for (envio.cdsConta.First(); !envio.cdsConta.Eof(); envio.cdsConta.Next())
        contas << envio.cdsConta.FieldByName("CONTA").AsString();
    EXPECT_EQ(texto({"11110101", "11110201"}), texto(contas));
    EXPECT_EQ(std::optional<int>(2), CorrigeDatasElenco(*dm->Conexao, 2013));
    EXPECT_EQ(texto({"111101|01/01/2013", "111102|01/02/2013", "111103|01/01/2013"}),
              texto(linhas("SELECT BALCO, DT_INSERIR FROM CONPLA_VURN ORDER BY 1")));
}

// Both agents manage 02001. Commitment 501 is under allocation 10 of entity 1, while 502 and 503
// are under allocations 11 and 12 of entity 3. Unit 02001's code is 101, so only 502 and 503 are
// listed, each once per manager CPF: 2 × 2 = 4 rows. Unit 02002 has no entity: Imprime refuses it
// with one message.
TEST_F(EnvioTest, TheUnitsReportListsTheCommitmentsOfAnotherEntityWithEveryManagersCpf)
{
    executa({"INSERT INTO TCEPI_AGENTEPOLITICO (CODIGO, NOME, CPF) VALUES (0, 'PREFEITO', '11111111111')",
             "INSERT INTO TCEPI_AGENTEPOLITICO (CODIGO, NOME, CPF) VALUES (0, 'SECRETARIO', '22222222222')",
             "INSERT INTO TCEPI_GESTOR (CODIGO, CODIGO_AG, UNIDADE) SELECT 0, CODIGO, '02001' FROM TCEPI_AGENTEPOLITICO",
             "INSERT INTO DESPES (PKEMP, NEMPG, FICHA, DATAE, VADEM, CODLO_ANT) VALUES (1, 501, 10, '2013-02-01', 100, '02001')",
             "INSERT INTO DESPES (PKEMP, NEMPG, FICHA, DATAE, VADEM, CODLO_ANT) VALUES (2, 502, 11, '2013-02-01', 100, '02001')",
             "INSERT INTO DESPES (PKEMP, NEMPG, FICHA, DATAE, VADEM, CODLO_ANT) VALUES (3, 503, 12, '2013-03-01', 100, '02001')"});
    RelUnidadeEntidade rel(*dm->Conexao);
    EXPECT_FALSE(rel.CodigoSagres("02002").has_value());
    EXPECT_FALSE(rel.Imprime("02002", 2013));
    EXPECT_EQ(texto({"Atenção | Nenhuma Entidade Localizada para o Código ( 02002 )"}), texto(gravador.textos()));
    // Entities 101 and 103 under the unit: the lowest code is the unit's.
    ASSERT_TRUE(rel.CodigoSagres("02001").has_value());
    EXPECT_EQ(101, *rel.CodigoSagres("02001"));
    rel.Abre("02001", 101, 2013);
    // The rows are compared after sorting, so the order the dataset gives them in does not matter.
    QStringList rows;
    ClientDataSet& c = rel.cdsRel;
    for (c.First(); !c.Eof(); c.Next())
        rows << QStringList{c.FieldByName("ENTIDADE").AsString(), c.FieldByName("EMPENHO").AsString(),
                            c.FieldByName("PODER").AsString(), c.FieldByName("UNI_ORC").AsString(),
                            c.FieldByName("SAGRES").AsString(), c.FieldByName("NOME").AsString(),
                            c.FieldByName("CPF").AsString()}
                    .join("|");
    rows.sort();
    // For entity 3 the report shows PODER 02, UNI_ORC 2001 and SAGRES 103.
    EXPECT_EQ(texto({"3|502|02|2001|103|GABINETE|11111111111", "3|502|02|2001|103|GABINETE|22222222222",
                     "3|503|02|2001|103|GABINETE|11111111111", "3|503|02|2001|103|GABINETE|22222222222"}),
              texto(rows));
    Relatorio r;
    rel.Monta(r);
    // The four rows fit one landscape page, with the title text and one CPF text for each row.
    const Documento d = r.prepara();
    EXPECT_EQ(1, d.totalPaginas());
    EXPECT_TRUE(d.textosPagina(0).contains(QStringLiteral("Empenhos Com Unidade Orçamentária Diferente no Exercício Atual")));
    EXPECT_EQ(4, d.textos("dbCPF").size());
    EXPECT_TRUE(d.paisagem);
}

// Entity 2's code changed in the form's dataset to 222 is written by btnOK with its message; the
// other entities keep their codes and the form stays open.
TEST_F(EnvioTest, TheEntitiesSagresCodeIsSavedWithItsMessage)
{
    TFSagreEntidade form(sessaoDoModulo());
    form.show();
    // Runs the events queued by show before the test works on the form's dataset.
    QCoreApplication::processEvents();
    ASSERT_TRUE(form.cdsEntidade.Locate("EMPRESA", 2));
    form.cdsEntidade.Edit();
    form.cdsEntidade.FieldByName("CODAUDESP").SetAsInteger(222);
    form.cdsEntidade.Post();
    clica(&form, "btnOK");
    EXPECT_EQ(texto({"Atenção | Alteração Salva Com Sucesso!"}), texto(gravador.textos()));
    EXPECT_EQ(texto({"1|101", "2|222", "3|103"}), texto(linhas("SELECT EMPRESA, CODAUDESP FROM TABEMPRESA ORDER BY 1")));
    EXPECT_TRUE(form.isVisible());
}

// Link codes stored are '5' and '0.5'. CodigoValido refuses "5" and takes "0.5" and "05"; "05"
// saved on the first row is written by btnOKClick as typed.
TEST_F(EnvioTest, ALinkCodeIsCheckedByItsDigitsAgainstTheSourcesOfFunds)
{
    executa({"INSERT INTO VINCODIGO (VINGRUPO, VINCODIGO, VINCODIGONOME, VINCODIGO_TCE) VALUES ('001', '001', 'PROPRIOS', '5')",
             "INSERT INTO VINCODIGO (VINGRUPO, VINCODIGO, VINCODIGONOME, VINCODIGO_TCE) VALUES ('001', '002', 'FUNDEB', '0.5')"});
    // Called before the form is made, so the sources-of-funds list it checks against is there when
    // it opens.
    GaranteListaEmbutida(ListaFonteRecurso);
    TFrmRelacionarFonte form(sessaoDoModulo());
    form.show();
    QCoreApplication::processEvents();
    EXPECT_FALSE(form.CodigoValido("5"));
    EXPECT_TRUE(form.CodigoValido("0.5"));
    EXPECT_TRUE(form.CodigoValido("05"));
    form.cdsFonte.First();
    form.cdsFonte.Edit();
    form.cdsFonte.FieldByName("VINCODIGO_TCE").SetAsString("05");
    form.cdsFonte.Post();
    EXPECT_TRUE(form.btnOKClick());
    EXPECT_EQ(texto({"001|001|05", "001|002|0.5"}),
              texto(linhas("SELECT VINGRUPO, VINCODIGO, VINCODIGO_TCE FROM VINCODIGO ORDER BY 1, 2")));
}

} // namespace
