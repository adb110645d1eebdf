// The save of a registration record without a form: the technical persons'
// record, built as the form builds it, saved on the year's connection as
// "&Ok" saves it.
#include "CadastroTeste.h"

#include "common/OutraEstacao.h"
#include "common/RegistroTribunal.h"
#include "data/Encerramento.h"
#include "data/TrataErro.h"
#include "registrations/GravacaoRegistro.h"

#include <QDateTime>

#include <thread>

using namespace vivez;
using namespace vivez::teste;

namespace {

class GravacaoRegistroTest : public CadastroSemEncerrar {
protected:

    void TearDown() override
    {
        responsavel.reset();
        CadastroSemEncerrar::TearDown();
    }

    // The technical persons' record on the module's connection.
    ClientDataSet& R()
    {
        if (!responsavel)
            responsavel = std::make_unique<RegistroTribunal>(CadastroTribunal::Responsavel, *dm->Conexao);
        return responsavel->cds;
    }
    // Saves R as the form does, counting the times the record was read again to be shown.
    bool salva()
    {
        GravacaoRegistro gravacao(R(), *dm->Conexao);
        gravacao.aoReler = [this] { ++relidos; };
        return gravacao.salva();
    }
    // A new record typed with these fields.
    void insere(const QList<QPair<QString, QString>>& campos)
    {
        ReabreRegistro(R(), 0);
        R().Append();
        for (const auto& [campo, valor] : campos)
            R().FieldByName(campo).SetAsString(valor);
    }
    // The record's fields, joined by "|".
    QString registro(const QStringList& campos)
    {
        QStringList v;
        for (const QString& c : campos)
            v << R().FieldByName(c).AsString();
        return v.join('|');
    }
    QStringList tabela() { return linhas("SELECT CODIGO, NOME, MUNICIPIO, ESTADO FROM TCEPI_RESPOSANVEL ORDER BY CODIGO"); }
    // After a refused save of "ANA MARIA" over a row another user moved to
    // RECIFE: no transaction is left open, the record shows what was typed
    // over the row as now stored (read again once), and the next save writes it.
    void ofereceuSobreAtualEGrava()
    {
        EXPECT_FALSE(dm->Conexao->InTransaction());
        EXPECT_EQ(DataSetState::Edit, R().State());
        EXPECT_EQ("1|ANA MARIA|RECIFE|PE", registro({"CODIGO", "NOME", "MUNICIPIO", "ESTADO"}));
        EXPECT_EQ(1, relidos);

        gravador.limpa();
        EXPECT_TRUE(salva());
        EXPECT_TRUE(gravador.mostradas().isEmpty()) << gravador.textos().join('\n').toStdString();
        EXPECT_EQ(QStringList{"1|ANA MARIA|RECIFE|PE"}, tabela());
    }

    int relidos = 0;
    std::unique_ptr<RegistroTribunal> responsavel;
};

TEST_F(GravacaoRegistroTest, ANewRecordIsCommittedAndShowsTheKeyTheDatabaseGaveIt)
{
    // The key generator has given 1 already.
    executa({"INSERT INTO TCEPI_RESPOSANVEL (CODIGO, NOME) VALUES (0, 'JOSE')"});
    abreModulo();
    insere({{"NOME", "ANA"}, {"MUNICIPIO", "RECIFE"}, {"ESTADO", "PE"}});
    ASSERT_EQ("0", registro({"CODIGO"}));

    EXPECT_TRUE(salva());
    EXPECT_TRUE(gravador.mostradas().isEmpty()) << gravador.textos().join('\n').toStdString();
    EXPECT_FALSE(dm->Conexao->InTransaction());
    EXPECT_EQ((QStringList{"1|JOSE|<null>|<null>", "2|ANA|RECIFE|PE"}), tabela());
    // The record is the stored row, at rest, with its key.
    EXPECT_EQ(DataSetState::Browse, R().State());
    EXPECT_EQ(0, R().ChangeCount());
    EXPECT_EQ("2|ANA|RECIFE|PE", registro({"CODIGO", "NOME", "MUNICIPIO", "ESTADO"}));
    EXPECT_EQ(0, relidos);
}

TEST_F(GravacaoRegistroTest, AChangedRecordIsReadBackWithWhatAnotherUserChangedInOtherFields)
{
    executa({"INSERT INTO TCEPI_RESPOSANVEL (CODIGO, NOME, MUNICIPIO, ESTADO) VALUES (1, 'ANA', 'RECIFE', 'PE')"});
    abreModulo();
    ReabreRegistro(R(), 1);
    R().Edit();
    R().FieldByName("NOME").SetAsString("ANA MARIA");
    executa({"UPDATE TCEPI_RESPOSANVEL SET MUNICIPIO = 'OLINDA' WHERE CODIGO = 1"});

    EXPECT_TRUE(salva());
    EXPECT_TRUE(gravador.mostradas().isEmpty()) << gravador.textos().join('\n').toStdString();
    EXPECT_EQ(QStringList{"1|ANA MARIA|OLINDA|PE"}, tabela());
    EXPECT_EQ("1|ANA MARIA|OLINDA|PE", registro({"CODIGO", "NOME", "MUNICIPIO", "ESTADO"}));
    EXPECT_EQ(DataSetState::Browse, R().State());
    EXPECT_EQ(1, relidos);
    EXPECT_FALSE(dm->Conexao->InTransaction());
}

TEST_F(GravacaoRegistroTest, ARecordTheDatabaseRefusesIsShownNothingIsCommittedAndItStaysAsTyped)
{
    executa({"ALTER TABLE TCEPI_RESPOSANVEL ADD CONSTRAINT CK_TESTE_RESPO CHECK (ESTADO <> 'XX')"});
    abreModulo();
    insere({{"NOME", "ANA"}, {"MUNICIPIO", "RECIFE"}, {"ESTADO", "XX"}});

    EXPECT_FALSE(salva());
    ASSERT_EQ(1, gravador.mostradas().size()) << gravador.textos().join('\n').toStdString();
    EXPECT_EQ(QStringLiteral("Erro"), gravador.mostradas()[0].titulo);
    EXPECT_TRUE(gravador.mostradas()[0].texto.startsWith("Ocorreram Problemas...\n"));
    EXPECT_TRUE(gravador.mostradas()[0].texto.contains("CK_TESTE_RESPO")) << gravador.mostradas()[0].texto.toStdString();
    EXPECT_TRUE(tabela().isEmpty());
    EXPECT_FALSE(dm->Conexao->InTransaction());
    EXPECT_EQ(DataSetState::Edit, R().State());
    EXPECT_EQ("0|ANA|RECIFE|XX", registro({"CODIGO", "NOME", "MUNICIPIO", "ESTADO"}));
    EXPECT_EQ(0, relidos);

    // Corrected, it is saved.
    gravador.limpa();
    R().FieldByName("ESTADO").SetAsString("PE");
    EXPECT_TRUE(salva());
    EXPECT_TRUE(gravador.mostradas().isEmpty()) << gravador.textos().join('\n').toStdString();
    // Under the key after the one the refused insert took from the generator.
    EXPECT_EQ(QStringList{"2|ANA|RECIFE|PE"}, tabela());
}

// Another workstation changes the row at the same moment: the engine refuses
// the save as an update conflict, said in one sentence; the record is the row
// as now stored with what was typed on top, and the next save writes it.
TEST_F(GravacaoRegistroTest, AnUpdateConflictLeavesWhatWasTypedOverTheRowAsNowStored)
{
    executa({"INSERT INTO TCEPI_RESPOSANVEL (CODIGO, NOME, MUNICIPIO, ESTADO) VALUES (1, 'ANA', 'OLINDA', 'PE')"});
    abreModulo();
    ReabreRegistro(R(), 1);
    R().Edit();
    R().FieldByName("NOME").SetAsString("ANA MARIA");
    {
        OutraEstacao outra(programa.atual(), "UPDATE TCEPI_RESPOSANVEL SET MUNICIPIO = 'RECIFE'");
        EXPECT_FALSE(salva());   // waits for the other workstation's commit
    }
    EXPECT_EQ(QStringList{QString::fromUtf8("Atenção | ") + TextoConflitoGravacao}, gravador.textos());
    EXPECT_EQ(0, encerramentos);
    EXPECT_EQ(QStringList{"1|ANA|RECIFE|PE"}, tabela());
    ofereceuSobreAtualEGrava();
    EXPECT_EQ(0, encerramentos);
}

// Another workstation or task holds the row and goes on holding it: the save
// waits its set time, then says the record is in use and nothing was saved.
// What was typed stays as typed, in edit mode (there is no newer row to put
// it over), and once the row is let go the next save writes it.
TEST_F(GravacaoRegistroTest, ARowAnotherTransactionHoldsIsSaidInUseAndWhatWasTypedStays)
{
    executa({"INSERT INTO TCEPI_RESPOSANVEL (CODIGO, NOME, MUNICIPIO, ESTADO) VALUES (1, 'ANA', 'OLINDA', 'PE')"});
    abreModulo();
    dm->Conexao->banco().setEsperaGravacao(1);
    ReabreRegistro(R(), 1);
    R().Edit();
    R().FieldByName("NOME").SetAsString("ANA MARIA");
    {
        RetemRegistros outra(programa.atual(), "UPDATE TCEPI_RESPOSANVEL SET MUNICIPIO = 'RECIFE'");
        EXPECT_FALSE(salva());
        EXPECT_EQ(QStringList{QString::fromUtf8("Atenção | ") + TextoRegistroEmUso}, gravador.textos());
        ASSERT_EQ(1, gravador.mostradas().size());
        EXPECT_EQ(IconeMensagem::Aviso, gravador.mostradas()[0].icone);
        EXPECT_EQ(QStringList{"1|ANA|OLINDA|PE"}, tabela());
        EXPECT_FALSE(dm->Conexao->InTransaction());
        EXPECT_EQ(DataSetState::Edit, R().State());
        EXPECT_EQ("1|ANA MARIA|OLINDA|PE", registro({"CODIGO", "NOME", "MUNICIPIO", "ESTADO"}));
        EXPECT_EQ(0, relidos);
    }
    EXPECT_EQ(0, encerramentos);

    gravador.limpa();
    EXPECT_TRUE(salva());
    EXPECT_TRUE(gravador.mostradas().isEmpty()) << gravador.textos().join('\n').toStdString();
    EXPECT_EQ(QStringList{"1|ANA MARIA|RECIFE|PE"}, tabela());
}

// A save refused because another user changed the row since it was read, or
// because it waited its whole time for a row whose holder ended just then (a
// transaction that may have held the row all along as well as changed it):
// either way the record is offered as the row now stored with what was typed
// on top, to be checked, and the next save writes it.
TEST_F(GravacaoRegistroTest, ARowChangedOrMaybeChangedIsOfferedWithWhatWasTypedOverTheRowAsNowStored)
{
    struct Caso {
        const char* nome;
        const char* antes;    // another workstation's change, committed before the save
        const char* durante;  // another workstation's change, committed while the save waits
        QString mensagem;     // part of the one box shown
        const char* tabela;   // the row the refused save left
    };
    const Caso casos[] = {
        {"changed since it was read", "UPDATE TCEPI_RESPOSANVEL SET NOME = 'OUTRO NOME', MUNICIPIO = 'RECIFE'",
         nullptr, QStringLiteral("alterado ou excluído por outro usuário"), "1|OUTRO NOME|RECIFE|PE"},
        // Within the last second of the wait (here the whole wait) a holder
        // that has ended may have held the row to the end.
        {"in use or changed", nullptr, "UPDATE TCEPI_RESPOSANVEL SET MUNICIPIO = 'RECIFE'", TextoRegistroEmUsoOuAlterado,
         "1|ANA|RECIFE|PE"},
    };
    abreModulo();
    dm->Conexao->banco().setEsperaGravacao(1);
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        executa({"DELETE FROM TCEPI_RESPOSANVEL",
                 "INSERT INTO TCEPI_RESPOSANVEL (CODIGO, NOME, MUNICIPIO, ESTADO) VALUES (1, 'ANA', 'OLINDA', 'PE')"});
        responsavel.reset();
        relidos = 0;
        ReabreRegistro(R(), 1);
        R().Edit();
        R().FieldByName("NOME").SetAsString("ANA MARIA");
        if (c.antes)
            executa({c.antes});
        gravador.limpa();
        if (c.durante) {
            OutraEstacao outra(programa.atual(), c.durante);
            // The engine ends a one-second wait for a row at the next second
            // of its clock: begun just after a second starts, the save waits
            // time enough for the other workstation to see it and commit.
            std::this_thread::sleep_for(std::chrono::milliseconds(1020 - QTime::currentTime().msec()));
            EXPECT_FALSE(salva());
        } else {
            EXPECT_FALSE(salva());
        }
        ASSERT_EQ(1, gravador.mostradas().size()) << gravador.textos().join('\n').toStdString();
        EXPECT_TRUE(gravador.mostradas()[0].texto.contains(c.mensagem)) << gravador.mostradas()[0].texto.toStdString();
        EXPECT_EQ(QStringList{c.tabela}, tabela());
        ofereceuSobreAtualEGrava();
    }
    EXPECT_EQ(0, encerramentos);
}

// The record cannot be read back after the commit (the read-back fails as a
// connection lost at that moment makes it fail): the save is done and said to
// be, with the screen not refreshed; saving again writes no second row.
TEST_F(GravacaoRegistroTest, ARecordThatCannotBeReadBackAfterTheCommitIsSavedAndSaidToBe)
{
    struct Caso {
        const char* nome;
        std::function<void()> digita;
        bool todos;   // all new rows at once (salvaTodos)
        QStringList gravadas;
    };
    const Caso casos[] = {
        {"a new record", [this] { insere({{"NOME", "ANA"}, {"MUNICIPIO", "RECIFE"}, {"ESTADO", "PE"}}); }, false,
         {"ANA|RECIFE"}},
        {"a changed record",
         [this] {
             executa({"INSERT INTO TCEPI_RESPOSANVEL (CODIGO, NOME, MUNICIPIO) VALUES (0, 'ANA', 'OLINDA')"});
             ReabreRegistro(R(), linhas("SELECT CODIGO FROM TCEPI_RESPOSANVEL").value(0));
             R().Edit();
             R().FieldByName("MUNICIPIO").SetAsString("RECIFE");
         },
         false, {"ANA|RECIFE"}},
        {"new rows saved at once",
         [this] {
             insere({{"NOME", "ANA"}, {"MUNICIPIO", "RECIFE"}});
             R().Post();
             R().Append();
             R().FieldByName("NOME").SetAsString("BIA");
             R().FieldByName("MUNICIPIO").SetAsString("OLINDA");
             R().Post();
         },
         true, {"ANA|RECIFE", "BIA|OLINDA"}},
    };
    abreModulo();
    const auto gravadas = [this] { return linhas("SELECT NOME, MUNICIPIO FROM TCEPI_RESPOSANVEL ORDER BY NOME"); };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        executa({"DELETE FROM TCEPI_RESPOSANVEL"});
        responsavel.reset();
        c.digita();
        bool falha = false;
        FalhaNaProximaAbertura(R(), falha);
        const auto grava = [&] {
            if (!c.todos)
                return salva();
            GravacaoRegistro gravacao(R(), *dm->Conexao);
            return gravacao.salvaTodos();
        };
        gravador.limpa();
        EXPECT_TRUE(grava());
        EXPECT_FALSE(falha);   // the read-back was tried, and failed
        EXPECT_EQ(QStringList{QString::fromUtf8("Atenção | ") + TextoGravadoSemReler + "\n\n" + TextoLeituraPerdida},
                  gravador.textos());
        EXPECT_EQ(c.gravadas, gravadas());
        EXPECT_FALSE(dm->Conexao->InTransaction());

        gravador.limpa();
        EXPECT_TRUE(grava());
        EXPECT_TRUE(gravador.mostradas().isEmpty()) << gravador.textos().join('\n').toStdString();
        EXPECT_EQ(c.gravadas, gravadas());
    }
    EXPECT_EQ(0, encerramentos);
}

} // namespace
