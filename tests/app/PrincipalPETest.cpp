/*
 * Exercises the main window TFrmPrincipalPE2013 built straight from a command-line argument list:
 * its commands, menus and separators, status panels, work area, key and focus handling, and the
 * launch of the merge tool. Forms come from the shared command registry. A command becomes
 * runnable once a factory is registered under its caption, and the tests register small widgets or
 * dialogs that count their use. The registry outlives each window and test, so TearDown removes
 * the captions the tests register. Messages are read through GravadorMensagens. Tests that move
 * the program folder put it back before ending.
 */
#include "app/Comandos.h"
#include "common/ValoresLegiveis.h"
#include "app/PrincipalPE.h"
#include "data/Configuracao.h"
#include "platform/Mensagens.h"
#include "platform/Meses.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <QKeyEvent>
#include <QLabel>
#include <QStatusBar>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace vivez;

namespace {

// One row of the command table: the caption as UTF-8 text and whether the user can reach the
// command.
struct CasoComando {
    const char* caption;
    bool visivel;
};

// Every command of the window, and whether the user can reach it.
const CasoComando Comandos[] = {
    {"Sair", true},
    {"Gerar Arquivos", true},
    {"ANEXOS", true},
    {"LC101", true},
    {"REGIONAIS", true},
    {"Planilha", true},
    {"4.320", false},
    {"Arquivo de Help", true},
    {"Cadastro do Técnico Responsável pelo Envio", true},
    {"Cadastro de Agentes Políticos", true},
    {"Cadastro de Ordenadores de Despesas (por Unidade Orçamentária)", true},
    {"Cadastro de Gestores (por Unidade Orçamentária)", true},
    {"Relacionamento das Entidades Contábeis (VURN - SAGRES)", true},
    {"Relacionamento das Unidades Orçamentárias (VURN - SAGRES)", false},
    {"Relacionamento dos Vinculos de Aplicação", true},
    {"Relacionamento Receita Orçamentária", true},
    {"Relacionamento das Receitas de Dedução", true},
    {"Relacionamento Receita Extra", true},
    {"Relacionamento Despesa Extra", true},
    {"Relacionamento do Plano de Contas", false},
    {"Acertar Envio do Elenco Contábil", false},
    {"Acertar Envio das Contas Correntes", true},
    {"Acerta Cadastros Duplicador  (Fornecedores)", true},
    {"Acerta Informações Gerais para Exportação", true},
    {"Relatório para Localizar Unidades Orçamentárias com Entidades Diferentes", true},
    {"Caminho do Editor de Texto (Bloco de Notas)", true},
    {"Parâmetros de Transferência (SAGRES)", false},
    {"Configurar Elenco Contabil para as Contas Caixa", false},
};

// Texts of the menu bar's visible top-level entries, in menu-bar order.
QStringList menusVisiveis(const TFrmPrincipalPE2013& w)
{
    QStringList r;
    for (QAction* a : w.menuBar()->actions())
        if (a->isVisible())
            r << a->text();
    return r;
}

// A work area that counts its close steps.
class AreaFalsa : public QWidget {
public:
    // The counter belongs to the test and must outlive the widget.
    explicit AreaFalsa(int* fechamentos) : m_fechamentos(fechamentos) {}

protected:
    // Counts the close step before letting the base class handle it. A widget destroyed without a
    // close event leaves the count unchanged.
    void closeEvent(QCloseEvent* e) override
    {
        ++*m_fechamentos;
        QWidget::closeEvent(e);
    }

private:
    // The counter is not owned by the widget.
    int* m_fechamentos;
};

// A dialog that accepts itself as soon as it is shown.
class DialogoQueSeFecha : public QDialog {
public:
    using QDialog::QDialog;

protected:
    // Same trick as in the start-up tests: the queued accept ends the dialog's own loop once it is
    // running.
    void showEvent(QShowEvent* e) override
    {
        QDialog::showEvent(e);
        QMetaObject::invokeMethod(this, "accept", Qt::QueuedConnection);
    }
};

// Fixture that only cleans up the shared command registry.
class PrincipalPE : public ::testing::Test {
protected:
    // These are the captions registered by the tests below. Removing them leaves later tests with
    // those commands unregistered.
    void TearDown() override
    {
        removeComando(QStringLiteral("ANEXOS"));
        removeComando(QStringLiteral("LC101"));
        removeComando(QStringLiteral("Cadastro de Agentes Políticos"));
    }
};

} // namespace

// The window is looked up by caption for every command in the table. The visibility of each must
// match, and the totals must agree, so the window has no command the table lacks. Two tooltips and
// the tool buttons named spSair and BitHelp are also checked.
TEST_F(PrincipalPE, EveryCommandExistsAndOnlyTheHiddenOnesAreUnreachable)
{
    TFrmPrincipalPE2013 w({QStringLiteral("vivez")});
    for (const CasoComando& c : Comandos) {
        const QString caption = QString::fromUtf8(c.caption);
        SCOPED_TRACE(c.caption);
        ASSERT_NE(nullptr, w.comando(caption));
        EXPECT_EQ(c.visivel, w.comandoVisivel(caption));
    }
    EXPECT_EQ(std::size(Comandos), static_cast<size_t>(w.comandos().size()));
    // The two settings menus hold only hidden items, so they are hidden too.
    EXPECT_EQ((QStringList{QStringLiteral("   Cadastros Auxiliares"), QStringLiteral("   Relacionamento das Tabelas"),
                           QStringLiteral("   Utilitários")}),
              menusVisiveis(w));
    EXPECT_EQ(QStringLiteral("Gerar Arquivos para o SAGRES"), w.comando(QStringLiteral("Gerar Arquivos"))->toolTip());
    EXPECT_EQ(QStringLiteral("Abrir Arquivo de Ajuda"), w.comando(QStringLiteral("Arquivo de Help"))->toolTip());
    ASSERT_NE(nullptr, w.findChild<QToolButton*>(QStringLiteral("spSair")));
    ASSERT_NE(nullptr, w.findChild<QToolButton*>(QStringLiteral("BitHelp")));
}

// Each separator must sit between two items, never first or last. It is visible exactly when both
// of its neighbours are.
TEST_F(PrincipalPE, SeparatorsNextToHiddenItemsAreHidden)
{
    TFrmPrincipalPE2013 w({QStringLiteral("vivez")});
    for (QAction* m : w.menuBar()->actions()) {
        // Each menu-bar entry is expected to carry a menu.
        const QList<QAction*> itens = m->menu()->actions();
        for (int i = 0; i < itens.size(); ++i) {
            if (!itens[i]->isSeparator())
                continue;
            SCOPED_TRACE(m->text().toStdString() + " separator " + std::to_string(i));
            ASSERT_GT(i, 0);
            ASSERT_LT(i + 1, itens.size());
            EXPECT_EQ(itens[i - 1]->isVisible() && itens[i + 1]->isVisible(), itens[i]->isVisible());
        }
    }
}

// Panel 2 is the third argument, or empty when there are fewer than three. Panel 3 is "Versão : "
// followed by VersaoArquivo. For example {"vivez", "X"} leaves panel 2 empty.
TEST_F(PrincipalPE, StatusPanelsFromTheCommandLineAndTheBuild)
{
    struct Caso {
        QStringList argumentos;
        QString operador;
    } casos[] = {
        {{QStringLiteral("vivez"), QStringLiteral("X"), QStringLiteral("Maria da Silva")}, QStringLiteral("Maria da Silva")},
        {{QStringLiteral("vivez"), QStringLiteral("X")}, QString()},
        {{QStringLiteral("vivez")}, QString()},
    };
    for (const Caso& c : casos) {
        TFrmPrincipalPE2013 w(c.argumentos);
        EXPECT_EQ(c.operador, w.textoPainel(2));
        EXPECT_EQ(QStringLiteral("Versão : ") + VersaoArquivo(), w.textoPainel(3));
    }
    // Four dot-separated parts, the first ones being the build's VIVEZ_VERSION.
    EXPECT_EQ(3, VersaoArquivo().count(QLatin1Char('.')));
    EXPECT_TRUE(VersaoArquivo().startsWith(QStringLiteral(VIVEZ_VERSION)));
}

// The operator's name must appear as typed, with no rich-text rendering.
TEST_F(PrincipalPE, MarkupInTheOperatorsNameShowsAsTyped)
{
    const QString nome = QStringLiteral("<b>X</b><img src=\"/tmp/x.png\">");
    TFrmPrincipalPE2013 w({QStringLiteral("vivez"), QStringLiteral("X"), nome});
    w.show();
    QCoreApplication::processEvents();
    auto* painel = w.findChild<QLabel*>(QStringLiteral("StatusBar1Painel2"));
    EXPECT_EQ(nome, painel->text());
    EXPECT_EQ(Qt::PlainText, painel->textFormat());
    // Every other label of the program too, message boxes included.
    QLabel rotulo(nome);
    rotulo.show();
    QCoreApplication::processEvents();
    EXPECT_EQ(Qt::PlainText, rotulo.textFormat());
}

// QStatusBar hides its normal widgets while a temporary message is showing. Every panel must still
// be visible with a hint displayed.
TEST_F(PrincipalPE, CommandHintsLeaveTheStatusPanelsShowing)
{
    TFrmPrincipalPE2013 w({QStringLiteral("vivez")});
    w.resize(1366, 700);
    w.show();
    w.statusBar()->showMessage(QStringLiteral("Gera os arquivos do SAGRES"));
    QCoreApplication::processEvents();
    for (int i = 0; i < TFrmPrincipalPE2013::NumPaineis; ++i)
        EXPECT_TRUE(w.findChild<QLabel*>(QStringLiteral("StatusBar1Painel%1").arg(i))->isVisible()) << i;
}

// The names are checked once a window exists. NomesMeses is indexed from 0, so [2] is "Março".
// NomeMesSemAcento takes the month number, so 3 gives "Marco".
TEST_F(PrincipalPE, TheProgramsMonthNamesArePortuguese)
{
    TFrmPrincipalPE2013 w({QStringLiteral("vivez")});
    EXPECT_EQ(QStringLiteral("Janeiro"), NomesMeses()[0]);
    EXPECT_EQ(QStringLiteral("Março"), NomesMeses()[2]);
    EXPECT_EQ(QStringLiteral("Dezembro"), NomesMeses()[11]);
    EXPECT_EQ(QStringLiteral("Marco"), NomeMesSemAcento(3));
}

// Without a registered factory the command is disabled and executaComando returns false, while
// Sair is always enabled. A window built after the registration enables the command, and running
// it creates the form once.
TEST_F(PrincipalPE, ACommandIsEnabledOnlyOnceItsFormIsRegistered)
{
    removeComando(QStringLiteral("Cadastro de Agentes Políticos")); // registered by an earlier start-up
    {
        TFrmPrincipalPE2013 w({QStringLiteral("vivez")});
        EXPECT_FALSE(w.comando(QStringLiteral("Cadastro de Agentes Políticos"))->isEnabled());
        EXPECT_FALSE(w.executaComando(QStringLiteral("Cadastro de Agentes Políticos")));
        EXPECT_TRUE(w.comando(QStringLiteral("Sair"))->isEnabled());
    }
    int criados = 0;
    registraComando(QStringLiteral("Cadastro de Agentes Políticos"), [&criados](QWidget* dono) {
        ++criados;
        return new DialogoQueSeFecha(dono);
    });
    TFrmPrincipalPE2013 w({QStringLiteral("vivez")});
    EXPECT_TRUE(w.comando(QStringLiteral("Cadastro de Agentes Políticos"))->isEnabled());
    EXPECT_TRUE(w.executaComando(QStringLiteral("Cadastro de Agentes Políticos")));
    EXPECT_EQ(1, criados);
}

// ANEXOS and LC101 share one factory. Opening the second closes the first, with its close step,
// and deletes it, so exactly one maximized subwindow remains. Sair first closes an open work area
// and only ends the program when none is open.
TEST_F(PrincipalPE, OneWorkAreaAtATimeAndSairClosesItBeforeEndingTheProgram)
{
    int fechamentos = 0;
    QList<QPointer<QWidget>> criadas;
    auto fabrica = [&](QWidget*) {
        auto* a = new AreaFalsa(&fechamentos);
        criadas << a;
        return a;
    };
    registraComando(QStringLiteral("ANEXOS"), fabrica);
    registraComando(QStringLiteral("LC101"), fabrica);
    TFrmPrincipalPE2013 w({QStringLiteral("vivez")});
    w.show();

    ASSERT_TRUE(w.executaComando(QStringLiteral("ANEXOS")));
    ASSERT_TRUE(w.executaComando(QStringLiteral("LC101")));
    // Deferred deletions run only from the event loop. Flushing them here lets the QPointer checks
    // see the closed area as gone.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(1, fechamentos); // the first was closed, with its close step
    EXPECT_TRUE(criadas[0].isNull());
    ASSERT_FALSE(criadas[1].isNull());
    EXPECT_EQ(1, w.areaTrabalho()->subWindowList().size());
    EXPECT_TRUE(w.areaTrabalhoVisivel()->isMaximized());

    // "Sair" with a work area open closes only the work area.
    w.comando(QStringLiteral("Sair"))->trigger();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(2, fechamentos);
    EXPECT_TRUE(criadas[1].isNull());
    EXPECT_TRUE(w.isVisible());
    // With none open it ends the program.
    w.comando(QStringLiteral("Sair"))->trigger();
    EXPECT_FALSE(w.isVisible());
}

TEST_F(PrincipalPE, EscClosesTheWindowOnlyWhenItHasTheFocusItself)
{
    TFrmPrincipalPE2013 w({QStringLiteral("vivez")});
    w.show();
    // Focus only moves within the active window, so setFocus below would otherwise not change
    // focusWidget.
    QApplication::setActiveWindow(&w);
    auto* edit = new QLineEdit(w.areaTrabalho());
    edit->show();
    edit->setFocus();
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier, QStringLiteral("\x1b"));
    ASSERT_EQ(edit, QApplication::focusWidget());
    // With the child edit focused, Esc must not close the window.
    QApplication::sendEvent(&w, &esc);
    EXPECT_TRUE(w.isVisible());
    w.setFocus();
    ASSERT_EQ(&w, QApplication::focusWidget());
    QApplication::sendEvent(&w, &esc);
    EXPECT_FALSE(w.isVisible());
}

// The default program folder has no Mesclador.exe. The command still counts as run, and it reports
// the missing file in an information box that names the file and ends with the folder (a trailing
// '/').
TEST_F(PrincipalPE, MissingMergeToolIsReported)
{
    GravadorMensagens gravador;
    TFrmPrincipalPE2013 w({QStringLiteral("vivez")});
    ASSERT_TRUE(w.executaComando(QStringLiteral("Acerta Cadastros Duplicador  (Fornecedores)")));
    ASSERT_EQ(1, gravador.mostradas().size());
    const Mensagem& m = gravador.mostradas()[0];
    EXPECT_EQ(QStringLiteral("Atenção"), m.titulo);
    EXPECT_EQ(IconeMensagem::Informacao, m.icone);
    EXPECT_TRUE(m.texto.startsWith(QStringLiteral(
        "O arquivo Necessário para Execução do Programa não foi Localizado\" !\n\nArquivo: \"Mesclador.exe\"\n\n")));
    EXPECT_TRUE(m.texto.contains(QStringLiteral("\n\nSalve em: ")));
    EXPECT_TRUE(m.texto.endsWith(QLatin1Char('/')));
}

// A focused QLineEdit gets the base colour (0xC0, 0xDC, 0xC0) and has its own colour back once
// focus leaves. An edit whose "Tag" property is 99 keeps its colour.
TEST_F(PrincipalPE, TheFocusedEditIsPaintedMoneyGreenUnlessTagged99)
{
    const QColor verde(0xC0, 0xDC, 0xC0);
    TFrmPrincipalPE2013 w({QStringLiteral("vivez")});
    w.show();
    QApplication::setActiveWindow(&w);
    auto* comum = new QLineEdit(w.areaTrabalho());
    auto* marcado = new QLineEdit(w.areaTrabalho());
    marcado->setProperty("Tag", 99);
    comum->show();
    marcado->show();
    const QColor original = comum->palette().color(QPalette::Base);

    comum->setFocus();
    ASSERT_EQ(comum, QApplication::focusWidget());
    EXPECT_EQ(verde, comum->palette().color(QPalette::Base));
    marcado->setFocus();
    ASSERT_EQ(marcado, QApplication::focusWidget());
    EXPECT_EQ(original, comum->palette().color(QPalette::Base)); // given back on leaving
    EXPECT_NE(verde, marcado->palette().color(QPalette::Base));
}

// A temporary folder becomes the program folder and receives a shell script named Mesclador.exe.
// Without the execute bit the launch fails with a message. With it the tool starts, no message is
// shown, and the script creates the marker file.
TEST_F(PrincipalPE, TheMergeToolBesideTheProgramIsStartedOrItsFailureReported)
{
    QTemporaryDir pasta;
    FixaPastaPrograma(pasta.path());
    // The destructor puts the program folder back even when an ASSERT ends the test early.
    struct Volta { ~Volta() { FixaPastaPrograma(QString()); } } volta;
    const QString ferramenta = pasta.filePath(QStringLiteral("Mesclador.exe"));
    const QString marca = pasta.filePath(QStringLiteral("iniciado"));
    QFile f(ferramenta);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("#!/bin/sh\ntouch '" + marca.toUtf8() + "'\n");
    f.close();
    GravadorMensagens gravador;
    TFrmPrincipalPE2013 w({QStringLiteral("vivez")});

    // A file that cannot be run is reported, not ignored.
    ASSERT_TRUE(w.executaComando(QStringLiteral("Acerta Cadastros Duplicador  (Fornecedores)")));
    // The text is framed by 15 spaces on each side of "Favor Verificar !!!".
    EXPECT_EQ(QStringList{QStringLiteral("Atenção | Houve Algum Problema Com o \"Acerta Cadastros Duplicados\" !\n\n")
                          + QString(15, QLatin1Char(' ')) + QStringLiteral("Favor Verificar !!!") + QString(15, QLatin1Char(' '))},
              gravador.textos());

    gravador.limpa();
    // Only the owner's execute bit is added, which is enough for the script to be run directly.
    f.setPermissions(f.permissions() | QFile::ExeOwner);
    ASSERT_TRUE(w.executaComando(QStringLiteral("Acerta Cadastros Duplicador  (Fornecedores)")));
    EXPECT_TRUE(gravador.textos().isEmpty());
    // Waits at most 500 × 20 ms = 10 s for the started process to create the marker.
    for (int i = 0; i < 500 && !QFile::exists(marca); ++i)
        QThread::msleep(20);
    EXPECT_TRUE(QFile::exists(marca));
}

// Closing and destroying the window deletes an open work area, but that area receives no close
// event, so the counter stays at 0.
TEST_F(PrincipalPE, AtShutdownAnOpenWorkAreaIsDestroyedWithoutItsCloseStep)
{
    int fechamentos = 0;
    QPointer<QWidget> area;
    registraComando(QStringLiteral("ANEXOS"), [&](QWidget*) { return area = new AreaFalsa(&fechamentos); });
    auto w = std::make_unique<TFrmPrincipalPE2013>(QStringList{QStringLiteral("vivez")});
    w->show();
    ASSERT_TRUE(w->executaComando(QStringLiteral("ANEXOS")));
    w->close();
    w.reset();
    EXPECT_TRUE(area.isNull());
    EXPECT_EQ(0, fechamentos);
}

// At each window width the first four panels keep 70, 300, 130 and 130 pixels. The credit panel
// must fit its whole text, stay inside the bar, and stay under max(200, text + 40). A 150-pixel
// text must therefore give a panel under 200, and a 300-pixel text one under 340.
TEST_F(PrincipalPE, StatusPanelsKeepTheirWidthsAndTheCreditLineShowsWhole)
{
    for (const int largura : {1024, 1366, 1920}) {
        TFrmPrincipalPE2013 w({QStringLiteral("vivez")});
        w.resize(largura, 700);
        w.show();
        QCoreApplication::processEvents();
        QList<int> larguras;
        for (int i = 0; i < TFrmPrincipalPE2013::NumPaineis - 1; ++i)
            larguras << w.findChild<QLabel*>(QStringLiteral("StatusBar1Painel%1").arg(i))->width();
        EXPECT_EQ(QList<int>({70, 300, 130, 130}), larguras) << largura;
        auto* credito = w.findChild<QLabel*>(QStringLiteral("StatusBar1Painel4"));
        const int texto = credito->fontMetrics().horizontalAdvance(credito->text());
        EXPECT_GE(credito->contentsRect().width(), texto) << largura;
        EXPECT_LT(credito->width(), qMax(200, texto + 40)) << largura; // not stretched over the bar
        EXPECT_LE(credito->geometry().right(), credito->parentWidget()->width()) << largura;
    }
}
