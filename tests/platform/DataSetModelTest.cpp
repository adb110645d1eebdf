#include "platform/DataSetModel.h"
#include "common/ValoresLegiveis.h"
#include "platform/Locale.h"
#include "platform/Mensagens.h"

#include <QTableView>
#include <gtest/gtest.h>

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
