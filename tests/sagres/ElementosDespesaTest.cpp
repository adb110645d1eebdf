/*
 * Loads the court's list of expense elements from a DATAPACKET XML file and looks codes up in it,
 * then shows that a file that is missing, truncated or has no CODIGO column leaves the list
 * unloaded and reports an error text.
 */
#include "sagres/ElementosDespesa.h"
#include "common/ValoresLegiveis.h"

#include "platform/TextoAnsi.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace vivez;

TEST(ElementosDespesa, LoadsTheCourtListByColumnName)
{
    QTemporaryDir dir;
    const QString p = dir.filePath(ElementosDespesa::nomeArquivo());
    // As the court publishes it: fixed-width columns, padded values, Windows-1252.
    ASSERT_TRUE(gravaArquivoSeguro(p, "<?xml version=\"1.0\" encoding=\"windows-1252\" standalone=\"yes\"?>"
             "<DATAPACKET Version=\"2.0\"><METADATA><FIELDS>"
             "<FIELD attrname=\"DESCRICAO\" fieldtype=\"string\" SUBTYPE=\"FixedChar\" WIDTH=\"256\"/>"
             "<FIELD attrname=\"CODIGO\" fieldtype=\"string\" SUBTYPE=\"FixedChar\" WIDTH=\"256\"/>"
             "</FIELDS><PARAMS/></METADATA><ROWDATA>"
             "<ROW DESCRICAO=\"MATERIAL DE CONSUMO   \" CODIGO=\"30   \"/>"
             "<ROW DESCRICAO=\"SERVI\xC7OS\" CODIGO=\"39\"/>"
             "</ROWDATA></DATAPACKET>"));
    ElementosDespesa e;
    QString erro;
    ASSERT_TRUE(e.carrega(p, &erro)) << erro.toStdString();
    EXPECT_TRUE(e.carregada());
    EXPECT_EQ(2, e.quantidade());
    EXPECT_TRUE(e.contem("30"));
    // A lookup matches the whole code only, never a prefix of it.
    EXPECT_FALSE(e.contem("3"));
    EXPECT_EQ(QString::fromUtf8("SERVIÇOS"), e.descricao("39"));
}

TEST(ElementosDespesa, AMissingOrBrokenFileLeavesTheListUnloaded)
{
    QTemporaryDir dir;
    // "quebrado" stops in the middle of the XML; "semcodigo" parses but has no CODIGO column.
    ASSERT_TRUE(gravaArquivoSeguro(dir.filePath("quebrado.XML"), "<DATAPACKET><METADATA>"));
    ASSERT_TRUE(gravaArquivoSeguro(dir.filePath("semcodigo.XML"), "<DATAPACKET Version=\"2.0\"><METADATA><FIELDS>"
                                         "<FIELD attrname=\"X\" fieldtype=\"string\" WIDTH=\"5\"/>"
                                         "</FIELDS><PARAMS/></METADATA><ROWDATA/></DATAPACKET>"));
    for (const char* nome : {"nao-existe.XML", "quebrado.XML", "semcodigo.XML"}) {
        ElementosDespesa e;
        // Rows defined before the failed load must be gone afterwards, so a failure clears what
        // was there before.
        e.define({{"30", "x"}});
        QString erro;
        EXPECT_FALSE(e.carrega(dir.filePath(nome), &erro)) << nome;
        EXPECT_FALSE(e.carregada()) << nome;
        EXPECT_FALSE(erro.isEmpty()) << nome;
        EXPECT_FALSE(e.contem("30")) << nome;
    }
}
