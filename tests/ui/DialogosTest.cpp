/*
 * Tests the folder picker TfrmOpenDiretorio, the waiting windows with their box gauge, the help
 * window, and the dialog that edits the editor path kept in VURN.INI. Each folder test works in
 * its own temporary folder and drives the picker by calling selecionaPasta or writing its status
 * bar, then clicking its buttons; the chosen path is read from DiretorioSelecionado.
 * GravadorMensagens captures the message boxes and answers the input prompts.
 */
#include "common/AoMostrar.h"
#include "common/ValoresLegiveis.h"
#include "data/Configuracao.h"
#include "platform/ArquivoIni.h"
#include "platform/Mensagens.h"
#include "ui/Controles.h"
#include "ui/UAguardeVista.h"
#include "ui/UCaminhoNotas.h"
#include "ui/UFundo.h"
#include "ui/UHelp.h"
#include "ui/UOpenDiretorio.h"
#include "ui/f_Aguarde.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

using namespace vivez;
using vivez::teste::AoMostrar;

namespace {
// The message expected whenever the status bar names no existing folder.
const QString MsgInvalido = "VIV-EZ | Diretório Selecionado Não Existe ou Caminho Inválido!";

struct Pasta {
    QTemporaryDir tmp;
    QString caminho() const { return tmp.path(); }
};
} // namespace

TEST(TfrmOpenDiretorio, SelectingAFolderGivesItWithATrailingSlash)
{
    Pasta p;
    TfrmOpenDiretorio d;
    d.selecionaPasta(p.caminho());
    // selecionaPasta shows the path in the status bar with a slash added at the end.
    EXPECT_EQ(p.caminho() + "/", d.StatusBar1->text());
    GravadorMensagens g;
    d.btnSelecionar->click();
    EXPECT_EQ(p.caminho() + "/", d.DiretorioSelecionado);
    EXPECT_EQ(mrCancel, d.result());   // callers test the field, not the result
    EXPECT_TRUE(g.mostradas().isEmpty());
}

TEST(TfrmOpenDiretorio, SairLeavesNothingSelected)
{
    Pasta p;
    TfrmOpenDiretorio d;
    // An earlier value is set first, so the test shows that Sair clears it rather than merely
    // leaving the field empty.
    d.DiretorioSelecionado = "/x/";
    d.selecionaPasta(p.caminho());
    d.btnSair->click();
    EXPECT_EQ("", d.DiretorioSelecionado);
    EXPECT_EQ(mrCancel, d.result());
}

TEST(TfrmOpenDiretorio, NoValidFolderShowsTheMessageAndKeepsTheDialogOpen)
{
    Pasta p;
    const QString sumiu = p.caminho() + "/sumiu";
    QDir().mkpath(sumiu);
    TfrmOpenDiretorio d;
    d.selecionaPasta(sumiu);
    // The folder is removed after it was selected, so the status bar names a path that no longer
    // exists.
    QDir().rmdir(sumiu);
    // The result is set to -1 so that any accept or reject caused by the click would show up as a
    // change.
    d.setResult(-1);
    // Empty text, the root alone and the removed folder must each be refused.
    const QStringList statusInvalidos = {"", "/", sumiu + "/"};
    for (const QString& s : statusInvalidos) {
        d.StatusBar1->setText(s);
        GravadorMensagens g;
        d.btnSelecionar->click();
        EXPECT_EQ(QStringList{MsgInvalido}, g.textos()) << s.toStdString();
        EXPECT_EQ("", d.DiretorioSelecionado);
        EXPECT_EQ(-1, d.result());
    }
}

TEST(TfrmOpenDiretorio, AFolderTheSettingsFileCannotHoldIsRefused)
{
    Pasta p;
    // The name holds an emoji, which lies outside Windows-1252, while the accented "í" alone is
    // accepted further below; the refusal message names the "Pasta" setting.
    const QString pasta = p.caminho() + QStringLiteral("/saída \U0001F4C1");
    ASSERT_TRUE(QDir().mkpath(pasta));
    TfrmOpenDiretorio d;
    d.selecionaPasta(pasta);
    d.setResult(-1);
    GravadorMensagens g;
    d.btnSelecionar->click();
    ASSERT_EQ(1, g.textos().size());
    EXPECT_TRUE(g.textos().first().contains(QStringLiteral("\"Pasta\""))) << g.textos().first().toStdString();
    EXPECT_EQ("", d.DiretorioSelecionado);
    EXPECT_EQ(-1, d.result());
    // An accented name is Windows-1252 and is taken.
    const QString acentuada = p.caminho() + QStringLiteral("/saída");
    ASSERT_TRUE(QDir().mkpath(acentuada));
    d.selecionaPasta(acentuada);
    d.btnSelecionar->click();
    EXPECT_EQ(acentuada + "/", d.DiretorioSelecionado);
}

TEST(TfrmOpenDiretorio, NovaPastaCreatesRefusesExistingAndHonoursCancel)
{
    Pasta p;
    TfrmOpenDiretorio d;
    d.selecionaPasta(p.caminho());
    GravadorMensagens g;
    // respondeEntrada sets the text that the next input prompt returns; a nested path such as
    // "Saida/2013" is created whole.
    g.respondeEntrada("Saida/2013");
    d.btnNovaPasta->click();
    EXPECT_TRUE(QFileInfo(p.caminho() + "/Saida/2013").isDir());
    ASSERT_EQ(1, g.mostradas().size());
    EXPECT_EQ("Nova Pasta", g.mostradas()[0].titulo);
    EXPECT_EQ("Digite o Nome:", g.mostradas()[0].texto);

    g.limpa();
    g.respondeEntrada("Saida");
    d.btnNovaPasta->click();
    // The prompt itself is the first text recorded, so mid(1) keeps only the message that followed
    // it.
    EXPECT_EQ(QStringList{"VIV-EZ | Diretório Já Existe!"}, g.textos().mid(1));

    g.limpa();
    // A cancelled prompt must create nothing, not even a folder under a default name.
    g.respondeEntrada({}, false);
    d.btnNovaPasta->click();
    EXPECT_FALSE(QFileInfo::exists(p.caminho() + "/Nova Pasta"));
}

TEST(TfrmOpenDiretorio, DeletarPastaRemovesOnlyAnEmptyFolder)
{
    Pasta p;
    QDir().mkpath(p.caminho() + "/vazia");
    QDir().mkpath(p.caminho() + "/cheia/dentro");
    TfrmOpenDiretorio d;
    GravadorMensagens g;
    d.selecionaPasta(p.caminho() + "/vazia");
    d.btnDeletarPasta->click();
    EXPECT_FALSE(QFileInfo::exists(p.caminho() + "/vazia"));
    d.StatusBar1->setText(p.caminho() + "/cheia/");
    // "cheia" holds a subfolder, so it is kept, and no message is shown for it.
    d.btnDeletarPasta->click();
    EXPECT_TRUE(QFileInfo::exists(p.caminho() + "/cheia/dentro"));
    EXPECT_TRUE(g.mostradas().isEmpty());
    // A path that does not exist gives the invalid-folder message.
    d.StatusBar1->setText(p.caminho() + "/nada/");
    d.btnDeletarPasta->click();
    EXPECT_EQ(QStringList{MsgInvalido}, g.textos());
}

TEST(JanelasAguarde, TheBarShowsOnlyWhenAsked)
{
    struct Caso {
        int tagBarra;
        bool visivel;
    };
    // Tag 0 on the progress bar keeps it hidden and tag 1 shows it; the window is 400×98 in both
    // cases.
    for (const Caso c : {Caso{0, false}, Caso{1, true}}) {
        TFrmAguarde a;
        setTag(a.PROGRESS, c.tagBarra);
        a.show();
        EXPECT_EQ(c.visivel, a.PROGRESS->isVisible()) << c.tagBarra;
        EXPECT_EQ(QSize(400, 98), a.size());
        EXPECT_EQ("Aguarde...", a.lblCaption->text());
    }
    struct CasoVista {
        int maximo;
        bool visivel;
    };
    // The view form hides its bar with a maximum of 1 and shows it with 250; on showing, its
    // caption reads "Aguarde..." even after "x" was set.
    for (const CasoVista c : {CasoVista{1, false}, CasoVista{250, true}}) {
        TfrmAguardeVista v;
        v.lblCaption->setText("x");
        v.PROGRESS->setMaxValue(c.maximo);
        v.show();
        EXPECT_EQ(c.visivel, v.PROGRESS->isVisible()) << c.maximo;
        EXPECT_EQ("Aguarde...", v.lblCaption->text());
    }
}

TEST(JanelasAguarde, BoxGaugeLightsBoxesInProportion)
{
    MedidorCaixas m;
    m.setMaxValue(200);
    // With a maximum of 200, 20 boxes light, one for each 10 units rounded down: 199 lights 19,
    // and progress beyond the maximum stays at 20.
    const std::pair<int, int> casos[] = {{0, 0}, {9, 0}, {10, 1}, {100, 10}, {199, 19}, {200, 20}, {500, 20}};
    for (auto [progresso, caixas] : casos) {
        m.setProgress(progresso);
        EXPECT_EQ(caixas, m.caixasAcesas()) << progresso;
    }
    // With a maximum of 0, no box is lit.
    m.setMaxValue(0);
    EXPECT_EQ(0, m.caixasAcesas());
}

TEST(TFrmHelp, ShowsTheExplanationAndLeavesWithVoltar)
{
    TFrmHelp h;
    EXPECT_EQ("HELP", h.windowTitle());
    EXPECT_TRUE(h.lblExplicacao->text().contains("localize a Conta \"1 - Caixa\" que já vem pré cadastrada no SAGRES"));
    // Voltar is clicked once the window is shown; leaving this way gives mrCancel.
    AoMostrar voltar(&h, [&h] { h.btnVoltar->click(); });
    EXPECT_EQ(mrCancel, MostraFormModal(&h));
}

TEST(TfrmCaminhoNotas, ShowsAndSavesTheEditorKeyOfVurnIni)
{
    QTemporaryDir programa;
    // The program folder points at the temporary one, so VURN.INI is read and written there; it is
    // reset at the end of the test.
    FixaPastaPrograma(programa.path());
    const QString ini = programa.path() + "/VURN.INI";
    {
        QFile f(ini);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // A second section, [VURN], is written with CR LF line ends, so the test can check that
        // saving the editor key leaves the rest of the file intact.
        f.write("[VURN]\r\nAno=2013\r\n[VIVEZ]\r\nBLOCO_NOTAS=/usr/bin/mousepad\r\n");
    }
    TfrmCaminhoNotas d;
    d.show();
    EXPECT_EQ("/usr/bin/mousepad", d.edCaminho->text());
    d.edCaminho->setText("/usr/bin/gedit");
    GravadorMensagens g;
    d.btnSalvar->click();
    EXPECT_EQ(QStringList{"VIV-EZ | Parâmetro Salvo Com Sucesso!"}, g.textos());
    EXPECT_TRUE(d.isVisible());   // the dialog stays open
    EXPECT_EQ("/usr/bin/gedit", ArquivoIni(ini).leTexto("VIVEZ", "BLOCO_NOTAS"));
    // Saving BLOCO_NOTAS keeps the other section's key as it was.
    EXPECT_EQ("2013", ArquivoIni(ini).leTexto("VURN", "Ano"));

    // No INI file yet: the edit starts empty.
    QFile::remove(ini);
    TfrmCaminhoNotas vazio;
    vazio.show();
    EXPECT_EQ("", vazio.edCaminho->text());
    // Resetting the program folder keeps later tests from using the temporary one, which is
    // removed when this test ends.
    FixaPastaPrograma({});
}
