/*
 * Tests of DataSetProvider and ClientDataSet against a fresh Firebird database. The fixture
 * creates an ITEM table with three rows, points the provider at a SELECT with a named parameter,
 * collects the SQL text handed to AoPreparar, and attaches the ClientDataSet to the provider.
 * Tests open the dataset, change records in memory, call ApplyUpdates, and check the prepared SQL,
 * the rows in the database and the change and record counts left behind. The UpdateMode decides
 * which columns each WHERE compares, and so whether another connection's committed change makes an
 * update fail. That failure is reported through OnUpdateError and then OnReconcileError.
 */
#include "common/BancoTeste.h"
#include "common/ComandosBanco.h"
#include "common/NomeCaso.h"
#include "platform/ClientDataSet.h"
#include "platform/Provider.h"

#include <QElapsedTimer>
#include <gtest/gtest.h>

using namespace vivez;

namespace {

using teste::executa;

// Reads a single value through the shared test helper; used to check what reached the database
// after ApplyUpdates.
QVariant consulta(BancoFirebird db, const QString& sql)
{
    return teste::valor(db, sql);
}

// A table of our own in a fresh database, and a provider over it.
class ProviderTest : public TesteComBanco {
protected:
    void SetUp() override
    {
        // SetUp runs before each test, so every test starts from a new ITEM table holding these
        // three rows.
        db = banco.contabil();
        // The columns cover the kinds the provider maps: padded CHAR, VARCHAR, NUMERIC(15,2)
        // money, DATE, a nullable VARCHAR and a text BLOB.
        executa(db, "CREATE TABLE ITEM (ID INTEGER NOT NULL PRIMARY KEY, COD CHAR(10), NOME VARCHAR(30), "
                    "VALOR NUMERIC(15,2), DATA DATE, OBS VARCHAR(20), NOTA BLOB SUB_TYPE 1)");
        // Row 1 fills every column except OBS, which stays null; the note has non-ASCII characters
        // to test the text blob round trip.
        executa(db, "INSERT INTO ITEM VALUES (?, ?, ?, ?, ?, ?, ?)",
                {1, "AB", "Primeiro", 1234.56, QDate(2013, 1, 15), QVariant(), QString("observação – longa")});
        // Rows 2 and 3 leave most columns null; row 2's COD is shorter than CHAR(10) and
        // non-ASCII, which the padding test reads.
        executa(db, "INSERT INTO ITEM (ID, COD, NOME, VALOR) VALUES (2, 'ção', 'Segundo', 10)");
        executa(db, "INSERT INTO ITEM (ID, NOME) VALUES (3, 'Terceiro')");
        provider.SetDatabase(db);
        // MINIMO is set to 0 so a plain Open returns all three rows.
        provider.SetCommandText("SELECT * FROM ITEM WHERE ID >= :MINIMO ORDER BY ID");
        provider.Params().ParamByName("MINIMO").SetValue(0);
        // Every statement the provider prepares is appended to preparados, which tests compare
        // with the exact UPDATE, DELETE and INSERT text expected.
        provider.AoPreparar = [this](const QString& sql) { preparados << sql; };
        cds.SetProvider(&provider);
    }

    // Sets the update mode, then declares ID before Open with key, where and update flags, so the
    // generated statements find rows by ID.
    void abre(UpdateMode modo)
    {
        provider.SetUpdateMode(modo);
        cds.AddField("ID", FieldType::Integer, 0, true).SetProviderFlags(pfInKey | pfInWhere | pfInUpdate);
        cds.Open();
    }

    // Moves to the row by ID, then edits and posts NOME. A failed ASSERT inside this void helper
    // returns only from the helper, not from the calling test.
    void mudaNome(int id, const QString& nome)
    {
        ASSERT_TRUE(cds.Locate("ID", id));
        cds.Edit();
        cds.FieldByName("NOME").SetAsString(nome);
        cds.Post();
    }

    BancoFirebird db;
    DataSetProvider provider;
    ClientDataSet cds;
    // SQL text collected from AoPreparar, in the order the statements were prepared.
    QStringList preparados;
};

} // namespace

TEST_F(ProviderTest, OpensWithFieldsFromTheQueryAndBoundParameters)
{
    // Raising MINIMO to 2 leaves IDs 2 and 3.
    provider.Params().ParamByName("MINIMO").SetValue(2);
    cds.Open();
    EXPECT_EQ(2, cds.RecordCount());
    cds.Close();
    // The dataset's own command text and parameter replace the provider's query for this open. The
    // literal LIT column shows how a column that belongs to no table is typed.
    cds.SetCommandText("SELECT I.*, 'x' AS LIT FROM ITEM I WHERE I.ID = :ID");
    cds.Params().ParamByName("ID").SetValue(1);
    cds.Open();
    ASSERT_EQ(1, cds.RecordCount());

    // Each row gives the expected type, Size and value. CHAR keeps its trailing blanks up to the
    // declared length. NUMERIC becomes Bcd with Size 2, the scale, so 123456 scaled by 2 is
    // 1234.56.
    struct Esperado {
        const char* campo;
        FieldType tipo;
        int tamanho;
        QVariant valor;
    };
    for (const Esperado& e : {Esperado{"ID", FieldType::Integer, 0, 1},
                              Esperado{"COD", FieldType::FixedChar, 10, QString("AB        ")},
                              Esperado{"NOME", FieldType::String, 30, QString("Primeiro")},
                              Esperado{"VALOR", FieldType::Bcd, 2, QVariant::fromValue(Dinheiro::DeEscalado(123456, 2))},
                              Esperado{"DATA", FieldType::Date, 0, QDate(2013, 1, 15)},
                              Esperado{"NOTA", FieldType::Memo, 0, QString("observação – longa")},
                              Esperado{"LIT", FieldType::FixedChar, 1, QString("x")}}) {
        SCOPED_TRACE(e.campo);
        const Field& f = cds.FieldByName(e.campo);
        EXPECT_EQ(e.tipo, f.DataType());
        EXPECT_EQ(e.tamanho, f.Size());
        EXPECT_EQ(e.valor, f.Value());
    }
    // OBS was inserted as null.
    EXPECT_TRUE(cds.FieldByName("OBS").IsNull());
    EXPECT_TRUE(cds.FieldByName("ID").Required());
    EXPECT_EQ("ITEM", cds.FieldByName("NOME").Origin());
    // a column no table holds is never written
    EXPECT_EQ(0, cds.FieldByName("LIT").GetProviderFlags() & (pfInUpdate | pfInWhere));
}

TEST_F(ProviderTest, LoadsAnExecutedQueryWithCharPaddingCutToTheDeclaredLength)
{
    // The Comando is run directly; PacoteDaConsulta turns its open result into a packet that
    // SetData loads without any provider query.
    Comando q(db);
    q.prepara("SELECT COD, NOME AS N, NOME AS N FROM ITEM WHERE ID = 2");
    q.executa();
    ClientDataSet ds;
    ds.SetData(DataSetProvider::PacoteDaConsulta(q));
    // 3 characters plus 7 blanks make the 10 that CHAR(10) declares; padding beyond that length is
    // cut.
    EXPECT_EQ(QString("ção       "), ds.FieldByName("COD").AsString());
    // a repeated column name gets a suffix
    EXPECT_EQ("N_1", ds.Fields(2).FieldName());
}

TEST_F(ProviderTest, KeyOnlyModeFindsRowsByTheirKey)
{
    abre(UpdateMode::WhereKeyOnly);
    // A separate connection commits a change to row 1 after it was read. Key-only mode puts only
    // ID in the WHERE, so our update still applies over it.
    executa(banco.abre(banco.caminhoContabil()), "UPDATE ITEM SET NOME = 'de outro' WHERE ID = 1");
    mudaNome(1, "Mudado");
    // Editing the same row again merges into one pending update, which is why a single UPDATE sets
    // both NOME and NOTA.
    cds.Edit();
    cds.FieldByName("NOTA").SetAsString("nota – nova");
    cds.Post();
    ASSERT_TRUE(cds.Locate("ID", 2));
    cds.Delete();
    cds.Append();
    cds.FieldByName("ID").SetAsInteger(10);
    cds.FieldByName("DATA").SetAsDate(QDate(2013, 2, 1));
    cds.Post();

    // -1 sets no error limit; a result of 0 means no change failed, and none stays pending.
    EXPECT_EQ(0, cds.ApplyUpdates(-1));
    EXPECT_EQ(0, cds.ChangeCount());
    // SET lists only the changed columns and INSERT only the fields assigned; the statements
    // follow the order in which the changes were made.
    EXPECT_EQ(QStringList({"UPDATE \"ITEM\" SET \"NOME\" = ?, \"NOTA\" = ? WHERE \"ID\" = ?",
                           "DELETE FROM \"ITEM\" WHERE \"ID\" = ?",
                           "INSERT INTO \"ITEM\" (\"ID\", \"DATA\") VALUES (?, ?)"}),
              preparados);
    EXPECT_EQ("Mudado", consulta(db, "SELECT NOME FROM ITEM WHERE ID = 1").toString());
    // The blob is read back as bytes and compared with the UTF-8 of the text.
    EXPECT_EQ(QString("nota – nova").toUtf8(), consulta(db, "SELECT NOTA FROM ITEM WHERE ID = 1").toByteArray());
    EXPECT_EQ(0, consulta(db, "SELECT COUNT(*) FROM ITEM WHERE ID = 2").toInt());
    EXPECT_EQ(QDate(2013, 2, 1), consulta(db, "SELECT DATA FROM ITEM WHERE ID = 10").toDate());
}

// One concurrency scenario: the update mode, the SQL another connection commits between our read
// and our apply, and whether our update must then fail.
struct CasoConcorrencia {
    const char* nome;
    UpdateMode modo;
    const char* outraEscrita; // committed by someone else after we read
    bool falha;
};

class Concorrencia : public ProviderTest, public ::testing::WithParamInterface<CasoConcorrencia> {};

TEST_P(Concorrencia, OriginalValuesDecideWhetherTheRowIsStillThere)
{
    const CasoConcorrencia& c = GetParam();
    abre(c.modo);
    // The other write uses its own connection to the same file, so it is committed apart from db.
    executa(banco.abre(banco.caminhoContabil()), c.outraEscrita);
    mudaNome(1, "Nosso");
    QStringList reconciliados;
    // On failure the handler receives the Modify with the new NOME and the original value read at
    // open, and collects the message.
    cds.OnReconcileError = [&](ClientDataSet&, ErroReconcile& e, UpdateKind k, ReconcileAction&) {
        EXPECT_EQ(UpdateKind::Modify, k);
        EXPECT_EQ("Nosso", e.newValue("NOME").toString());
        EXPECT_EQ("Primeiro", e.oldValue("NOME").toString());
        reconciliados << e.message;
    };
    // A failed update counts as 1 and stays pending for another try.
    EXPECT_EQ(c.falha ? 1 : 0, cds.ApplyUpdates(-1));
    EXPECT_EQ(c.falha ? QStringList{"Record not found or changed by another user"} : QStringList{}, reconciliados);
    EXPECT_EQ(c.falha ? 1 : 0, cds.ChangeCount());
}

// WhereChanged compares only the modified NOME, so a change to VALOR passes but one to NOME fails.
// WhereAll compares every column of the row, so only a change to another row passes. Key-only
// fails only when the row is gone.
INSTANTIATE_TEST_SUITE_P(
    Casos, Concorrencia,
    ::testing::Values(
        CasoConcorrencia{"ChangedOtherColumn", UpdateMode::WhereChanged, "UPDATE ITEM SET VALOR = 1 WHERE ID = 1", false},
        CasoConcorrencia{"ChangedSameColumn", UpdateMode::WhereChanged, "UPDATE ITEM SET NOME = 'x' WHERE ID = 1", true},
        CasoConcorrencia{"AllColumnsUntouched", UpdateMode::WhereAll, "UPDATE ITEM SET VALOR = 1 WHERE ID = 2", false},
        CasoConcorrencia{"AllColumnsSeeOtherColumn", UpdateMode::WhereAll, "UPDATE ITEM SET VALOR = 1 WHERE ID = 1", true},
        CasoConcorrencia{"RowDeleted", UpdateMode::WhereKeyOnly, "DELETE FROM ITEM WHERE ID = 1", true}),
    teste::nomePorTexto([](const auto& c) { return c.nome; }));

TEST_F(ProviderTest, ANullOriginalIsComparedWithIsNull)
{
    abre(UpdateMode::WhereChanged);
    ASSERT_TRUE(cds.Locate("ID", 1));
    cds.Edit();
    cds.FieldByName("OBS").SetAsString("agora tem");
    // DATA goes from a value to null and OBS from null to a value. The WHERE compares the original
    // DATA with = and the null original OBS with IS NULL, since = NULL matches no row.
    cds.FieldByName("DATA").Clear();
    cds.Post();
    // 0 allows no errors; none occur here.
    EXPECT_EQ(0, cds.ApplyUpdates(0));
    EXPECT_EQ(QStringList{"UPDATE \"ITEM\" SET \"DATA\" = ?, \"OBS\" = ? WHERE \"ID\" = ? AND \"DATA\" = ? AND \"OBS\" IS NULL"},
              preparados);
    EXPECT_EQ("agora tem", consulta(db, "SELECT OBS FROM ITEM WHERE ID = 1 AND DATA IS NULL").toString());
}

struct CasoReconcile {
    const char* nome;
    ReconcileAction acao;
    int pendentes;   // changes left after the apply
    int registros;   // records in the dataset
};

class Reconcile : public ProviderTest, public ::testing::WithParamInterface<CasoReconcile> {};

// Two inserts the database refuses (a key that exists), one it accepts.
TEST_P(Reconcile, FailedRowsGoToTheReconcileHandler)
{
    const CasoReconcile& c = GetParam();
    abre(UpdateMode::WhereKeyOnly);
    // IDs 1 and 3 already exist, so these inserts break the primary key; 20 is new.
    cds.AppendRecord({1, "XX"});
    cds.AppendRecord({3, "YY"});
    cds.AppendRecord({20, "ZZ"});
    QStringList erroAtualizacao;
    // The provider's OnUpdateError sees each failure first; the dataset's OnReconcileError then
    // chooses the action.
    provider.OnUpdateError = [&](ErroReconcile& e, UpdateKind k, ResolverResponse&) {
        EXPECT_EQ(UpdateKind::Insert, k);
        erroAtualizacao << e.message;
    };
    int chamadas = 0;
    cds.OnReconcileError = [&](ClientDataSet&, ErroReconcile& e, UpdateKind k, ReconcileAction& a) {
        ++chamadas;
        EXPECT_EQ(UpdateKind::Insert, k);
        EXPECT_TRUE(e.message.contains("PRIMARY or UNIQUE KEY")) << e.message.toStdString();
        EXPECT_TRUE(e.oldValue("ID").isNull());
        // The new ID becomes 100 plus the old one, so 1 becomes 101 and 3 becomes 103; the Correct
        // case reapplies with these.
        e.newValues[e.fieldNames.indexOf("ID")] = 100 + e.newValue("ID").toInt();
        a = c.acao;
    };

    // Both errors are counted whatever the action; Abort stops reconciling after the first, so the
    // handler runs once.
    EXPECT_EQ(2, cds.ApplyUpdates(-1));
    EXPECT_EQ(2, erroAtualizacao.size());
    EXPECT_EQ(c.acao == ReconcileAction::Abort ? 1 : 2, chamadas);
    EXPECT_EQ(c.pendentes, cds.ChangeCount());
    // Three rows from setup plus three appended make 6; Cancel drops both failed inserts, leaving
    // 4 and nothing pending.
    EXPECT_EQ(c.registros, cds.RecordCount());
    // The valid insert of 20 goes through in every case.
    EXPECT_EQ(1, consulta(db, "SELECT COUNT(*) FROM ITEM WHERE ID = 20").toInt());
    // Corrected records keep their new IDs, so a second apply inserts 101 and 103.
    if (c.acao == ReconcileAction::Correct) {
        EXPECT_TRUE(cds.Locate("ID", 101));
        EXPECT_EQ(0, cds.ApplyUpdates(-1));
        EXPECT_EQ(2, consulta(db, "SELECT COUNT(*) FROM ITEM WHERE ID IN (101, 103)").toInt());
    }
}

INSTANTIATE_TEST_SUITE_P(Casos, Reconcile,
                         ::testing::Values(CasoReconcile{"Skip", ReconcileAction::Skip, 2, 6},
                                           CasoReconcile{"Abort", ReconcileAction::Abort, 2, 6},
                                           CasoReconcile{"Correct", ReconcileAction::Correct, 2, 6},
                                           CasoReconcile{"Cancel", ReconcileAction::Cancel, 0, 4}),
                         teste::nomePorTexto([](const auto& c) { return c.nome; }));

TEST_F(ProviderTest, MaxErrorsStopsTheApplyAndLeavesTheRestPending)
{
    abre(UpdateMode::WhereKeyOnly);
    // ID 2 exists, so the first insert fails; with a limit of 0 that error stops the apply, 30 is
    // never written, and both changes stay pending.
    cds.AppendRecord({2, "repetido"});
    cds.AppendRecord({30, "depois"});
    EXPECT_EQ(1, cds.ApplyUpdates(0));
    EXPECT_EQ(2, cds.ChangeCount());
    EXPECT_EQ(0, consulta(db, "SELECT COUNT(*) FROM ITEM WHERE ID = 30").toInt());
}

TEST_F(ProviderTest, ThousandsOfRowsUseOnePreparedStatementPerShape)
{
    abre(UpdateMode::WhereKeyOnly);
    const int n = 3000;
    cds.DisableControls();
    for (int i = 0; i < n; ++i)
        cds.AppendRecord({1000 + i, QString("AB%1").arg(i), QString("Item %1").arg(i), i * 0.01});
    cds.EnableControls();
    // All inserts run inside one explicit transaction that confirma commits.
    ASSERT_NO_THROW(db.iniciaTransacao());
    EXPECT_EQ(0, cds.ApplyUpdates(-1));
    ASSERT_NO_THROW(db.confirma());
    // Every insert has the same column set, so one prepared INSERT serves all 3000 rows.
    EXPECT_EQ(1, preparados.size());
    // 3000 appended rows plus the three from setup.
    EXPECT_EQ(n + 3, consulta(db, "SELECT COUNT(*) FROM ITEM").toInt());

    preparados.clear();
    for (cds.First(); !cds.Eof(); cds.Next()) {
        cds.Edit();
        // Only VALOR changes, on every row, so all updates share one statement shape.
        cds.FieldByName("VALOR").SetAsFloat(cds.FieldByName("VALOR").AsFloat() + 1);
        cds.Post();
    }
    EXPECT_EQ(0, cds.ApplyUpdates(-1));
    EXPECT_EQ(1, preparados.size());
    // ID 3999 is the last appended row, i = 2999, so its VALOR was 29.99 and is now one more.
    EXPECT_DOUBLE_EQ(1 + 29.99, consulta(db, "SELECT VALOR FROM ITEM WHERE ID = 3999").toDouble());

    preparados.clear();
    // Deleting until empty removes the setup rows too, so the table ends empty and every DELETE
    // shares one statement.
    while (!cds.IsEmpty())
        cds.Delete();
    EXPECT_EQ(0, cds.ApplyUpdates(-1));
    EXPECT_EQ(1, preparados.size());
    EXPECT_EQ(0, consulta(db, "SELECT COUNT(*) FROM ITEM").toInt());
}

// The registration pattern: a dataset reopened by key keeps its declared
// fields and events; joined columns are not written; a delete the database
// refuses is cancelled and the record comes back.
TEST_F(ProviderTest, RegistrationDatasetsOverTheAgentTables)
{
    // The second row refers to agent 7, so deleting the agent is refused by a foreign key.
    executa(db, "INSERT INTO TCEPI_AGENTEPOLITICO (CODIGO, CPF, NOME) VALUES (7, '111', 'Maria')");
    executa(db, "INSERT INTO TCEPI_ORDENADOR (CODIGO, CODIGO_AG, UNIDADE) VALUES (1, 7, '0201')");

    DataSetProvider dspAgente(db);
    dspAgente.SetCommandText("SELECT * FROM TCEPI_AGENTEPOLITICO AG\nWHERE CODIGO =:CODIGO");
    dspAgente.SetUpdateMode(UpdateMode::WhereKeyOnly);
    ClientDataSet agente;
    agente.SetProvider(&dspAgente);
    // The dataset takes the provider's query, so its own CODIGO parameter selects the row on each
    // open.
    agente.SetCommandText(dspAgente.CommandText());
    agente.AddField("CODIGO", FieldType::Integer, 0, true).SetProviderFlags(pfInKey | pfInWhere | pfInUpdate);
    // New records start with CODIGO 0; the check after the apply expects a positive CODIGO in the
    // database instead.
    agente.OnNewRecord = [](ClientDataSet& d) { d.FieldByName("CODIGO").SetAsInteger(0); };
    // A refused delete is cancelled so the record returns; any other error is kept as corrected
    // for another apply.
    agente.OnReconcileError = [](ClientDataSet&, ErroReconcile&, UpdateKind k, ReconcileAction& a) {
        a = k == UpdateKind::Delete ? ReconcileAction::Cancel : ReconcileAction::Correct;
    };
    QString erroVisto;
    dspAgente.OnUpdateError = [&](ErroReconcile& e, UpdateKind, ResolverResponse&) { erroVisto = e.message; };

    agente.Params().ParamByName("CODIGO").SetValue(7);
    agente.Open();
    agente.Delete();
    // One error: the foreign key refuses the delete; after Cancel the record is back and nothing
    // is pending.
    EXPECT_EQ(1, agente.ApplyUpdates(-1));
    EXPECT_TRUE(erroVisto.contains("FK_TCEPI_ORDENADOR_AGENTE")) << erroVisto.toStdString();
    EXPECT_EQ(1, agente.RecordCount()); // came back
    EXPECT_EQ(0, agente.ChangeCount());

    agente.Close();
    // Reopening with CODIGO 0 yields an empty dataset for a new agent, while the declared field
    // and events stay in place.
    agente.Params().ParamByName("CODIGO").SetValue(0);
    agente.Open();
    EXPECT_TRUE(agente.IsEmpty());
    agente.Append();
    agente.FieldByName("NOME").SetAsString("João");
    agente.Post();
    EXPECT_EQ(0, agente.ApplyUpdates(-1));
    EXPECT_EQ(1, consulta(db, "SELECT COUNT(*) FROM TCEPI_AGENTEPOLITICO WHERE NOME = 'João' AND CODIGO > 0").toInt());

    // the connection's owner is asked for it at each use
    DataSetProvider dspOrdenador;
    int pedidos = 0;
    // Given a function, the provider calls it each time it needs the connection; pedidos counts
    // those calls.
    dspOrdenador.SetDatabase([&] {
        ++pedidos;
        return db;
    });
    dspOrdenador.SetUpdateMode(UpdateMode::WhereKeyOnly);
    dspOrdenador.SetCommandText("SELECT O.CODIGO, O.CODIGO_AG, A.CPF, A.NOME, O.UNIDADE FROM TCEPI_ORDENADOR O "
                                "INNER JOIN TCEPI_AGENTEPOLITICO A ON A.CODIGO = O.CODIGO_AG WHERE O.CODIGO = :CODIGO");
    dspOrdenador.AoPreparar = [this](const QString& sql) { preparados << sql; };
    ClientDataSet ordenador;
    ordenador.SetProvider(&dspOrdenador);
    // Only CODIGO is declared; the other fields come from the joined query.
    ordenador.AddField("CODIGO", FieldType::Integer).SetProviderFlags(pfInKey | pfInWhere | pfInUpdate);
    ordenador.Params().CreateParam("CODIGO").SetValue(1);
    ordenador.Open();
    ordenador.Edit();
    ordenador.FieldByName("UNIDADE").SetAsString("0301");
    // NOME comes from the joined agent table, so it is left out of the UPDATE and the agent keeps
    // its name.
    ordenador.FieldByName("NOME").SetAsString("nome de outra tabela");
    ordenador.Post();
    EXPECT_EQ(0, ordenador.ApplyUpdates(-1));
    EXPECT_EQ(QStringList{"UPDATE \"TCEPI_ORDENADOR\" SET \"UNIDADE\" = ? WHERE \"CODIGO\" = ?"}, preparados);
    // Two requests for the connection, across the open and the apply.
    EXPECT_EQ(2, pedidos);
    EXPECT_EQ("Maria", consulta(db, "SELECT NOME FROM TCEPI_AGENTEPOLITICO WHERE CODIGO = 7").toString());
}

TEST_F(ProviderTest, ADatabaseErrorWhileOpeningIsRaised)
{
    // An unknown column makes the database reject the query; the error reaches the caller as
    // ErroDataSet, and the dataset stays closed.
    cds.SetCommandText("SELECT NADA FROM ITEM");
    try {
        cds.Open();
        FAIL() << "opened";
    } catch (const ErroDataSet& e) {
        EXPECT_TRUE(e.texto().toUpper().contains("COLUMN UNKNOWN")) << e.texto().toStdString();
    }
    EXPECT_FALSE(cds.Active());
}

// Not run by default (a benchmark, not a test):
//   test_platform --gtest_also_run_disabled_tests --gtest_filter='*VinteCincoMil*'
TEST_F(ProviderTest, DISABLED_VinteCincoMilLinhas)
{
    abre(UpdateMode::WhereKeyOnly);
    const int n = 25000;
    QElapsedTimer t;
    t.start();
    cds.DisableControls();
    for (int i = 0; i < n; ++i)
        cds.AppendRecord({100 + i, QString::number(i % 977), QString("Nome %1").arg((i * 7919) % n), i * 0.01,
                          QDate(2013, 1, 1).addDays(i % 365)});
    cds.EnableControls();
    // restart returns the milliseconds since the last start and starts again, so each figure times
    // only its own phase.
    const qint64 acrescimo = t.restart();
    ASSERT_NO_THROW(db.iniciaTransacao());
    EXPECT_EQ(0, cds.ApplyUpdates(-1));
    ASSERT_NO_THROW(db.confirma());
    const qint64 insercao = t.restart();
    cds.Close();
    cds.Open();
    const qint64 leitura = t.restart();
    // Sorting on NOME then VALOR is timed apart from the 10000 Locate calls on NOME that follow.
    cds.SetIndexFieldNames("NOME;VALOR");
    const qint64 ordem = t.restart();
    int achados = 0;
    for (int i = 0; i < 10000; ++i)
        achados += cds.Locate("NOME", QString("Nome %1").arg(i)) ? 1 : 0;
    const qint64 buscas = t.restart();
    // The filter keeps records whose COD starts with 1; only switching it on is timed.
    cds.SetFilter([](ClientDataSet& d) { return d.FieldByName("COD").AsString().startsWith(u'1'); });
    cds.SetFiltered(true);
    const qint64 filtro = t.restart();
    cds.SetFiltered(false);
    for (cds.First(); !cds.Eof(); cds.Next()) {
        cds.Edit();
        cds.FieldByName("VALOR").SetAsFloat(1);
        cds.Post();
    }
    const qint64 edicao = t.restart();
    ASSERT_NO_THROW(db.iniciaTransacao());
    EXPECT_EQ(0, cds.ApplyUpdates(-1));
    ASSERT_NO_THROW(db.confirma());
    const qint64 atualizacao = t.restart();
    std::printf("%d linhas: acréscimo %lld ms, inserção %lld ms, leitura %lld ms, ordem %lld ms, "
                "10000 buscas %lld ms (%d), filtro %lld ms, edição %lld ms, atualização %lld ms\n",
                n, acrescimo, insercao, leitura, ordem, buscas, achados, filtro, edicao, atualizacao);
}
