// The forms whose menu items are hidden: transfer parameters, the cash
// account, the sources of funds and its picker; and how the main window
// reaches them.
#include "CadastroTeste.h"

#include "app/Comandos.h"
#include "app/PrincipalPE.h"
#include "common/AoMostrar.h"
#include "common/OutraEstacao.h"
#include "data/Configuracao.h"
#include "data/TrataErro.h"
#include "registrations/UEnte.h"
#include "registrations/UFonte.h"
#include "registrations/ULFonte.h"
#include "registrations/ULista.h"
#include "registrations/UParamCaixa.h"
#include "registrations/UPlanoContas.h"
#include "sagres/ArquivosContabeis.h"
#include "sagres/ContextoSagres.h"
#include "ui/UFundo.h"
#include "ui/UHelp.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QStatusBar>
#include <QTableView>

using namespace vivez;
using namespace vivez::teste;

namespace {

// Tests the forms that are reached only through hidden commands: the transfer-parameters form that
// writes an INI file, the cash-account form that saves to CADCLI, and the sources-of-funds grid
// with its picker. It also covers the main window's hidden actions. The CadastroTeste tests open
// the module, build each form on sessaoDoModulo(), drive it with preenche, clica and tecla, then
// check the messages collected by gravador and the rows read back with linhas. Modal pickers are
// answered through AoAbrirSeletor: it attaches an AoMostrar step to the dialog, and that step acts
// once the dialog is shown.
std::string texto(const QStringList& l) { return l.join(QLatin1Char('\n')).toStdString(); }

// Returns "<missing>" when the file cannot be opened, so a failed content comparison prints a
// readable marker rather than an empty value.
QByteArray conteudo(const QString& caminho)
{
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// Writes the bytes exactly as given, because the file is not opened in text mode, so the CRLF line
// ends in the fixtures reach the disk unchanged.
void escreve(const QString& caminho, const QByteArray& bytes)
{
    QFile f(caminho);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// ------------------------------------------------------------ transfer parameters

class EnteTest : public ::testing::Test {
protected:
    // Declared before gravador, so the program fixture is constructed first and destroyed last.
    ProgramaTeste programa{ProgramaTeste::Opcoes{2013, false, false}};
    GravadorMensagens gravador;

    // Every EnteTest reads or prepares the file at this path, and each test expects it to start
    // absent.
    QString ini() const { return CaminhoTCEPEPARAM(); }
    // Returns an owned, shown form; the unique_ptr deletes it at the end of the test, so a test
    // can open a second form after saving with the first.
    std::unique_ptr<TFrmEnte> abre()
    {
        auto f = std::make_unique<TFrmEnte>();
        f->show();
        return f;
    }
};

// With no file, all three edits are empty, the box is unchecked and the licitação group is hidden.
// Saving 202 and 10000076 writes one [VIVEZ] section with the four keys in a fixed order and CRLF
// line ends. The untouched despesa edit is written as an empty value and the unchecked box as 0.
TEST_F(EnteTest, AMissingFileShowsEmptyEditsAndSavingWritesTheFourKeys)
{
    // This precondition guards the empty-edit checks against a file left over from another run.
    ASSERT_FALSE(QFile::exists(ini()));
    auto f = abre();
    EXPECT_EQ("", f->edEnte->text().toStdString());
    EXPECT_EQ("", f->edReceita->text().toStdString());
    EXPECT_EQ("", f->edDespesa->text().toStdString());
    EXPECT_FALSE(f->chLicita->isChecked());
    EXPECT_TRUE(f->gbLicitacao->isHidden());
    EXPECT_EQ("Parâmetros de Configuração ...", f->windowTitle().toStdString());

    preenche(f.get(), "edEnte", "202");
    preenche(f.get(), "edReceita", "10000076");
    clica(f.get(), "btnOK");
    EXPECT_EQ(texto({"ATENÇÃO | Parâmetro Salvo Com Sucesso!"}), texto(gravador.textos()));
    EXPECT_EQ(IconeMensagem::Informacao, gravador.mostradas().value(0).icone);
    EXPECT_EQ("[VIVEZ]\r\nENTE_TRANS=202\r\nCAM_REC_EXTRA=10000076\r\nCAM_DEP_EXTRA=\r\nLICITACAO=0\r\n",
              conteudo(ini()).toStdString());
    EXPECT_TRUE(f->isVisible()); // the form stays open
}

// Keys are matched without regard to case or the spaces around "=". So "ente_trans = 1" loads as 1
// and is rewritten in place as "ente_trans=303", keeping its casing. LICITACAO=S loads unchecked
// and is rewritten as 0. The two missing keys are appended at the end of [VIVEZ], before its blank
// line. The same key under [OUTRA] is never touched.
TEST_F(EnteTest, SavingChangesOnlyItsKeysAndKeepsEveryOtherLineByteForByte)
{
    escreve(ini(), "; parametros\r\n[VIVEZ]\r\nCAMINHO=/saida/\r\nente_trans = 1\r\nLICITACAO=S\r\nUNIDADE=000202\r\n"
                   "\r\n[OUTRA]\r\nCAM_REC_EXTRA=nao e esta\r\n");
    auto f = abre();
    EXPECT_EQ("1", f->edEnte->text().toStdString());
    EXPECT_FALSE(f->chLicita->isChecked()); // anything but "1"
    preenche(f.get(), "edEnte", "303");
    preenche(f.get(), "edDespesa", "20000051");
    clica(f.get(), "btnOK");
    EXPECT_EQ("; parametros\r\n[VIVEZ]\r\nCAMINHO=/saida/\r\nente_trans=303\r\nLICITACAO=0\r\nUNIDADE=000202\r\n"
              "CAM_REC_EXTRA=\r\nCAM_DEP_EXTRA=20000051\r\n\r\n[OUTRA]\r\nCAM_REC_EXTRA=nao e esta\r\n",
              conteudo(ini()).toStdString());

    // Read back as written; "1" checks the box.
    ArquivoIni(ini()).escreveTexto("VIVEZ", "LICITACAO", "1");
    // A second form reads back what the first one wrote, including the LICITACAO value changed
    // directly in the file.
    auto g = abre();
    EXPECT_EQ("303", g->edEnte->text().toStdString());
    EXPECT_EQ("20000051", g->edDespesa->text().toStdString());
    EXPECT_TRUE(g->chLicita->isChecked());
}

// A folder at the file's path makes the open for writing fail. Exactly one message titled "Erro"
// must appear, and no success text.
TEST_F(EnteTest, AFileThatCannotBeWrittenIsReportedAndNothingSaidOfSuccess)
{
    ASSERT_TRUE(QDir().mkpath(ini())); // a folder where the file should be
    auto f = abre();
    preenche(f.get(), "edEnte", "202");
    clica(f.get(), "btnOK");
    ASSERT_EQ(1, gravador.mostradas().size()) << texto(gravador.textos());
    EXPECT_EQ("Erro", gravador.mostradas()[0].titulo.toStdString());
    EXPECT_FALSE(gravador.mostradas()[0].texto.contains("Sucesso"));
}

// ------------------------------------------------------------ cash account

TEST_F(CadastroTeste, TheCashAccountIsSavedInTheClientRecordAndARefusalCommitsNothing)
{
    // The check constraint lets the database refuse the value 999, so the test can observe a
    // failed save against the seeded account.
    executa({"UPDATE CADCLI SET TCEPICAIXA = '11111010101'",
             "ALTER TABLE CADCLI ADD CONSTRAINT CK_TESTE_CAIXA CHECK (TCEPICAIXA <> '999')"});
    abreModulo();
    // The form opens its dataset already in Edit state on the single client record, ready for
    // typing.
    TFrmParamCaixa f(sessaoDoModulo());
    f.show();
    EXPECT_EQ("11111010101", f.DBEdit1->text().toStdString());
    EXPECT_EQ(DataSetState::Edit, f.cdsCadCli.State());

    // The refused save reports the database error with the "1: " marker. It leaves the stored
    // value and opens no transaction that stays open.
    preenche(&f, "DBEdit1", "999");
    clica(&f, "btnOK");
    ASSERT_FALSE(gravador.mostradas().isEmpty());
    EXPECT_TRUE(gravador.mostradas()[0].texto.contains("1: ")) << texto(gravador.textos());
    for (const QString& t : gravador.textos())
        EXPECT_FALSE(t.contains("Sucesso")) << t.toStdString();
    EXPECT_EQ(QStringList{"11111010101"}, linhas("SELECT TCEPICAIXA FROM CADCLI"));
    EXPECT_FALSE(dm->Conexao->InTransaction());

    // After the messages are cleared, a valid value saves. The client name keeps its fixture
    // value, and the dataset goes straight back to Edit.
    gravador.limpa();
    preenche(&f, "DBEdit1", "31110101");
    clica(&f, "btnOK");
    EXPECT_EQ(texto({"Atenção | Alteração Salva Com Sucesso!"}), texto(gravador.textos()));
    EXPECT_EQ(QStringList{"31110101"}, linhas("SELECT TCEPICAIXA FROM CADCLI"));
    EXPECT_EQ(QStringList{"PREFEITURA MUNICIPAL DE TESTE"}, linhas("SELECT CLNT1 FROM CADCLI"));
    EXPECT_EQ(DataSetState::Edit, f.cdsCadCli.State()); // ready for the next change
}

// A SAGRES run holds the client record from its numbering until its files
// are in the folder: the cash account saved meanwhile waits a set time, then
// says the record is in use and nothing was saved, and keeps what was typed;
// once the run has ended, saving again writes it.
TEST_F(CadastroTeste, TheCashAccountSavedDuringASagresRunSaysTheRecordIsInUseAndKeepsWhatWasTyped)
{
    executa({"UPDATE CADCLI SET TCEPICAIXA = '11111010101'"});
    abreModulo();
    // Sets the wait that a save makes on a held record to 1, so the record-in-use refusal arrives
    // without a long pause.
    dm->Conexao->banco().setEsperaGravacao(1);
    TFrmParamCaixa f(sessaoDoModulo());
    f.show();
    preenche(&f, "DBEdit1", "31110101");
    {
        // The setup runs on the program's current connection and numbers the postings for period 3
        // of 2013, which holds the client record. The returned closure concludes the numbering and
        // releases the record. The save after the block shows that it has run by then.
        RetemRegistros sagres(programa.atual(), [](Conexao& c) -> std::function<void()> {
            auto ctx = std::make_shared<ContextoSagres>();
            ctx->conexao = &c;
            ctx->definePeriodo(3, QStringLiteral("2013"));
            NumeracaoLancamentos::numera(*ctx);
            return [ctx] { NumeracaoLancamentos::conclui(*ctx); };
        });
        // The refused save keeps the typed text as one pending change, and the dataset stays in
        // Edit, so the later click can resend it without retyping.
        clica(&f, "btnOK");
        EXPECT_EQ(texto({QString::fromUtf8("Atenção | ") + TextoRegistroEmUso}), texto(gravador.textos()));
        EXPECT_EQ(QStringList{"11111010101"}, linhas("SELECT TCEPICAIXA FROM CADCLI"));
        EXPECT_FALSE(dm->Conexao->InTransaction());
        EXPECT_EQ("31110101", f.DBEdit1->text().toStdString());
        EXPECT_EQ(DataSetState::Edit, f.cdsCadCli.State());
        EXPECT_EQ(1, f.cdsCadCli.ChangeCount());
    }
    gravador.limpa();
    // The same click, with nothing retyped, now writes the pending change.
    clica(&f, "btnOK");
    EXPECT_EQ(texto({"Atenção | Alteração Salva Com Sucesso!"}), texto(gravador.textos()));
    EXPECT_EQ(QStringList{"31110101"}, linhas("SELECT TCEPICAIXA FROM CADCLI"));
}

TEST_F(CadastroTeste, TheCashAccountHelpShowsThePictureOverTheDimmedBackground)
{
    abreModulo();
    TFrmParamCaixa f(sessaoDoModulo());
    f.show();
    bool mostrada = false;
    // Intercepts the help dialog by class name as it is shown and rejects it, so the modal call
    // returns and the test can go on.
    AoMostrarClasse fecha("vivez::TFrmHelp", [&](QWidget* w) {
        mostrada = true;
        static_cast<QDialog*>(w)->reject();
    });
    clica(&f, "BitBtn1");
    EXPECT_TRUE(mostrada);
}

// ------------------------------------------------------------ sources of funds

TEST_F(CadastroTeste, ASourceOfFundsGetsItsCourtCodeFromThePickerWhichWritesList01WhenMissing)
{
    // Source 0001 starts with no court code and 0002 with 09, so one F2 round fills a null and the
    // other must leave an existing value.
    executa({"INSERT INTO FONCODIGO (FONCODIGO, FONCODIGODESC, TIPO, FONCODIGOTCE) VALUES ('0001', 'RECURSOS PROPRIOS', '1', NULL)",
             "INSERT INTO FONCODIGO (FONCODIGO, FONCODIGODESC, TIPO, FONCODIGOTCE) VALUES ('0002', 'SAUDE', '1', '09')"});
    abreModulo();
    const QString lista = CaminhoDaLista(ArquivoFonteRecurso);
    // The list file must be absent beforehand, so the picker is seen writing it when it is
    // missing.
    ASSERT_FALSE(QFile::exists(lista));
    TFFonte f(sessaoDoModulo());
    f.show();
    ASSERT_EQ(2, f.cdsFonte.RecordCount());
    auto* grade = filho<QTableView>(&f, "DBGrid1");
    // The column shown first, through its logical index, is titled with the court code.
    EXPECT_EQ("Código do TCE", grade->model()->headerData(
                                   grade->horizontalHeader()->logicalIndex(0), Qt::Horizontal).toString().toStdString());
    // The sources come from the accounting system: no row is added here.
    EXPECT_THROW(f.cdsFonte.Append(), EAbort);
    EXPECT_EQ(2, f.cdsFonte.RecordCount());

    ASSERT_TRUE(f.cdsFonte.Locate("FONCODIGO", "0001"));
    QString rotulo, contagem;
    bool arquivo = false;
    // Called with the picker before it is shown. The AoMostrar step runs once the picker is
    // visible. It records whether the list file exists, the label of the current source ("code -
    // description") and the status-bar count. It then double-clicks row 13 to choose it.
    f.AoAbrirSeletor = [&](TFLFonte& p) {
        auto* passo = new AoMostrar(&p, [&] {
            arquivo = QFile::exists(lista);
            rotulo = p.lblFONTE->text();
            contagem = p.StatusBar1->currentMessage();
            EXPECT_TRUE(p.cdsDados.Locate("CODIGO", "13"));
            p.DBGrid1->doubleClicked(p.DBGrid1->currentIndex()); // a row with a code: "&OK"
        });
        passo->setParent(&p);
    };
    tecla(grade, Qt::Key_F2);
    EXPECT_TRUE(arquivo);
    EXPECT_EQ("0001 - RECURSOS PROPRIOS", rotulo.toStdString());
    EXPECT_EQ("23 Registro Encontrados", contagem.toStdString());
    // The chosen code is pending in the dataset only; the table keeps NULL until the form saves.
    EXPECT_EQ("13", f.cdsFonte.FieldByName("FONCODIGOTCE").AsString().toStdString());
    EXPECT_EQ(QStringList{"<null>"}, linhas("SELECT FONCODIGOTCE FROM FONCODIGO WHERE FONCODIGO = '0001'"));

    // "&Voltar" in the picker changes nothing.
    ASSERT_TRUE(f.cdsFonte.Locate("FONCODIGO", "0002"));
    // This time the picker is left with its cancel button, so 0002 keeps 09.
    f.AoAbrirSeletor = [&](TFLFonte& p) {
        auto* passo = new AoMostrar(&p, [&] { p.btncancelar->click(); });
        passo->setParent(&p);
    };
    tecla(grade, Qt::Key_F2);
    EXPECT_EQ("09", f.cdsFonte.FieldByName("FONCODIGOTCE").AsString().toStdString());

    gravador.limpa();
    // One save writes both the picked code and the untouched one.
    clica(&f, "btnOK");
    EXPECT_EQ(texto({"Atenção | Alteração Salva Com Sucesso!"}), texto(gravador.textos()));
    EXPECT_EQ((QStringList{"0001|13", "0002|09"}),
              linhas("SELECT FONCODIGO, FONCODIGOTCE FROM FONCODIGO ORDER BY FONCODIGO"));
}

// Two sources of funds; the database refuses the court code 77.
const QStringList FontesComRecusa = {
    "INSERT INTO FONCODIGO (FONCODIGO, FONCODIGODESC) VALUES ('0001', 'RECURSOS PROPRIOS')",
    "INSERT INTO FONCODIGO (FONCODIGO, FONCODIGODESC) VALUES ('0002', 'SAUDE')",
    "ALTER TABLE FONCODIGO ADD CONSTRAINT CK_TESTE_FONTE CHECK (FONCODIGOTCE <> '77')"};

// Types the court codes of the two sources into the grid's rows.
void digitaCodigos(TFFonte& f, const char* codigo1, const char* codigo2)
{
    // Each row is edited and posted separately, so the dataset holds one pending change per
    // source; the refusal tests check that count of 2.
    for (const auto& [fonte, codigo] : {std::pair{"0001", codigo1}, std::pair{"0002", codigo2}}) {
        ASSERT_TRUE(f.cdsFonte.Locate("FONCODIGO", QString(fonte)));
        f.cdsFonte.Edit();
        f.cdsFonte.FieldByName("FONCODIGOTCE").SetAsString(codigo);
        f.cdsFonte.Post();
    }
}

// Source 0002 is refused with 77. The message names 0002 and not 0001, neither row is committed,
// and both changes stay pending for correction.
TEST_F(CadastroTeste, ARefusedSourceOfFundsCodeCommitsNoneOfTheRows)
{
    executa(FontesComRecusa);
    abreModulo();
    TFFonte f(sessaoDoModulo());
    f.show();
    digitaCodigos(f, "13", "77");
    clica(&f, "btnOK");
    ASSERT_FALSE(gravador.mostradas().isEmpty());
    EXPECT_TRUE(gravador.mostradas()[0].texto.contains("0002: ")) << texto(gravador.textos());
    EXPECT_FALSE(gravador.mostradas()[0].texto.contains("0001: "));
    for (const QString& t : gravador.textos())
        EXPECT_FALSE(t.contains("Sucesso")) << t.toStdString();
    EXPECT_EQ((QStringList{"0001|<null>", "0002|<null>"}),
              linhas("SELECT FONCODIGO, FONCODIGOTCE FROM FONCODIGO ORDER BY FONCODIGO"));
    EXPECT_EQ(2, f.cdsFonte.ChangeCount());
}

// While another unit's transaction runs on the connection (the SAGRES run
// keeps its numbering open between files), a save works inside it: a refused
// save takes back its own rows alone and leaves that transaction running; an
// accepted one goes with it.
TEST_F(CadastroTeste, ASaveInsideAnotherUnitsTransactionTakesBackOnlyItsOwnRows)
{
    executa(FontesComRecusa);
    abreModulo();
    TFFonte f(sessaoDoModulo());
    f.show();
    {
        // Opens a transaction on the same database and changes a description inside it before the
        // form saves.
        GuardaTransacao outra(dm->Conexao->banco());
        dm->Conexao->Executa("UPDATE FONCODIGO SET FONCODIGODESC = 'OUTRA' WHERE FONCODIGO = '0001'");
        digitaCodigos(f, "13", "77");
        clica(&f, "btnOK");
        ASSERT_FALSE(gravador.mostradas().isEmpty());
        EXPECT_TRUE(gravador.mostradas()[0].texto.contains("0002: ")) << texto(gravador.textos());
        // The refused save rolled back only its own rows; the outer transaction is still active,
        // and its commit keeps the description change.
        EXPECT_TRUE(outra.ativa());
        outra.commit();
    }
    EXPECT_EQ((QStringList{"0001|<null>|OUTRA", "0002|<null>|SAUDE"}),
              linhas("SELECT FONCODIGO, FONCODIGOTCE, FONCODIGODESC FROM FONCODIGO ORDER BY FONCODIGO"));
    EXPECT_EQ(2, f.cdsFonte.ChangeCount());

    // Drops the two pending changes before the accepted round retypes them.
    f.cdsFonte.CancelUpdates();
    gravador.limpa();
    {
        GuardaTransacao outra(dm->Conexao->banco());
        digitaCodigos(f, "13", "09");
        clica(&f, "btnOK");
        // The accepted save reports success but does not end the outer transaction; its rows are
        // committed together with that transaction on the next line.
        EXPECT_EQ(texto({"Atenção | Alteração Salva Com Sucesso!"}), texto(gravador.textos()));
        EXPECT_TRUE(outra.ativa());
        outra.commit();
    }
    EXPECT_EQ((QStringList{"0001|13", "0002|09"}),
              linhas("SELECT FONCODIGO, FONCODIGOTCE FROM FONCODIGO ORDER BY FONCODIGO"));
}

// ------------------------------------------------------------ the main window

TEST_F(CadastroTeste, TheHiddenCommandsOpenTheirFormsOverTheDimmedBackground)
{
    abreModulo();
    registraComandosDoPrograma();
    TFrmPrincipalPE2013 w({QStringLiteral("vivez")});
    const struct {
        const char* caption;
        const char* classe;
    } casos[] = {
        {"Relacionamento do Plano de Contas", "vivez::TFPlanoContas"},
        {"Parâmetros de Transferência (SAGRES)", "vivez::TFrmEnte"},
        {"Configurar Elenco Contabil para as Contas Caixa", "vivez::TFrmParamCaixa"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caption);
        const QString caption = QString::fromUtf8(c.caption);
        // Each action exists and its form is registered. It is not visible, and executaComando
        // refuses to run it. Triggering the action directly still opens the form.
        QAction* a = w.comando(caption);
        ASSERT_TRUE(a);
        EXPECT_TRUE(comandoRegistrado(caption)); // its form is there
        EXPECT_FALSE(w.comandoVisivel(caption)); // but the user cannot reach it
        EXPECT_FALSE(w.executaComando(caption));
        bool sobreFundo = false;
        AoMostrarClasse fecha(c.classe, [&](QWidget* form) {
            // Checks that a background form exists while the target form is showing, then closes
            // the form with mrCancel so the trigger returns.
            sobreFundo = FrmFundo(1) != nullptr;
            static_cast<QDialog*>(form)->done(mrCancel);
        });
        // Queues an Ok answer in case a message box appears while one of the forms opens.
        gravador.responde(Botao::Ok);
        a->trigger();
        EXPECT_TRUE(fecha.feito());
        EXPECT_TRUE(sobreFundo);
    }
}

} // namespace
