/*
 * Builds the court-registration record datasets: a statement chosen by kind and filtered by a
 * CODIGO parameter, read through a provider on a connection that opens only when the dataset
 * opens. The orderer and manager kinds read a three-table join from SqlAgentePorUnidade, so their
 * joined columns are marked read-only and the provider is given the one table that takes writes.
 */
#include "data/CadastrosTribunal.h"

#include "data/Conexao.h"
#include "data/TrataErro.h"
#include "platform/ClientDataSet.h"
#include "platform/Provider.h"

namespace vivez {

namespace {

// Columns of the joined tables, shown but never written.
void soLeitura(ClientDataSet& cds, const QStringList& campos)
{
    // Provider flags of 0 keep each listed column out of the written columns and out of the WHERE
    // that locates the row in a save.
    for (const QString& c : campos)
        cds.AddField(c, FieldType::String, 60).SetProviderFlags(0);
}

QString juncaoAgente(const QString& tabela, const QString& a)
{
    return SqlAgentePorUnidade(tabela, a) + QStringLiteral("\nWHERE %1.CODIGO =:CODIGO").arg(a);
}

} // namespace

QString SqlAgentePorUnidade(const QString& tabela, const QString& alias, bool distintos)
{
    // The unit is joined on its full code, as every writer stores it.
    return QStringLiteral("SELECT%3\n"
                          "    %2.CODIGO,\n"
                          "    %2.CODIGO_AG, A.CPF, A.NOME,\n"
                          "    %2.UNIDADE, T.NOME AS \"NOME_UNIDADE\",\n"
                          "    %2.DTINI,\n"
                          "    %2.DTFIM\n"
                          "FROM %1 %2\n"
                          "INNER JOIN TCEPI_AGENTEPOLITICO A ON A.CODIGO = %2.CODIGO_AG\n"
                          "LEFT JOIN TABUNIDADE T ON T.CODLO = %2.UNIDADE")
        .arg(tabela, alias, distintos ? QStringLiteral(" DISTINCT") : QString());
}

void PreparaCadastro(CadastroTribunal qual, Conexao& conexao, DataSetProvider& dsp, ClientDataSet& cds)
{
    QString nome;
    QString sql;
    QString tabelaPorUnidade;
    // Each kind sets the dataset name and the statement; only Ordenador and Gestor set a per-unit
    // table, and that choice later decides the join handling.
    switch (qual) {
    case CadastroTribunal::Agente:
        nome = QStringLiteral("cdsAGENTE");
        sql = QStringLiteral("SELECT * FROM TCEPI_AGENTEPOLITICO AG\nWHERE CODIGO =:CODIGO");
        break;
    case CadastroTribunal::Ordenador:
        nome = QStringLiteral("cdsORDENADOR");
        tabelaPorUnidade = QStringLiteral("TCEPI_ORDENADOR");
        sql = juncaoAgente(tabelaPorUnidade, QStringLiteral("O"));
        break;
    case CadastroTribunal::Gestor:
        nome = QStringLiteral("cdsGESTOR");
        tabelaPorUnidade = QStringLiteral("TCEPI_GESTOR");
        sql = juncaoAgente(tabelaPorUnidade, QStringLiteral("G"));
        break;
    case CadastroTribunal::Responsavel:
        nome = QStringLiteral("cdsRESPO");
        sql = QStringLiteral("SELECT * FROM TCEPI_RESPOSANVEL\nWHERE CODIGO =:CODIGO");
        break;
    }

    dsp.SetCommandText(sql);
    cds.SetName(nome);
    cds.SetProvider(&dsp);
    // Connecting waits for the dataset's open, so preparing a dataset never touches the database.
    cds.BeforeOpen = [&conexao](ClientDataSet&) { conexao.Open(); };

    cds.OnNewRecord = [](ClientDataSet& ds) { ds.FieldByName(QStringLiteral("CODIGO")).SetAsInteger(0); };
    cds.OnPostError = [](ClientDataSet&, const ErroDataSet& e, DataAction&) { TrataErroBanco(e); };
    cds.OnReconcileError = [](ClientDataSet&, ErroReconcile&, UpdateKind tipo, ReconcileAction& acao) {
        acao = tipo == UpdateKind::Delete ? ReconcileAction::Cancel : ReconcileAction::Correct;
    };
    // CODIGO is flagged as the key, written in updates and used in the WHERE, so a save finds its
    // row by this column.
    Field& codigo = cds.AddField(QStringLiteral("CODIGO"), FieldType::Integer, 0, true);
    codigo.SetProviderFlags(pfInUpdate | pfInWhere | pfInKey);
    cds.Params().CreateParam(QStringLiteral("CODIGO"));

    // Only the joined statements reach here: their result mixes three tables, so the join's extra
    // columns must stay unwritten and writes are aimed at TCEPI_ORDENADOR or TCEPI_GESTOR alone.
    if (!tabelaPorUnidade.isEmpty()) {
        soLeitura(cds, {QStringLiteral("CPF"), QStringLiteral("NOME"), QStringLiteral("NOME_UNIDADE")});
        dsp.SetUpdateTableName(tabelaPorUnidade);
    }
    // A save writes the changed columns of the row by its key, provided
    // nobody changed those columns since the row was read.
    dsp.SetUpdateMode(UpdateMode::WhereChanged);
    // The agents' provider reports each refused row; the reconcile event then applies.
    if (qual == CadastroTribunal::Agente)
        dsp.OnUpdateError = [](ErroReconcile& e, UpdateKind, ResolverResponse&) { TrataErroBanco(e.message, e.causa); };
}

} // namespace vivez
