// A text put into a field that holds 20 characters, in a grid's cell editor
// and in a form's edit field alike: typing stops at the size, and what is
// pasted or dropped that would not fit is refused whole, with the field's size
// said, never cut.
#include "platform/CampoTexto.h"
#include "platform/DataSetModel.h"
#include "platform/Mensagens.h"
#include "common/ValoresLegiveis.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDialog>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QProcess>
#include <QStandardPaths>
#include <QTableView>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

using namespace vivez;

namespace {

// The ways a text reaches a field.
void colaPorTeclas(QLineEdit* e, const QString& texto)
{
    QGuiApplication::clipboard()->setText(texto);
    QKeyEvent tecla(QEvent::KeyPress, Qt::Key_V, Qt::ControlModifier);
    QCoreApplication::sendEvent(e, &tecla);
}

void colaPeloMenu(QLineEdit* e, const QString& texto)
{
    QGuiApplication::clipboard()->setText(texto);
    QContextMenuEvent menu(QContextMenuEvent::Mouse, QPoint(2, 2), e->mapToGlobal(QPoint(2, 2)));
    QCoreApplication::sendEvent(e, &menu);
    QMenu* m = e->findChild<QMenu*>();
    ASSERT_NE(nullptr, m);
    QAction* colar = nullptr;
    for (QAction* a : m->actions())
        if (a->text().startsWith(QLineEdit::tr("&Paste")))
            colar = a;
    ASSERT_NE(nullptr, colar);
    colar->trigger();
    m->close();
    delete m;
}

void soltaArrastado(QLineEdit* e, const QString& texto)
{
    QMimeData dados;
    dados.setText(texto);
    QDropEvent solta(QPointF(e->width() - 1, 2), Qt::CopyAction, &dados, Qt::LeftButton, Qt::NoModifier);
    QDragEnterEvent entra(QPoint(e->width() - 1, 2), Qt::CopyAction, &dados, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(e, &entra);
    QCoreApplication::sendEvent(e, &solta);
}

void digita(QLineEdit* e, const QString& texto)
{
    for (const QChar c : texto) {
        QKeyEvent tecla(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QCoreApplication::sendEvent(e, &tecla);
    }
}

struct Caso {
    const char* nome;
    std::function<void(QLineEdit*, const QString&)> poe;
    QString antes;     // the field's text; all of it selected with `selecionado`
    bool selecionado;
    QString posto;
    QString depois;    // the field's text afterwards
    int caracteres;    // the length refused, 0 when taken
};

const QString C18(18, u'C');
const QString C17(17, u'C');

const Caso casos[] = {
    {"PasteTooLong", colaPorTeclas, "Ana", false, C18, "Ana", 21},
    {"PasteThatFillsTheField", colaPorTeclas, "Ana", false, C17, "Ana" + C17, 0},
    {"PasteOverTheSelection", colaPorTeclas, "Ana", true, QString(20, u'C'), QString(20, u'C'), 0},
    {"PasteOverTheSelectionTooLong", colaPorTeclas, "Ana", true, QString(300, u'C'), "Ana", 300},
    {"MenuPasteTooLong", colaPeloMenu, "Ana", false, C18, "Ana", 21},
    {"MenuPasteThatFits", colaPeloMenu, "Ana", false, "Maria", "AnaMaria", 0},
    {"DropTooLong", soltaArrastado, "Ana", false, C18, "Ana", 21},
    {"DropThatFits", soltaArrastado, "Ana", false, "Maria", "AnaMaria", 0},
    // typing stops at the size without a word
    {"TypingStopsAtTheSize", digita, "Ana", false, C18, "Ana" + C17, 0},
};

// The two kinds of field, each named as the user reads it.
struct Campo {
    std::unique_ptr<QWidget> dono;
    QLineEdit* linha = nullptr;
    QString rotulo;
};

Campo editorDaGrade(ClientDataSet& cds, DataSetModel& modelo, QTableView& grade)
{
    modelo.acompanha(&grade);
    Campo c;
    c.dono.reset(grade.itemDelegate()->createEditor(grade.viewport(), QStyleOptionViewItem(),
                                                    modelo.index(0, modelo.colunaDoCampo("NOME"))));
    c.linha = qobject_cast<QLineEdit*>(c.dono.get());
    c.rotulo = cds.FieldByName("NOME").DisplayLabel();
    return c;
}

// A grid over a list of one row whose "Nome" holds `tamanho` characters.
class Grade {
public:
    explicit Grade(int tamanho)
    {
        m_cds.AddField("NOME", FieldType::String, tamanho).SetDisplayLabel("Nome");
        m_cds.CreateDataSet();
        m_cds.AppendRecord({QVariant()});  // what it holds is not edited here
        m_modelo = std::make_unique<DataSetModel>(&m_cds);
    }
    Campo editor() { return editorDaGrade(m_cds, *m_modelo, m_grade); }

private:
    ClientDataSet m_cds;
    std::unique_ptr<DataSetModel> m_modelo;
    QTableView m_grade;
};

Campo campoDeFormulario(int tamanho = 20)
{
    Campo c;
    c.dono = std::make_unique<QDialog>();
    c.linha = new QLineEdit(c.dono.get());
    auto* rotulo = new QLabel(QStringLiteral("&Nome do Gestor:"), c.dono.get());
    rotulo->setBuddy(c.linha);
    LimitaTamanho(c.linha, tamanho, QStringLiteral("NOME"));
    c.rotulo = QStringLiteral("Nome do Gestor");
    return c;
}

// The field holds `depois` after a text was put into it; a text refused
// (`caracteres` long, 0 when taken) was said once, with the field's size.
void confere(const Campo& campo, int tamanho, const QString& depois, int caracteres, const GravadorMensagens& gravador)
{
    EXPECT_EQ(depois, campo.linha->text());
    if (caracteres == 0) {
        EXPECT_TRUE(gravador.mostradas().isEmpty()) << gravador.textos().join('\n').toStdString();
        return;
    }
    ASSERT_EQ(1, gravador.mostradas().size());
    EXPECT_EQ(IconeMensagem::Erro, gravador.mostradas()[0].icone);
    EXPECT_EQ(QStringLiteral("O texto do campo \"%1\" tem %2 caracteres; o campo aceita no máximo %3.")
                  .arg(campo.rotulo)
                  .arg(caracteres)
                  .arg(tamanho),
              gravador.mostradas()[0].texto);
}

// Tries `prova` on a grid's cell editor and on a form's edit field, each new
// and holding `tamanho` characters, traced by `nome`.
void emCadaCampo(int tamanho, const char* nome, const std::function<void(const Campo&)>& prova)
{
    Grade grade(tamanho);
    for (int tipo = 0; tipo < 2; ++tipo) {
        SCOPED_TRACE(std::string(tipo == 0 ? "grid: " : "form: ") + nome);
        Campo campo = tipo == 0 ? grade.editor() : campoDeFormulario(tamanho);
        ASSERT_NE(nullptr, campo.linha);
        prova(campo);
    }
}

} // namespace

TEST(LimitaTamanho, ATextThatDoesNotFitIsRefusedWholeInTheGridAndTheForms)
{
    Grade grade(20);
    for (int tipo = 0; tipo < 2; ++tipo) {
        Campo campo = tipo == 0 ? grade.editor() : campoDeFormulario();
        ASSERT_NE(nullptr, campo.linha);
        for (const Caso& c : casos) {
            SCOPED_TRACE(std::string(tipo == 0 ? "grid: " : "form: ") + c.nome);
            campo.linha->setText(c.antes);
            if (c.selecionado)
                campo.linha->selectAll();
            GravadorMensagens gravador;
            c.poe(campo.linha, c.posto);
            confere(campo, 20, c.depois, c.caracteres, gravador);
        }
    }
}

namespace {

// A text put into an empty field of 10 characters.
struct Colagem {
    const char* nome;
    QString posto;
    QString depois;    // the field's text afterwards
    int caracteres;    // the length refused, 0 when taken
    int controle = 0;  // the control character it is refused for instead, by its code
};

// Letters followed by their combining accents, as some systems copy them.
const QString JoaoDecomposto = QStringLiteral("Joa\u0303o");
const QString AcaoDecomposto = QStringLiteral("Ac\u0327a\u0303o");

const Colagem colagens[] = {
    // a spreadsheet's cell: its text and one line break
    {"CellWithLf", "0123456789\n", "0123456789", 0},
    {"CellWithCrLf", "0123456789\r\n", "0123456789", 0},
    {"ShortCellWithLf", "abc\n", "abc", 0},
    {"CellTooLong", "01234567890\n", "", 11},
    // one break only, and no other blank, is taken off
    {"TwoBreaks", "abc\n\n", "abc\n", 0},
    {"BlankBeforeTheBreak", "abc \r\n", "abc ", 0},
    {"LeadingBreak", "\nabc", "\nabc", 0},
    // a break within stays, to be refused with the text's other characters
    {"BreakWithin", "a\nb", "a\nb", 0},
    // accents as combining marks are composed before the text is measured
    {"Decomposed", JoaoDecomposto, QStringLiteral("João"), 0},
    {"DecomposedCell", JoaoDecomposto + "\r\n", QStringLiteral("João"), 0},
    {"DecomposedThatFitsComposed", AcaoDecomposto + AcaoDecomposto + "XY", QStringLiteral("AçãoAçãoXY"), 0},
    {"DecomposedTooLong", AcaoDecomposto + AcaoDecomposto + "XYZ", "", 11},
    // a mark with no composed letter stays as it came, to be refused as a character
    {"MarkWithoutComposedLetter", QStringLiteral("x\u0303"), QStringLiteral("x\u0303"), 0},
    // too long with a character the field cannot keep: refused for the character
    {"TwoBreaksTooLong", "5000000000\n\n", "", 0, 10},
    {"TwoCrLfTooLong", "5000000000\r\n\r\n", "", 0, 13},
    {"BreakWithinTooLong", "01234\n56789", "", 0, 10},
    // compatibility characters of Windows-1252 are kept as they are
    {"Ordinal", QStringLiteral("Nº 123"), QStringLiteral("Nº 123"), 0},
    {"FeminineOrdinalCell", QStringLiteral("1ª via\r\n"), QStringLiteral("1ª via"), 0},
    {"Superscript", QStringLiteral("m²"), QStringLiteral("m²"), 0},
};

struct Via {
    const char* nome;
    std::function<void(QLineEdit*, const QString&)> poe;
};
const Via vias[] = {{"Keys", colaPorTeclas}, {"Menu", colaPeloMenu}, {"Drop", soltaArrastado}};

} // namespace

// A value copied from a spreadsheet's cell comes with a line break at its
// end; pasted or dropped into a one-line field, in a grid's cell editor and a
// form's edit field alike, the field takes the value without it. Accents that
// come as combining marks are one letter each with theirs.
TEST(LimitaTamanho, APasteLosesTheLineBreakAtItsEndAndIsComposedInTheGridAndTheForms)
{
    Grade grade(10);
    for (int tipo = 0; tipo < 2; ++tipo) {
        Campo campo = tipo == 0 ? grade.editor() : campoDeFormulario(10);
        ASSERT_NE(nullptr, campo.linha);
        for (const Via& via : vias) {
            for (const Colagem& c : colagens) {
                SCOPED_TRACE(std::string(tipo == 0 ? "grid: " : "form: ") + via.nome + ": " + c.nome);
                campo.linha->clear();
                GravadorMensagens gravador;
                via.poe(campo.linha, c.posto);
                if (c.controle == 0) {
                    confere(campo, 10, c.depois, c.caracteres, gravador);
                    continue;
                }
                EXPECT_EQ(c.depois, campo.linha->text());
                EXPECT_EQ(QStringList{QStringLiteral("Atenção | O campo \"%1\" contém um caractere que não pode ser "
                                                     "gravado: código %2 (caractere de controle).\n"
                                                     "Retire-o e tente novamente.")
                                          .arg(campo.rotulo)
                                          .arg(c.controle)},
                          gravador.textos());
            }
        }
        // Typed as a letter and then its mark, the accent joins the letter.
        SCOPED_TRACE(tipo == 0 ? "grid: typed" : "form: typed");
        campo.linha->clear();
        digita(campo.linha, JoaoDecomposto);
        EXPECT_EQ(QStringLiteral("João"), campo.linha->text());
    }
}

namespace {

// A text put into a field of `tamanho` characters: typed key by key or set
// by the program into an empty field, or pasted.
struct TextoPosto {
    const char* nome;
    int tamanho;
    QString posto;
    QString depois;      // the field's text afterwards
    int caracteres = 0;  // the length refused, 0 when taken
};

// Keys typed one by one.
const TextoPosto digitacoes[] = {
    // an accent typed after its letter in the field's last free position joins it
    {"MarkInTheLastPosition", 2, QStringLiteral("PE\u0301"), QStringLiteral("PÉ")},
    {"MarkAtTheTenthCharacter", 10, QStringLiteral("123456789A\u0301"), QStringLiteral("123456789Á")},
    {"MarkThatFits", 10, JoaoDecomposto, QStringLiteral("João")},
    // what would make the field longer stops as typing does, without a word
    {"LetterPastTheSize", 2, QStringLiteral("PEX"), QStringLiteral("PE")},
    {"LetterAfterAJoinedMark", 2, QStringLiteral("PE\u0301X"), QStringLiteral("PÉ")},
    {"MarkWithoutComposedLetterPastTheSize", 2, QStringLiteral("PX\u0303"), QStringLiteral("PX")},
    // compatibility characters of Windows-1252 are kept as typed
    {"Ordinal", 10, QStringLiteral("Nº 123"), QStringLiteral("Nº 123")},
    {"FeminineOrdinal", 10, QStringLiteral("1ª via"), QStringLiteral("1ª via")},
    {"Superscript", 10, QStringLiteral("m²"), QStringLiteral("m²")},
};

void desfaz(QLineEdit* e)
{
    QKeyEvent tecla(QEvent::KeyPress, Qt::Key_Z, Qt::ControlModifier);
    QCoreApplication::sendEvent(e, &tecla);
}

} // namespace

// Typing stops at the field's size measured on the text as the field keeps
// it: an accent typed as a combining mark after the letter in the last free
// position makes no more characters, and joins the letter.
TEST(LimitaTamanho, ATypedAccentJoinsItsLetterInTheLastFreePositionInTheGridAndTheForms)
{
    for (const TextoPosto& c : digitacoes)
        emCadaCampo(c.tamanho, c.nome, [&](const Campo& campo) {
            GravadorMensagens gravador;
            digita(campo.linha, c.posto);
            confere(campo, c.tamanho, c.depois, 0, gravador);
        });
}

// An accent joined to its letter is an edit of the field like the typing
// before it: the field is modified, and undo goes back through it.
TEST(LimitaTamanho, AnAccentJoinedToItsLetterKeepsTheFieldsUndoHistoryInTheGridAndTheForms)
{
    Grade grade(10);
    for (int tipo = 0; tipo < 2; ++tipo) {
        SCOPED_TRACE(tipo == 0 ? "grid" : "form");
        Campo campo = tipo == 0 ? grade.editor() : campoDeFormulario(10);
        ASSERT_NE(nullptr, campo.linha);
        digita(campo.linha, QStringLiteral("Joa\u0303"));
        EXPECT_EQ(QStringLiteral("Joã"), campo.linha->text());
        EXPECT_TRUE(campo.linha->isModified());
        desfaz(campo.linha);
        EXPECT_EQ(QStringLiteral("Joa"), campo.linha->text());
        EXPECT_TRUE(campo.linha->isModified());
        desfaz(campo.linha);
        EXPECT_EQ(QString(), campo.linha->text());
        EXPECT_FALSE(campo.linha->isModified());
    }
}

namespace {

// One key whose text is all of `texto`.
void tecla(QLineEdit* e, const QString& texto)
{
    QKeyEvent tecla(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, texto);
    QCoreApplication::sendEvent(e, &tecla);
}

// `texto` committed by an input method at once.
void comete(QLineEdit* e, const QString& texto)
{
    QInputMethodEvent entrada;
    entrada.setCommitString(texto);
    QCoreApplication::sendEvent(e, &entrada);
}

// Texts typed, each by one key or one input method's commit, into a field of
// `tamanho` characters holding `antes`, with `selecao` selected (its first
// position, and how far the cursor is from it).
struct Escrita {
    const char* nome;
    std::function<void(QLineEdit*, const QString&)> poe;
    int tamanho;
    QString antes;
    QPoint selecao;
    QStringList postos;
    QString depois;  // the field's text afterwards
};

const QPoint semSelecao(-1, 0);
const QString PEXY = QStringLiteral("PEXY");
const QString Agudo = QStringLiteral("\u0301");  // the combining acute accent

const Escrita escritas[] = {
    // an input method's commit is typed: composed with the text before it,
    // in the field's last free position too
    {"CommittedMarkInTheLastPosition", comete, 2, "P", semSelecao, {"E", Agudo}, QStringLiteral("PÉ")},
    {"CommittedLetterAndMarkInTheLastPosition", comete, 2, "P", semSelecao, {"E" + Agudo}, QStringLiteral("PÉ")},
    {"CommittedDecomposedWord", comete, 10, "", semSelecao, {JoaoDecomposto}, QStringLiteral("João")},
    {"CommitThatFillsTheField", comete, 4, "PE", semSelecao, {"XY"}, PEXY},
    // a commit that would make the field longer is refused whole, without a word
    {"CommitPastTheSize", comete, 4, "PE", semSelecao, {"XYZ"}, "PE"},
    {"CommittedMarkWithoutComposedLetterPastTheSize", comete, 2, "P", semSelecao, {QStringLiteral("X\u0303")}, "P"},
    // what is typed over a selection replaces it, the cursor at either end of it
    {"KeysOverTheSelection", tecla, 4, PEXY, QPoint(2, 2), {"E", Agudo}, QStringLiteral("PEÉ")},
    {"KeysOverTheSelectionFromItsEnd", tecla, 4, PEXY, QPoint(4, -2), {"E", Agudo}, QStringLiteral("PEÉ")},
    {"LetterAndMarkInOneKeyOverTheSelection", tecla, 4, PEXY, QPoint(2, 2), {"E" + Agudo}, QStringLiteral("PEÉ")},
    {"MarkOverTheSelectionJoinsTheLetterBeforeIt", tecla, 4, PEXY, QPoint(2, 2), {Agudo}, QStringLiteral("PÉ")},
    {"CommitsOverTheSelection", comete, 4, PEXY, QPoint(4, -2), {"E", Agudo}, QStringLiteral("PEÉ")},
    {"LetterAndMarkInOneCommitOverTheSelection", comete, 4, PEXY, QPoint(2, 2), {"E" + Agudo}, QStringLiteral("PEÉ")},
    {"KeyOverTheSelectionPastTheSize", tecla, 4, PEXY, QPoint(2, 2), {"ABC"}, PEXY},
};

} // namespace

// What an input method commits goes in as typed keys do, and what is typed
// over a selection takes its place.
TEST(LimitaTamanho, ACommitOrAKeyIsComposedMeasuredAndReplacesTheSelectionInTheGridAndTheForms)
{
    for (const Escrita& c : escritas)
        emCadaCampo(c.tamanho, c.nome, [&](const Campo& campo) {
            campo.linha->setText(c.antes);
            if (c.selecao != semSelecao)
                campo.linha->setSelection(c.selecao.x(), c.selecao.y());
            GravadorMensagens gravador;
            for (const QString& posto : c.postos)
                c.poe(campo.linha, posto);
            confere(campo, c.tamanho, c.depois, 0, gravador);
        });
}

namespace {

// Texts the program sets.
const TextoPosto definidos[] = {
    // composed before it is cut to the field's size
    {"DecomposedInTheLastPosition", 4, "Cafe" + Agudo, QStringLiteral("Café")},
    {"DecomposedLongerThanTheField", 4, JoaoDecomposto, QStringLiteral("João")},
    {"Decomposed", 10, JoaoDecomposto, QStringLiteral("João")},
    {"DecomposedTooLong", 4, QStringLiteral("Joa\u0303ozinho"), QStringLiteral("João")},
    {"TooLong", 4, QStringLiteral("Cafeteria"), QStringLiteral("Cafe")},
    // a mark with no composed letter stays
    {"MarkWithoutComposedLetter", 4, QStringLiteral("x\u0303"), QStringLiteral("x\u0303")},
};

} // namespace

// A text the program sets into a field is kept as typed text is: composed,
// and then cut to the field's size.
TEST(LimitaTamanho, ATextSetIntoAFieldIsComposedBeforeItIsCutInTheGridAndTheForms)
{
    for (const TextoPosto& c : definidos)
        emCadaCampo(c.tamanho, c.nome, [&](const Campo& campo) {
            GravadorMensagens gravador;
            campo.linha->setText(c.posto);
            confere(campo, c.tamanho, c.depois, 0, gravador);
        });
}

namespace {

// Pastes by the mouse's middle button of the selection clipboard into a
// field holding "PEXY", with "XY" selected from the pointer, where the
// button's press left the cursor, to the end.
const TextoPosto colagensDoMeio[] = {
    {"Decomposed", 6, "E" + Agudo, QStringLiteral("PEÉXY")},
    {"DecomposedCell", 6, "E" + Agudo + "\r\n", QStringLiteral("PEÉXY")},
    {"MarkJoinsTheLetterAtThePointer", 6, Agudo, QStringLiteral("PÉXY")},
    {"TooLongBesideTheSelection", 5, "A" + Agudo + "B", PEXY, 6},
};

// Runs the current test again in a process of its own on an X server of its
// own, whose platform has the selection clipboard the tests' platform lacks.
void rodaComSelecao()
{
    ASSERT_TRUE(qEnvironmentVariableIsEmpty("VIVEZ_TESTE_SELECAO"))
        << "no selection clipboard on " << QGuiApplication::platformName().toStdString();
    const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("xvfb-run"));
    if (xvfb.isEmpty())
        GTEST_SKIP() << "no selection clipboard here, and no xvfb-run to have one";
    const ::testing::TestInfo* teste = ::testing::UnitTest::GetInstance()->current_test_info();
    QProcess p;
    QProcessEnvironment amb = QProcessEnvironment::systemEnvironment();
    amb.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    amb.insert(QStringLiteral("VIVEZ_TESTE_SELECAO"), QStringLiteral("1"));
    p.setProcessEnvironment(amb);
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(xvfb, {QStringLiteral("-a"), QCoreApplication::applicationFilePath(),
                   QStringLiteral("--gtest_filter=%1.%2").arg(teste->test_suite_name(), teste->name())});
    ASSERT_TRUE(p.waitForFinished(300000));
    const QString saida = QString::fromUtf8(p.readAll());
    EXPECT_EQ(0, p.exitCode()) << saida.toStdString();
    EXPECT_TRUE(saida.contains(QLatin1String("[  PASSED  ] 1 test."))) << saida.toStdString();
}

} // namespace

// A paste by the mouse's middle button goes in where the pointer is, beside
// the field's selection, composed and measured as any paste.
TEST(LimitaTamanho, AMiddleButtonPasteIsComposedAtThePointerInTheGridAndTheForms)
{
    if (!QGuiApplication::clipboard()->supportsSelection()) {
        rodaComSelecao();
        return;
    }
    for (const TextoPosto& c : colagensDoMeio)
        emCadaCampo(c.tamanho, c.nome, [&](const Campo& campo) {
            campo.linha->setText(PEXY);
            campo.linha->setSelection(4, -2);
            QGuiApplication::clipboard()->setText(c.posto, QClipboard::Selection);
            const QPointF ponteiro(2, 2);
            QMouseEvent solta(QEvent::MouseButtonRelease, ponteiro, campo.linha->mapToGlobal(ponteiro),
                              Qt::MiddleButton, Qt::NoButton, Qt::NoModifier);
            GravadorMensagens gravador;
            QCoreApplication::sendEvent(campo.linha, &solta);
            confere(campo, c.tamanho, c.depois, c.caracteres, gravador);
        });
}

// Destroying a field sends it events while it is no longer a line edit (the
// focus leaves it, and it is told it goes). The
// field's filter never acts on it then: here a paste of a text too long for
// the field, sent to it while its destruction has begun, is not measured
// against it (that would read a field that is half gone) and says nothing.
TEST(LimitaTamanho, AFieldBeingDestroyedIsNotReadByItsFilter)
{
    // Once the field is no line edit any more, pastes into it what it cannot hold.
    class Destruicao : public QObject {
    public:
        bool eventFilter(QObject* o, QEvent* e) override
        {
            if (!m_colando && !qobject_cast<QLineEdit*>(o) && o->isWidgetType()) {
                m_colando = true;
                ++eventos;
                QGuiApplication::clipboard()->setText(QString(30, u'C'));
                QKeyEvent tecla(QEvent::KeyPress, Qt::Key_V, Qt::ControlModifier);
                QCoreApplication::sendEvent(o, &tecla);
                m_colando = false;
            }
            return false;
        }
        int eventos = 0;

    private:
        bool m_colando = false;
    };
    Campo campo = campoDeFormulario();
    Destruicao destruicao;
    campo.linha->installEventFilter(&destruicao);  // before the field's own filter
    campo.dono->show();
    campo.dono->activateWindow();
    QCoreApplication::processEvents();
    campo.linha->setFocus();
    QCoreApplication::processEvents();
    ASSERT_EQ(campo.linha, QApplication::focusWidget());
    GravadorMensagens gravador;
    delete campo.linha;  // the focus leaves it as it goes
    EXPECT_GT(destruicao.eventos, 0);
    EXPECT_TRUE(gravador.mostradas().isEmpty()) << gravador.textos().join('\n').toStdString();
}
