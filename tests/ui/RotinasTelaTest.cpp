/*
 * Tests the screen routines: ModoConsulta and ModoEdicao enabling, clearing and colouring a form's
 * controls by class, name and tag, and switching an MDI main window's menu; AbreAjuda opening the
 * help file beside the executable or warning; OrdenaPorColuna toggling a dataset's sort; and
 * AjustaColunasGrade sizing a grid and its dialog. Each test builds its own widgets or dataset,
 * calls the routine and reads the result back from the widgets. The help test points the program
 * folder at a temporary directory and catches file URLs, so nothing reaches the desktop.
 */
#include "data/Configuracao.h"
#include "common/ValoresLegiveis.h"
#include "platform/ClientDataSet.h"
#include "platform/DataSetModel.h"
#include "platform/Mensagens.h"
#include "ui/Controles.h"
#include "ui/RotinasTela.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>
#include <gtest/gtest.h>

using namespace vivez;

namespace {

// Background the tests expect data controls to get while they are read-only; cboConsulta keeps it
// in edit mode too.
const QColor Cinza(0xE8, 0xE8, 0xE8);

// A registration form in miniature: one control of each kind the modes switch.
struct FormCadastro {
    // Parent of every control add creates, so all of them are freed with the struct and are found
    // by w through findChild.
    QDialog form;
    template <class W>
    W* add(const char* nome, int tag = 0)
    {
        // Each control is parented to the form, named for lookup and tagged, because the modes
        // choose by class, by name and by tag.
        auto* w = new W(&form);
        w->setObjectName(QString::fromLatin1(nome));
        setTag(w, tag);
        return w;
    }
    // Several controls start with text so the clearing test can tell the ones the modes empty from
    // the ones they keep.
    FormCadastro()
    {
        add<EditDados>("edNome")->setText("JOSE");
        add<DataEditDados>("edData");
        add<CheckDados>("chkAtivo");
        add<ComboDados>("cboCargo");
        add<QLineEdit>("edBusca")->setText("abc");
        auto* mask = add<QLineEdit>("edCPF");
        mask->setInputMask("999.999.999-99");
        mask->setText("12345678901");
        add<QPlainTextEdit>("mmObs")->setPlainText("nota");
        add<QComboBox>("cboFiltro");
        // Tag 99 and disabled beforehand, so a later enabled state would show that a mode touched
        // it.
        add<QComboBox>("cboFixo", 99)->setEnabled(false);
        add<QComboBox>("cboConsulta", 66);
        add<QCheckBox>("chkSimples");
        add<QToolButton>("spNavega");
        add<QToolButton>("spAjuda", 99);
        add<BotaoBitmap>("BtnOk");
        add<BotaoBitmap>("btnPasta2");
        add<BotaoBitmap>("BitInserir");
        add<BotaoPacote>("BitGravar", 55);
        add<BotaoPacote>("BitFiltro", 66);
        add<BotaoPacote>("BitAlterar");
        add<QPushButton>("btnOK");
        add<QPushButton>("btnOk");   // not exactly btnOK: a command button
        add<QPushButton>("btncancelar");
        add<QPushButton>("btnSair");
    }
    // Returns nullptr for an unknown name, and the tests dereference the result, so a misspelled
    // name crashes the run rather than failing one check.
    QWidget* w(const char* nome) { return form.findChild<QWidget*>(QString::fromLatin1(nome)); }
};

} // namespace

TEST(ModoConsultaEdicao, EnablesEachControlByClassNameAndTag)
{
    struct Caso {
        const char* nome;
        bool consulta;   // enabled in browse mode
        bool edicao;     // enabled in edit mode
    };
    // For example, cboConsulta and BitFiltro both carry tag 66, but the combo is enabled only in
    // browse while the button stays disabled in both modes; spAjuda with tag 99 is enabled in
    // both.
    const Caso casos[] = {
        {"edNome", false, true},    {"edData", false, true},      {"chkAtivo", false, true},
        {"cboCargo", false, true},  {"edBusca", false, true},     {"edCPF", false, true},
        {"mmObs", false, true},     {"cboFiltro", false, true},   {"cboConsulta", true, false},
        {"chkSimples", false, true}, {"spAjuda", true, true},     {"BtnOk", false, true},
        {"btnPasta2", false, true}, {"BitInserir", true, false},  {"BitGravar", false, true},
        {"BitFiltro", false, false}, {"BitAlterar", true, false}, {"btnOK", false, true},
        {"btnOk", true, false},     {"btncancelar", false, true}, {"btnSair", true, false},
    };
    FormCadastro f;
    // Browse first, then edit on the same form, so each edit expectation also shows that
    // ModoEdicao reverses what ModoConsulta did.
    ModoConsulta(&f.form);
    for (const Caso& c : casos)
        EXPECT_EQ(c.consulta, f.w(c.nome)->isEnabled()) << "browse " << c.nome;
    ModoEdicao(&f.form);
    for (const Caso& c : casos)
        EXPECT_EQ(c.edicao, f.w(c.nome)->isEnabled()) << "edit " << c.nome;
}

TEST(ModoConsultaEdicao, TagsLeaveControlsAloneWhereTheyShould)
{
    FormCadastro f;
    // A speed button without tag 99 keeps its state in browse mode; tag 99 combos are never touched.
    f.w("spNavega")->setEnabled(false);
    ModoConsulta(&f.form);
    EXPECT_FALSE(f.w("spNavega")->isEnabled());
    EXPECT_FALSE(f.w("cboFixo")->isEnabled());
    ModoEdicao(&f.form);
    EXPECT_TRUE(f.w("spNavega")->isEnabled());
    EXPECT_FALSE(f.w("cboFixo")->isEnabled());
}

TEST(ModoConsultaEdicao, ClearsPlainEditsAndMemosButNotDataControls)
{
    FormCadastro f;
    ModoConsulta(&f.form);
    // An EditDados is a data control, so browse mode greys it but keeps its text.
    EXPECT_EQ("JOSE", qobject_cast<QLineEdit*>(f.w("edNome"))->text());
    EXPECT_EQ("", qobject_cast<QLineEdit*>(f.w("edBusca"))->text());
    // A masked edit keeps its separators and blanks after clearing, so these are stripped before
    // the result is compared with empty.
    EXPECT_EQ("", qobject_cast<QLineEdit*>(f.w("edCPF"))->text().remove('.').remove('-').trimmed());
    EXPECT_EQ("", qobject_cast<QPlainTextEdit*>(f.w("mmObs"))->toPlainText());
    EXPECT_TRUE(qobject_cast<QDateEdit*>(f.w("edData"))->isReadOnly());
    EXPECT_EQ(Cinza, f.w("edNome")->palette().color(QPalette::Base));
    EXPECT_EQ(Cinza, f.w("edData")->palette().color(QPalette::Base));

    // Text typed after browse shows that edit mode also empties plain edits.
    qobject_cast<QLineEdit*>(f.w("edBusca"))->setText("x");
    ModoEdicao(&f.form);
    EXPECT_EQ("", qobject_cast<QLineEdit*>(f.w("edBusca"))->text());
    EXPECT_EQ("JOSE", qobject_cast<QLineEdit*>(f.w("edNome"))->text());
    EXPECT_FALSE(qobject_cast<QDateEdit*>(f.w("edData"))->isReadOnly());
    // Edit mode is expected to give data controls the application's base colour back, while the
    // tag 66 combo keeps the grey.
    const QColor janela = QApplication::palette().color(QPalette::Base);
    EXPECT_EQ(janela, f.w("edNome")->palette().color(QPalette::Base));
    EXPECT_EQ(Cinza, f.w("cboConsulta")->palette().color(QPalette::Base));
}

TEST(ModoConsultaEdicao, AnMdiChildSwitchesTheMainWindowMenu)
{
    QMainWindow j;
    QMenu* menu = j.menuBar()->addMenu("Cadastros");
    QAction* item = menu->addAction("Agentes");
    QToolBar* barra = j.addToolBar("barra");
    auto* sp = new QToolButton(barra);
    auto* mdi = new QMdiArea(&j);
    j.setCentralWidget(mdi);
    auto* form = new QWidget;
    auto* spForm = new QToolButton(form);
    // The form sits in a subwindow of the main window's MDI area; that link is what lets the modes
    // reach the main window's menu and toolbar.
    mdi->addSubWindow(form);

    // Edit mode disables the menu entries, the menu itself and the toolbar buttons, but not the
    // buttons inside the form.
    ModoEdicao(form);
    EXPECT_FALSE(item->isEnabled());
    EXPECT_FALSE(menu->menuAction()->isEnabled());
    EXPECT_FALSE(sp->isEnabled());
    EXPECT_TRUE(spForm->isEnabled());
    ModoConsulta(form);
    EXPECT_TRUE(item->isEnabled());
    EXPECT_TRUE(menu->menuAction()->isEnabled());

    // A normal form leaves the main window alone.
    QDialog normal;
    // A dialog outside any MDI area leaves the main window as it was.
    ModoEdicao(&normal);
    EXPECT_TRUE(item->isEnabled());
}

namespace {
// Catches what would go to the desktop's viewer.
class AbridorTeste : public QObject {
    Q_OBJECT
public:
    // Every URL the desktop services were asked to open, in call order.
    QList<QUrl> abertos;
    QList<bool> comSenha; // whether the database password was in the environment the viewer would get
public slots:
    // Called by QDesktopServices for file URLs once the test registers it. It records the
    // environment at that moment, so the check sees what a launched viewer would inherit.
    void abre(const QUrl& u)
    {
        abertos << u;
        comSenha << qEnvironmentVariableIsSet("VIVEZ_SENHA_BANCO");
    }
};
} // namespace

TEST(AbreAjuda, OpensTheHelpFileBesideTheExecutableOrWarns)
{
    QTemporaryDir programa;
    // An empty temporary folder stands in for the program folder, so the first call finds no help
    // file.
    FixaPastaPrograma(programa.path());
    const QString arquivo = programa.path() + "/VURN9.chm";
    AbridorTeste abridor;
    // The handler is named by its slot, so file URLs go to abridor and not to the desktop.
    QDesktopServices::setUrlHandler("file", &abridor, "abre");
    {
        GravadorMensagens g;
        AbreAjuda("::/IDH_Topic30.htm");
        ASSERT_EQ(1, g.mostradas().size());
        EXPECT_EQ("Arquivo de Ajuda", g.mostradas()[0].titulo);
        // The warning text is compared whole, line break included.
        EXPECT_EQ("O Arquivo de Ajuda do VURN 8.0 (VURN9.chm), \nNão foi Encontrado, Faça uma Atualização do Item "
                  "\"Arquivo de Ajuda do VURN 8.0\".",
                  g.mostradas()[0].texto);
        EXPECT_EQ(IconeMensagem::Aviso, g.mostradas()[0].icone);
        EXPECT_TRUE(abridor.abertos.isEmpty());
    }
    {
        // An empty file is enough: only its presence is checked before opening.
        QFile f(arquivo);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.close();
        GravadorMensagens g;
        // The current value is saved and a known one set, so the test can show that AbreAjuda
        // hides it from the viewer yet leaves it set for the program.
        const bool tinhaSenha = qEnvironmentVariableIsSet("VIVEZ_SENHA_BANCO");
        const QByteArray senha = qgetenv("VIVEZ_SENHA_BANCO");
        qputenv("VIVEZ_SENHA_BANCO", "segredo");
        AbreAjuda("::/IDH_Topic30.htm");
        EXPECT_EQ(QByteArray("segredo"), qgetenv("VIVEZ_SENHA_BANCO")); // the program keeps its setting
        // Puts the variable back exactly as it was, unset if it had been unset, so later tests see
        // the same environment.
        tinhaSenha ? qputenv("VIVEZ_SENHA_BANCO", senha) : qunsetenv("VIVEZ_SENHA_BANCO");
        EXPECT_TRUE(g.mostradas().isEmpty());
        ASSERT_EQ(1, abridor.abertos.size());
        EXPECT_EQ(arquivo, abridor.abertos[0].toLocalFile());
        // False means the variable was unset at the moment the viewer was asked to open the file.
        EXPECT_EQ(QList<bool>{false}, abridor.comSenha);
    }
    // Undoes the handler and the program folder, so later tests use the real ones.
    QDesktopServices::unsetUrlHandler("file");
    FixaPastaPrograma({});
}

#include "RotinasTelaTest.moc"

namespace {
// A small list: NOME in no order, CODIGO in another.
void preenche(ClientDataSet& cds)
{
    // Fields must be added before CreateDataSet opens the dataset.
    cds.AddField("CODIGO", FieldType::Integer);
    cds.AddField("NOME", FieldType::String, 20);
    cds.CreateDataSet();
    // Appended as CODIGO 2, 3, 1 with names beta, Alfa, gama, so neither column starts sorted.
    for (auto [c, n] : {std::pair{2, "beta"}, {3, "Alfa"}, {1, "gama"}})
        cds.AppendRecord({c, QString::fromLatin1(n)});
}

// Walks from First to Eof, leaving the cursor past the last record; callers that test the position
// move it themselves.
QStringList coluna(ClientDataSet& cds, const char* campo)
{
    QStringList r;
    for (cds.First(); !cds.Eof(); cds.Next())
        r << cds.FieldByName(campo).AsString();
    return r;
}
} // namespace

TEST(OrdenaPorColuna, TogglesAscendingAndDescendingOnTheClickedColumn)
{
    ClientDataSet cds;
    preenche(cds);
    DataSetModel modelo(&cds);
    const int codigo = modelo.colunaDoCampo("CODIGO");
    const int nome = modelo.colunaDoCampo("NOME");

    const QStringList asc = {"1", "2", "3"}, desc = {"3", "2", "1"};
    // First click on a column that is not the current order sorts it ascending under an index
    // named after the field.
    OrdenaPorColuna(&modelo, codigo);
    EXPECT_EQ(asc, coluna(cds, "CODIGO"));
    EXPECT_EQ("idxCODIGOAsc", cds.IndexName());
    // Each further click on the same column flips the direction: desc, then asc again.
    OrdenaPorColuna(&modelo, codigo);
    EXPECT_EQ(desc, coluna(cds, "CODIGO"));
    OrdenaPorColuna(&modelo, codigo);
    EXPECT_EQ(asc, coluna(cds, "CODIGO"));

    // Another column: ascending on it, case-sensitive.
    OrdenaPorColuna(&modelo, nome);
    EXPECT_EQ(QStringList({"Alfa", "beta", "gama"}), coluna(cds, "NOME"));
    // Four clicks over two columns leave two index definitions, so repeated clicks on CODIGO do
    // not add one each time.
    EXPECT_EQ(2, int(cds.IndexDefs().size()));
    // The cursor goes to the last record so the next check shows that sorting returns to the
    // first.
    cds.Last();
    // Second click on NOME sorts descending (gama, beta, Alfa), so record 1 is gama.
    OrdenaPorColuna(&modelo, nome);
    EXPECT_EQ(1, cds.RecNo());   // back on the first record
    EXPECT_EQ("gama", cds.FieldByName("NOME").AsString());
}

TEST(OrdenaPorColuna, FirstClickOnTheColumnTheListIsOrderedBySortsDescending)
{
    ClientDataSet cds;
    preenche(cds);
    // The list already follows CODIGO, so the first click counts as a repeat and sorts descending.
    cds.SetIndexFieldNames("CODIGO");
    DataSetModel modelo(&cds);
    OrdenaPorColuna(&modelo, modelo.colunaDoCampo("CODIGO"));
    EXPECT_EQ(QStringList({"3", "2", "1"}), coluna(cds, "CODIGO"));

    // Never created, so the dataset stays closed; column 0 points at no field.
    ClientDataSet fechado;
    DataSetModel vazio(&fechado);
    OrdenaPorColuna(&vazio, 0);   // a closed dataset: nothing happens
    EXPECT_TRUE(fechado.IndexDefs().empty());
}

#include <QHeaderView>
#include <QScreen>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// A dialog with a grid of one row whose cells hold the given texts.
struct DialogoGrade {
    // One row with one cell per text, the last section stretched. The dialog is shown and events
    // processed so the layout is in place before any measuring.
    explicit DialogoGrade(const QStringList& textos, int largura)
    {
        auto* l = new QVBoxLayout(&dialogo);
        grade = new QTableView(&dialogo);
        grade->horizontalHeader()->setStretchLastSection(true);
        l->addWidget(grade);
        modelo.setColumnCount(int(textos.size()));
        for (int c = 0; c < textos.size(); ++c)
            modelo.setItem(0, c, new QStandardItem(textos[c]));
        grade->setModel(&modelo);
        dialogo.resize(largura, 300);
        dialogo.show();
        QCoreApplication::processEvents();
    }
    int largura(int c) const { return grade->columnWidth(c); }
    // Pixel width of the cell's text in the grid's font, the least a column needs to show it
    // whole.
    int texto(int c) const { return grade->fontMetrics().horizontalAdvance(modelo.item(0, c)->text()); }
    // Every column shows without sideways scrolling.
    bool semRolagem() const
    {
        // Lets the layout apply the resizing done by AjustaColunasGrade before the widths are
        // compared.
        QCoreApplication::processEvents();
        // The header's length is the sum of the column widths; anything wider than the viewport
        // would need a scroll bar.
        return grade->horizontalHeader()->length() <= grade->viewport()->width();
    }

    QDialog dialogo;
    QStandardItemModel modelo;
    QTableView* grade = nullptr;
};

} // namespace

TEST(AjustaColunasGrade, EveryColumnShowsWithoutSidewaysScrolling)
{
    // Ninety characters, wider than a column can show whole in the widest case.
    const QString longo = QString(90, QLatin1Char('N'));
    const QString data = QStringLiteral("01/01/2013");
    // Available width of the primary screen, the limit the dialog may not pass.
    const int tela = QGuiApplication::primaryScreen()->availableGeometry().width();
    const struct {
        const char* caso;
        QStringList textos;
        int largura;
        bool cresce;      // the dialog had to grow
        bool inteiros;    // every text shows whole
    } casos[] = {
        {"fits", {"1", "MARIA", data, data}, 500, false, true},
        {"the dialog grows", {"1", "PREFEITURA MUNICIPAL DE SANTA LUZIA DO CAPIBARIBE", data, data}, 250, true, true},
        {"wider than the screen", {"1", longo, longo, data, data}, tela - 100, true, false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        DialogoGrade d(c.textos, c.largura);
        AjustaColunasGrade(d.grade);
        // A case grows when the texts cannot fit the starting width; the third case starts 100
        // pixels short of the screen and still grows.
        EXPECT_EQ(c.cresce, d.dialogo.width() > c.largura);
        EXPECT_LE(d.dialogo.frameGeometry().width(), tela);
        EXPECT_TRUE(d.semRolagem());
        for (int col = 0; col < c.textos.size(); ++col) {
            // When texts cannot all show whole, only the long ones may be cut; codes and dates are
            // still checked.
            if (c.inteiros || c.textos[col] != longo)
                EXPECT_GE(d.largura(col), d.texto(col)) << col;   // codes and dates always whole
        }
    }
}
