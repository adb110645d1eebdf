// Two workstations on one database (through the server in the server run of
// the suite, two attachments of the embedded engine otherwise).
#include "common/BancoTeste.h"
#include "common/ComandosBanco.h"
#include "data/Conexao.h"
#include "platform/ClientDataSet.h"
#include "platform/Provider.h"

#include <gtest/gtest.h>

using namespace vivez;

namespace {

class Concorrencia : public TesteComBanco {
protected:
    void SetUp() override
    {
        teste::executa(banco.caminhoContabil(),
                       {"CREATE TABLE C (ID INTEGER NOT NULL PRIMARY KEY, NOME VARCHAR(20), VALOR NUMERIC(15,2))",
                        "INSERT INTO C VALUES (1, 'um', 10.00)", "INSERT INTO C VALUES (2, 'dois', 20.00)"});
        for (Conexao* c : {&a, &b})
            c->setDatabaseName(BancoTeste::conexao(banco.caminhoContabil()));
    }

    Conexao a{"estacaoA"};
    Conexao b{"estacaoB"};
};

} // namespace

TEST_F(Concorrencia, ACommittedChangeIsSeenAtTheOtherConnectionsNextRead)
{
    GuardaTransacao leitura(b.banco());   // B reads inside a long transaction
    EXPECT_EQ(QStringList{"um"}, teste::linhas(b, "SELECT NOME FROM C WHERE ID = 1"));
    {
        GuardaTransacao escrita(a.banco());
        a.Executa("UPDATE C SET NOME = 'novo' WHERE ID = 1");
        // not yet committed: B still reads the committed row, without waiting
        EXPECT_EQ(QStringList{"um"}, teste::linhas(b, "SELECT NOME FROM C WHERE ID = 1"));
        escrita.commit();
    }
    EXPECT_EQ(QStringList{"novo"}, teste::linhas(b, "SELECT NOME FROM C WHERE ID = 1"));
    // and B may change the row A changed and committed
    EXPECT_EQ(1, b.Executa("UPDATE C SET VALOR = VALOR + 1 WHERE ID = 1"));
    leitura.commit();
    EXPECT_EQ(QStringList{"novo|11"}, teste::linhas(a, "SELECT NOME, VALOR FROM C WHERE ID = 1"));
}

// A client dataset read before another workstation changed and committed its
// row: by key the update goes to the newer row; comparing every column, the
// row is reported as changed by another user. The program goes on either way.
TEST_F(Concorrencia, AnUpdateOfARowAnotherConnectionChangedFollowsTheProvidersRule)
{
    struct Caso {
        UpdateMode modo;
        bool aplica;
        const char* final;
    };
    for (const Caso& c : {Caso{UpdateMode::WhereKeyOnly, true, "B|20"}, Caso{UpdateMode::WhereAll, false, "de A|20"}}) {
        SCOPED_TRACE(int(c.modo));
        a.Executa("UPDATE C SET NOME = 'dois', VALOR = 20 WHERE ID = 2");
        DataSetProvider dsp(b.banco());
        dsp.SetCommandText("SELECT ID, NOME, VALOR FROM C WHERE ID = 2");
        dsp.SetUpdateMode(c.modo);
        ClientDataSet cds;
        cds.SetProvider(&dsp);
        cds.AddField("ID", FieldType::Integer, 0, true).SetProviderFlags(pfInKey | pfInWhere | pfInUpdate);
        cds.Open();

        a.Executa("UPDATE C SET NOME = 'de A' WHERE ID = 2");

        QStringList erros;
        cds.OnReconcileError = [&](ClientDataSet&, ErroReconcile& e, UpdateKind, ReconcileAction& acao) {
            erros << e.message;
            acao = ReconcileAction::Cancel;
        };
        cds.Edit();
        cds.FieldByName("NOME").SetAsString("B");
        cds.Post();
        GuardaTransacao t(b.banco());
        const int falhas = cds.ApplyUpdates(0);
        t.commit();
        EXPECT_EQ(c.aplica ? 0 : 1, falhas);
        if (!c.aplica)
            EXPECT_EQ(QStringList{"Record not found or changed by another user"}, erros);
        EXPECT_EQ(QStringList{c.final}, teste::linhas(a, "SELECT NOME, VALOR FROM C WHERE ID = 2"));
    }
}
