// The managers' and orderers' forms driven by object name.
#include "CadastroTeste.h"

#include "registrations/PesqAgentePublico.h"
#include "registrations/PesqUnidadeOrc.h"
#include "registrations/UAgPoliticoGestorUnidade.h"
#include "registrations/UAgPoliticoOrdenador.h"

#include <QRadioButton>
#include <QTableView>

using namespace vivez;
using namespace vivez::teste;

namespace {

// Units 02001, 02002 and 03001 have budget allocations; 02001 is also the
// former unit of a commitment; 09001 has only an extra-budget one; 99001 is
// no real unit (power 99); 04001 has a name longer than the 60 characters
// the forms show of it.
class CadastroPorUnidadeTest : public CadastroTeste {
protected:
    // Calls the base setup first, which writes the client row and entity 1; the units,
    // allocations, commitment and agents here are then written before any test opens the data
    // module, since abre creates it only on first use. Agent 1 is MARIA PREFEITA (CPF 52998224725)
    // and agent 2 JOSE SECRETARIO (CPF 11144477735); these are what the code lookups and the
    // searches below find.
    void SetUp() override
    {
        CadastroTeste::SetUp();
        // The commitment row names 02001 again through CODLO_ANT, so that unit is reachable both
        // from DESDIS and from DESPES; the all-units tests expect it written once all the same.
        executa({"INSERT INTO TABUNIDADE (CODLO, NOME, PODER, EMPRESA) VALUES ('02001', 'SECRETARIA DE SAUDE', 2, 1)",
                 "INSERT INTO TABUNIDADE (CODLO, NOME, PODER, EMPRESA) VALUES ('02002', 'SECRETARIA DE EDUCACAO', 2, 1)",
                 "INSERT INTO TABUNIDADE (CODLO, NOME, PODER, EMPRESA) VALUES ('03001', 'CAMARA MUNICIPAL', 1, 1)",
                 "INSERT INTO TABUNIDADE (CODLO, NOME, PODER, EMPRESA) VALUES ('09001', 'FUNDO SEM DOTACAO', 2, 1)",
                 "INSERT INTO TABUNIDADE (CODLO, NOME, PODER, EMPRESA) VALUES ('99001', 'UNIDADE TECNICA', 99, 1)",
                 "INSERT INTO TABUNIDADE (CODLO, NOME, PODER, EMPRESA) VALUES ('04001', 'SECRETARIA MUNICIPAL DE "
                 "DESENVOLVIMENTO ECONOMICO, TURISMO E MEIO AMBIENTE', 2, 1)",
                 "INSERT INTO DESDIS (FICHA, EMPRESA, CODLO, EXTRA) VALUES (1, 1, '02001', 'N')",
                 "INSERT INTO DESDIS (FICHA, EMPRESA, CODLO, EXTRA) VALUES (2, 1, '02002', 'N')",
                 "INSERT INTO DESDIS (FICHA, EMPRESA, CODLO, EXTRA) VALUES (3, 1, '03001', 'N')",
                 "INSERT INTO DESDIS (FICHA, EMPRESA, CODLO, EXTRA) VALUES (4, 1, '09001', 'S')",
                 "INSERT INTO DESPES (PKEMP, FICHA, DATAE, VADEM, CODLO_ANT) VALUES (1, 1, '10.05.2012', 100, '02001')",
                 "INSERT INTO TCEPI_AGENTEPOLITICO (CODIGO, CPF, NOME, TIPO) VALUES (1, '52998224725', 'MARIA PREFEITA', '1')",
                 "INSERT INTO TCEPI_AGENTEPOLITICO (CODIGO, CPF, NOME, TIPO) VALUES (2, '11144477735', 'JOSE SECRETARIO', '5')"});
    }

    // Opens the data module only when none is open yet, so a test can open several forms in a row
    // and still run its own statements (a constraint, a stored row) before the first call. With
    // true it returns the managers' form and with false the orderers' form, both as
    // TFrmCadastroPorUnidade, already shown.
    std::unique_ptr<TFrmCadastroPorUnidade> abre(bool gestores = true)
    {
        // modulo stays null until this first call and is reset again by the base TearDown.
        if (!modulo)
            abreModulo();
        std::unique_ptr<TFrmCadastroPorUnidade> f;
        if (gestores)
            f = std::make_unique<TFrmAgPoliticoGestorUnidade>(sessaoDoModulo());
        else
            f = std::make_unique<TFrmAgPoliticoOrdenador>(sessaoDoModulo());
        // The form is shown before it is handed back, so clica and preenche work on visible,
        // enabled children.
        f->show();
        return f;
    }
    // Rows of one table as "agent|unit|start|end", dates as dd/MM/yyyy and NULL as "<null>"
    // through linhas, ordered by unit and then by the row's CODIGO.
    QStringList gravados(const char* tabela = "TCEPI_GESTOR")
    {
        // The table name is put into the statement text through %1; the callers pass only
        // TCEPI_GESTOR or TCEPI_ORDENADOR.
        return linhas(QStringLiteral("SELECT CODIGO_AG, UNIDADE, DTINI, DTFIM FROM %1 ORDER BY UNIDADE, CODIGO")
                          .arg(QLatin1String(tabela)));
    }
};

// Same steps on both forms: one agent, unit 02002 and a start date typed, then btnTodasUnidades
// answered with Yes. Three rows result (02001, 02002, 03001): 09001 has only an extra-budget
// allocation, 99001 is power 99, and 04001 has no allocation, so none of them gets a row.
TEST_F(CadastroPorUnidadeTest, AllUnitsGetOneRowEachInOneStep)
{
    // Per form: whether it is the managers' one, the table it writes, and the exact question and
    // success texts it shows.
    const struct {
        bool gestores;
        const char* tabela;
        QString pergunta;
        QString sucesso;
    } casos[] = {
        {true, "TCEPI_GESTOR", "Deseja Cadastrar o Mesmo Gestor para Todas a Unidades Orçamentárias?",
         "Gestores Cadastrados Com Sucesso!"},
        {false, "TCEPI_ORDENADOR", "Deseja Cadastrar o Mesmo Ordenador de Despesa para Todas a Unidades Orçamentárias?",
         "Ordenadores de Despesa Cadastrados Com Sucesso!"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.tabela);
        // A new form each round; the data module is opened only in the first round and is shared
        // by both.
        auto f = abre(c.gestores);
        clica(f.get(), "btnInserir");
        preenche(f.get(), "edCODIGO_AG", "1");
        preenche(f.get(), "edUNIDADE", "02002");
        preenche(f.get(), "edDTINI", "01/01/2013");
        // Drops whatever the lookups shown on leaving the fields recorded, so only the two
        // messages of btnTodasUnidades are compared.
        gravador.limpa();
        // The queued answer is given to the confirmation question that btnTodasUnidades asks.
        gravador.responde(Botao::Sim);
        clica(f.get(), "btnTodasUnidades");
        // Each recorded message reads "title | text"; here the title is VIV-EZ for both the
        // question and the success.
        EXPECT_EQ(QStringList({"VIV-EZ | " + c.pergunta, "VIV-EZ | " + c.sucesso}), gravador.textos());
        // 02001 once, though it comes from the allocations and the commitments;
        // no end date: still in office.
        EXPECT_EQ(QStringList({"1|02001|01/01/2013|<null>", "1|02002|01/01/2013|<null>", "1|03001|01/01/2013|<null>"}),
                  gravados(c.tabela));
        EXPECT_FALSE(f->emEdicao());
        // The form's list is reloaded with the three new rows.
        EXPECT_EQ(3, f->lista().RecordCount());
    }
}

// Row 50 (agent 2, unit 02002, 2012) is opened and altered to agent 1 with 2013 dates, then all
// units are chosen. The three new rows carry the typed values, and 02002 ends with two rows
// because row 50 keeps its own values.
TEST_F(CadastroPorUnidadeTest, AllUnitsStartedFromAlterLeavesTheEditedRowAsItWas)
{
    executa({"INSERT INTO TCEPI_GESTOR (CODIGO, CODIGO_AG, UNIDADE, DTINI, DTFIM) VALUES (50, 2, '02002', '01.01.2012', '31.12.2012')"});
    auto f = abre();
    // A double-click on the first cell of the grid, as the user would give it, opens the one
    // stored row.
    emit f->grade()->doubleClicked(f->grade()->model()->index(0, 0));
    clica(f.get(), "btnAlterar");
    preenche(f.get(), "edCODIGO_AG", "1");
    preenche(f.get(), "edDTINI", "01/02/2013");
    preenche(f.get(), "edDTFIM", "31/12/2013");
    gravador.responde(Botao::Sim);
    clica(f.get(), "btnTodasUnidades");
    EXPECT_EQ(QStringList({"1|02001|01/02/2013|31/12/2013", "1|02002|01/02/2013|31/12/2013",
                           "2|02002|01/01/2012|31/12/2012", "1|03001|01/02/2013|31/12/2013"}),
              gravados());
    // Row 50 looked up by its key: its agent is still 2, not the 1 typed over it.
    EXPECT_EQ(QStringList{"2"}, linhas("SELECT CODIGO_AG FROM TCEPI_GESTOR WHERE CODIGO = 50"));
}

// A check refusing unit 03001 makes one of the three inserts fail; the test expects that the other
// two are not written either.
TEST_F(CadastroPorUnidadeTest, AllUnitsWritesNothingWhenOneRowIsRefused)
{
    // Added before abre, so the data module opens on the table that already has the constraint.
    executa({"ALTER TABLE TCEPI_GESTOR ADD CONSTRAINT CK_GESTOR_TESTE CHECK (UNIDADE <> '03001')"});
    auto f = abre();
    clica(f.get(), "btnInserir");
    preenche(f.get(), "edCODIGO_AG", "1");
    preenche(f.get(), "edDTINI", "01/01/2013");
    gravador.responde(Botao::Sim);
    clica(f.get(), "btnTodasUnidades");
    // First the confirmation question, then the error; a different count stops the test before the
    // index below.
    ASSERT_EQ(2, gravador.mostradas().size()) << gravador.textos().join('\n').toStdString();
    EXPECT_EQ(QStringLiteral("Erro"), gravador.mostradas()[1].titulo);
    // The error text carries the engine's constraint name.
    EXPECT_TRUE(gravador.mostradas()[1].texto.contains("CK_GESTOR_TESTE"));
    EXPECT_TRUE(gravados().isEmpty());
    // Back to the record as typed, still being inserted.
    EXPECT_TRUE(f->emEdicao());
    // The record is back in insertion, not left browsing or editing a stored row.
    EXPECT_EQ(DataSetState::Insert, f->registro().State());
    EXPECT_EQ(QStringLiteral("1"), filho<QLineEdit>(f.get(), "edCODIGO_AG")->text());
    // The name looked up from agent code 1 is still shown after the failed save.
    EXPECT_EQ(QStringLiteral("MARIA PREFEITA"), filho<QLineEdit>(f.get(), "edNOME")->text());
    EXPECT_EQ(QDate(2013, 1, 1), filho<QDateEdit>(f.get(), "edDTINI")->date());
}

// Four ways btnTodasUnidades stops before writing: no agent, no start date, the question answered
// No, and no unit at all. Every case leaves the form editing and is cancelled before the next one.
TEST_F(CadastroPorUnidadeTest, AllUnitsStopsBeforeWritingWhenSomethingIsMissing)
{
    const struct {
        const char* caso;
        QString agente;
        QString inicio;
        QStringList antes; // statements run first
        // Empty means no answer is queued, for the cases that stop before any question.
        QString resposta;
        QStringList mensagens;
    } casos[] = {
        {"no agent", "", "01/01/2013", {}, {}, {"VIV-EZ | Selecione um Agente Político Antes de Continuar!, Operação Cancelada."}},
        {"no start date", "1", "", {}, {}, {"VIV-EZ | Data Inicial não pode Ser Vázia!, Operação Cancelada."}},
        {"answered no", "1", "01/01/2013", {}, Botao::Nao,
         {"VIV-EZ | Deseja Cadastrar o Mesmo Gestor para Todas a Unidades Orçamentárias?"}},
        {"no unit", "1", "01/01/2013", {"DELETE FROM DESPES", "DELETE FROM DESDIS"}, Botao::Sim,
         {"VIV-EZ | Deseja Cadastrar o Mesmo Gestor para Todas a Unidades Orçamentárias?",
          "VIV-EZ | Nenhuma Unidade Orçamentária Encontrada, Operação Cancelada!"}},
    };
    auto f = abre();
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        // These statements are not undone, so the case that deletes DESPES and DESDIS has to stay
        // last.
        executa(c.antes);
        clica(f.get(), "btnInserir");
        preenche(f.get(), "edCODIGO_AG", c.agente);
        // An empty start date sets the edit to its minimum date, which preenche uses for no date.
        preenche(f.get(), "edDTINI", c.inicio);
        gravador.limpa();
        if (!c.resposta.isEmpty())
            gravador.responde(c.resposta);
        clica(f.get(), "btnTodasUnidades");
        EXPECT_EQ(c.mensagens, gravador.textos());
        EXPECT_TRUE(f->emEdicao());
        // Cancelled so the next round can press btnInserir again.
        clica(f.get(), "btnCancelar");
    }
    // Not one row was written in any of the four cases.
    EXPECT_TRUE(gravados().isEmpty());
}

// A code is looked up when its edit is left. Spaces around a number are ignored (" 2 " finds agent
// 2). Text that is not a number is not taken, so the fields shown from the earlier code 2 stay and
// no message is shown. An unknown code clears the shown fields and says so; 020, 99001 and the
// quoted text find no unit.
TEST_F(CadastroPorUnidadeTest, CodesAreLookedUpWhenTheirFieldIsLeft)
{
    const struct {
        const char* campo;
        const char* texto;
        QStringList mostrados; // the fields shown from the record
        QString mensagem;
    } casos[] = {
        {"edCODIGO_AG", "1", {"52998224725", "MARIA PREFEITA"}, {}},
        {"edCODIGO_AG", " 2 ", {"11144477735", "JOSE SECRETARIO"}, {}},
        {"edCODIGO_AG", "99", {"", ""}, "Código do Agente Político não Encontrada!"},
        {"edCODIGO_AG", "1;DELETE FROM TCEPI_GESTOR", {"11144477735", "JOSE SECRETARIO"}, {}}, // no number: not taken
        {"edUNIDADE", "02001", {"SECRETARIA DE SAUDE"}, {}},
        // a name longer than the form's column is shown as far as it goes
        {"edUNIDADE", "04001", {"SECRETARIA MUNICIPAL DE DESENVOLVIMENTO ECONOMICO, TURISMO E"}, {}},
        {"edUNIDADE", "020", {""}, "Unidade Orçamentária não Encontrada!"},
        {"edUNIDADE", "99001", {""}, "Unidade Orçamentária não Encontrada!"},
        {"edUNIDADE", "02001' OR ''='", {""}, "Unidade Orçamentária não Encontrada!"},
    };
    // The orderers' form, with one insertion serving every case.
    auto f = abre(false);
    clica(f.get(), "btnInserir");
    for (const auto& c : casos) {
        SCOPED_TRACE(c.texto);
        // Whether the case is about the agent decides the code filled first and the fields read
        // back.
        const bool agente = QLatin1String(c.campo) == QLatin1String("edCODIGO_AG");
        // Filled first from a known code, so that a failed lookup shows clearing.
        preenche(f.get(), c.campo, agente ? "2" : "02002");
        // Drops the messages of the first fill, so only those of the text under test are compared.
        gravador.limpa();
        preenche(f.get(), c.campo, QString::fromUtf8(c.texto));
        EXPECT_EQ(c.mensagem.isEmpty() ? QStringList() : QStringList{"VIV-EZ | " + c.mensagem}, gravador.textos());
        const QStringList nomes = agente ? QStringList{"edCPF", "edNOME"} : QStringList{"edNOME_UNIDADE"};
        QStringList mostrados;
        for (const QString& n : nomes)
            mostrados << filho<QLineEdit>(f.get(), n)->text();
        EXPECT_EQ(c.mostrados, mostrados);
    }
}

// Each search dialog is driven by its own step once it shows. Voltar or closing it leaves all five
// fields as typed. A search then OK takes the row found: "secret" with "contains" finds agent 2,
// and code "03" finds unit 03001. OK before any search clears the agent's three fields and leaves
// the unit.
TEST_F(CadastroPorUnidadeTest, LeavingASearchWithoutOkKeepsTheFields)
{
    const struct {
        const char* botao;
        const char* classe;
        std::function<void(TFrmPesquisaCadastro*)> passo;
        QStringList mostrados; // agent's code, CPF, name, unit, unit's name
    } casos[] = {
        {"btnPesqAgente", "vivez::TFrmPesqAgentePublico", [](TFrmPesquisaCadastro* d) { d->btnVoltar->click(); },
         {"1", "52998224725", "MARIA PREFEITA", "02001", "SECRETARIA DE SAUDE"}},
        {"btnPesqAgente", "vivez::TFrmPesqAgentePublico", [](TFrmPesquisaCadastro* d) { d->close(); },
         {"1", "52998224725", "MARIA PREFEITA", "02001", "SECRETARIA DE SAUDE"}},
        {"btnPesqAgente", "vivez::TFrmPesqAgentePublico",
         [](TFrmPesquisaCadastro* d) {
             // Search by "contains" on "secret": only JOSE SECRETARIO matches, and OK takes him.
             d->rbContem->click();
             d->MaskEdit1->setText("secret");
             d->btnPesquisar->click();
             d->btnOK->click();
         },
         {"2", "11144477735", "JOSE SECRETARIO", "02001", "SECRETARIA DE SAUDE"}},
        {"btnPesqAgente", "vivez::TFrmPesqAgentePublico", [](TFrmPesquisaCadastro* d) { d->btnOK->click(); },
         {"", "", "", "02001", "SECRETARIA DE SAUDE"}}, // OK before any search: nothing chosen
        {"btnPesqUnidade", "vivez::TFrmPesqUnidadeOrc", [](TFrmPesquisaCadastro* d) { d->btnVoltar->click(); },
         {"1", "52998224725", "MARIA PREFEITA", "02001", "SECRETARIA DE SAUDE"}},
        {"btnPesqUnidade", "vivez::TFrmPesqUnidadeOrc",
         [](TFrmPesquisaCadastro* d) {
             // Search by code with "03": only 03001 begins so, and OK takes it.
             d->rbCodigo->click();
             d->MaskEdit1->setText("03");
             d->btnPesquisar->click();
             d->btnOK->click();
         },
         {"1", "52998224725", "MARIA PREFEITA", "03001", "CAMARA MUNICIPAL"}},
    };
    // The managers' form; each round types agent 1 and unit 02001, opens the search, then cancels.
    auto f = abre();
    for (const auto& c : casos) {
        SCOPED_TRACE(c.mostrados.join('|').toStdString());
        clica(f.get(), "btnInserir");
        preenche(f.get(), "edCODIGO_AG", "1");
        preenche(f.get(), "edUNIDADE", "02001");
        // Made before the click because the form shows the dialog modally inside it. The step runs
        // from a zero-delay timer once the dialog is shown, which lets the modal loop start first.
        // Only the first dialog of that class shown after this point is driven.
        AoMostrarClasse dialogo(c.classe, [&c](QWidget* w) { c.passo(static_cast<TFrmPesquisaCadastro*>(w)); });
        clica(f.get(), c.botao);
        // The dialog of the named class was shown at least once.
        EXPECT_TRUE(dialogo.feito());
        QStringList mostrados;
        for (const char* n : {"edCODIGO_AG", "edCPF", "edNOME", "edUNIDADE", "edNOME_UNIDADE"})
            mostrados << filho<QLineEdit>(f.get(), n)->text();
        EXPECT_EQ(c.mostrados, mostrados);
        // Leaving the search, with or without OK, shows no message.
        EXPECT_TRUE(gravador.mostradas().isEmpty()) << gravador.textos().join('\n').toStdString();
        clica(f.get(), "btnCancelar");
    }
}

// Three orderers stored: btnExcluir deletes the chosen row at once without asking; btnExcluirTodos
// asks, does nothing on No, and on Yes deletes every orderer and leaves the agents.
TEST_F(CadastroPorUnidadeTest, DeleteAtOnceAndDeleteAll)
{
    executa({"INSERT INTO TCEPI_ORDENADOR (CODIGO, CODIGO_AG, UNIDADE, DTINI) VALUES (1, 1, '02001', '01.01.2013')",
             "INSERT INTO TCEPI_ORDENADOR (CODIGO, CODIGO_AG, UNIDADE, DTINI) VALUES (2, 2, '02002', '01.01.2013')",
             "INSERT INTO TCEPI_ORDENADOR (CODIGO, CODIGO_AG, UNIDADE, DTINI) VALUES (3, 2, '03001', '01.01.2013')"});
    auto f = abre(false);
    // No row is chosen yet; the two rows left after the next delete show this click deleted
    // nothing.
    clica(f.get(), "btnExcluir"); // nothing chosen yet: nothing happens
    // Goes to the first row (CODIGO 1), which the next click deletes.
    clica(f.get(), "btnPrimeiro");
    clica(f.get(), "btnExcluir");
    EXPECT_TRUE(gravador.mostradas().isEmpty()); // no question
    EXPECT_EQ(QStringList({"2", "3"}), linhas("SELECT CODIGO FROM TCEPI_ORDENADOR ORDER BY CODIGO"));
    // The form's list drops the deleted row too.
    EXPECT_EQ(2, f->lista().RecordCount());

    gravador.responde(Botao::Nao);
    clica(f.get(), "btnExcluirTodos");
    // Answered No: both rows remain.
    EXPECT_EQ(2, linhas("SELECT CODIGO FROM TCEPI_ORDENADOR").size());
    // Clears the No round's question so only the Yes round's two texts are compared.
    gravador.limpa();
    gravador.responde(Botao::Sim);
    clica(f.get(), "btnExcluirTodos");
    EXPECT_EQ(QStringList({"VIV-EZ | Deseja Realmente Excluir Toda a Lista de Ordenadores?",
                           "VIV-EZ | Operação Realizada com Sucesso!"}),
              gravador.textos());
    EXPECT_TRUE(linhas("SELECT CODIGO FROM TCEPI_ORDENADOR").isEmpty());
    EXPECT_EQ(0, f->lista().RecordCount());
    // Deleting every orderer leaves the two agents' rows in place.
    EXPECT_EQ(2, linhas("SELECT CODIGO FROM TCEPI_AGENTEPOLITICO").size());
}

// In both forms a row just saved can be altered and deleted at once with no message. After the
// all-units step the record shown is the last row written, 03001, so btnExcluir removes that one
// and leaves 02001 and 02002.
TEST_F(CadastroPorUnidadeTest, ARecordJustInsertedCanBeDeletedOrAlteredAtOnce)
{
    for (const char* tabela : {"TCEPI_GESTOR", "TCEPI_ORDENADOR"}) {
        SCOPED_TRACE(tabela);
        // true, and so the managers' form, only for TCEPI_GESTOR.
        auto f = abre(QLatin1String(tabela) == QLatin1String("TCEPI_GESTOR"));
        // One row typed and saved, then altered at once.
        clica(f.get(), "btnInserir");
        preenche(f.get(), "edCODIGO_AG", "1");
        preenche(f.get(), "edUNIDADE", "02002");
        preenche(f.get(), "edDTINI", "01/01/2013");
        clica(f.get(), "btnOk");
        clica(f.get(), "btnAlterar");
        preenche(f.get(), "edDTFIM", "31/12/2013");
        clica(f.get(), "btnOk");
        EXPECT_TRUE(gravador.mostradas().isEmpty()) << gravador.textos().join('\n').toStdString();
        // The end date typed in the alteration is stored on the same row, not on a second one.
        EXPECT_EQ(QStringList{"1|02002|01/01/2013|31/12/2013"}, gravados(tabela));
        // ... and deleted at once.
        clica(f.get(), "btnExcluir");
        EXPECT_TRUE(gravador.mostradas().isEmpty()) << gravador.textos().join('\n').toStdString();
        EXPECT_TRUE(gravados(tabela).isEmpty());

        // Every unit's row saved in one step: the record shown is the last of them.
        clica(f.get(), "btnInserir");
        preenche(f.get(), "edCODIGO_AG", "2");
        preenche(f.get(), "edDTINI", "01/01/2013");
        // Answers the confirmation question of the all-units step.
        gravador.responde(Botao::Sim);
        clica(f.get(), "btnTodasUnidades");
        // Stops the whole test, not only this round, when the three rows are not there.
        ASSERT_EQ(3, gravados(tabela).size());
        // Drops the all-units question and success, so the check after the delete sees only what
        // the delete shows.
        gravador.limpa();
        clica(f.get(), "btnExcluir");
        EXPECT_TRUE(gravador.mostradas().isEmpty()) << gravador.textos().join('\n').toStdString();
        EXPECT_EQ(QStringList({"2|02001|01/01/2013|<null>", "2|02002|01/01/2013|<null>"}), gravados(tabela));
        // Leaves the table of this round empty.
        executa({QStringLiteral("DELETE FROM %1").arg(QLatin1String(tabela))});
    }
}

} // namespace
