// A registration form whose save meets a connection the server lost: the
// save says so, nothing is written, the typed record stays in edit mode and
// "&Ok" pressed again saves it through a new connection; the same for a list
// saved whole. Through the test server only. And a save whose record cannot
// be read back after the commit, on either engine.
#include "CadastroTeste.h"

#include "common/DerrubaConexoes.h"
#include "registrations/SalvaLista.h"
#include "registrations/UTecnicoResponsavel.h"

using namespace vivez;
using namespace vivez::teste;

namespace {

// A technical person as typed into the form.
const QList<QPair<QString, QString>> Campos = {
    {"edCPF", "52998224725"}, {"edNOME", "MARIA CONTADORA"}, {"edEMAIL", "maria@contab.com.br"},
    {"edMUNICIPIO", "OLINDA"}, {"edESTADO", "PE"},         {"cbTIPO", "Contador"},
};

class CadastroConexaoPerdida : public CadastroTeste {
protected:
    void SetUp() override
    {
        if (BancoTeste::servidor().isEmpty())
            GTEST_SKIP() << "needs the test server";
        CadastroTeste::SetUp();
        PermiteDerrubar(programa.atual());
        abreModulo();
        form = std::make_unique<TFrmTecnicoResponsavel>(sessaoDoModulo());
        form->show();
        clica(form.get(), "btnInserir");
        for (const auto& [campo, valor] : Campos)
            preenche(form.get(), campo, valor);
    }
    void TearDown() override
    {
        form.reset();
        CadastroTeste::TearDown();
    }

    // "&Ok" after the loss: one message that says so, nothing written, the
    // record as typed still in edit mode; then "&Ok" again saves it.
    void okFalhaEDepoisGrava()
    {
        gravador.limpa();
        clica(form.get(), "btnOk");
        ASSERT_EQ(1, gravador.mostradas().size()) << gravador.textos().join('\n').toStdString();
        EXPECT_TRUE(gravador.mostradas()[0].texto.contains(TextoConexaoPerdida)) << ultimaMensagem().toStdString();
        EXPECT_EQ(IconeMensagem::Erro, gravador.mostradas()[0].icone);
        EXPECT_EQ(QStringList{"0"}, linhas("SELECT COUNT(*) FROM TCEPI_RESPOSANVEL"));
        EXPECT_TRUE(form->emEdicao());
        EXPECT_NE(DataSetState::Browse, form->registro().State());
        EXPECT_FALSE(dm->Conexao->InTransaction());
        for (const auto& [campo, valor] : Campos)
            if (auto* e = qobject_cast<QLineEdit*>(filho<QWidget>(form.get(), campo)))
                EXPECT_EQ(valor, e->text()) << campo.toStdString();

        okGrava();
    }

    // "&Ok" saves the record as typed, without a message.
    void okGrava()
    {
        gravador.limpa();
        clica(form.get(), "btnOk");
        EXPECT_TRUE(gravador.mostradas().isEmpty()) << gravador.textos().join('\n').toStdString();
        EXPECT_FALSE(form->emEdicao());
        EXPECT_EQ(QStringList{"52998224725|MARIA CONTADORA|OLINDA"},
                  linhas("SELECT CPF, NOME, MUNICIPIO FROM TCEPI_RESPOSANVEL"));
    }

    std::unique_ptr<TFrmTecnicoResponsavel> form;
};

// The loss while the form waited: "&Ok" meets it before anything was sent,
// connects again once and saves.
TEST_F(CadastroConexaoPerdida, ASaveAfterTheLossConnectsAgainAndSaves)
{
    DerrubaConexoes(programa.atual());
    okGrava();
    // The program goes on: the list and the client record read again on the year's connection.
    EXPECT_EQ(1, form->lista().RecordCount());
    Consulta cliente(dm->Conexao.get());
    cliente.setSQL("SELECT * FROM CADCLI");
    cliente.Open();
    EXPECT_EQ("PREFEITURA MUNICIPAL DE TESTE", cliente.FieldByName("CLNT1").AsString());
}

// The loss after the row was sent and before the commit: the save is not
// reported as done, and the record is pending again for the second "&Ok".
TEST_F(CadastroConexaoPerdida, ACommitTheLossCutIsNotSavedAndTheSecondOkSaves)
{
    bool enviado = false;
    bool derrubado = false;
    ClientDataSet& r = form->registro();
    r.Provider()->AoPreparar = [&](const QString&) { enviado = true; };
    const int observador = r.AdicionaObservador([&](EventoDataSet) {
        if (enviado && !derrubado) {
            derrubado = true;
            DerrubaConexoes(programa.atual());
        }
    });
    okFalhaEDepoisGrava();
    EXPECT_TRUE(derrubado);
    r.RemoveObservador(observador);
    r.Provider()->AoPreparar = nullptr;
}

// The connection fails right after the commit and cannot be made again, so
// the record cannot be read back: one message that it was saved and the
// screen not refreshed, one row, and the form leaves edit mode with the list
// showing the row ("&Ok" cannot write it a second time).
TEST_F(CadastroTeste, ARecordSavedButNotReadBackIsSaidToBeSavedAndTheFormLeavesEditMode)
{
    abreModulo();
    TFrmTecnicoResponsavel f(sessaoDoModulo());
    f.show();
    clica(&f, "btnInserir");
    for (const auto& [campo, valor] : Campos)
        preenche(&f, campo, valor);
    bool falha = false;
    FalhaNaProximaAbertura(f.registro(), falha);
    clica(&f, "btnOk");
    EXPECT_FALSE(falha);
    EXPECT_EQ(QStringList{QString::fromUtf8("Atenção | ") + TextoGravadoSemReler + "\n\n" + TextoLeituraPerdida},
              gravador.textos());
    EXPECT_EQ(QStringList{"52998224725|MARIA CONTADORA|OLINDA"},
              linhas("SELECT CPF, NOME, MUNICIPIO FROM TCEPI_RESPOSANVEL"));
    EXPECT_FALSE(f.emEdicao());
    EXPECT_FALSE(filho<QPushButton>(&f, "btnOk")->isEnabled());
    EXPECT_EQ(1, f.lista().RecordCount());
    EXPECT_FALSE(dm->Conexao->InTransaction());
}

// A list saved whole whose rows meet the loss: one message that says so (no
// list of rows the database refused), every change pending again, and the
// next save writes them all.
TEST(SalvaListaConexaoPerdida, TheLossIsSaidOnceAndEveryChangeStaysForTheNextSave)
{
    if (BancoTeste::servidor().isEmpty())
        GTEST_SKIP() << "needs the test server";
    BancoTeste banco;
    PermiteDerrubar(banco.caminhoContabil());
    Conexao con(QStringLiteral("lista"));
    con.setDatabaseName(BancoTeste::conexao(banco.caminhoContabil()));
    executa(con, {"CREATE TABLE L (ID INTEGER NOT NULL PRIMARY KEY, NOME VARCHAR(20))", "INSERT INTO L VALUES (1, 'um')",
                  "INSERT INTO L VALUES (2, 'dois')"});
    DataSetProvider dsp(con.banco());
    dsp.SetCommandText("SELECT ID, NOME FROM L ORDER BY ID");
    ClientDataSet cds;
    cds.SetProvider(&dsp);
    cds.AddField("ID", FieldType::Integer, 0, true).SetProviderFlags(pfInKey | pfInWhere | pfInUpdate);
    cds.Open();
    for (const char* nome : {"UM", "DOIS"}) {
        cds.Edit();
        cds.FieldByName("NOME").SetAsString(nome);
        cds.Post();
        cds.Next();
    }
    bool derrubado = false;
    dsp.AoPreparar = [&](const QString&) {
        if (!derrubado) {
            derrubado = true;
            DerrubaConexoes(banco.caminhoContabil());
        }
    };
    GravadorMensagens gravador;
    EXPECT_FALSE(SalvaAlteracoes(cds, con, "ID").salvo);
    EXPECT_TRUE(derrubado);
    EXPECT_EQ(QStringList{"Erro | Ocorreram Problemas...\n" + TextoConexaoPerdida}, gravador.textos());
    EXPECT_EQ(2, cds.ChangeCount());
    EXPECT_FALSE(con.InTransaction());
    EXPECT_EQ((QStringList{"um", "dois"}), linhas(con, "SELECT NOME FROM L ORDER BY ID"));

    dsp.AoPreparar = nullptr;
    gravador.limpa();
    EXPECT_TRUE(SalvaAlteracoes(cds, con, "ID").salvo);
    EXPECT_TRUE(gravador.textos().isEmpty()) << gravador.textos().join('\n').toStdString();
    EXPECT_EQ((QStringList{"UM", "DOIS"}), linhas(con, "SELECT NOME FROM L ORDER BY ID"));
}

} // namespace
