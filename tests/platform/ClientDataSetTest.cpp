/*
 * Checks an in-memory ClientDataSet: navigation, indexes, searches, filters, the change log with
 * cancel, revert, merge and save points, field conversions and size limits, and events, plus SQL
 * parameter parsing in ParamList. Most tests use DataSetPequeno, which appends five records in the
 * natural order 3, 1, 5, 2, 4 and merges the change log, so each test starts with no pending
 * changes. The decimal separator is fixed to a comma in SetUp and reset in TearDown, so typed
 * amounts parse as in Brazil. The parameterized suites name each case by its nome through
 * nomePorTexto.
 */
#include "platform/ClientDataSet.h"
#include "common/NomeCaso.h"
#include "common/ValoresLegiveis.h"
#include "platform/Locale.h"

#include <gtest/gtest.h>

using namespace vivez;

namespace {

// CODIGO, NOME, VALOR (2 decimals), DATA: five records in natural order.
class DataSetPequeno : public ::testing::Test {
protected:
    // The true on CODIGO makes it required, which the post-error test relies on. VALOR keeps two
    // decimals. Record 2 has a null DATA for the null-ordering and null-search cases. Merging
    // turns the five appends into base data, and First puts the cursor on record 1.
    void SetUp() override
    {
        fixaSeparadorDecimal(u',');  // amounts are typed as in Brazil
        cds.AddField("CODIGO", FieldType::Integer, 0, true);
        cds.AddField("NOME", FieldType::String, 30);
        cds.AddField("VALOR", FieldType::Bcd, 2);
        cds.AddField("DATA", FieldType::Date);
        cds.CreateDataSet();
        cds.AppendRecord({3, "carlos", 30.5, QDate(2013, 1, 3)});
        cds.AppendRecord({1, "Ana", 10.0, QDate(2013, 1, 1)});
        cds.AppendRecord({5, "bruno", 50.25, QDate(2013, 1, 5)});
        cds.AppendRecord({2, "Bruno", 20.0, QVariant()});
        cds.AppendRecord({4, "ana", 40.0, QDate(2013, 1, 4)});
        cds.MergeChangeLog();
        cds.First();
    }
    // Restores the default separator so later tests are not affected by the comma.
    void TearDown() override { fixaSeparadorDecimal(QChar()); }

    // Walks from First to Eof in the order of the active index and filter. It leaves the cursor on
    // the last visible record with Eof set.
    QList<int> codigos()
    {
        QList<int> r;
        for (cds.First(); !cds.Eof(); cds.Next())
            r.append(cds.FieldByName("CODIGO").AsInteger());
        return r;
    }

    ClientDataSet cds;
};

} // namespace

TEST_F(DataSetPequeno, NavigationWalksEveryRecordAndSetsBofAndEof)
{
    // With no index, the natural order is the append order.
    EXPECT_EQ(QList<int>({3, 1, 5, 2, 4}), codigos());
    EXPECT_TRUE(cds.Eof());
    EXPECT_EQ(5, cds.RecNo()); // Next past the last stays on it

    // Prior on the first record stays on record 1 and keeps Bof set.
    cds.First();
    EXPECT_TRUE(cds.Bof());
    EXPECT_FALSE(cds.Eof());
    cds.Prior();
    EXPECT_TRUE(cds.Bof());
    EXPECT_EQ(1, cds.RecNo());

    cds.Last();
    EXPECT_TRUE(cds.Eof());
    EXPECT_EQ(4, cds.FieldByName("CODIGO").AsInteger());
    // MoveBy returns the distance actually moved. From record 5, -3 lands on record 2. From there
    // -10 can only go back one record, so it returns -1 and sets Bof.
    EXPECT_EQ(-3, cds.MoveBy(-3));
    EXPECT_EQ(2, cds.RecNo());
    EXPECT_EQ(-1, cds.MoveBy(-10));
    EXPECT_TRUE(cds.Bof());

    // RecNo is 1-based: the third natural record holds CODIGO 5.
    cds.SetRecNo(3);
    EXPECT_EQ(5, cds.FieldByName("codigo").AsInteger()); // names are case-insensitive
    EXPECT_THROW(cds.FieldByName("NADA"), ErroDataSet);
}

// After emptying, there is no current record: RecNo is -1, Bof and Eof are both set, fields read
// as null and Delete throws. Emptying also adds nothing to the change log.
TEST_F(DataSetPequeno, EmptyDataSetHasNoCurrentRecord)
{
    cds.EmptyDataSet();
    EXPECT_TRUE(cds.IsEmpty());
    EXPECT_TRUE(cds.Bof());
    EXPECT_TRUE(cds.Eof());
    EXPECT_EQ(-1, cds.RecNo());
    EXPECT_TRUE(cds.FieldByName("NOME").IsNull());
    EXPECT_THROW(cds.Delete(), ErroDataSet);
    EXPECT_EQ(0, cds.ChangeCount());
}

// campos lists the index fields separated by semicolons. desc and semCaixa name the subsets sorted
// descending and case-insensitively. ordem is the CODIGO sequence expected.
struct CasoIndice {
    const char* nome;
    QString campos;
    IndexOptions opcoes;
    QString desc;
    QString semCaixa;
    QList<int> ordem;
};

class OrdemIndice : public DataSetPequeno, public ::testing::WithParamInterface<CasoIndice> {};

TEST_P(OrdemIndice, SortsByTheIndex)
{
    const CasoIndice& c = GetParam();
    // The index must be made active by name before it changes the order that codigos reads.
    cds.AddIndex("idx", c.campos, c.opcoes, c.desc, c.semCaixa);
    cds.SetIndexName("idx");
    EXPECT_EQ(c.ordem, codigos());
}

// Worked example for TextCaseInsensitive: Ana(1) and ana(4) tie and keep natural order, as do
// bruno(5) and Bruno(2), and carlos(3) is last, giving 1, 4, 5, 2, 3. SecondFieldDescending sorts
// NOME without case and then CODIGO downward inside each tie: 4, 1, 5, 2, 3.
INSTANTIATE_TEST_SUITE_P(
    Casos, OrdemIndice,
    ::testing::Values(
        CasoIndice{"Ascending", "CODIGO", 0, "", "", {1, 2, 3, 4, 5}},
        CasoIndice{"Descending", "CODIGO", ixDescending, "", "", {5, 4, 3, 2, 1}},
        // case-sensitive text: upper case before lower case, ties keep natural order
        CasoIndice{"TextCaseSensitive", "NOME", 0, "", "", {1, 2, 4, 5, 3}},
        CasoIndice{"TextCaseInsensitive", "NOME", ixCaseInsensitive, "", "", {1, 4, 5, 2, 3}},
        CasoIndice{"SecondFieldDescending", "NOME;CODIGO", 0, "CODIGO", "NOME", {4, 1, 5, 2, 3}},
        // null dates sort first
        CasoIndice{"NullFirst", "DATA", 0, "", "", {2, 1, 3, 4, 5}},
        CasoIndice{"AmountDescending", "VALOR", ixDescending, "", "", {5, 4, 3, 2, 1}}),
    teste::nomePorTexto([](const auto& c) { return c.nome; }));

TEST_F(DataSetPequeno, IndexFieldNamesKeepsTheCurrentRecordAndPostedRecordsFindTheirPlace)
{
    // The current record, CODIGO 5, survives the change of order; in CODIGO order it sits at RecNo
    // 5.
    cds.Locate("CODIGO", 5);
    cds.SetIndexFieldNames("CODIGO");
    EXPECT_EQ(5, cds.FieldByName("CODIGO").AsInteger());
    EXPECT_EQ(5, cds.RecNo());
    EXPECT_EQ("CODIGO", cds.CurrentIndexFields());

    // A posted record moves to its place in the index: CODIGO 0 goes to position 1, and when it is
    // edited to 9 it moves to position 6.
    cds.Append();
    cds.FieldByName("CODIGO").SetAsInteger(0);
    cds.Post();
    EXPECT_EQ(1, cds.RecNo());

    cds.Edit();
    cds.FieldByName("CODIGO").SetAsInteger(9);
    cds.Post();
    EXPECT_EQ(6, cds.RecNo());
    EXPECT_EQ(QList<int>({1, 2, 3, 4, 5, 9}), codigos());
}

struct CasoLocate {
    const char* nome;
    QString campos;
    QVariantList valores;
    LocateOptions opcoes;
    int esperado; // CODIGO found, 0 = not found
};

class Busca : public DataSetPequeno, public ::testing::WithParamInterface<CasoLocate> {};

// Same answer through a scan and through an index on the searched fields.
TEST_P(Busca, LocatesTheFirstMatchWithAndWithoutIndex)
{
    // Each case runs twice, first by scan and then through an index. The index is case-insensitive
    // when the search is. Starting on CODIGO 2 shows that a failed search leaves the cursor where
    // it was, which the last check reads.
    const CasoLocate& c = GetParam();
    for (int comIndice = 0; comIndice < 2; ++comIndice) {
        SCOPED_TRACE(comIndice ? "with index" : "scan");
        if (comIndice) {
            const bool semCaixa = c.opcoes & loCaseInsensitive;
            cds.AddIndex("busca", c.campos, semCaixa ? ixCaseInsensitive : 0);
            cds.SetIndexName("busca");
        }
        cds.Locate("CODIGO", 2);
        const bool achou = cds.Locate(c.campos, c.valores, c.opcoes);
        EXPECT_EQ(c.esperado != 0, achou);
        EXPECT_EQ(c.esperado ? c.esperado : 2, cds.FieldByName("CODIGO").AsInteger());
    }
}

// The first match in the current order wins. Case-sensitive "ana" finds 4, not Ana(1). "Br"
// matches only Bruno(2). "BR" without case finds bruno(5) first in both natural and index order.
// The text "5" matches the integer 5. 30.51 does not match the stored 30.50.
INSTANTIATE_TEST_SUITE_P(
    Casos, Busca,
    ::testing::Values(CasoLocate{"ByKey", "CODIGO", {4}, 0, 4},
                      CasoLocate{"KeyAsText", "CODIGO", {"5"}, 0, 5},
                      CasoLocate{"Missing", "CODIGO", {7}, 0, 0},
                      CasoLocate{"CaseSensitiveText", "NOME", {"ana"}, 0, 4},
                      CasoLocate{"CaseInsensitive", "NOME", {"ANA"}, loCaseInsensitive, 1},
                      CasoLocate{"PartialKey", "NOME", {"Br"}, loPartialKey, 2},
                      CasoLocate{"PartialCaseInsensitive", "NOME", {"BR"}, loPartialKey | loCaseInsensitive, 5},
                      CasoLocate{"TwoFields", "NOME;DATA", {"ana", QDate(2013, 1, 4)}, 0, 4},
                      CasoLocate{"NullValue", "DATA", {QVariant()}, 0, 2},
                      // an amount is found by a number, a typed text or an exact amount
                      CasoLocate{"AmountAsNumber", "VALOR", {30.5}, 0, 3},
                      CasoLocate{"AmountAsText", "VALOR", {"50,25"}, 0, 5},
                      CasoLocate{"AmountExact", "VALOR", {QVariant::fromValue(Dinheiro::DeInteiro(40))}, 0, 4},
                      CasoLocate{"AmountMissing", "VALOR", {30.51}, 0, 0}),
    teste::nomePorTexto([](const auto& c) { return c.nome; }));

TEST_F(DataSetPequeno, AmountsAreHeldExactlyAndShownWithTheLocaleSeparator)
{
    // The field reference stays valid across navigation and always reads the current record.
    Field& valor = cds.FieldByName("VALOR");
    ASSERT_TRUE(cds.Locate("CODIGO", 5));
    // The stored value is a Dinheiro, not a double. AsInteger truncates 50.25 to 50.
    EXPECT_EQ(QMetaType::fromType<Dinheiro>(), valor.Value().metaType());
    EXPECT_EQ(Dinheiro::DeEscalado(5025, 2), valor.AsDinheiro());
    EXPECT_EQ(Dinheiro::DeEscalado(5025, 2), valor.AsCurrency());
    EXPECT_EQ(50, valor.AsInteger());
    EXPECT_DOUBLE_EQ(50.25, valor.AsFloat());
    fixaSeparadorDecimal(u',');
    EXPECT_EQ("50,25", valor.AsString());
    fixaSeparadorDecimal(u'.');
    EXPECT_EQ("50.25", valor.DisplayText());

    // the field keeps its two decimals, rounding half away from zero
    cds.Edit();
    // -0.005 rounds away from zero to -0.01. The double 2.675 is held just below 2.675, yet 2.68
    // is expected, so the rounding does not work on the raw binary value.
    valor.SetAsCurrency(Dinheiro::DeEscalado(-5, 3));
    cds.Post();
    EXPECT_EQ(Dinheiro::DeEscalado(-1, 2), valor.AsDinheiro());
    cds.Edit();
    valor.SetAsFloat(2.675);
    cds.Post();
    EXPECT_EQ(Dinheiro::DeEscalado(268, 2), valor.AsDinheiro());

    Dinheiro total;
    for (cds.First(); !cds.Eof(); cds.Next())
        total += valor.AsDinheiro();
    EXPECT_EQ(Dinheiro::DeEscalado(10318, 2), total); // 30,50 + 10 + 2,68 + 20 + 40
}

TEST_F(DataSetPequeno, FindKeyAndLookupUseTheIndex)
{
    // FindKey needs an active index and throws without one.
    EXPECT_THROW(cds.FindKey({1}), ErroDataSet); // no index
    cds.SetIndexFieldNames("NOME;CODIGO");
    EXPECT_TRUE(cds.FindKey({"bruno"}));
    EXPECT_EQ(5, cds.FieldByName("CODIGO").AsInteger());
    // In the case-sensitive NOME order (Ana, Bruno, ana, bruno, carlos), "Bz" sorts after "Bruno",
    // so the nearest record is "ana".
    cds.FindNearest({"Bz"});
    EXPECT_EQ("ana", cds.FieldByName("NOME").AsString());
    // Lookup returns the NOME of CODIGO 3 without moving the cursor, and a null QVariant when no
    // record matches.
    EXPECT_EQ(QVariant("carlos"), cds.Lookup("CODIGO", {3}, "NOME"));
    EXPECT_EQ("ana", cds.FieldByName("NOME").AsString()); // Lookup does not move
    EXPECT_TRUE(cds.Lookup("CODIGO", {8}, "NOME").isNull());
}

TEST_F(DataSetPequeno, FilterShowsOnlyAcceptedRecordsAndFollowsEdits)
{
    // The filter is called with the dataset positioned on each candidate record. VALOR >= 30 keeps
    // 3 (30.5), 5 (50.25) and 4 (40), and RecordCount counts only those.
    cds.SetFilter([](ClientDataSet& d) { return d.FieldByName("VALOR").AsFloat() >= 30; });
    cds.SetFiltered(true);
    EXPECT_EQ(QList<int>({3, 5, 4}), codigos());
    EXPECT_EQ(3, cds.RecordCount());

    cds.First();
    cds.Edit();
    cds.FieldByName("VALOR").SetAsFloat(1);
    // Posting checks the filter again, so the edited record leaves the view at once.
    cds.Post(); // no longer accepted: leaves the view
    EXPECT_EQ(QList<int>({5, 4}), codigos());

    cds.SetFiltered(false);
    EXPECT_EQ(5, cds.RecordCount());
}

TEST_F(DataSetPequeno, ChangeLogKeepsOriginalValuesUntilCancelled)
{
    cds.Locate("CODIGO", 1);
    cds.Edit();
    cds.FieldByName("NOME").SetAsString("Ana Maria");
    cds.Post();
    EXPECT_EQ(UpdateStatus::Modified, cds.GetUpdateStatus());
    EXPECT_EQ("Ana", cds.FieldByName("NOME").OldValue().toString());

    // This builds three changes: the edit of 1, the delete of 5 and the insert of 6. The insert of
    // 7 followed by its delete leaves no entry.
    cds.Locate("CODIGO", 5);
    cds.Delete();
    cds.Append();
    cds.FieldByName("CODIGO").SetAsInteger(6);
    cds.Post();
    cds.Append();
    cds.FieldByName("CODIGO").SetAsInteger(7);
    cds.Post();
    cds.Delete(); // an insert deleted again leaves nothing behind
    EXPECT_EQ(3, cds.ChangeCount());
    EXPECT_EQ(QList<int>({3, 1, 2, 4, 6}), codigos());

    // Cancelling restores the base data, including the deleted record 5 in its natural place and
    // Ana's old name.
    cds.CancelUpdates();
    EXPECT_EQ(0, cds.ChangeCount());
    EXPECT_EQ(QList<int>({3, 1, 5, 2, 4}), codigos());
    cds.Locate("CODIGO", 1);
    EXPECT_EQ("Ana", cds.FieldByName("NOME").AsString());
}

TEST_F(DataSetPequeno, RevertRecordAndMergeChangeLog)
{
    cds.Locate("CODIGO", 2);
    cds.Edit();
    cds.FieldByName("VALOR").SetAsFloat(99);
    cds.Post();
    cds.Locate("CODIGO", 3);
    cds.Edit();
    cds.FieldByName("VALOR").SetAsFloat(77);
    cds.Post();

    // RevertRecord undoes only the current record's change (CODIGO 3), leaving the edit of CODIGO
    // 2 pending.
    cds.RevertRecord();
    EXPECT_DOUBLE_EQ(30.5, cds.FieldByName("VALOR").AsFloat());
    EXPECT_EQ(1, cds.ChangeCount());

    // Merging makes 99 the base value, so record 2 reads as Unmodified.
    cds.MergeChangeLog();
    EXPECT_EQ(0, cds.ChangeCount());
    cds.Locate("CODIGO", 2);
    EXPECT_DOUBLE_EQ(99, cds.FieldByName("VALOR").AsFloat());
    EXPECT_EQ(UpdateStatus::Unmodified, cds.GetUpdateStatus());
}

TEST_F(DataSetPequeno, SavePointBringsBackDataAndPendingChanges)
{
    cds.Locate("CODIGO", 4);
    cds.Delete();
    // The save point captures both the data and the change log. Rolling back to it undoes the
    // later merge and the deletion of record 3, leaving only the deletion of 4 pending.
    const int sp = cds.SavePoint();
    cds.MergeChangeLog();
    cds.First();
    cds.Delete();
    cds.SetSavePoint(sp);
    EXPECT_EQ(1, cds.ChangeCount());
    EXPECT_EQ(QList<int>({3, 1, 5, 2}), codigos());
}

TEST_F(DataSetPequeno, EditingOutsideEditModeAndReadOnlyFieldsAreRefused)
{
    // Three refusals: writing while browsing, writing a read-only field while editing, and Edit on
    // a read-only dataset. Cancel leaves Edit state before the dataset is locked.
    EXPECT_THROW(cds.FieldByName("NOME").SetAsString("x"), ErroDataSet);
    cds.FieldByName("NOME").SetReadOnly(true);
    cds.Edit();
    EXPECT_THROW(cds.FieldByName("NOME").SetAsString("x"), ErroDataSet);
    cds.Cancel();
    cds.SetReadOnly(true);
    EXPECT_THROW(cds.Edit(), ErroDataSet);
}

TEST_F(DataSetPequeno, RequiredFieldFailsThePostThroughOnPostError)
{
    QStringList erros;
    // OnPostError sees the error before Post throws. If the action is left as it is, Post rethrows
    // ErroDataSet and the dataset stays in Insert so the record can be completed.
    cds.OnPostError = [&](ClientDataSet&, const ErroDataSet& e, DataAction&) { erros << e.texto(); };
    cds.Append();
    cds.FieldByName("NOME").SetAsString("sem código");
    EXPECT_THROW(cds.Post(), ErroDataSet);
    EXPECT_EQ(QStringList{"Field 'CODIGO' must have a value"}, erros);
    EXPECT_EQ(DataSetState::Insert, cds.State());

    // Setting the action to Abort turns the failure into EAbort. A successful post does not call
    // the handler.
    cds.OnPostError = [](ClientDataSet&, const ErroDataSet&, DataAction& a) { a = DataAction::Abort; };
    EXPECT_THROW(cds.Post(), EAbort);
    cds.FieldByName("CODIGO").SetAsInteger(8);
    cds.Post();
    EXPECT_EQ(DataSetState::Browse, cds.State());
}

TEST_F(DataSetPequeno, EventsCanSetDefaultsAndRefuseOperations)
{
    QStringList ordem;
    // OnNewRecord runs inside Append. Its writes do not count as a modification, so Modified stays
    // false afterwards.
    cds.OnNewRecord = [&](ClientDataSet& d) {
        ordem << "new";
        d.FieldByName("CODIGO").SetAsInteger(0);
    };
    cds.BeforePost = [&](ClientDataSet&) { ordem << "beforePost"; };
    cds.AfterPost = [&](ClientDataSet&) { ordem << "afterPost"; };
    cds.BeforeDelete = [](ClientDataSet&) { Abort(); };

    cds.Append();
    EXPECT_EQ(0, cds.FieldByName("CODIGO").AsInteger());
    EXPECT_FALSE(cds.Modified());
    cds.FieldByName("NOME").SetAsString("novo");
    cds.Post();
    EXPECT_EQ(QStringList({"new", "beforePost", "afterPost"}), ordem);

    // Abort inside BeforeDelete comes out of Delete as EAbort and the record stays; the count is
    // the five records plus the posted one.
    EXPECT_THROW(cds.Delete(), EAbort);
    EXPECT_EQ(6, cds.RecordCount());

    // an unchanged insert is cancelled, not posted, when the dataset moves
    cds.Append();
    cds.First();
    EXPECT_EQ(6, cds.RecordCount());
}

TEST(ClientDataSet, CalculatedFieldsFollowTheValues)
{
    // An InternalCalc field is recalculated whenever SOLUCAO is written, even before Post. It
    // refuses direct writes, and a Memo field is displayed as "(MEMO)".
    ClientDataSet log;
    log.AddField("SOLUCAO", FieldType::Memo);
    log.AddField("CORRIGIR", FieldType::String, 5, false, FieldKind::InternalCalc);
    log.OnCalcFields = [](ClientDataSet& d) {
        d.FieldByName("CORRIGIR").SetAsString(d.FieldByName("SOLUCAO").AsString().left(5));
    };
    log.CreateDataSet();
    log.Append();
    log.FieldByName("SOLUCAO").SetAsString("Corrija o cadastro");
    EXPECT_EQ("Corri", log.FieldByName("CORRIGIR").AsString()); // while editing
    log.Post();
    EXPECT_EQ("Corri", log.FieldByName("CORRIGIR").AsString());
    EXPECT_EQ("(MEMO)", log.FieldByName("SOLUCAO").DisplayText());
    EXPECT_THROW(log.FieldByName("CORRIGIR").SetAsString("x"), ErroDataSet);
}

TEST(ClientDataSet, ATextLongerThanItsFieldIsRefusedNamingTheFieldAndItsSize)
{
    ClientDataSet ds;
    ds.AddField("MODALIDADE", FieldType::FixedChar, 256).SetDisplayLabel("Modalidade da Lic.");
    ds.AddField("OBS", FieldType::String, 5);
    ds.CreateDataSet();
    ds.AppendRecord({"CONVITE", "A"});
    ds.Edit();
    try {
        // The message uses the display label and both sizes. A refused write changes nothing, so
        // the record posts with its original values.
        ds.FieldByName("MODALIDADE").SetAsString(QString(10000, u'x'));
        ADD_FAILURE() << "the text was taken";
    } catch (const ErroDataSet& e) {
        EXPECT_EQ("O texto do campo \"Modalidade da Lic.\" tem 10000 caracteres; o campo aceita no máximo 256.",
                  e.texto());
    }
    // blanks past the size are no text: they only count up to the last other character
    EXPECT_THROW(ds.FieldByName("OBS").SetAsString("ABCDEF   "), ErroDataSet);
    ds.Post();
    EXPECT_EQ("CONVITE", ds.FieldByName("MODALIDADE").AsString());
    EXPECT_EQ("A", ds.FieldByName("OBS").AsString());
}

// Rows a query or packet gives and calculated values are the program's own:
// they are cut to a narrower field declared here, as before.
TEST(ClientDataSet, RowsAndCalculatedValuesAreCutToADeclaredField)
{
    // The packet's CONTA is ten wide, but the declared field is four: "1234567" becomes "1234".
    // The calculated "1234" + "01" is cut to five characters: "12340".
    ClientDataSet ds;
    ds.AddField("CONTA", FieldType::String, 4);
    ds.AddField("CONTAEMP", FieldType::String, 5, false, FieldKind::Calculated);
    ds.OnCalcFields = [](ClientDataSet& d) {
        d.FieldByName("CONTAEMP").SetAsString(d.FieldByName("CONTA").AsString() + "01");
    };
    DataPacket p;
    p.fields.append(FieldDef{"CONTA", FieldType::String, 10});
    p.rows.append({QString("1234567")});
    ds.SetData(p);
    EXPECT_EQ("1234", ds.FieldByName("CONTA").AsString());
    EXPECT_EQ("12340", ds.FieldByName("CONTAEMP").AsString());
}

// Builds an expected amount from literal text through Dinheiro::DeTexto.
static QVariant dinheiro(const char* texto)
{
    return QVariant::fromValue(Dinheiro::DeTexto(QString::fromLatin1(texto)).value());
}

struct CasoConversao {
    const char* nome;
    FieldType tipo;
    int tamanho;
    QVariant entrada;
    QVariant esperado; // invalid: the conversion must fail
};

class Conversao : public ::testing::TestWithParam<CasoConversao> {
protected:
    void SetUp() override { fixaSeparadorDecimal(u','); }  // texts are typed as in Brazil
    void TearDown() override { fixaSeparadorDecimal(QChar()); }
};

TEST_P(Conversao, ConvertsToTheFieldType)
{
    const CasoConversao& c = GetParam();
    ClientDataSet ds;
    ds.AddField("F", c.tipo, c.tamanho);
    ds.CreateDataSet();
    ds.Append();
    // An invalid expectation means the write itself must throw.
    if (!c.esperado.isValid()) {
        EXPECT_THROW(ds.FieldByName("F").SetValue(c.entrada), ErroDataSet);
        return;
    }
    ds.FieldByName("F").SetValue(c.entrada);
    const QVariant v = ds.FieldByName("F").Value();
    // A typed null expectation checks only that the value is null, not its stored type.
    if (c.esperado.isNull())
        EXPECT_TRUE(v.isNull());
    else
        EXPECT_EQ(c.esperado, v);
}

INSTANTIATE_TEST_SUITE_P(
    Casos, Conversao,
    ::testing::Values(
        CasoConversao{"EmptyTextIsNull", FieldType::String, 10, QString(""), QVariant(QMetaType::fromType<QString>())},
        CasoConversao{"TextLongerThanTheFieldIsRefused", FieldType::String, 3, QString("abcd"), QVariant()},
        CasoConversao{"FixedTextLongerThanTheFieldIsRefused", FieldType::FixedChar, 3, QString("abcd"), QVariant()},
        CasoConversao{"TextAsLongAsTheField", FieldType::String, 3, QString("abc"), QString("abc")},
        CasoConversao{"BlanksPastTheSizeAreCut", FieldType::String, 3, QString("abc   "), QString("abc")},
        CasoConversao{"MemoHasNoSize", FieldType::Memo, 0, QString(5000, u'x'), QString(5000, u'x')},
        CasoConversao{"IntegerFromText", FieldType::Integer, 0, QString(" 42 "), 42},
        CasoConversao{"IntegerBadText", FieldType::Integer, 0, QString("4x"), QVariant()},
        CasoConversao{"BcdRounded", FieldType::Bcd, 2, 10.005, dinheiro("10.01")},
        CasoConversao{"BcdFromCommaText", FieldType::Bcd, 2, QString("1.234,56"), dinheiro("1234.56")},
        CasoConversao{"BcdFromGroupedText", FieldType::Bcd, 2, QString("12.345.678,9"), dinheiro("12345678.9")},
        CasoConversao{"BcdPointGroupsThousands", FieldType::Bcd, 2, QString(" 2.675 "), dinheiro("2675")},
        CasoConversao{"BcdPointGroupsOnlyThousands", FieldType::Bcd, 2, QString("2.67"), QVariant()},
        CasoConversao{"BcdTextWithMoreDecimalsThanTheField", FieldType::Bcd, 2, QString("2,675"), QVariant()},
        CasoConversao{"BcdTextWithTrailingZeros", FieldType::Bcd, 2, QString("2,6700"), dinheiro("2.67")},
        CasoConversao{"BcdExponentText", FieldType::Bcd, 2, QString("1e5"), QVariant()},
        CasoConversao{"BcdFromWholeNumber", FieldType::Bcd, 2, qlonglong(123456789012LL), dinheiro("123456789012")},
        CasoConversao{"BcdFromAmount", FieldType::Bcd, 2, dinheiro("-0.005"), dinheiro("-0.01")},
        CasoConversao{"BcdBadText", FieldType::Bcd, 2, QString("1,2,3"), QVariant()},
        CasoConversao{"CurrencyFourDecimals", FieldType::Currency, 0, 1.234567, dinheiro("1.2346")},
        CasoConversao{"CurrencyTextWithFourDecimals", FieldType::Currency, 0, QString("1,2345"), dinheiro("1.2345")},
        CasoConversao{"CurrencyTextWithFiveDecimals", FieldType::Currency, 0, QString("1,23451"), QVariant()},
        CasoConversao{"CurrencyInfinityText", FieldType::Currency, 0, QString("inf"), QVariant()},
        CasoConversao{"CurrencyHexText", FieldType::Currency, 0, QString("0x10"), QVariant()},
        CasoConversao{"FloatFromGroupedText", FieldType::Float, 0, QString("1.500,5"), 1500.5},
        CasoConversao{"FloatPointGroupsOnlyThousands", FieldType::Float, 0, QString("1.5"), QVariant()},
        CasoConversao{"FloatNanText", FieldType::Float, 0, QString("nan"), QVariant()},
        CasoConversao{"FloatExponentText", FieldType::Float, 0, QString("1e5"), QVariant()},
        CasoConversao{"CurrencyEmptyTextIsNull", FieldType::Currency, 0, QString(" "),
                      QVariant(QMetaType::fromType<Dinheiro>())},
        CasoConversao{"IntegerFromAmount", FieldType::Integer, 0, dinheiro("2.5"), 3},
        CasoConversao{"DateFromText", FieldType::Date, 0, QString("15/01/2013"), QDate(2013, 1, 15)},
        CasoConversao{"DateBadText", FieldType::Date, 0, QString("31/02/2013"), QVariant()},
        CasoConversao{"BooleanFromText", FieldType::Boolean, 0, QString("S"), true}),
    teste::nomePorTexto([](const auto& c) { return c.nome; }));

TEST(ClientDataSet, LargeTableSortsAndLocatesThroughTheIndex)
{
    ClientDataSet ds;
    ds.AddField("CODIGO", FieldType::Integer);
    ds.AddField("CONTA", FieldType::FixedChar, 12);
    ds.CreateDataSet();
    // Without logging, the 25,000 appends leave ChangeCount at 0.
    ds.SetLogChanges(false);
    const int n = 25000;
    ds.DisableControls();
    for (int i = 0; i < n; ++i) {
        // 7919 shares no factor with 25000, so each k appears exactly once; for example, i = 4
        // gives 31676 % 25000 = 6676. The largest product, about 1.98e8, fits in an int.
        const int k = (i * 7919) % n; // every number once, shuffled
        // Eight zero-padded digits plus four blanks fill the 12-character field. The zero padding
        // makes text order match numeric order, so First is 0 and Last is n - 1.
        ds.AppendRecord({k, QString::number(k).rightJustified(8, u'0') + "    "});
    }
    ds.EnableControls();
    EXPECT_EQ(0, ds.ChangeCount());
    ds.SetIndexFieldNames("CONTA");
    ds.First();
    EXPECT_EQ(0, ds.FieldByName("CODIGO").AsInteger());
    ds.Last();
    EXPECT_EQ(n - 1, ds.FieldByName("CODIGO").AsInteger());
    for (int k : {0, 1, 12345, n - 1}) {
        // padded CHAR values match without their blanks; a prefix finds the first account
        ASSERT_TRUE(ds.Locate("CONTA", QString::number(k).rightJustified(8, u'0')));
        EXPECT_EQ(k, ds.FieldByName("CODIGO").AsInteger());
    }
    // Every account from 00012300 to 00012399 starts with "000123"; the first in index order
    // belongs to 12300. Without loPartialKey, "9" matches nothing.
    ASSERT_TRUE(ds.Locate("CONTA", QString("000123"), loPartialKey));
    EXPECT_EQ(12300, ds.FieldByName("CODIGO").AsInteger());
    EXPECT_FALSE(ds.Locate("CONTA", QString("9")));
}

TEST(ParamList, FindsNamedParametersOutsideQuotesAndComments)
{
    // Parameters inside the quoted ':NAO', the line comment and the block comment are skipped.
    // "=:CODIGO" is found without a space, and the repeated CODIGO is listed once.
    EXPECT_EQ(QStringList({"CODIGO", "DATA"}),
              ParamList::NamesInSQL("SELECT * FROM T WHERE CODIGO =:CODIGO AND X = ':NAO' -- :NEM\n"
                                    "AND D = :DATA /* :TAMPOUCO */ AND C = :CODIGO"));
    ParamList p;
    p.ParseSQL("SELECT :A, :B FROM RDB$DATABASE");
    p.ParamByName("a").SetValue(1);
    // Parsing again keeps the value of a parameter that survives, even though it was set through
    // "a", and drops B.
    p.ParseSQL("SELECT :A FROM RDB$DATABASE");
    EXPECT_EQ(1, p.ParamByName("A").Value().toInt());
    EXPECT_THROW(p.ParamByName("B"), ErroDataSet);
}

TEST(ClientDataSet, AClosedDatasetHasNothingPendingAndNoRecord)
{
    ClientDataSet ds;
    // A closed dataset refuses Open without a provider or file, and refuses navigation.
    // ApplyUpdates and CancelUpdates have nothing to do, and CreateDataSet needs at least one
    // field.
    EXPECT_THROW(ds.Open(), ErroDataSet); // no provider, no file
    EXPECT_FALSE(ds.Active());
    EXPECT_EQ(0, ds.ApplyUpdates(-1));
    EXPECT_EQ(0, ds.ChangeCount());
    ds.CancelUpdates();
    EXPECT_THROW(ds.First(), ErroDataSet);
    EXPECT_THROW(ds.CreateDataSet(), ErroDataSet); // no fields
}
