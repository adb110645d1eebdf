/*
 * Tests the list picker TFLista and the embedded lists behind it. ListaTeste builds a temporary
 * program folder whose VURN.INI points the base-data path into VURN_8/, creates VURN_8/TABDEF/ as
 * the folder that list files live in, and fixes the program folder there for the test. Lists "08",
 * "03" and "01" are written into that folder on demand by GaranteListaEmbutida and checked against
 * LinhasEmbutidas. Lists "11" and "15" read VIVEZ_RECEITAORC_2013.XML, which only
 * escreveReceitaOrc writes. Each test drives the form by setting edit texts, sending keys and
 * clicking buttons, then reads the filtered rows from cdsDados.
 */
#include "common/AoMostrar.h"
#include "common/ValoresLegiveis.h"
#include "data/Configuracao.h"
#include "platform/ClientDataSet.h"
#include "platform/Mensagens.h"
#include "registrations/ULista.h"
#include "ui/ListaListrada.h"
#include "ui/UFundo.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace vivez;

namespace {

// A program folder whose VURN.INI points the court-tables folder into a
// temporary folder.
class ListaTeste : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(programa.isValid());
        // raiz ends in a slash, so TABDEF/ can be appended to it directly below.
        const QString raiz = programa.path() + "/VURN_8/";
        QFile ini(programa.path() + "/VURN.INI");
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        // Ano=2013 is the year that every list file name here ends with (…_2013.XML). The lines
        // end in CRLF.
        ini.write(("[VURN]\r\nAno=2013\r\nCaminho_Base_Dados=" + raiz + "\r\n").toUtf8());
        ini.close();
        tabelas = raiz + "TABDEF/";
        // mkpath creates both VURN_8 and TABDEF in one call.
        ASSERT_TRUE(QDir().mkpath(tabelas));
        // Done last, once VURN.INI and the folders exist under the temporary path.
        FixaPastaPrograma(programa.path());
    }
    // An empty path unfixes the program folder, so later tests do not see this one after
    // QTemporaryDir deletes it.
    void TearDown() override { FixaPastaPrograma({}); }

    // A list file as the court publishes it: columns in its own order, one the
    // program does not read, values padded with blanks.
    void escreveReceitaOrc(const QList<QStringList>& linhas)
    {
        // The fields are declared as TIPO, CODIGO, NIVEL and DESCRICAO, an order and set unlike
        // the two-column embedded lists. TIPO holds one character.
        QByteArray xml = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\" standalone=\"yes\"?>"
                         "<DATAPACKET Version=\"2.0\"><METADATA><FIELDS>"
                         "<FIELD attrname=\"TIPO\" fieldtype=\"string\" WIDTH=\"1\"/>"
                         "<FIELD attrname=\"CODIGO\" fieldtype=\"string\" WIDTH=\"20\"/>"
                         "<FIELD attrname=\"NIVEL\" fieldtype=\"i4\"/>"
                         "<FIELD attrname=\"DESCRICAO\" fieldtype=\"string\" WIDTH=\"200\"/>"
                         "</FIELDS><PARAMS/></METADATA><ROWDATA>";
        // Each entry is (code, description, type). Codes get three trailing blanks that the
        // expected codes in the tests lack, and NIVEL is always 3. Texts are written as Latin-1 to
        // match the declared ISO-8859-1.
        for (const QStringList& l : linhas)
            xml += "<ROW TIPO=\"" + l[2].toLatin1() + "\" CODIGO=\"" + l[0].toLatin1() + "   \" NIVEL=\"3\" DESCRICAO=\""
                 + l[1].toLatin1() + "\"/>";
        xml += "</ROWDATA></DATAPACKET>";
        // Overwrites any earlier file; it is closed when f goes out of scope.
        QFile f(tabelas + "VIVEZ_RECEITAORC_2013.XML");
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(xml);
    }

    // Walks from the first row to the end collecting CODIGO, so the cursor is left past the last
    // row.
    static QStringList codigos(ClientDataSet& cds)
    {
        QStringList r;
        for (cds.First(); !cds.Eof(); cds.Next())
            r << cds.FieldByName("CODIGO").AsString();
        return r;
    }

    QTemporaryDir programa;
    QString tabelas;
};

// Sends only a key press, with no release, straight to the widget.
void tecla(QWidget* w, int k)
{
    QKeyEvent e(QEvent::KeyPress, k, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

} // namespace

// For each embedded list, the file must not exist beforehand. GaranteListaEmbutida writes it and
// returns its path. Read back, the file has only CODIGO and DESCRICAO, both fixed-char of size
// 256, with the same rows in the same order as LinhasEmbutidas.
TEST_F(ListaTeste, WrittenListsAreReadBackRowForRow)
{
    struct Caso {
        QString lista;
        QString arquivo;
        int linhas;
        QString codigo;      // a row to look at
        QString descricao;
    };
    const Caso casos[] = {
        {"08", "VIVEZ_RECEITAEXT_2013.XML", 26, "10000067", "Consignações – INSS (Educação – demais)"},
        {"03", "VIVEZ_DESPESAEXT_2013.XML", 26, "20000070", "Consignações - Previdência Própria (Saúde)"},
        {"01", "VIVEZ_FONTE_RECURSO_2013.XML", 23, "22", "Recursos do Programa Dinheiro Direto na Escola – PDDE"},
    };
    for (const Caso& c : casos) {
        EXPECT_FALSE(QFile::exists(tabelas + c.arquivo));
        EXPECT_EQ(tabelas + c.arquivo, GaranteListaEmbutida(c.lista));
        ClientDataSet cds;
        cds.LoadFromFile(tabelas + c.arquivo);
        ASSERT_EQ(2, cds.FieldCount());
        for (const char* nome : {"CODIGO", "DESCRICAO"}) {
            EXPECT_EQ(FieldType::FixedChar, cds.FieldByName(nome).DataType());
            EXPECT_EQ(256, cds.FieldByName(nome).Size());
        }
        // Pairs are (code, description), compared by position with the rows as read.
        const auto embutidas = LinhasEmbutidas(c.lista);
        ASSERT_EQ(c.linhas, embutidas.size()) << c.lista.toStdString();
        ASSERT_EQ(c.linhas, cds.RecordCount());
        int i = 0;
        for (cds.First(); !cds.Eof(); cds.Next(), ++i) {
            EXPECT_EQ(embutidas[i].first, cds.FieldByName("CODIGO").AsString());
            EXPECT_EQ(embutidas[i].second, cds.FieldByName("DESCRICAO").AsString());
        }
        // The sample descriptions carry accents and en dashes, which must survive the write and
        // read.
        ASSERT_TRUE(cds.Locate("CODIGO", c.codigo));
        EXPECT_EQ(c.descricao, cds.FieldByName("DESCRICAO").AsString());
    }
    // Rows 58, 59 and 75 do not exist; the codes run 51 to 79.
    QStringList receita;
    // Codes 10000051 to 10000079 make 29; without 58, 59 and 75 that leaves the 26 rows that list
    // "08" is expected to have.
    for (const auto& l : LinhasEmbutidas("08"))
        receita << l.first;
    EXPECT_EQ("10000051", receita.first());
    EXPECT_EQ("10000079", receita.last());
    EXPECT_FALSE(receita.contains("10000058") || receita.contains("10000059") || receita.contains("10000075"));
}

// The user's file holds the 26 embedded rows of "08" plus one added row. Seeing 27 rows after
// GaranteListaEmbutida and show means the file was kept as written.
TEST_F(ListaTeste, AnExistingListFileIsNeverOverwritten)
{
    ClientDataSet cds;
    cds.SetData(PacoteEmbutido("08"));
    cds.Append();
    cds.FieldByName("CODIGO").SetAsString("10000099");
    cds.FieldByName("DESCRICAO").SetAsString("Linha do usuário");
    cds.Post();
    cds.SaveToFile(tabelas + "VIVEZ_RECEITAEXT_2013.XML", DataPacketFormat::XML);

    GaranteListaEmbutida("08");
    TFLista f;
    f.LISTA = "08";
    f.show();
    EXPECT_EQ(27, f.cdsDados.RecordCount());
}

TEST_F(ListaTeste, CodeAndDescriptionFilters)
{
    TFLista f;
    f.LISTA = "08";
    f.show();
    ASSERT_EQ(26, f.cdsDados.RecordCount());
    // Showing the picker for an embedded list writes its file if it is missing.
    EXPECT_TRUE(QFile::exists(tabelas + "VIVEZ_RECEITAEXT_2013.XML"));

    // "1000006" keeps exactly the ten codes 10000060 to 10000069.
    f.edCodigo->setText("1000006");   // every change searches
    EXPECT_EQ(QStringList({"10000060", "10000061", "10000062", "10000063", "10000064", "10000065", "10000066",
                           "10000067", "10000068", "10000069"}),
              codigos(f.cdsDados));

    f.edCodigo->clear();
    f.edPesquisa->setText("inss");
    // "inss" is lowercase while the descriptions read INSS, so the match ignores case once Enter
    // applies it.
    EXPECT_EQ(26, f.cdsDados.RecordCount());   // the description edit waits for Enter
    tecla(f.edPesquisa, Qt::Key_Return);
    EXPECT_EQ(QStringList({"10000065", "10000066", "10000067", "10000068", "10000069"}), codigos(f.cdsDados));

    // The code edit wins when both are filled.
    f.edCodigo->setText("1000005");
    // The description is still "inss", yet 7 rows show: codes 51 to 57, of which none matches that
    // description. Only the code filter is applied.
    EXPECT_EQ(7, f.cdsDados.RecordCount());

    // Typed text is plain text: quotes and pattern characters match only themselves.
    GravadorMensagens g;
    // A lone quote, an SQL-like condition, and the % and _ wildcards must each match zero rows in
    // both edits, rather than all rows or an error.
    for (const QString& texto : {QString("'"), QString("' or 1=1 or '"), QString("%S"), QString("_")}) {
        f.edCodigo->setText(texto);
        EXPECT_EQ(0, f.cdsDados.RecordCount()) << texto.toStdString();
        f.edCodigo->clear();
        f.edPesquisa->setText(texto);
        f.BitPesquisar->click();
        EXPECT_EQ(0, f.cdsDados.RecordCount()) << texto.toStdString();
        f.edPesquisa->clear();
    }
    // The % is taken literally: only 10000066 and 10000071 are expected to contain the text "60%".
    f.edPesquisa->setText("60%");
    f.BitPesquisar->click();
    EXPECT_EQ(QStringList({"10000066", "10000071"}), codigos(f.cdsDados));
    EXPECT_TRUE(g.mostradas().isEmpty());
}

TEST_F(ListaTeste, AListFromOutsideWithExtraColumnsIsReadAndFiltered)
{
    escreveReceitaOrc({{"1000.00.00", "RECEITAS CORRENTES", "S"},
                       {"1100.00.00", "Receita Tributária", "S"},
                       {"1112.02.00", "IPTU", "A"},
                       {"9170.00.00", "DEDUÇÕES DA RECEITA", "S"},
                       {"9172.01.00", "Dedução do FUNDEB", "A"}});
    TFLista f;
    f.LISTA = "15";
    // Set and disabled before show, so the first load already filters by 917. The expected codes
    // come back without the blanks the file pads them with.
    f.edCodigo->setText("917");
    f.edCodigo->setEnabled(false);
    f.show();
    EXPECT_EQ(QStringList({"9170.00.00", "9172.01.00"}), codigos(f.cdsDados));
    // Re-enabled so that clearing it lets the description filter apply alone.
    f.edCodigo->setEnabled(true);
    f.edCodigo->clear();
    f.edPesquisa->setText("receita");
    // The keypad Enter applies the search like Return. "receita" matches three descriptions in any
    // case, including "DEDUÇÕES DA RECEITA".
    tecla(f.edPesquisa, Qt::Key_Enter);
    EXPECT_EQ(QStringList({"1000.00.00", "1100.00.00", "9170.00.00"}), codigos(f.cdsDados));
    // Only CODIGO and DESCRICAO are shown, under their titles.
    ASSERT_EQ(2, f.DBGrid1->model()->columnCount());
    EXPECT_EQ(" Código", f.DBGrid1->model()->headerData(0, Qt::Horizontal).toString());
    EXPECT_EQ(" Descrição", f.DBGrid1->model()->headerData(1, Qt::Horizontal).toString());
}

// List "11" on a file whose first row has TIPO S and second TIPO A. The script runs once the form
// is shown modally. It clicks OK and Voltar on the S row, notes whether the form is still visible,
// then moves to the A row and clicks OK, which closes the form with mrOk.
TEST_F(ListaTeste, SyntheticAccountsCannotBeChosen)
{
    escreveReceitaOrc({{"1000.00.00", "RECEITAS CORRENTES", "S"}, {"1112.02.00", "IPTU", "A"}});
    TFLista f;
    f.LISTA = "11";
    int passo = 0;
    GravadorMensagens g;
    vivez::teste::AoMostrar roteiro(&f, [&] {
        // On the synthetic first row, OK and Voltar keep the picker open.
        f.btnOK->click();
        f.btncancelar->click();
        // A value of -1 would mean that Voltar closed the picker while an A row was still there to
        // choose.
        passo = f.isVisible() ? 1 : -1;
        f.cdsDados.Next();
        f.btnOK->click();
    });
    EXPECT_EQ(mrOk, MostraFormModal(&f));
    EXPECT_EQ(1, passo);
    // One refusal comes from OK and one from Voltar on the S row; the final OK on the A row shows
    // none.
    EXPECT_EQ(QStringList({"VIV-EZ | Conta Sintética não pode ser Relacionada!",
                           "VIV-EZ | Conta Sintética não pode ser Relacionada!"}),
              g.textos());
    // The chosen row is the analytic one the cursor was moved to.
    EXPECT_EQ("1112.02.00", f.cdsDados.FieldByName("CODIGO").AsString());

    // The synthetic row is painted apart, and its text is bold when selected.
    auto* desenho = qobject_cast<DesenhoListrado*>(f.DBGrid1->itemDelegate());
    ASSERT_TRUE(desenho);
    EXPECT_EQ(corBgr(10987091), desenho->corFundo(f.DBGrid1->model()->index(0, 0), false));
    EXPECT_EQ(corBgr(16251385), desenho->corFundo(f.DBGrid1->model()->index(1, 0), false));
    EXPECT_EQ(corBgr(7124735), desenho->corFundo(f.DBGrid1->model()->index(0, 0), true));
}

// With the code fixed to 917, only the S row remains. OK is refused with a message, and Voltar,
// with nothing else to choose, closes with mrCancel, so one message in all is recorded.
TEST_F(ListaTeste, VoltarLeavesWhenOnlySyntheticAccountsMatch)
{
    escreveReceitaOrc({{"9170.00.00", "DEDUÇÕES DA RECEITA", "S"}, {"1112.02.00", "IPTU", "A"}});
    TFLista f;
    f.LISTA = "15";
    f.edCodigo->setText("917");
    f.edCodigo->setEnabled(false);
    GravadorMensagens g;
    vivez::teste::AoMostrar roteiro(&f, [&] {
        f.btnOK->click();          // still refused
        f.btncancelar->click();    // nothing else to choose: leaves
    });
    EXPECT_EQ(mrCancel, MostraFormModal(&f));
    EXPECT_EQ(1, g.mostradas().size());
}

// With no file for list "11", one informational message is shown and no rows are loaded. Unlike
// the embedded lists, this file is not created.
TEST_F(ListaTeste, MissingBudgetRevenueFileIsReportedAndThePickerCloses)
{
    TFLista f;
    f.LISTA = "11";
    GravadorMensagens g;
    vivez::teste::AoMostrar roteiro(&f, [&] { f.btncancelar->click(); });
    EXPECT_EQ(mrCancel, MostraFormModal(&f));
    ASSERT_EQ(1, g.mostradas().size());
    EXPECT_EQ("ATENÇÃO", g.mostradas()[0].titulo);
    EXPECT_EQ("Arquivo XML não encontrado, faça o Download do Módulo:\n\nArquivos Auxiliares (Tabdef)\n\nInstale a Atualização ",
              g.mostradas()[0].texto);
    EXPECT_EQ(IconeMensagem::Informacao, g.mostradas()[0].icone);
    EXPECT_EQ(0, f.cdsDados.RecordCount());
    EXPECT_FALSE(QFile::exists(tabelas + "VIVEZ_RECEITAORC_2013.XML"));   // never written by the program
}

// Each search reads the file on disk again. After four rows (20000090 to 20000093) are added to
// the file, BitPesquisar shows 30. Append leaves the dataset in Browse with no new row, and Delete
// throws EAbort.
TEST_F(ListaTeste, AReplacedFileIsReadAgainAndRowsCannotBeAddedOrDeleted)
{
    TFLista f;
    f.LISTA = "03";
    f.show();
    ASSERT_EQ(26, f.cdsDados.RecordCount());

    // The user replaces the file with a longer list: the next search reads it.
    ClientDataSet maior;
    maior.SetData(PacoteEmbutido("03"));
    for (int i = 0; i < 4; ++i)
        maior.AppendRecord({QString("2000009%1").arg(i), QString("Extra %1").arg(i)});
    maior.SaveToFile(tabelas + "VIVEZ_DESPESAEXT_2013.XML", DataPacketFormat::XML);
    f.BitPesquisar->click();
    ASSERT_EQ(30, f.cdsDados.RecordCount());

    f.cdsDados.Append();
    EXPECT_EQ(DataSetState::Browse, f.cdsDados.State());
    EXPECT_EQ(30, f.cdsDados.RecordCount());
    EXPECT_THROW(f.cdsDados.Delete(), EAbort);
    EXPECT_EQ(30, f.cdsDados.RecordCount());
}

// The help message needs no list set and no form shown.
TEST_F(ListaTeste, HelpButtonTellsWhereToGetTheLists)
{
    TFLista f;
    GravadorMensagens g;
    f.spHelp->click();
    EXPECT_EQ(QStringList({"ATENÇÃO | Atulize o Arquivo XML, faça o Download do Módulo:\n\nArquivos Auxiliares (Tabdef)\n\nInstale o Aplicativo "}),
              g.textos());
}
