/*
 * Loads, filters, bulk-edits and saves the DT_INSERIR send dates of DESCON or CONPLA_VURN rows
 * through a client dataset fed by a provider on the connection's database. The constructor sets
 * the key fields for the chosen table; Abre loads the rows with only DT_INSERIR writable; Filtra
 * and AlteraTodas work on the loaded rows; Salva writes the pending changes.
 */
#include "registrations/EnvioContas.h"

#include "platform/Mensagens.h"
#include "registrations/SalvaLista.h"
#include "ui/RotinasTela.h"

namespace vivez {

EnvioContas::EnvioContas(Conexao& conexao, TabelaEnvio t)
    : tabela(t)
    , dspConta(conexao.banco())
    , m_conexao(conexao)
{
    const bool correntes = tabela == TabelaEnvio::ContasCorrentes;
    PreparaLista(cdsConta, QStringLiteral("cdsConta"), dspConta, UpdateMode::WhereKeyOnly,
                 correntes ? QStringLiteral("DESCON") : QStringLiteral("CONPLA_VURN"), m_conexao);
    FixaLinhas(cdsConta);
    // With WhereKeyOnly, updates find their row by these fields alone: CONTA for DESCON, EMPRESA
    // and BALCO for CONPLA_VURN.
    const ProviderFlags chave = pfInUpdate | pfInWhere | pfInKey;
    if (correntes) {
        cdsConta.AddField(QStringLiteral("CONTA"), FieldType::String, 12, true).SetProviderFlags(chave);
    } else {
        dspConta.SetCommandText(QStringLiteral("SELECT\n"
                                               "      DISTINCT CONPLA_VURN.EMPRESA, CONPLA_VURN.BALCO, CONPLA_VURN.TITCO, "
                                               "CONPLA_VURN.D_C, CONPLA_VURN.DT_INSERIR\n"
                                               "             FROM CONPLA_VURN"));
        cdsConta.AddField(QStringLiteral("EMPRESA"), FieldType::Integer, 0, true).SetProviderFlags(chave);
        cdsConta.AddField(QStringLiteral("BALCO"), FieldType::String, 20, true).SetProviderFlags(chave);
        // Calculated, not stored: BALCO followed by EMPRESA in two digits, so BALCO "1111" with
        // EMPRESA 3 gives "111103".
        cdsConta.AddField(QStringLiteral("CONTA"), FieldType::String, 22, false, FieldKind::InternalCalc);
        cdsConta.OnCalcFields = [](ClientDataSet& d) {
            d.FieldByName(QStringLiteral("CONTA"))
                .SetAsString(d.FieldByName(QStringLiteral("BALCO")).AsString()
                             + QStringLiteral("%1").arg(d.FieldByName(QStringLiteral("EMPRESA")).AsInteger(), 2, 10,
                                                        QLatin1Char('0')));
        };
    }
}

EnvioContas::~EnvioContas() = default;

void EnvioContas::Abre(int entidade)
{
    cdsConta.Close();
    cdsConta.SetFiltered(false);
    // The bank query is built on each call so the entity condition is present only for a positive
    // entidade; 0 or less lists every entity.
    if (tabela == TabelaEnvio::ContasCorrentes) {
        cdsConta.SetCommandText(QStringLiteral("SELECT C.BANCO, C.AGENCIA, C.CONTA, C.BALCO, C.RECUR, C.DT_INSERIR, "
                                               "C.EMPRESA, E.NOME FROM DESCON C INNER JOIN TABEMPRESA E ON E.EMPRESA = "
                                               "C.EMPRESA ")
                                + (entidade > 0 ? QStringLiteral(" WHERE C.EMPRESA = :EMPRESA ") : QString())
                                + QStringLiteral(" order by C.CONTA"));
        if (entidade > 0)
            cdsConta.Params().ParamByName(QStringLiteral("EMPRESA")).SetAsInteger(entidade);
    }
    cdsConta.Open();
    for (int i = 0; i < cdsConta.FieldCount(); ++i)
        cdsConta.Fields(i).SetReadOnly(cdsConta.Fields(i).FieldName() != u"DT_INSERIR");
    cdsConta.First();
}

void EnvioContas::Filtra(const QString& conta, const QDate& data)
{
    if (!cdsConta.Active())
        return;
    const QString prefixo = conta.trimmed();
    if (prefixo.isEmpty() && !data.isValid()) {
        cdsConta.SetFiltered(false);
    } else {
        Field* campoConta = &cdsConta.FieldByName(QStringLiteral("CONTA"));
        Field* campoData = &cdsConta.FieldByName(QStringLiteral("DT_INSERIR"));
        cdsConta.SetFilter([=](ClientDataSet&) {
            if (!prefixo.isEmpty() && !campoConta->AsString().startsWith(prefixo))
                return false;
            // The date test is strict, so a row dated exactly `data` is hidden, and so is any row
            // with no date while a date is given.
            return !data.isValid() || (!campoData->IsNull() && campoData->AsDate() > data);
        });
        cdsConta.SetFiltered(true);
        cdsConta.Refilter();
    }
    cdsConta.First();
}

void EnvioContas::AlteraTodas(const QDate& data)
{
    if (!cdsConta.Active())
        return;
    // Any edit in progress is finished before the loop moves the cursor.
    cdsConta.CheckBrowseMode();
    ControlesParados parados(cdsConta);
    Field& campo = cdsConta.FieldByName(QStringLiteral("DT_INSERIR"));
    for (cdsConta.First(); !cdsConta.Eof(); cdsConta.Next()) {
        // Rows already on the date are skipped so they do not become pending changes.
        if (!campo.IsNull() && campo.AsDate() == data)
            continue;
        cdsConta.Edit();
        campo.SetAsDate(data);
        cdsConta.Post();
    }
    cdsConta.First();
}

bool EnvioContas::Salva()
{
    // The key field named depends on the table: CONTA for bank accounts, BALCO for the chart.
    return SalvaEAvisa(cdsConta, m_conexao,
                       tabela == TabelaEnvio::ContasCorrentes ? QStringLiteral("CONTA") : QStringLiteral("BALCO"),
                       QStringLiteral("Informações Salvas Com Sucesso!"));
}

bool EnvioContas::Pendente() const
{
    return TemAlteracoes(cdsConta);
}

void EnvioContas::Descarta()
{
    DescartaAlteracoes(cdsConta);
}

} // namespace vivez
