#include "platform/DataSetModel.h"
#include "common/ValoresLegiveis.h"
#include "platform/Locale.h"
#include "platform/Mensagens.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTableView>
#include <gtest/gtest.h>
#include <memory>

using namespace vivez;

namespace {

class ModeloTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        cds.AddField("CODIGO", FieldType::Integer).SetDisplayLabel("COD");
        cds.AddField("NOME", FieldType::String, 20);
        cds.AddField("INTERNO", FieldType::Integer).SetVisible(false);
        cds.AddField("DATA", FieldType::Date);
        cds.CreateDataSet();
        cds.AppendRecord({1, "Ana", 9, QDate(2013, 1, 2)});
        cds.AppendRecord({2, "Bia", 9, QVariant()});
        cds.AppendRecord({3, "Caio", 9, QDate(2013, 3, 4)});
        cds.MergeChangeLog();
        cds.First();
    }

    QString texto(int linha, int coluna) { return modelo.data(modelo.index(linha, coluna)).toString(); }

    ClientDataSet cds;
    DataSetModel modelo{&cds};
};

} // namespace

TEST_F(ModeloTest, ShowsVisibleFieldsUnderTheirLabels)
{
    EXPECT_EQ(3, modelo.rowCount());
    ASSERT_EQ(3, modelo.columnCount());
    EXPECT_EQ("COD", modelo.headerData(0, Qt::Horizontal).toString());
    EXPECT_EQ("NOME", modelo.headerData(1, Qt::Horizontal).toString());
    EXPECT_EQ("DATA", modelo.headerData(2, Qt::Horizontal).toString());
    EXPECT_EQ(2, modelo.colunaDoCampo("data"));
    EXPECT_EQ(-1, modelo.colunaDoCampo("INTERNO"));
    EXPECT_EQ("02/01/2013", texto(0, 2));
    EXPECT_EQ("", texto(1, 2));
    EXPECT_EQ(QDate(2013, 3, 4), modelo.data(modelo.index(2, 2), Qt::EditRole).toDate());

    // a display handler reads the other fields of the row it shows
    cds.FieldByName("NOME").OnGetText = [](const Field& f) {
        return f.DataSet().FieldByName("CODIGO").AsString() + "-" + f.AsString();
    };
    EXPECT_EQ("3-Caio", texto(2, 1));
    EXPECT_EQ(1, cds.FieldByName("CODIGO").AsInteger()); // the current record did not move
}

TEST_F(ModeloTest, FollowsSortAndFilter)
{
    cds.AddIndex("desc", "CODIGO", ixDescending);
    cds.SetIndexName("desc");
    EXPECT_EQ("Caio", texto(0, 1));
    cds.SetFilter([](ClientDataSet& d) { return d.FieldByName("NOME").AsString() != "Bia"; });
    cds.SetFiltered(true);
    EXPECT_EQ(2, modelo.rowCount());
    EXPECT_EQ("Ana", texto(1, 1));
}

TEST_F(ModeloTest, EditingACellPostsTheRecord)
{
    ASSERT_TRUE(modelo.flags(modelo.index(1, 1)) & Qt::ItemIsEditable);
    EXPECT_TRUE(modelo.setData(modelo.index(1, 1), "Beatriz"));
    EXPECT_EQ(DataSetState::Browse, cds.State());
    EXPECT_EQ(2, cds.RecNo());
    EXPECT_EQ("Beatriz", cds.FieldByName("NOME").AsString());
    EXPECT_EQ(1, cds.ChangeCount());

    GravadorMensagens gravador;
    EXPECT_FALSE(modelo.setData(modelo.index(0, 2), "31/02/2013"));
    ASSERT_EQ(1, gravador.mostradas().size());
    EXPECT_EQ(QStringLiteral("'31/02/2013' não é uma data válida"), gravador.mostradas()[0].texto);
    EXPECT_EQ(DataSetState::Browse, cds.State());
    EXPECT_EQ(QDate(2013, 1, 2), cds.FieldByName("DATA").AsDate());

    cds.FieldByName("NOME").SetReadOnly(true);
    EXPECT_FALSE(modelo.flags(modelo.index(0, 1)) & Qt::ItemIsEditable);
}

// What cannot be kept as typed is refused before the record is touched: a
// control character with the forms' warning, a text longer than its field
// with the dataset's error.
TEST_F(ModeloTest, ACellTakesNoTextItCannotKeep)
{
    cds.Close();
    cds.AddField("OBS", FieldType::Memo).SetDisplayLabel("Observação");
    cds.FieldByName("NOME").SetDisplayLabel("Nome");
    cds.CreateDataSet();
    cds.AppendRecord({1, "Ana", 9, QVariant(), "linha 1"});
    cds.MergeChangeLog();
    const QModelIndex nome = modelo.index(0, modelo.colunaDoCampo("NOME"));
    const QModelIndex obs = modelo.index(0, modelo.colunaDoCampo("OBS"));
    struct Caso {
        QModelIndex celula;
        QString digitado;
        const char* mensagem;  // "" when taken
        QString guardado = {}; // what is kept when taken, if not what was typed
    };
    const Caso casos[] = {
        {nome, QStringLiteral("CONV\x01ITE"),
         "Atenção | O campo \"Nome\" contém um caractere que não pode ser gravado: código 1 (caractere de controle).\n"
         "Retire-o e tente novamente."},
        {nome, QStringLiteral("A\tB"),
         "Atenção | O campo \"Nome\" contém um caractere que não pode ser gravado: código 9 (caractere de controle).\n"
         "Retire-o e tente novamente."},
        {obs, QStringLiteral("linha 1\x1Flinha 2"),
         "Atenção | O campo \"Observação\" contém um caractere que não pode ser gravado: código 31 (caractere de "
         "controle).\nRetire-o e tente novamente."},
        {nome, QString(21, u'x'), "O texto do campo \"Nome\" tem 21 caracteres; o campo aceita no máximo 20."},
        // what the forms refuse: DEL, the C1 controls, a character with no Windows-1252 byte
        {nome, QStringLiteral("AB\u007F"),
         "Atenção | O campo \"Nome\" contém um caractere que não pode ser gravado: código 127 (caractere de controle).\n"
         "Retire-o e tente novamente."},
        {obs, QStringLiteral("linha\u0085nova"),
         "Atenção | O campo \"Observação\" contém um caractere que não pode ser gravado: código 133 (caractere de "
         "controle).\nRetire-o e tente novamente."},
        {nome, QStringLiteral("Ana ") + QString::fromUcs4(U"\U0001F600"),
         "Atenção | O campo \"Nome\" contém um caractere que não pode ser gravado: \"\U0001F600\".\n"
         "Retire-o e tente novamente."},
        {obs, QStringLiteral("Ana \u4E2D"),
         "Atenção | O campo \"Observação\" contém um caractere que não pode ser gravado: \"\u4E2D\".\n"
         "Retire-o e tente novamente."},
        // what Windows-1252 holds is taken
        {nome, QStringLiteral("Ação – “€”"), ""},
        // a memo keeps its line breaks and tabs
        {obs, QStringLiteral("linha 1\r\n\tlinha 2"), ""},
        {nome, QString(20, u'x'), ""},
        // accents typed as combining marks are composed before the text is
        // measured and checked, and kept composed
        {nome, QStringLiteral("Joa\u0303o"), "", QStringLiteral("João")},
        {nome, QString(16, u'x') + QStringLiteral("Joa\u0303o"), "", QString(16, u'x') + QStringLiteral("João")},
        {obs, QStringLiteral("Ac\u0327a\u0303o\r\nfeita"), "", QStringLiteral("Ação\r\nfeita")},
        // compatibility characters of Windows-1252 are kept as typed
        {nome, QStringLiteral("Nº 123"), ""},
        {nome, QStringLiteral("1ª via"), ""},
        {obs, QStringLiteral("área em m²"), ""},
        // a mark with no composed letter has no Windows-1252 byte
        {nome, QStringLiteral("x\u0303"),
         "Atenção | O campo \"Nome\" contém um caractere que não pode ser gravado: \"\u0303\".\n"
         "Retire-o e tente novamente."},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.digitado.left(30).toStdString());
        GravadorMensagens gravador;
        const QVariant antes = c.celula.data(Qt::EditRole);
        const bool aceito = QString::fromUtf8(c.mensagem).isEmpty();
        EXPECT_EQ(aceito, modelo.setData(c.celula, c.digitado));
        EXPECT_EQ(DataSetState::Browse, cds.State());
        if (aceito) {
            EXPECT_TRUE(gravador.mostradas().isEmpty());
            EXPECT_EQ(c.guardado.isEmpty() ? c.digitado : c.guardado, c.celula.data(Qt::EditRole).toString());
            continue;
        }
        EXPECT_EQ(antes, c.celula.data(Qt::EditRole));
        ASSERT_EQ(1, gravador.mostradas().size());
        const Mensagem& m = gravador.mostradas()[0];
        if (m.icone == IconeMensagem::Aviso)
            EXPECT_EQ(QString::fromUtf8(c.mensagem), m.titulo + " | " + m.texto);
        else
            EXPECT_EQ(QString::fromUtf8(c.mensagem), m.texto);
    }
    EXPECT_EQ(1, cds.ChangeCount());  // the one record, by the edits taken
}

// The cell's editor stops at the field's size, as the forms' edit fields do,
// through the grid's own delegate or one that draws the cells its own way.
TEST_F(ModeloTest, ACellEditorStopsAtItsFieldsSize)
{
    QTableView grade;
    modelo.acompanha(&grade);
    auto* editor = qobject_cast<EditorCelulas*>(grade.itemDelegate());
    ASSERT_NE(nullptr, editor);
    // how many of 30 characters typed the editor of `coluna` takes; -1 when it is no line of text
    const auto maximo = [&](QAbstractItemDelegate* d, int coluna) {
        std::unique_ptr<QWidget> w(d->createEditor(grade.viewport(), QStyleOptionViewItem(), modelo.index(0, coluna)));
        auto* linha = qobject_cast<QLineEdit*>(w.get());
        if (!linha)
            return -1;
        for (int i = 0; i < 30; ++i) {
            QKeyEvent tecla(QEvent::KeyPress, Qt::Key_C, Qt::NoModifier, QStringLiteral("C"));
            QCoreApplication::sendEvent(linha, &tecla);
        }
        return int(linha->text().size());
    };
    EXPECT_EQ(20, maximo(editor, modelo.colunaDoCampo("NOME")));
    EXPECT_EQ(-1, maximo(editor, modelo.colunaDoCampo("CODIGO")));  // a number is no line of text

    class Desenho : public EditorCelulas {};
    Desenho desenho;
    grade.setItemDelegate(&desenho);
    modelo.acompanha(&grade);  // a delegate a form chose stays
    EXPECT_EQ(&desenho, grade.itemDelegate());
    EXPECT_EQ(20, maximo(&desenho, modelo.colunaDoCampo("NOME")));
    grade.setItemDelegate(nullptr);
}

TEST_F(ModeloTest, GridAndDatasetShareTheCurrentRow)
{
    QTableView grade;
    modelo.acompanha(&grade);
    EXPECT_EQ(0, grade.currentIndex().row());

    cds.Last();
    EXPECT_EQ(2, grade.currentIndex().row());

    grade.setCurrentIndex(modelo.index(1, 1));
    EXPECT_EQ(2, cds.RecNo());

    // after a change of order the grid still shows the same record
    cds.SetIndexFieldNames("NOME");
    cds.AddIndex("desc", "NOME", ixDescending);
    cds.SetIndexName("desc");
    EXPECT_EQ("Bia", cds.FieldByName("NOME").AsString());
    EXPECT_EQ(cds.RecNo() - 1, grade.currentIndex().row());

    cds.Close();
    EXPECT_EQ(0, modelo.rowCount());
    EXPECT_FALSE(grade.currentIndex().isValid());
}

// A form's dataset member goes before the grid (a child widget) that shows it.
TEST(DataSetModel, OutlivesItsDataset)
{
    QTableView grade;
    DataSetModel* modelo = nullptr;
    {
        ClientDataSet cds;
        cds.AddField("N", FieldType::Integer);
        cds.CreateDataSet();
        cds.AppendRecord({1});
        modelo = new DataSetModel(&cds, &grade);
        modelo->acompanha(&grade);
        EXPECT_EQ(1, modelo->rowCount());
    }
    EXPECT_EQ(nullptr, modelo->DataSet());
    EXPECT_EQ(0, modelo->rowCount());
    EXPECT_FALSE(modelo->data(modelo->index(0, 0)).isValid());
}

TEST(ModeloValores, AnAmountIsShownAndEditedWithTheLocaleSeparator)
{
    ClientDataSet cds;
    cds.AddField("VALOR", FieldType::Bcd, 2);
    cds.CreateDataSet();
    cds.AppendRecord({QVariant::fromValue(Dinheiro::DeEscalado(123450, 2))});
    cds.AppendRecord({QVariant()});
    DataSetModel modelo{&cds};
    struct Caso { QChar separador; const char* mostrado; const char* digitado; Dinheiro gravado; };
    const Caso casos[] = {
        {u',', "1234,5", "1.234,56", Dinheiro::DeEscalado(123456, 2)},
        {u'.', "1234.56", "-1,000.5", Dinheiro::DeEscalado(-10005, 1)},
    };
    for (const Caso& c : casos) {
        fixaSeparadorDecimal(c.separador);
        const QModelIndex i = modelo.index(0, 0);
        EXPECT_EQ(c.mostrado, modelo.data(i).toString());
        EXPECT_EQ(c.mostrado, modelo.data(i, Qt::EditRole).toString());
        ASSERT_TRUE(modelo.setData(i, QString::fromLatin1(c.digitado)));
        EXPECT_EQ(c.gravado, cds.FieldByName("VALOR").AsDinheiro());
    }
    EXPECT_TRUE(modelo.data(modelo.index(1, 0), Qt::EditRole).isNull());
    // the amount is never rounded nor read with its separator misplaced
    fixaSeparadorDecimal(u',');
    GravadorMensagens gravador;
    for (const char* recusado : {"12a", "1.234,565", "1.5", "1e5"}) {
        EXPECT_FALSE(modelo.setData(modelo.index(0, 0), QString::fromLatin1(recusado))) << recusado;
        EXPECT_EQ(Dinheiro::DeEscalado(-10005, 1), cds.FieldByName("VALOR").AsDinheiro()) << recusado;
    }
    EXPECT_EQ(4, gravador.mostradas().size());
    fixaSeparadorDecimal(QChar());
}
