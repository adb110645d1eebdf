// Start-up of the program on a program folder with a fresh accounting
// database: the data module, the first show of the main window and its writes.
#include "app/Comandos.h"
#include "app/Inicio.h"
#include "app/PrincipalPE.h"
#include "app/SessaoPrograma.h"
#include "common/ComandosBanco.h"
#include "data/BaseDados.h"
#include "data/Encerramento.h"
#include "data/ProgramaTeste.h"
#include "platform/Mensagens.h"

#include <QDialog>
#include <QFile>
#include <gtest/gtest.h>

using namespace vivez;

namespace {

class InicioTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The mark is read back through the free function EntidadeTipo2DoPrograma, so it lives
        // outside any Programa. Clearing it keeps the start-up of an earlier test from deciding
        // this test's result.
        MarcaEntidadeTipo2DoPrograma(false);
        // Each request to end the program is counted here.
        // AMissingDatabaseEndsTheStartUpAfterItsMessage relies on this to check that a failed
        // start asks for it exactly once.
        defineEncerramento([this] { ++encerramentos; });
        // The status bar is filled from the client row: MEXER 2013 becomes panel 0 and CLNT1
        // becomes panel 1. The company row's TIPO '1' leaves the entity unmarked unless a test
        // changes it.
        executa({"INSERT INTO CADCLI (EMPRESA, CLNT1, CID, EST, MEXER) VALUES (1, 'PREFEITURA MUNICIPAL DE TESTE', 'RECIFE', 'PE', 2013)",
                 "INSERT INTO TABEMPRESA (EMPRESA, NOME, TIPO) VALUES (1, 'PREFEITURA', '1')"});
    }
    // Both the end hook and the command registry outlive the fixture. They are put back here so
    // later tests do not see this test's state.
    void TearDown() override
    {
        // The hook captures `this`. Clearing it keeps a later end request from writing to a
        // fixture that is already destroyed.
        defineEncerramento({});
        removeComando(QStringLiteral("Cadastro de Gestores (por Unidade Orçamentária)"));
    }

    // Runs each statement in turn on the database of the test's program folder.
    void executa(const QStringList& comandos) { teste::executa(programa.atual(), comandos); }
    // The rows of a select, columns joined by "|", NULL written as "<null>".
    QStringList linhas(const QString& sql) { return teste::linhas(programa.atual(), sql); }
    // Starts the program as its entry does and shows the main window.
    void inicia(Programa& p, const QStringList& argumentos = {QStringLiteral("vivez")})
    {
        // A fatal assertion inside a void helper only returns from the helper, so the calling test
        // goes on after a failed start.
        ASSERT_TRUE(iniciaPrograma(argumentos, p));
        // The first show is what runs the start-up steps the tests check, such as filling the
        // status panels and moving the court codes.
        p.principal->show();
    }

    // Program folder with a fresh accounting database. Its current database is what executa and
    // linhas work on.
    teste::ProgramaTeste programa;
    // Records every message the program shows. Tests read them through textos(), as "title |
    // text", and through mostradas(), with title, icon and text.
    GravadorMensagens gravador;
    // Incremented by the end hook installed in SetUp.
    int encerramentos = 0;
};

// A dialog that closes itself as soon as it is shown.
class DialogoQueSeFecha : public QDialog {
public:
    // Is given an owner so it opens as a child of the main window.
    explicit DialogoQueSeFecha(QWidget* dono) : QDialog(dono) {}

protected:
    // A dialog that closes itself as soon as it is shown.
    void showEvent(QShowEvent* e) override
    {
        QDialog::showEvent(e);
        // The queued call runs only when the event loop regains control, which is inside the loop
        // that shows the dialog. A modal open therefore returns on its own, without user input.
        QMetaObject::invokeMethod(this, "accept", Qt::QueuedConnection);
    }
};

} // namespace

// The third argument becomes the operator panel. Panel 0 holds MEXER (2013) and panel 1 holds
// CLNT1 from the client row. A clean start shows no message at all.
TEST_F(InicioTest, FirstShowFillsTheStatusBarFromTheClientRecord)
{
    Programa p;
    inicia(p, {QStringLiteral("vivez"), QStringLiteral("VIVEZ"), QStringLiteral("Operador Um")});
    const QStringList paineis = {p.principal->textoPainel(0), p.principal->textoPainel(1), p.principal->textoPainel(2)};
    EXPECT_EQ((QStringList{QStringLiteral("2013"), QStringLiteral("PREFEITURA MUNICIPAL DE TESTE"), QStringLiteral("Operador Um")}),
              paineis);
    EXPECT_TRUE(gravador.textos().isEmpty()) << gravador.textos().join('\n').toStdString();
}

// The company's TIPO must be exactly '2'. A leading zero ('02'), another digit ('1') or a trailing
// space ('2 ') leaves the entity unmarked.
TEST_F(InicioTest, OnlyTypeTwoExactlyMarksTheEntity)
{
    struct Caso {
        const char* tipo;
        bool tipo2;
    } casos[] = {{"2", true}, {"02", false}, {"1", false}, {"2 ", false}};
    for (const Caso& c : casos) {
        // Without this reset, a case after a '2' could pass on the mark an earlier case left set.
        MarcaEntidadeTipo2DoPrograma(false);
        // There is no WHERE clause, so this changes the single company row seeded in SetUp.
        executa({QStringLiteral("UPDATE TABEMPRESA SET TIPO = '%1'").arg(QString::fromLatin1(c.tipo))});
        // A new Programa for each case, so each start reads the row just updated.
        Programa p;
        inicia(p);
        EXPECT_EQ(c.tipo2, EntidadeTipo2DoPrograma()) << "TIPO '" << c.tipo << "'";
    }
}

// Expense row 1 already has COD_TCE 'JA', so no expense row moves. Both revenue rows lack a code
// (one NULL, one ''), so BALCO_TCE moves into COD_TCE and is left NULL. A blank ordering unit
// becomes NULL.
TEST_F(InicioTest, StartUpWritesMoveCourtCodesOnlyWhileNoneIsSet)
{
    executa({"INSERT INTO DESDIS (FICHA, BALCO_TCE, COD_TCE) VALUES (1, 'D1', 'JA')",
             "INSERT INTO DESDIS (FICHA, BALCO_TCE, COD_TCE) VALUES (2, 'D2', NULL)",
             "INSERT INTO RECDIS (FICHA, BALCO_TCE, COD_TCE) VALUES (1, 'R1', NULL)",
             "INSERT INTO RECDIS (FICHA, BALCO_TCE, COD_TCE) VALUES (2, 'R2', '')",
             "INSERT INTO TCEPI_AGENTEPOLITICO (CODIGO, NOME) VALUES (1, 'FULANO')",
             "INSERT INTO TCEPI_ORDENADOR (CODIGO, CODIGO_AG, UNIDADE) VALUES (1, 1, '')",
             "INSERT INTO TCEPI_ORDENADOR (CODIGO, CODIGO_AG, UNIDADE) VALUES (2, 1, '02001')"});
    {
        // The Programa lives only for this block, so its start-up is over and it is gone before
        // the rows are read back.
        Programa p;
        inicia(p);
    }
    // Expense: a row had a court code, so nothing moved; revenue: every code moved.
    EXPECT_EQ((QStringList{"1|D1|JA", "2|D2|<null>"}), linhas("SELECT FICHA, BALCO_TCE, COD_TCE FROM DESDIS ORDER BY FICHA"));
    EXPECT_EQ((QStringList{"1|<null>|R1", "2|<null>|R2"}), linhas("SELECT FICHA, BALCO_TCE, COD_TCE FROM RECDIS ORDER BY FICHA"));
    // The blank UNIDADE became NULL. The unit '02001' is kept as it was.
    EXPECT_EQ((QStringList{"1|<null>", "2|02001"}), linhas("SELECT CODIGO, UNIDADE FROM TCEPI_ORDENADOR ORDER BY CODIGO"));

    // A second start leaves the revenue alone now that it has court codes.
    executa({"UPDATE RECDIS SET BALCO_TCE = 'NOVO' WHERE FICHA = 1",
             "UPDATE TCEPI_ORDENADOR SET UNIDADE = '' WHERE CODIGO = 2"});
    {
        Programa p;
        inicia(p);
    }
    EXPECT_EQ((QStringList{"1|NOVO|R1", "2|<null>|R2"}), linhas("SELECT FICHA, BALCO_TCE, COD_TCE FROM RECDIS ORDER BY FICHA"));
    // The blank unit given to row 2 is turned to NULL again. That step runs on every start, unlike
    // the move of codes.
    EXPECT_EQ((QStringList{"1|<null>", "2|<null>"}), linhas("SELECT CODIGO, UNIDADE FROM TCEPI_ORDENADOR ORDER BY CODIGO"));
    EXPECT_TRUE(gravador.textos().isEmpty()) << gravador.textos().join('\n').toStdString();
}

// With TCEPI_ORDENADOR dropped, one start-up step fails. Exactly one error message is shown. The
// revenue row that could have moved is left as it was, and the window stays open.
TEST_F(InicioTest, ADatabaseErrorAtFirstShowIsShownAndSkipsTheRemainingSteps)
{
    executa({"INSERT INTO RECDIS (FICHA, BALCO_TCE) VALUES (1, 'R1')", "DROP TABLE TCEPI_ORDENADOR"});
    Programa p;
    inicia(p);
    ASSERT_EQ(1, gravador.mostradas().size());
    EXPECT_EQ(QStringLiteral("VIV-EZ"), gravador.mostradas()[0].titulo);
    EXPECT_EQ(IconeMensagem::Erro, gravador.mostradas()[0].icone);
    EXPECT_TRUE(gravador.mostradas()[0].texto.contains(QStringLiteral("TCEPI_ORDENADOR"))) << gravador.mostradas()[0].texto.toStdString();
    // Panel 0 was filled before the failure.
    EXPECT_EQ(QStringLiteral("2013"), p.principal->textoPainel(0)); // the steps before it ran
    EXPECT_EQ((QStringList{"1|R1|<null>"}), linhas("SELECT FICHA, BALCO_TCE, COD_TCE FROM RECDIS"));
    EXPECT_TRUE(p.principal->isVisible()); // the program goes on
}

// A table whose codes cannot all leave their old column keeps them there:
// the copy to the new column is undone with it.
TEST_F(InicioTest, TheMoveOfCourtCodesIsWholeOrNotAtAll)
{
    // The trigger rejects any update that sets BALCO_TCE to NULL, so clearing the old column
    // fails. COD_TCE is expected to stay NULL, which shows the copy into it was undone too.
    executa({"INSERT INTO RECDIS (FICHA, BALCO_TCE) VALUES (1, 'R1')",
             "CREATE EXCEPTION E_TESTE_RECDIS 'recusado'",
             "CREATE TRIGGER T_TESTE_RECDIS FOR RECDIS BEFORE UPDATE AS BEGIN "
             "IF (NEW.BALCO_TCE IS NULL) THEN EXCEPTION E_TESTE_RECDIS; END"});
    Programa p;
    inicia(p);
    ASSERT_EQ(1, gravador.mostradas().size());
    EXPECT_EQ(IconeMensagem::Erro, gravador.mostradas()[0].icone);
    EXPECT_EQ((QStringList{"1|R1|<null>"}), linhas("SELECT FICHA, BALCO_TCE, COD_TCE FROM RECDIS"));
    // No transaction may be left open on the connection after the failed move.
    EXPECT_FALSE(dm->Conexao->InTransaction());
    EXPECT_TRUE(p.principal->isVisible()); // the program goes on
}

// Opening the managers form always creates it. When any manager's UNIDADE is blank or NULL, the
// explanatory message appears and every row is deleted. For example {'02001', ''} leaves 0 rows,
// while {'02001', '02002'} keeps 2 and shows nothing.
TEST_F(InicioTest, ManagersCheckDeletesEveryManagerOnlyWhenOneLacksAUnit)
{
    struct Caso {
        const char* nome;
        QStringList gestores; // UNIDADE of each row; "NULL" for none
        bool mensagem;
        int restantes;
    } casos[] = {
        {"no managers", {}, false, 0},
        {"all with a unit", {"'02001'", "'02002'"}, false, 2},
        {"one blank", {"'02001'", "''"}, true, 0},
        {"one null", {"NULL", "'02002'"}, true, 0},
    };
    int abertos = 0;
    // Agent 1 is the CODIGO_AG of every manager row inserted below.
    executa({"INSERT INTO TCEPI_AGENTEPOLITICO (CODIGO, NOME) VALUES (1, 'FULANO')"});
    Programa p;
    inicia(p);
    // After the start-up, which registers the program's own forms.
    registraComando(QStringLiteral("Cadastro de Gestores (por Unidade Orçamentária)"), [&abertos](QWidget* dono) {
        ++abertos;
        return new DialogoQueSeFecha(dono);
    });
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // Emptied for each case, so the cases do not pile up. Codes restart at 1 each time.
        executa({"DELETE FROM TCEPI_GESTOR"});
        int codigo = 0;
        for (const QString& u : c.gestores)
            executa({QStringLiteral("INSERT INTO TCEPI_GESTOR (CODIGO, CODIGO_AG, UNIDADE) VALUES (%1, 1, %2)").arg(++codigo).arg(u)});
        // Only the messages of this case's command are counted.
        gravador.limpa();
        const int antes = abertos;
        ASSERT_TRUE(p.principal->executaComando(QStringLiteral("Cadastro de Gestores (por Unidade Orçamentária)")));
        EXPECT_EQ(antes + 1, abertos); // the form opens in every case
        if (c.mensagem) {
            ASSERT_EQ(1, gravador.mostradas().size());
            EXPECT_EQ(QStringLiteral("VIV-EZ"), gravador.mostradas()[0].titulo);
            // Unlike the error messages, this one carries no icon.
            EXPECT_EQ(IconeMensagem::Nenhum, gravador.mostradas()[0].icone);
            EXPECT_EQ(QStringLiteral("Foi Necessário mudar a Estrutura do Arquivo de Gestores,\n"
                                     "agora os Gestores são cadastros como os Ordenadores de despesa\n"
                                     "por Período e por Unidade Orçamentária, Portanto será necessário refazer esse Cadastro!\n"
                                     "Clique no Botão \"Excluir Todos\""),
                      gravador.mostradas()[0].texto);
        } else {
            EXPECT_TRUE(gravador.mostradas().isEmpty());
        }
        EXPECT_EQ(QStringList{QString::number(c.restantes)}, linhas("SELECT COUNT(*) FROM TCEPI_GESTOR"));
    }
}

// Without the database file, the start returns false before any main window exists. It shows a
// single message, then asks once for the program to end.
TEST_F(InicioTest, AMissingDatabaseEndsTheStartUpAfterItsMessage)
{
    QFile::remove(programa.atual());
    Programa p;
    EXPECT_FALSE(iniciaPrograma({QStringLiteral("vivez")}, p));
    EXPECT_EQ(nullptr, p.principal);
    EXPECT_EQ(QStringList{QStringLiteral("Erro na Base de Dados | Base de Dados do sistema não encontrada !!! O Sistema será finalizado.")},
              gravador.textos());
    EXPECT_EQ(1, encerramentos);
}
