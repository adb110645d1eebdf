// Two workstations save the same registration row at the same moment (through
// the server in the server run of the suite, two attachments of the embedded
// engine otherwise). The form's save waits for the other workstation's
// transaction, which then commits: the engine refuses the save as an update
// conflict. The save says so in one sentence, writes nothing, the program goes
// on, the form keeps what was typed over the row as it is now, and "&Ok" again
// saves it.
#include "CadastroTeste.h"

#include "common/OutraEstacao.h"
#include "data/Encerramento.h"
#include "data/TrataErro.h"
#include "registrations/SalvaLista.h"
#include "registrations/UTecnicoResponsavel.h"

using namespace vivez;
using namespace vivez::teste;

namespace {

using CadastroConflito = CadastroSemEncerrar;

TEST_F(CadastroConflito, TheSecondSaveOfTheSameRowSaysSoKeepsWhatWasTypedAndTheNextOkSaves)
{
    abreModulo();
    auto f = std::make_unique<TFrmTecnicoResponsavel>(sessaoDoModulo());
    f->show();
    clica(f.get(), "btnInserir");
    for (const auto& [campo, valor] : QList<QPair<QString, QString>>{
             {"edCPF", "52998224725"}, {"edNOME", "MARIA CONTADORA"}, {"edEMAIL", "maria@contab.com.br"},
             {"edMUNICIPIO", "OLINDA"}, {"edESTADO", "PE"}, {"cbTIPO", "Contador"}})
        preenche(f.get(), campo, valor);
    clica(f.get(), "btnOk");
    ASSERT_FALSE(f->emEdicao()) << gravador.textos().join('\n').toStdString();

    clica(f.get(), "btnAlterar");
    preenche(f.get(), "edNOME", "MARIA C. SOUZA");
    {
        OutraEstacao outra(programa.atual(), "UPDATE TCEPI_RESPOSANVEL SET MUNICIPIO = 'RECIFE'");
        clica(f.get(), "btnOk");   // waits for the other workstation's commit
    }

    EXPECT_EQ(QStringList{QString::fromUtf8("Atenção | ") + TextoConflitoGravacao}, gravador.textos());
    ASSERT_EQ(1, gravador.mostradas().size());
    EXPECT_EQ(IconeMensagem::Aviso, gravador.mostradas()[0].icone);
    EXPECT_EQ(0, encerramentos);
    EXPECT_EQ(QStringList{"MARIA CONTADORA|RECIFE"}, linhas("SELECT NOME, MUNICIPIO FROM TCEPI_RESPOSANVEL"));
    EXPECT_FALSE(dm->Conexao->InTransaction());
    // What was typed, over the row as the other workstation left it.
    EXPECT_TRUE(f->emEdicao());
    EXPECT_EQ(QStringLiteral("MARIA C. SOUZA"), filho<QLineEdit>(f.get(), "edNOME")->text());
    EXPECT_EQ(QStringLiteral("RECIFE"), filho<QLineEdit>(f.get(), "edMUNICIPIO")->text());

    gravador.limpa();
    clica(f.get(), "btnOk");
    EXPECT_TRUE(gravador.mostradas().isEmpty()) << gravador.textos().join('\n').toStdString();
    EXPECT_FALSE(f->emEdicao());
    EXPECT_EQ(QStringList{"MARIA C. SOUZA|RECIFE"}, linhas("SELECT NOME, MUNICIPIO FROM TCEPI_RESPOSANVEL"));
    EXPECT_EQ(0, encerramentos);
}

} // namespace

namespace {

// A list of two rows, both changed and not saved yet, on a database of its own.
class SalvaListaConcorrente : public ::testing::Test {
protected:
    void SetUp() override
    {
        con.setDatabaseName(BancoTeste::conexao(banco.caminhoContabil()));
        executa(con, {"CREATE TABLE L (ID INTEGER NOT NULL PRIMARY KEY, NOME VARCHAR(20), OBS VARCHAR(20))",
                      "INSERT INTO L VALUES (1, 'um', NULL)", "INSERT INTO L VALUES (2, 'dois', NULL)"});
        dsp.SetCommandText("SELECT ID, NOME, OBS FROM L ORDER BY ID");
        dsp.SetUpdateMode(UpdateMode::WhereChanged);
        cds.SetProvider(&dsp);
        cds.AddField("ID", FieldType::Integer, 0, true).SetProviderFlags(pfInKey | pfInWhere | pfInUpdate);
        cds.Open();
        for (const char* nome : {"UM", "DOIS"}) {
            cds.Edit();
            cds.FieldByName("NOME").SetAsString(nome);
            cds.Post();
            cds.Next();
        }
        defineEncerramento([this] { ++encerramentos; });
    }
    void TearDown() override { defineEncerramento({}); }

    QStringList tabela() { return linhas(con, "SELECT ID, NOME, OBS FROM L ORDER BY ID"); }

    BancoTeste banco;
    Conexao con{QStringLiteral("lista")};
    DataSetProvider dsp{con.banco()};
    ClientDataSet cds;
    GravadorMensagens gravador;
    int encerramentos = 0;
};

// A list saved whole whose row another workstation changes at the same moment:
// the one sentence, nothing written, every change pending, and the next save
// writes them.
TEST_F(SalvaListaConcorrente, TheConflictIsSaidOnceAndTheNextSaveWritesEveryChange)
{
    {
        OutraEstacao outra(banco.caminhoContabil(), "UPDATE L SET OBS = 'de B' WHERE ID = 2");
        EXPECT_FALSE(SalvaAlteracoes(cds, con, "ID").salvo);
    }
    EXPECT_EQ(QStringList{QString::fromUtf8("Atenção | ") + TextoConflitoGravacao}, gravador.textos());
    EXPECT_EQ(0, encerramentos);
    EXPECT_EQ(2, cds.ChangeCount());
    EXPECT_FALSE(con.InTransaction());
    EXPECT_EQ((QStringList{"1|um|<null>", "2|dois|de B"}), tabela());

    gravador.limpa();
    EXPECT_TRUE(SalvaAlteracoes(cds, con, "ID").salvo);
    EXPECT_TRUE(gravador.textos().isEmpty()) << gravador.textos().join('\n').toStdString();
    EXPECT_EQ((QStringList{"1|UM|<null>", "2|DOIS|de B"}), tabela());
}

// A list saved whole one of whose rows another workstation or task holds and
// goes on holding: after the set wait, the one sentence that the record is in
// use, nothing written (not even the row before it), every change pending;
// once the row is let go, the next save writes them.
TEST_F(SalvaListaConcorrente, ARowHeldByAnotherTaskIsSaidInUseAndEveryChangeStaysPending)
{
    con.banco().setEsperaGravacao(1);
    {
        RetemRegistros outra(banco.caminhoContabil(), "UPDATE L SET OBS = 'de B' WHERE ID = 2");
        EXPECT_FALSE(SalvaAlteracoes(cds, con, "ID").salvo);
        EXPECT_EQ(QStringList{QString::fromUtf8("Atenção | ") + TextoRegistroEmUso}, gravador.textos());
        EXPECT_EQ(2, cds.ChangeCount());
        EXPECT_FALSE(con.InTransaction());
        EXPECT_EQ((QStringList{"1|um|<null>", "2|dois|<null>"}), tabela());
    }
    EXPECT_EQ(0, encerramentos);

    gravador.limpa();
    EXPECT_TRUE(SalvaAlteracoes(cds, con, "ID").salvo);
    EXPECT_TRUE(gravador.textos().isEmpty()) << gravador.textos().join('\n').toStdString();
    EXPECT_EQ((QStringList{"1|UM|<null>", "2|DOIS|de B"}), tabela());
}

} // namespace
