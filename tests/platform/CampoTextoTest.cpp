// A text put into a field that holds 20 characters, in a grid's cell editor
// and in a form's edit field alike: typing stops at the size, and what is
// pasted or dropped that would not fit is refused whole, with the field's size
// said, never cut.
#include "platform/CampoTexto.h"
#include "platform/DataSetModel.h"
#include "platform/Mensagens.h"

#include <QAction>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDialog>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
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

Campo campoDeFormulario()
{
    Campo c;
    c.dono = std::make_unique<QDialog>();
    c.linha = new QLineEdit(c.dono.get());
    auto* rotulo = new QLabel(QStringLiteral("&Nome do Gestor:"), c.dono.get());
    rotulo->setBuddy(c.linha);
    LimitaTamanho(c.linha, 20, QStringLiteral("NOME"));
    c.rotulo = QStringLiteral("Nome do Gestor");
    return c;
}

} // namespace

TEST(LimitaTamanho, ATextThatDoesNotFitIsRefusedWholeInTheGridAndTheForms)
{
    ClientDataSet cds;
    cds.AddField("NOME", FieldType::String, 20).SetDisplayLabel("Nome");
    cds.CreateDataSet();
    cds.AppendRecord({"Ana"});
    DataSetModel modelo(&cds);
    QTableView grade;
    for (int tipo = 0; tipo < 2; ++tipo) {
        Campo campo = tipo == 0 ? editorDaGrade(cds, modelo, grade) : campoDeFormulario();
        ASSERT_NE(nullptr, campo.linha);
        for (const Caso& c : casos) {
            SCOPED_TRACE(std::string(tipo == 0 ? "grid: " : "form: ") + c.nome);
            campo.linha->setText(c.antes);
            if (c.selecionado)
                campo.linha->selectAll();
            GravadorMensagens gravador;
            c.poe(campo.linha, c.posto);
            EXPECT_EQ(c.depois, campo.linha->text());
            if (c.caracteres == 0) {
                EXPECT_TRUE(gravador.mostradas().isEmpty());
                continue;
            }
            ASSERT_EQ(1, gravador.mostradas().size());
            EXPECT_EQ(IconeMensagem::Erro, gravador.mostradas()[0].icone);
            EXPECT_EQ(QStringLiteral("O texto do campo \"%1\" tem %2 caracteres; o campo aceita no máximo 20.")
                          .arg(campo.rotulo)
                          .arg(c.caracteres),
                      gravador.mostradas()[0].texto);
        }
    }
}
