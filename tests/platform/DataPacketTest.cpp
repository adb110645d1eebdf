/*
 * Tests the XML data packet that ClientDataSet and DataPacket write and read, and the save that
 * refuses to overwrite a file changed since it was read. Datasets are built with AddField, then
 * CreateDataSet, then AppendRecord. They are written with XMLData or SaveToFile and read back with
 * SetXMLData, LoadFromFile or DataPacket::fromXml, and the tests compare bytes, types and values.
 * A packet that cannot be read raises ErroDataSet, whose text names the file and, where one is at
 * fault, the row and field, and it leaves the dataset inactive. SalvaSeInalterado and
 * GravaSeInalterado compare the file with what was read and take a lock file beside it before
 * writing.
 */
#include "platform/ClientDataSet.h"
#include "common/LimiteTamanhoArquivo.h"
#include "common/NomeCaso.h"
#include "common/PastaSemPermissao.h"
#include "common/ValoresLegiveis.h"
#include "platform/DataPacket.h"
#include "platform/TextoAnsi.h"
#include "platform/TravaPasta.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <optional>

using namespace vivez;

namespace {

// Shared two-row fixture: both columns are FixedChar of width 256, one description holds non-ASCII
// characters and the other every character XML must escape, so one packet tests both UTF-8 output
// and escaping. Fields must be added before CreateDataSet, and rows only after it.
ClientDataSet& listaDeCodigos(ClientDataSet& cds)
{
    cds.AddField("CODIGO", FieldType::FixedChar, 256);
    cds.AddField("DESCRICAO", FieldType::FixedChar, 256);
    cds.CreateDataSet();
    cds.AppendRecord({"10000053", "Consignações – ISS"});
    cds.AppendRecord({"10000054", "A & B <\"c\"> 'd'"});
    return cds;
}

} // namespace

TEST(DataPacket, WritesTheStandalonePacketInOneLine)
{
    ClientDataSet cds;
    listaDeCodigos(cds);
    // The prologue is followed by two blanks and the packet has no line breaks; FixedChar fields
    // carry SUBTYPE and WIDTH, PARAMS is empty, text is written as UTF-8 bytes, and &, <, >, the
    // double quote and the apostrophe each become an entity.
    const QByteArray esperado =
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>  <DATAPACKET Version=\"2.0\"><METADATA><FIELDS>"
        "<FIELD attrname=\"CODIGO\" fieldtype=\"string\" SUBTYPE=\"FixedChar\" WIDTH=\"256\"/>"
        "<FIELD attrname=\"DESCRICAO\" fieldtype=\"string\" SUBTYPE=\"FixedChar\" WIDTH=\"256\"/>"
        "</FIELDS><PARAMS/></METADATA><ROWDATA>"
        "<ROW CODIGO=\"10000053\" DESCRICAO=\"Consigna\xC3\xA7\xC3\xB5" "es \xE2\x80\x93 ISS\"/>"
        "<ROW CODIGO=\"10000054\" DESCRICAO=\"A &amp; B &lt;&quot;c&quot;&gt; &apos;d&apos;\"/>"
        "</ROWDATA></DATAPACKET>";
    EXPECT_EQ(esperado, cds.XMLData());
}

TEST(DataPacket, EveryTypeSurvivesARoundTrip)
{
    ClientDataSet cds;
    // One field of each FieldType; the fourth argument marks S as required, and the Bcd field is
    // given a size of 2, which must survive like every other size.
    cds.AddField("S", FieldType::String, 20, true);
    cds.AddField("I", FieldType::Integer);
    cds.AddField("L", FieldType::LargeInt);
    cds.AddField("F", FieldType::Float);
    cds.AddField("M", FieldType::Currency);
    cds.AddField("B", FieldType::Bcd, 2);
    cds.AddField("D", FieldType::Date);
    cds.AddField("H", FieldType::Time);
    cds.AddField("DH", FieldType::DateTime);
    cds.AddField("V", FieldType::Boolean);
    cds.AddField("T", FieldType::Memo);
    cds.AddField("W", FieldType::WideMemo);
    cds.AddField("X", FieldType::Blob);
    cds.CreateDataSet();
    // Fills every column at once: a string with CR LF, quotes and a tab to test attribute
    // escaping, amounts built at scales 4 and 2, a time with milliseconds, and a blob holding a
    // zero byte, so nothing may be cut at the first zero.
    const QVariantList cheio = {"linha\r\n\"dois\"\tç", 42, qlonglong(9000000000LL), 0.1,
                                QVariant::fromValue(Dinheiro::DeEscalado(12345678, 4)),
                                QVariant::fromValue(Dinheiro::DeEscalado(123456, 2)),
                                QDate(2013, 12, 31), QTime(23, 59, 58, 7), QDateTime(QDate(2013, 1, 2), QTime(3, 4, 5, 600)),
                                true, "memória – texto", "wide ✓", QByteArray("\x00\x01\xFF", 3)};
    cds.AppendRecord(cheio);
    // A row shorter than the field list: every field after S is left null, and the round trip must
    // keep those nulls.
    cds.AppendRecord({"só nulos"});

    ClientDataSet lido;
    lido.SetXMLData(cds.XMLData());
    // Types and sizes are compared field by field before the values, so a field read back with
    // another type cannot pass by holding an equal value.
    ASSERT_EQ(cds.FieldCount(), lido.FieldCount());
    for (int i = 0; i < cds.FieldCount(); ++i) {
        EXPECT_EQ(cds.Fields(i).DataType(), lido.Fields(i).DataType()) << i;
        EXPECT_EQ(cds.Fields(i).Size(), lido.Fields(i).Size()) << i;
    }
    // The required flag set on S is part of the packet's metadata and must travel too.
    EXPECT_TRUE(lido.FieldByName("S").Required());
    lido.First();
    for (int i = 0; i < cheio.size(); ++i)
        EXPECT_EQ(cheio[i], lido.Fields(i).Value()) << lido.Fields(i).FieldName().toStdString();
    lido.Next();
    EXPECT_EQ("só nulos", lido.FieldByName("S").AsString());
    for (int i = 1; i < lido.FieldCount(); ++i)
        EXPECT_TRUE(lido.Fields(i).IsNull()) << i;
}

// A list published by someone else: Latin-1 declared (with a Windows dash),
// columns in another order, a column nobody reads, blank-padded values,
// fields without WIDTH, a row attribute no field declares.
// Amounts travel as exact decimal text, a full stop before the decimals and
// nothing more than the value needs; outside packets may bring a comma or an
// exponent.
TEST(DataPacket, AmountsAreWrittenAndReadAsExactDecimalText)
{
    ClientDataSet cds;
    cds.AddField("M", FieldType::Currency);
    cds.AddField("B", FieldType::Bcd, 2);
    cds.CreateDataSet();
    struct Caso { const char* m; const char* b; const char* escritoM; const char* escritoB; };
    // Each case gives a currency text and a Bcd text, then what the packet must hold. Currency
    // keeps up to four decimals; Bcd is rounded to its two decimals with a half going away from
    // zero (2.675 to 2.68, -0.005 to -0.01, 0.004 to 0), and trailing zeros and a trailing point
    // are not written (1000000, 100).
    const Caso casos[] = {
        {"2.675", "2.675", "2.675", "2.68"},
        {"-0.0001", "-0.005", "-0.0001", "-0.01"},
        {"0.004", "0.004", "0.004", "0"},
        {"123456789012.3456", "99999999999999.99", "123456789012.3456", "99999999999999.99"},
        {"1000000", "100", "1000000", "100"},
    };
    QByteArray linhas;
    for (const Caso& c : casos) {
        // amounts, not texts: a typed text with more decimals than the field holds is refused
        cds.AppendRecord({QVariant::fromValue(*Dinheiro::DeTexto(QString::fromLatin1(c.m))),
                          QVariant::fromValue(*Dinheiro::DeTexto(QString::fromLatin1(c.b)))});
        // Builds the expected ROWDATA body: attributes in field order and no blank between rows.
        linhas += QByteArray("<ROW M=\"") + c.escritoM + "\" B=\"" + c.escritoB + "\"/>";
    }
    const QByteArray xml = cds.XMLData();
    EXPECT_TRUE(xml.contains("<ROWDATA>" + linhas + "</ROWDATA>")) << xml.constData();

    ClientDataSet lido;
    lido.SetXMLData(xml);
    cds.First();
    // Walks both datasets in step, so each amount parsed back from its decimal text must equal the
    // Dinheiro that was appended.
    for (lido.First(); !lido.Eof(); lido.Next(), cds.Next()) {
        EXPECT_EQ(cds.FieldByName("M").AsDinheiro(), lido.FieldByName("M").AsDinheiro());
        EXPECT_EQ(cds.FieldByName("B").AsDinheiro(), lido.FieldByName("B").AsDinheiro());
    }

    ClientDataSet outro;
    // A packet from outside, with a Money field declared r8: blanks around a value are ignored and
    // a comma is taken as the decimal separator (1.5), an exponent is expanded (1.5E3 to 1500),
    // the long binary tail of a float is brought to three tenths, and a row without the attribute
    // gives a default Dinheiro.
    outro.SetXMLData("<DATAPACKET Version=\"2.0\"><METADATA><FIELDS>"
                     "<FIELD attrname=\"V\" fieldtype=\"r8\" SUBTYPE=\"Money\"/>"
                     "</FIELDS><PARAMS/></METADATA><ROWDATA>"
                     "<ROW V=\" 1,5 \"/><ROW V=\"1.5E3\"/><ROW V=\"0.30000000000000004\"/><ROW/>"
                     "</ROWDATA></DATAPACKET>");
    QList<Dinheiro> lidos;
    for (outro.First(); !outro.Eof(); outro.Next())
        lidos << outro.FieldByName("V").AsDinheiro();
    EXPECT_EQ(QList<Dinheiro>({Dinheiro::DeEscalado(15, 1), Dinheiro::DeInteiro(1500), Dinheiro::DeEscalado(3, 1),
                               Dinheiro()}),
              lidos);
    // A value with two commas is no number at all: the whole packet is refused with ErroDataSet,
    // not read with that value null.
    EXPECT_THROW(ClientDataSet().SetXMLData("<DATAPACKET Version=\"2.0\"><METADATA><FIELDS>"
                                            "<FIELD attrname=\"V\" fieldtype=\"fixed\" DECIMALS=\"2\"/>"
                                            "</FIELDS><PARAMS/></METADATA><ROWDATA><ROW V=\"1,2,3\"/>"
                                            "</ROWDATA></DATAPACKET>"),
                 ErroDataSet);
}

TEST(DataPacket, ReadsAnOutsidePacket)
{
    // paraAnsi turns the text into single-byte ANSI bytes to match the ISO-8859-1 declaration; the
    // CR LF line ends and indentation between elements must be ignored by the reader.
    const QByteArray xml = paraAnsi(QStringLiteral(
        "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\r\n"
        "<DATAPACKET Version=\"2.0\">\r\n"
        " <METADATA><FIELDS>\r\n"
        "  <FIELD attrname=\"TIPO\" fieldtype=\"string\" SUBTYPE=\"FixedChar\" WIDTH=\"1\"/>\r\n"
        "  <FIELD attrname=\"DESCRICAO\" fieldtype=\"string\"/>\r\n"
        "  <FIELD attrname=\"EXTRA\" fieldtype=\"i4\"/>\r\n"
        "  <FIELD attrname=\"CODIGO\" fieldtype=\"string\" SUBTYPE=\"FixedChar\" WIDTH=\"20\"/>\r\n"
        " </FIELDS><PARAMS LCID=\"1046\"/></METADATA>\r\n"
        " <ROWDATA>\r\n"
        "  <ROW CODIGO=\"1112     \" DESCRICAO=\"Receita Tributária – Impostos   \" TIPO=\"S\" EXTRA=\" 7 \" OUTRA=\"x\"/>\r\n"
        "  <ROW CODIGO=\"11120401\" DESCRICAO=\"Imposto sobre a Renda\"/>\r\n"
        " </ROWDATA>\r\n"
        "</DATAPACKET>\r\n"));
    ClientDataSet cds;
    cds.SetXMLData(xml);
    EXPECT_EQ(2, cds.RecordCount());
    // Four fields, as declared, in the packet's order: the row attribute OUTRA, which no field
    // declares, adds no column.
    EXPECT_EQ(4, cds.FieldCount());
    cds.SetIndexFieldNames("CODIGO");
    // The stored code had trailing blanks, yet an exact Locate on 1112 finds it, so padding is cut
    // on reading; the description loses its trailing blanks too, and the i4 text " 7 " reads as 7.
    ASSERT_TRUE(cds.Locate("CODIGO", QString("1112")));
    EXPECT_EQ("Receita Tributária – Impostos", cds.FieldByName("DESCRICAO").AsString());
    EXPECT_EQ(7, cds.FieldByName("EXTRA").AsInteger());
    EXPECT_EQ("S", cds.FieldByName("TIPO").AsString());
    // With the index on CODIGO the partial-key Locate lands on 1112 again and Next moves to
    // 11120401, the row that sorts after it; the attributes missing from that row read as null.
    ASSERT_TRUE(cds.Locate("CODIGO", QString("1112"), loPartialKey));
    cds.Next();
    EXPECT_TRUE(cds.FieldByName("TIPO").IsNull());
    EXPECT_TRUE(cds.FieldByName("EXTRA").IsNull());
    // PARAMS attributes are kept as name and value pairs, in the packet's order.
    EXPECT_EQ((QList<QPair<QString, QString>>{{"LCID", "1046"}}), cds.Data().params);
}

struct CasoCodificacao {
    // Names the instantiated case through nomePorTexto.
    const char* nome;
    QByteArray xml;
};

class Codificacao : public ::testing::TestWithParam<CasoCodificacao> {};

TEST_P(Codificacao, DecodesTheDeclaredOrDetectedEncoding)
{
    // Every case wraps a body in a different prologue or none, and all must decode to the same
    // text, so the encoding comes from the declaration, from a byte order mark, or from the bytes
    // when nothing declares it.
    const DataPacket p = DataPacket::fromXml(GetParam().xml);
    ASSERT_EQ(1, p.rows.size());
    EXPECT_EQ(QStringLiteral("Ação – ok"), p.rows[0][0].toString());
}

namespace {
// The same one-row body in the two encodings the names give, without a prologue; each case adds
// its own.
const QByteArray kCorpo1252 = "<DATAPACKET Version=\"2.0\"><METADATA><FIELDS><FIELD attrname=\"D\" fieldtype=\"string\" WIDTH=\"20\"/>"
                              "</FIELDS><PARAMS/></METADATA><ROWDATA><ROW D=\"A\xE7\xE3o \x96 ok\"/></ROWDATA></DATAPACKET>";
const QByteArray kCorpoUtf8 = "<DATAPACKET Version=\"2.0\"><METADATA><FIELDS><FIELD attrname=\"D\" fieldtype=\"string\" WIDTH=\"20\"/>"
                              "</FIELDS><PARAMS/></METADATA><ROWDATA><ROW D=\"A\xC3\xA7\xC3\xA3o \xE2\x80\x93 ok\"/></ROWDATA></DATAPACKET>";
} // namespace

// UndeclaredAnsi has a prologue without an encoding and still reads its single-byte body, while
// NoDeclarationUtf8 has no prologue and reads its UTF-8 body, so undeclared content is told apart
// by its bytes.
INSTANTIATE_TEST_SUITE_P(
    Casos, Codificacao,
    ::testing::Values(
        CasoCodificacao{"Utf8Declared", "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>" + kCorpoUtf8},
        CasoCodificacao{"Utf8WithBom", "\xEF\xBB\xBF<?xml version=\"1.0\"?>" + kCorpoUtf8},
        CasoCodificacao{"Latin1Declared", "<?xml version=\"1.0\" encoding=\"iso-8859-1\"?>" + kCorpo1252},
        CasoCodificacao{"Windows1252Declared", "<?xml version='1.0' encoding='windows-1252'?>" + kCorpo1252},
        CasoCodificacao{"UndeclaredAnsi", "<?xml version=\"1.0\" standalone=\"yes\"?>  " + kCorpo1252},
        CasoCodificacao{"NoDeclarationUtf8", kCorpoUtf8}),
    teste::nomePorTexto([](const auto& c) { return c.nome; }));

TEST(DataPacket, RefusesWhatIsNotAPacket)
{
    // Empty input, another root element, a packet cut short and an i4 value that is not an integer
    // must each raise ErroDataSet instead of returning a packet.
    for (const QByteArray& xml : {QByteArray(""), QByteArray("<html/>"), QByteArray("<DATAPACKET><METADATA>"),
                                  QByteArray("<DATAPACKET Version=\"2.0\"><METADATA><FIELDS><FIELD attrname=\"N\" "
                                             "fieldtype=\"i4\"/></FIELDS></METADATA><ROWDATA><ROW N=\"x1\"/></ROWDATA></DATAPACKET>")})
        EXPECT_THROW(DataPacket::fromXml(xml), ErroDataSet) << xml.constData();
}

TEST(DataPacket, ReadsTheCurrentValuesOfAPacketSavedWithItsChangeLog)
{
    // A packet saved with its change log: only current values must come out. The RowState 8 row
    // brings only T and is merged over the row before it, giving 1 and b; the RowState 2 row
    // yields nothing; the unmarked last row is kept as it is.
    const QByteArray xml =
        "<DATAPACKET Version=\"2.0\"><METADATA><FIELDS><FIELD attrname=\"N\" fieldtype=\"i4\"/>"
        "<FIELD attrname=\"T\" fieldtype=\"string\" WIDTH=\"5\"/></FIELDS><PARAMS CHANGE_LOG=\"1 0 8 2 0 2\"/></METADATA>"
        "<ROWDATA><ROW RowState=\"1\" N=\"1\" T=\"a\"/><ROW RowState=\"8\" T=\"b\"/><ROW RowState=\"2\" N=\"2\"/>"
        "<ROW N=\"3\" T=\"c\"/></ROWDATA></DATAPACKET>";
    const DataPacket p = DataPacket::fromXml(xml);
    ASSERT_EQ(2, p.rows.size());
    EXPECT_EQ((QVariantList{1, "b"}), p.rows[0]);
    EXPECT_EQ((QVariantList{3, "c"}), p.rows[1]);
}

TEST(DataPacket, BinaryFilesAreWrittenAndReadAsXml)
{
    QTemporaryDir dir;
    const QString caminho = dir.filePath("LC101_RCL1.XML");
    ClientDataSet cds;
    listaDeCodigos(cds);
    // The Binary format still writes XML, so a file of either format is read through the XML path
    // alone.
    cds.SaveToFile(caminho, DataPacketFormat::Binary);
    QFile f(caminho);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.readAll().startsWith("<?xml"));

    ClientDataSet lido;
    lido.LoadFromFile(caminho);
    EXPECT_EQ(2, lido.RecordCount());
    lido.Last();
    EXPECT_EQ(cds.FieldByName("DESCRICAO").AsString(), lido.FieldByName("DESCRICAO").AsString());
    // A path that does not exist is an ErroDataSet, not an empty dataset.
    EXPECT_THROW(lido.LoadFromFile(dir.filePath("falta.xml")), ErroDataSet);
}

// A dataset with a file name saves itself when closed with changes, and
// opens from the file.
TEST(DataPacket, FileNameSavesOnCloseWithChanges)
{
    QTemporaryDir dir;
    ClientDataSet log;
    // With a file name set, Close writes only when there are changes: a dataset created and closed
    // without rows leaves no file.
    log.SetFileName(dir.filePath("LOG_ERROS.XML"));
    log.AddField("SEQ", FieldType::Integer);
    log.CreateDataSet();
    log.Close();
    EXPECT_FALSE(QFile::exists(log.FileName()));

    // The second CreateDataSet reuses the fields added before the first Close; the appended row is
    // the change that makes Close write.
    log.CreateDataSet();
    log.AppendRecord({1});
    log.Close();
    ASSERT_TRUE(QFile::exists(log.FileName()));
    // Open with no arguments loads the dataset back from its file name.
    log.Open();
    EXPECT_EQ(1, log.RecordCount());
    EXPECT_EQ(1, log.FieldByName("SEQ").AsInteger());
}

TEST(DataPacket, FieldNamesThatAreNoXmlNamesSurvive)
{
    DataPacket p;
    // A name starting with a digit or holding a blank is no valid XML attribute name. The written
    // packet then carries the name in a fieldname attribute, and reading restores all three names
    // distinct, together with the row values.
    p.fields = {FieldDef{"1TRIM", FieldType::Integer}, FieldDef{"VALOR TOTAL", FieldType::Float},
                FieldDef{"_1TRIM", FieldType::Integer}};
    p.rows = {{1, 2.5, 3}};
    const QByteArray xml = p.toXml();
    EXPECT_TRUE(xml.contains("fieldname=\"VALOR TOTAL\"")) << xml.constData();
    const DataPacket lido = DataPacket::fromXml(xml);
    ASSERT_EQ(3, lido.fields.size());
    EXPECT_EQ("1TRIM", lido.fields[0].name);
    EXPECT_EQ("VALOR TOTAL", lido.fields[1].name);
    EXPECT_EQ("_1TRIM", lido.fields[2].name);
    EXPECT_EQ(p.rows, lido.rows);
}

// ---- packets that cannot be read as the program writes them ---------------------

namespace {

// A packet with one memo column whose value is given as its bytes.
QByteArray pacoteComMemo(const QByteArray& declaracao, const QByteArray& bytesMemo)
{
    // Memo values travel base64-encoded in a bin.hex field of SUBTYPE Text. The first row always
    // holds a readable ASCII memo, so a refused value is always in row 2, which the messages name.
    return declaracao
        + "<DATAPACKET Version=\"2.0\"><METADATA><FIELDS>"
          "<FIELD attrname=\"PROCESSO\" fieldtype=\"string\" WIDTH=\"20\"/>"
          "<FIELD attrname=\"PARTICIPANTES\" fieldtype=\"bin.hex\" SUBTYPE=\"Text\"/>"
          "</FIELDS><PARAMS/></METADATA><ROWDATA>"
          "<ROW PROCESSO=\"001/2013\" PARTICIPANTES=\"" + QByteArray("ALFA LTDA").toBase64() + "\"/>"
          "<ROW PROCESSO=\"002/2013\" PARTICIPANTES=\"" + bytesMemo.toBase64() + "\"/>"
          "</ROWDATA></DATAPACKET>";
}

struct CasoIlegivel {
    // Names the instantiated case; xml is the whole content written to the file.
    const char* nome;
    QByteArray xml;
    const char* motivo;  // what the message says after the file's name
};

// The prologue the program writes, including the two blanks after it.
const QByteArray kDeclaraUtf8 = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>  ";

// A packet with one text column declared by `campo` (its FIELD's attributes
// after the name) whose second row holds `texto`.
QByteArray pacoteComTexto(const QByteArray& campo, const QByteArray& texto)
{
    // The first row always holds CONVITE, so a faulty value is always in row 2.
    return kDeclaraUtf8
        + "<DATAPACKET Version=\"2.0\"><METADATA><FIELDS><FIELD attrname=\"MODALIDADE\" " + campo
        + "/></FIELDS><PARAMS/></METADATA><ROWDATA><ROW MODALIDADE=\"CONVITE\"/><ROW MODALIDADE=\"" + texto
        + "\"/></ROWDATA></DATAPACKET>";
}

} // namespace

class PacoteIlegivel : public ::testing::TestWithParam<CasoIlegivel> {};

TEST_P(PacoteIlegivel, IsRefusedNamingTheFileAndWhatIsWrong)
{
    // Writes the case's bytes under a fixed file name and loads them. The error text must be a
    // fixed first line naming the path, then the case's reason.
    QTemporaryDir dir;
    const QString caminho = dir.filePath("TCEPELICITPROCESSO.XML");
    QFile f(caminho);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(GetParam().xml);
    f.close();
    ClientDataSet cds;
    try {
        cds.LoadFromFile(caminho);
        ADD_FAILURE() << "the packet was read";
    } catch (const ErroDataSet& e) {
        EXPECT_EQ(QStringLiteral("O arquivo %1 não pôde ser lido e nada foi tirado dele.\n").arg(caminho)
                      + QString::fromUtf8(GetParam().motivo),
                  e.texto());
    }
    EXPECT_FALSE(cds.Active());  // no row of it is left to print
}

INSTANTIATE_TEST_SUITE_P(
    Casos, PacoteIlegivel,
    ::testing::Values(
        // a memo written in Windows-1252 ("EMPRESA AÇÃO – ME")
        CasoIlegivel{"MemoInWindows1252", pacoteComMemo(kDeclaraUtf8, "EMPRESA A\xC7\xC3O \x96 ME"),
                     "Linha 2: O texto do campo PARTICIPANTES não está na codificação UTF-8 em que o programa o grava."},
        // a memo written two bytes a character ("ALFA")
        CasoIlegivel{"MemoInUtf16", pacoteComMemo(kDeclaraUtf8, QByteArray("A\0L\0F\0A\0", 8)),
                     "Linha 2: O texto do campo PARTICIPANTES contém caracteres de controle: não é um texto gravado "
                     "pelo programa."},
        // a memo of an undeclared packet is UTF-8 all the same
        CasoIlegivel{"MemoOfUndeclaredPacket", pacoteComMemo("<?xml version=\"1.0\" standalone=\"yes\"?>  ", "A\xC7\xC3O"),
                     "Linha 2: O texto do campo PARTICIPANTES não está na codificação UTF-8 em que o programa o grava."},
        // a packet that says UTF-8 and holds Windows-1252
        CasoIlegivel{"DeclaredUtf8HoldsWindows1252",
                     kDeclaraUtf8 + "<DATAPACKET Version=\"2.0\"><METADATA><FIELDS><FIELD attrname=\"D\" "
                                    "fieldtype=\"string\" WIDTH=\"20\"/></FIELDS><PARAMS/></METADATA><ROWDATA>"
                                    "<ROW D=\"A\xE7\xE3o\"/></ROWDATA></DATAPACKET>",
                     "O conteúdo não está na codificação UTF-8 que o arquivo declara."},
        CasoIlegivel{"ByteOrderMarkHoldsWindows1252",
                     "\xEF\xBB\xBF<?xml version=\"1.0\"?><DATAPACKET Version=\"2.0\"><METADATA><FIELDS><FIELD "
                     "attrname=\"D\" fieldtype=\"string\" WIDTH=\"20\"/></FIELDS><PARAMS/></METADATA><ROWDATA>"
                     "<ROW D=\"A\xE7\xE3o\"/></ROWDATA></DATAPACKET>",
                     "O conteúdo não está na codificação UTF-8 que o arquivo declara."},
        CasoIlegivel{"NotAPacket", "<html/>", "O conteúdo não é um pacote de dados válido."},
        // a text longer than its column is never cut to it
        CasoIlegivel{"TextLongerThanItsWidth",
                     pacoteComTexto(R"(fieldtype="string" SUBTYPE="FixedChar" WIDTH="256")", QByteArray(257, 'A')),
                     "Linha 2: O texto do campo MODALIDADE tem 257 caracteres; o campo aceita no máximo 256."},
        CasoIlegivel{"WideTextLongerThanItsWidth", pacoteComTexto(R"(fieldtype="string.uni" WIDTH="14")", "AÇÃO LTDA"),
                     "Linha 2: O texto do campo MODALIDADE tem 9 caracteres; o campo aceita no máximo 7."},
        CasoIlegivel{"HugeText", pacoteComTexto(R"(fieldtype="string" WIDTH="256")", QByteArray(5'000'000, 'A')),
                     "Linha 2: O texto do campo MODALIDADE tem 5000000 caracteres; o campo aceita no máximo 256."}),
    [](const auto& info) { return std::string(info.param.nome); });

// A list whose column was declared wider by hand (or as a memo) than the
// field the program keeps it in: a longer text refuses the file, named with
// its row and field, and no row of it is loaded cut to the field.
TEST(DataPacket, ATextLongerThanTheFieldTheProgramDeclaresRefusesTheFile)
{
    struct Caso {
        const char* nome;
        QByteArray campo;   // the FIELD's attributes after the name
        QByteArray texto;   // of the second row
        const char* motivo; // "" when the list is read
        QByteArray primeiro = "CONVITE";  // of the first row, as the column holds it
    };
    // The dataset declares MODALIDADE as FixedChar 256 before loading, so its own width governs: a
    // larger WIDTH, no WIDTH or a memo column still refuse a text of more than 256 characters.
    // Trailing blanks are cut before counting, so 256 letters followed by four blanks are read.
    const Caso casos[] = {
        {"WidthRaised", R"(fieldtype="string" SUBTYPE="FixedChar" WIDTH="60000000")", QByteArray(300, 'C'),
         "Linha 2: O texto do campo MODALIDADE tem 300 caracteres; o campo aceita no máximo 256."},
        {"HugeTextUnderWidthRaised", R"(fieldtype="string" WIDTH="60000000")", QByteArray(3'000'000, 'C'),
         "Linha 2: O texto do campo MODALIDADE tem 3000000 caracteres; o campo aceita no máximo 256."},
        {"NoWidth", R"(fieldtype="string")", QByteArray(257, 'C'),
         "Linha 2: O texto do campo MODALIDADE tem 257 caracteres; o campo aceita no máximo 256."},
        {"DeclaredAMemo", R"(fieldtype="bin.hex" SUBTYPE="Text")", QByteArray(257, 'C').toBase64(),
         "Linha 2: O texto do campo MODALIDADE tem 257 caracteres; o campo aceita no máximo 256.",
         QByteArray("CONVITE").toBase64()},
        {"FitsItsFieldBlanksAside", R"(fieldtype="string" WIDTH="60000000")", QByteArray(256, 'C') + "    ", ""},
    };
    QTemporaryDir dir;
    const QString caminho = dir.filePath("TCEPELICITPROCESSO.XML");
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        QFile f(caminho);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // Puts c.primeiro in place of the first row's value, so a memo case holds its first value
        // in base64 like the second.
        f.write(pacoteComTexto(c.campo, c.texto).replace("\"CONVITE\"", '"' + c.primeiro + '"'));
        f.close();
        ClientDataSet cds;
        cds.AddField("MODALIDADE", FieldType::FixedChar, 256);
        QString erro;
        try {
            cds.LoadFromFile(caminho);
        } catch (const ErroDataSet& e) {
            erro = e.texto();
        }
        // A non-empty reason requires that exact error and an inactive dataset; an empty one
        // requires a clean load with the long row intact.
        if (*c.motivo) {
            EXPECT_EQ(QStringLiteral("O arquivo %1 não pôde ser lido e nada foi tirado dele.\n").arg(caminho)
                          + QString::fromUtf8(c.motivo),
                      erro);
            EXPECT_FALSE(cds.Active());
            continue;
        }
        EXPECT_EQ("", erro);
        ASSERT_EQ(2, cds.RecordCount());
        cds.Last();
        EXPECT_EQ(QString(256, u'C'), cds.FieldByName("MODALIDADE").AsString());
    }
}

TEST(DataPacket, TextsAsLongAsTheirColumnAreReadTheirBlankPaddingAside)
{
    // 255 letters plus one non-ASCII character make 256 characters but 257 UTF-8 bytes, so the
    // width of a string field counts characters; the six blanks beyond the width are cut as
    // padding, not counted as text.
    const QString texto = QString(255, u'A') + QStringLiteral("Ç");
    const DataPacket p = DataPacket::fromXml(
        pacoteComTexto(R"(fieldtype="string" SUBTYPE="FixedChar" WIDTH="256")", texto.toUtf8() + "      "));
    ASSERT_EQ(2, p.rows.size());
    EXPECT_EQ(texto, p.rows[1][0].toString());
    // a column without a WIDTH has no size to keep to
    EXPECT_EQ(QString(300, u'A'),
              DataPacket::fromXml(pacoteComTexto(R"(fieldtype="string")", QByteArray(300, 'A'))).rows[1][0].toString());
}

TEST(DataPacket, MemosInUtf8WithLineBreaksAndTabsAreRead)
{
    // CR LF and a tab in a memo are accepted, unlike the other control characters such as the zero
    // bytes of the two-bytes-a-character case.
    const QString texto = QStringLiteral("EMPRESA AÇÃO – ME\r\n\tBETA SA");
    const DataPacket p = DataPacket::fromXml(pacoteComMemo(kDeclaraUtf8, texto.toUtf8()));
    ASSERT_EQ(2, p.rows.size());
    EXPECT_EQ(QStringLiteral("ALFA LTDA"), p.rows[0][1].toString());
    EXPECT_EQ(texto, p.rows[1][1].toString());
}

// ---- a file two users may change -----------------------------------------------------

namespace {
void escreve(const QString& caminho, const QByteArray& bytes)
{
    QFile f(caminho);
    // ASSERT only leaves this helper, so a failed open ends the helper but not the calling test.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

QByteArray le(const QString& caminho)
{
    QFile f(caminho);
    // A file that cannot be opened reads as empty bytes, so a missing file compares equal to an
    // empty one.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
} // namespace

TEST(ArquivoCompartilhado, ASaveWritesOnlyOverWhatTheDatasetRead)
{
    // Order matters: primeiro writes the file, segundo reads it, primeiro saves twice more, and
    // segundo's save is then refused because the file is no longer what it read.
    QTemporaryDir dir;
    const QString caminho = dir.filePath("LISTA.XML");
    ClientDataSet primeiro;
    listaDeCodigos(primeiro);
    primeiro.SaveToFile(caminho, DataPacketFormat::XML);

    ClientDataSet segundo;
    segundo.LoadFromFile(caminho);
    // The first one saves again over its own file: allowed, as often as it likes.
    primeiro.AppendRecord({"10000055", "PRIMEIRO"});
    // Each successful save takes the bytes it wrote as what the dataset read, so primeiro can save
    // again over its own file.
    primeiro.SalvaSeInalterado(caminho, DataPacketFormat::XML);
    primeiro.AppendRecord({"10000056", "PRIMEIRO DE NOVO"});
    primeiro.SalvaSeInalterado(caminho, DataPacketFormat::XML);
    const QByteArray doPrimeiro = le(caminho);

    // The second read the file before that: refused, nothing written, its rows kept.
    segundo.AppendRecord({"10000057", "SEGUNDO"});
    try {
        segundo.SalvaSeInalterado(caminho, DataPacketFormat::XML);
        ADD_FAILURE() << "the second save was written";
    } catch (const ErroArquivoAlterado& e) {
        EXPECT_EQ(QStringLiteral("O arquivo %1 foi alterado por outro usuário depois de lido. Nada foi gravado.")
                      .arg(caminho),
                  e.texto());
    }
    // A refused save leaves the file byte for byte as primeiro wrote it, keeps segundo's row and
    // its pending change, and leaves no lock file.
    EXPECT_EQ(doPrimeiro, le(caminho));
    EXPECT_EQ(3, segundo.RecordCount());
    EXPECT_EQ(1, segundo.ChangeCount());
    EXPECT_FALSE(QFile::exists(caminho + ".lock"));

    // Read again, it saves.
    segundo.LoadFromFile(caminho);
    segundo.AppendRecord({"10000057", "SEGUNDO"});
    segundo.SalvaSeInalterado(caminho, DataPacketFormat::XML);
    ClientDataSet lido;
    lido.LoadFromFile(caminho);
    EXPECT_EQ(5, lido.RecordCount());
}

TEST(ArquivoCompartilhado, AFileNeverReadIsWrittenOnlyWhenThereIsNone)
{
    QTemporaryDir dir;
    const QString caminho = dir.filePath("LISTA.XML");
    ClientDataSet novo;
    listaDeCodigos(novo);
    // A dataset that never read the path may write only where no file exists; after that it counts
    // as having read what it wrote.
    novo.SalvaSeInalterado(caminho, DataPacketFormat::XML);
    ASSERT_TRUE(QFile::exists(caminho));

    // Someone else's file at the path, and one that changed by the same size.
    ClientDataSet outro;
    listaDeCodigos(outro);
    EXPECT_THROW(outro.SalvaSeInalterado(caminho, DataPacketFormat::XML), ErroArquivoAlterado);
    QByteArray trocado = le(caminho);
    // ISS and ICM have the same length, so the file's size stays the same and the change must be
    // found by its content.
    trocado.replace("ISS", "ICM");
    escreve(caminho, trocado);
    EXPECT_THROW(novo.SalvaSeInalterado(caminho, DataPacketFormat::XML), ErroArquivoAlterado);
    EXPECT_EQ(trocado, le(caminho));
    // A file removed after it was read is a change too.
    QFile::remove(caminho);
    // The dataset had read a file, so finding none is a change too, and nothing is created at the
    // path.
    EXPECT_THROW(novo.SalvaSeInalterado(caminho, DataPacketFormat::XML), ErroArquivoAlterado);
    EXPECT_FALSE(QFile::exists(caminho));
}

// A save that cannot take the file's lock says why: another program saving it
// now, or a folder that cannot be written; one that takes it and cannot write
// (a full disk) says the system's own cause. Nothing is written and no lock is
// left.
TEST(ArquivoCompartilhado, ASaveThatCannotLockTheFileSaysWhy)
{
    QTemporaryDir dir;
    const QString lista = dir.filePath(QStringLiteral("LISTA.XML"));
    // PastaSemPermissao gives an empty path when no folder here refuses the process a new file;
    // that case is then skipped, and the test reports a skip at its end.
    const QString semPermissao = teste::PastaSemPermissao(dir);
    struct Caso {
        const char* nome;
        QString caminho;   // empty: the case cannot be made here
        bool travada;      // another program holds the lock all the time the save waits for it
        bool discoCheio;   // not a byte of the new list fits
        QString esperado;
    };
    const Caso casos[] = {
        {"held by another program", lista, true, false,
         QStringLiteral("O arquivo %1 está sendo gravado por outro usuário. Nada foi gravado; tente novamente.").arg(lista)},
        {"folder that cannot be written", semPermissao.isEmpty() ? QString() : semPermissao + QStringLiteral("/LISTA.XML"),
         false, false,
         QStringLiteral("O arquivo %1/LISTA.XML não pôde ser gravado: não é possível gravar na sua pasta. Nada foi "
                        "gravado.")
             .arg(semPermissao)},
        {"full disk", lista, false, true,
         QStringLiteral("Não foi possível gravar o arquivo %1: o arquivo passou do tamanho que o sistema permite.")
             .arg(lista)},
    };
    escreve(lista, "lista lida");
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        if (c.caminho.isEmpty())
            continue;
        // The mark is taken just before each save, so only the lock or the write can make it fail;
        // a changed-file error is prefixed so that it can never equal an expected text.
        const MarcaArquivo lida = MarcaArquivo::atual(c.caminho);
        // Another program's lock: the kernel's, on the list's lock file.
        const PastaAberta pasta(dir.path());
        TravaPasta outro;
        // The other holder takes the kernel lock on LISTA.XML.lock in the same folder, the lock
        // the save needs, so the save must give up with the busy message.
        if (c.travada)
            ASSERT_EQ(TravaPasta::Resultado::Tomada, outro.toma(pasta, QStringLiteral("LISTA.XML.lock")));
        QString erro;
        {
            // The size limit of 0 lives only inside this block, so no byte of the new list fits
            // and the limit is gone again before the checks.
            std::optional<teste::LimiteTamanhoArquivo> cheio;
            if (c.discoCheio)
                cheio.emplace(0);
            try {
                GravaSeInalterado(c.caminho, "lista nova", lida);
            } catch (const ErroArquivoAlterado& e) {
                erro = QStringLiteral("changed: ") + e.texto();
            } catch (const ErroDataSet& e) {
                erro = e.texto();
            }
        }
        EXPECT_EQ(c.esperado, erro);
        // The other holder's lock is released before checking that no lock file is left at the
        // path.
        outro.solta();
        EXPECT_FALSE(QFile::exists(c.caminho + QStringLiteral(".lock")));
    }
    // Across all cases, the list written at the start must still be there unchanged.
    EXPECT_EQ(QByteArray("lista lida"), le(lista));
    if (semPermissao.isEmpty())
        GTEST_SKIP() << "the folder that cannot be written: no folder here refuses this process a new file";
}
