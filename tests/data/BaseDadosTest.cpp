/*
 * Tests of the data module Tdm: opening the year's database from the client record, start-up
 * failures that show a message and end the program, the database-file check, the previous-year
 * connection, and registrations saved through record datasets. Each test works on a ProgramaTeste
 * folder. The fixture swaps the ending hook for a counter, and GravadorMensagens records the
 * message boxes, so a test checks what was shown and how often the program was told to end.
 * CadastroTest seeds an agent, a manager and a unit, then builds a Tdm, and lets several applies
 * share one transaction until the test commits or rolls back.
 */
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>
#include <optional>

#include "ProgramaTeste.h"
#include "common/ComandosBanco.h"
#include "common/RegistroTribunal.h"
#include "data/BaseDados.h"
#include "data/Configuracao.h"
#include "data/Encerramento.h"
#include "platform/Mensagens.h"

using namespace vivez;

namespace {

// A program folder whose year's database holds the client record of a city of PE in 2013.
class BaseDadosTest : public ::testing::Test {
protected:
    // The options go to ProgramaTeste as given; BaseDadosAnteriorTest passes {.anterior = true} to
    // get a previous-year database as well.
    explicit BaseDadosTest(teste::ProgramaTeste::Opcoes o = {}) : programa(o) {}

    void SetUp() override
    {
        // The lambda captures this, so TearDown must clear the hook again before the fixture is
        // destroyed, or a later end would touch a dead counter.
        defineEncerramento([this] { ++encerramentos; });
        // Company 1's client record: state PE and year (MEXER) 2013. Tdm reads it to choose
        // VURN2013.FDB, and the expense state of the accounting plan comes out as PE.
        executa({"INSERT INTO CADCLI (EMPRESA, CLNT1, CID, EST, MEXER) VALUES (1, 'PREFEITURA MUNICIPAL', 'RECIFE', 'PE', 2013)"});
    }
    void TearDown() override { defineEncerramento({}); }

    void executa(const QStringList& comandos) { teste::executa(programa.atual(), comandos); }
    // Counts on a connection of its own, so it shows what has been committed, not what the
    // module's open transaction still holds.
    int conta(const QString& sql)
    {
        Conexao c("conta");
        c.setDatabaseName(BancoTeste::conexao(programa.atual()));
        Consulta q(&c);
        q.setSQL(sql);
        q.Open();
        return q.Fields(0).AsInteger();
    }

    teste::ProgramaTeste programa;
    // Each recorded message reads "title | text", as in "Erro na Base de Dados | ..." below.
    GravadorMensagens gravador;
    int encerramentos = 0;
};

TEST_F(BaseDadosTest, OpensTheClientRecordAndBuildsTheEngine)
{
    Tdm m;
    // Building a Tdm sets the global dm to it; the start-up failure cases check that dm is null
    // again after a failed construction.
    EXPECT_EQ(&m, dm);
    EXPECT_TRUE(m.Conexao->Connected());  // by reading the client record
    Consulta cliente(m.Conexao.get());
    cliente.setSQL("SELECT * FROM CADCLI");
    cliente.Open();
    EXPECT_EQ("PREFEITURA MUNICIPAL", cliente.FieldByName("CLNT1").AsString());
    EXPECT_EQ(2013, cliente.FieldByName("MEXER").AsInteger());
    // The folder of code "B" plus the year from MEXER: 2013 gives VURN2013.FDB.
    EXPECT_EQ(CaminhoPorCodigo("B") + "VURN2013.FDB", m.Conexao->DatabaseName());
    EXPECT_EQ(BancoTeste::conexao(programa.atual()), m.Conexao->DatabaseName());
    EXPECT_EQ(BancoTeste::conexao(programa.pcasp()), m.ConexaoPCASP->DatabaseName());
    EXPECT_FALSE(m.ConexaoPCASP->Connected());  // attached only while the engine asks
    EXPECT_FALSE(m.ConexaoAnt->Connected());    // connected on first use
    ASSERT_TRUE(m.PCASP_OBJ);
    EXPECT_EQ("PE", m.PCASP_OBJ->UFDespesa());
    EXPECT_EQ("SP", m.PCASP_OBJ->UFPlano());
    EXPECT_TRUE(gravador.textos().isEmpty());

    // The parts' own queries work on the module's connection.
    Consulta q(m.Conexao.get());
    q.setSQL("SELECT COUNT(*) AS TOT FROM TABEMPRESA");
    q.Open();
    EXPECT_EQ("0", q.FieldByName("TOT").AsString());
    Consulta entidades(m.Conexao.get());
    entidades.setSQL("select * from tabempresa order by empresa ascending");
    entidades.Open();
    EXPECT_TRUE(entidades.IsEmpty());
}

TEST(BaseDadosInicio, StartUpFailuresShowTheirMessageAndEndTheProgram)
{
    // nome labels the failure output, prepara breaks the folder before the module is built, and
    // texto is the expected message body.
    struct Caso {
        const char* nome;
        std::function<void(const teste::ProgramaTeste&)> prepara;
        QString texto;
    };
    const Caso casos[] = {
        {"year's database missing", [](const teste::ProgramaTeste& p) { QFile::remove(p.atual()); },
         "Base de Dados do sistema não encontrada !!! O Sistema será finalizado."},
        {"PCASP database missing", [](const teste::ProgramaTeste& p) { QFile::remove(p.pcasp()); },
         "Base de Dados do sistema não encontrada TCE_PCASP.FDB!!! O Sistema será finalizado."},
        {"driver missing", [](const teste::ProgramaTeste&) { defineVerificacaoDriver([] { return false; }); },
         "Um arquivo DLL necessário para o correto funcionamento do sistema não foi encontrado (dbxfb.dlll) !!! "
         "\n\nSOLUÇÃO:\nFaça atualização do sistema utilizando o atualizador automático e marque a opção "
         "\"Biblioteca para Conexão Nova\" .\n\nO Sistema será finalizado."},
    };
    // Every case gets a fresh program folder, so a file removed by one case is present again in
    // the next.
    for (const Caso& c : casos) {
        teste::ProgramaTeste programa;
        Conexao cliente("cliente");
        cliente.setDatabaseName(BancoTeste::conexao(programa.atual()));
        // A client row with only company, state and year is enough to reach the checks that fail.
        cliente.Executa("INSERT INTO CADCLI (EMPRESA, EST, MEXER) VALUES (1, 'PE', 2013)");
        cliente.Close();
        int encerramentos = 0;
        defineEncerramento([&] { ++encerramentos; });
        GravadorMensagens gravador;
        c.prepara(programa);
        // Each failure shows its message, calls the ending hook once and then throws
        // FimDoPrograma.
        EXPECT_THROW(Tdm m, FimDoPrograma) << c.nome;
        // Reset right after the construction, so the driver check forced to fail by the third case
        // does not reach later tests.
        defineVerificacaoDriver({});
        defineEncerramento({});
        EXPECT_EQ(QStringList{"Erro na Base de Dados | " + c.texto}, gravador.textos()) << c.nome;
        EXPECT_EQ(1, encerramentos) << c.nome;
        EXPECT_EQ(nullptr, dm) << c.nome;
    }
}

TEST_F(BaseDadosTest, DatabaseTestLooksInTheFolderOfTheCodeWithBInPlaceOfD)
{
    struct Caso { const char* arquivo; const char* codigo; bool existe; };
    // Code "D" is looked up in the folder of "B", "TD" in that of "TB", and "DA" in that of "BA".
    // The year's file exists only under D and the PCASP file only under TD. No previous-year file
    // was made, so the DA case is false.
    const Caso casos[] = {
        {"VURN2013.FDB", "D", true},
        {"TCE_PCASP.FDB", "TD", true},
        {"VURN2012.FDB", "DA", false},
        {"VURN2013.FDB", "TD", false},
        {"NADA.FDB", "D", false},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(c.existe, Tdm::TestaConexaoBanco(c.arquivo, c.codigo)) << c.arquivo << " " << c.codigo;
    EXPECT_TRUE(gravador.textos().isEmpty());
}

TEST_F(BaseDadosTest, MissingPreviousYearOnlyWarnsThenTheOpenFails)
{
    Tdm m;
    Consulta q(m.ConexaoAnt.get());
    q.setSQL("SELECT COUNT(*) FROM CADCLI");
    // A missing previous year only warns at construction and never ends the program; the query on
    // ConexaoAnt then throws when opened.
    EXPECT_ANY_THROW(q.Open());
    EXPECT_EQ(QStringList{"Atençao | Não foi encontrada a Base de Dados do ano Anterior ! Alguns relatórios ficarão "
                          "incompletos sem essas informações!"},
              gravador.textos());
    EXPECT_EQ(0, encerramentos);
}

TEST_F(BaseDadosTest, APreviousYearFileThatCannotBeOpenedIsNamedNotCalledMissing)
{
    QFile f(programa.anterior());
    ASSERT_TRUE(QDir().mkpath(QFileInfo(f).absolutePath()));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // About 60 KB of text: the file exists but is not a database, so the warning names the file
    // instead of calling it missing.
    f.write(QByteArray("isto não é uma base de dados\n").repeated(2000));
    f.close();
    Tdm m;
    Consulta q(m.ConexaoAnt.get());
    q.setSQL("SELECT COUNT(*) FROM CADCLI");
    EXPECT_ANY_THROW(q.Open());
    EXPECT_EQ(QStringList{"Atençao | O arquivo " + BancoTeste::conexao(programa.anterior())
                          + " não é uma base de dados válida.\n\nAlguns relatórios ficarão incompletos sem essas "
                            "informações!"},
              gravador.textos());
    EXPECT_EQ(0, encerramentos);
}

class BaseDadosAnteriorTest : public BaseDadosTest {
protected:
    BaseDadosAnteriorTest() : BaseDadosTest({.anterior = true}) {}
};

TEST_F(BaseDadosAnteriorTest, PreviousYearConnectsOnFirstUse)
{
    Tdm m;
    Consulta q(m.ConexaoAnt.get());
    q.setSQL("SELECT COUNT(*) AS TOT FROM CADCLI");
    q.Open();
    EXPECT_TRUE(m.ConexaoAnt->Connected());
    EXPECT_EQ(BancoTeste::conexao(programa.anterior()), m.ConexaoAnt->DatabaseName());
    EXPECT_TRUE(gravador.textos().isEmpty());
}

// A registration saved as the forms save: post, begin a transaction (or join
// the running one), apply, commit (or roll back when an update failed).
class CadastroTest : public BaseDadosTest {
protected:
    void SetUp() override
    {
        BaseDadosTest::SetUp();
        executa({"INSERT INTO TCEPI_AGENTEPOLITICO (CODIGO, CPF, NOME) VALUES (1, '11111111111', 'ANA')",
                 "INSERT INTO TCEPI_GESTOR (CODIGO, CODIGO_AG, UNIDADE) VALUES (1, 1, '0201')",
                 "INSERT INTO TABUNIDADE (CODLO, NOME) VALUES ('0201', 'SECRETARIA DE SAUDE')",
                 "SET GENERATOR GEN_TCEPI_AGENTEPOLITICO_ID TO 1"});
        // The module is built after the seed rows so it opens with them in place. With the
        // generator at 1, the next agent's key is 2.
        m = std::make_unique<Tdm>();
    }
    void TearDown() override
    {
        // Released in this order because the transaction and the datasets use the module's
        // connection, which goes away with m.
        transacao.reset();
        registros.clear();
        m.reset();
        BaseDadosTest::TearDown();
    }
    void abre(ClientDataSet& cds, int codigo)
    {
        cds.Close();
        cds.Params().ParamByName("CODIGO").SetAsInteger(codigo);
        cds.Open();
    }
    int aplica(ClientDataSet& cds)
    {
        // The first apply opens a transaction on the module's connection; later applies in the
        // same test join it. The return value is the count of rows that failed: 0 when all were
        // applied.
        if (!transacao)
            transacao.emplace(m->Conexao->banco());
        return cds.ApplyUpdates(-1);
    }
    // A registration's record dataset on the module's connection.
    ClientDataSet& registro(CadastroTribunal qual)
    {
        // Kept behind unique_ptr, so the returned reference to cds stays valid as the vector
        // grows.
        return registros.emplace_back(std::make_unique<teste::RegistroTribunal>(qual, *m->Conexao))->cds;
    }
    std::unique_ptr<Tdm> m;
    std::optional<GuardaTransacao> transacao;
    std::vector<std::unique_ptr<teste::RegistroTribunal>> registros;
};

TEST_F(CadastroTest, NewRowCarriesCodeZeroUntilTheDatabaseGivesItsKey)
{
    ClientDataSet& ag = registro(CadastroTribunal::Agente);
    abre(ag, 0);
    ag.Append();
    EXPECT_EQ(0, ag.FieldByName("CODIGO").AsInteger());
    ag.FieldByName("NOME").SetAsString("BRUNO");
    ag.Post();
    EXPECT_EQ(0, ag.FieldByName("CODIGO").AsInteger());
    EXPECT_EQ(0, aplica(ag));
    transacao->commit();
    // Key 2 is the generator's next value after it was set to 1 in SetUp.
    EXPECT_EQ(1, conta("SELECT COUNT(*) FROM TCEPI_AGENTEPOLITICO WHERE NOME = 'BRUNO' AND CODIGO = 2"));
    abre(ag, 2);
    EXPECT_EQ("BRUNO", ag.FieldByName("NOME").AsString());
}

TEST_F(CadastroTest, RefusedDeleteShowsTheForeignKeyMessageAndTheRowComesBack)
{
    ClientDataSet& ag = registro(CadastroTribunal::Agente);
    abre(ag, 1);
    ag.Delete();
    EXPECT_TRUE(ag.IsEmpty());
    // Refused because manager 1 refers to agent 1 through FK_TCEPI_GESTOR_AGENTE. The failure is
    // reported as a message and counted in the result rather than thrown.
    EXPECT_EQ(1, aplica(ag));
    transacao->rollback();
    ASSERT_EQ(1, gravador.textos().size());
    EXPECT_TRUE(gravador.textos()[0].startsWith(
        "Erro | Atenção!!! \n\nExistem Registros que dependem do Registro que você está tentando alterar ou excluir"));
    EXPECT_TRUE(gravador.textos()[0].endsWith("\nFK_TCEPI_GESTOR_AGENTE\"")) << gravador.textos()[0].toStdString();
    ASSERT_EQ(1, ag.RecordCount());
    EXPECT_EQ("ANA", ag.FieldByName("NOME").AsString());
}

TEST_F(CadastroTest, NothingIsKeptWhenAnApplyFailsAndTheTransactionIsRolledBack)
{
    ClientDataSet& ag = registro(CadastroTribunal::Agente);
    abre(ag, 1);
    ag.Append();
    ag.FieldByName("NOME").SetAsString("CARLA");
    ag.Post();
    ag.First();
    ag.Delete();  // refused: a manager refers to the agent
    // Saved before applying, so after the rollback SetSavePoint puts back the append and the
    // delete as pending changes.
    const int ponto = ag.SavePoint();
    EXPECT_EQ(1, aplica(ag));
    transacao->rollback();
    ag.SetSavePoint(ponto);
    EXPECT_EQ(0, conta("SELECT COUNT(*) FROM TCEPI_AGENTEPOLITICO WHERE NOME = 'CARLA'"));
    EXPECT_EQ(1, conta("SELECT COUNT(*) FROM TCEPI_AGENTEPOLITICO WHERE CODIGO = 1"));
    EXPECT_EQ(2, ag.ChangeCount());  // the changes are pending again
}

TEST_F(CadastroTest, PostErrorsGoThroughTheErrorTranslator)
{
    ClientDataSet& resp = registro(CadastroTribunal::Responsavel);
    abre(resp, 0);
    resp.Append();
    // Clearing the required code makes Post fail. The error reaches the recorder already
    // translated into the user's message.
    resp.FieldByName("CODIGO").Clear();
    EXPECT_THROW(resp.Post(), ErroDataSet);
    EXPECT_EQ(QStringList{"Erro | Atenção!!! \n\nCampo de Preencimento Obrigatório!!!\n\nFavor Informar um Valor"},
              gravador.textos());
}

TEST_F(CadastroTest, ManagerJoinShowsAgentAndUnitButWritesOnlyItsOwnColumns)
{
    ClientDataSet& g = registro(CadastroTribunal::Gestor);
    abre(g, 1);
    ASSERT_EQ(1, g.RecordCount());
    EXPECT_EQ("ANA", g.FieldByName("NOME").AsString());
    EXPECT_EQ("11111111111", g.FieldByName("CPF").AsString());
    EXPECT_EQ("SECRETARIA DE SAUDE", g.FieldByName("NOME_UNIDADE").AsString());
    g.Edit();
    g.FieldByName("DTINI").SetAsDate(QDate(2013, 1, 1));
    // NOME comes from the joined agent table. Editing it here does not reach TCEPI_AGENTEPOLITICO,
    // as the count of 'ANA' below shows.
    g.FieldByName("NOME").SetAsString("OUTRO NOME");
    g.Post();
    EXPECT_EQ(0, aplica(g));
    transacao->commit();
    EXPECT_EQ(1, conta("SELECT COUNT(*) FROM TCEPI_GESTOR WHERE DTINI = '2013-01-01'"));
    EXPECT_EQ(1, conta("SELECT COUNT(*) FROM TCEPI_AGENTEPOLITICO WHERE NOME = 'ANA'"));
    EXPECT_TRUE(gravador.textos().isEmpty());
}

} // namespace
