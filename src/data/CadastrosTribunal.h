#pragma once
// The record datasets of the court registrations: political agents, expense
// orderers, unit managers and technical persons responsible. Each
// registration form builds its own on its connection.
#include <QString>

namespace vivez {

class ClientDataSet;
class Conexao;
class DataSetProvider;

enum class CadastroTribunal {
    Agente,       // cdsAGENTE: TCEPI_AGENTEPOLITICO by CODIGO
    Ordenador,    // cdsORDENADOR: TCEPI_ORDENADOR with agent and unit, by CODIGO
    Gestor,       // cdsGESTOR: TCEPI_GESTOR with agent and unit, by CODIGO
    Responsavel,  // cdsRESPO: TCEPI_RESPOSANVEL by CODIGO
};

// The rows of a table of agents per budget unit (ordering agents, unit
// managers) with the agent's CPF and name and the unit's name ("NOME_UNIDADE");
// `alias` names the table in the statement. No WHERE clause.
QString SqlAgentePorUnidade(const QString& tabela, const QString& alias, bool distintos = false);

// Makes `cds` the record dataset of one registration, read and written
// through `dsp` (a provider on `conexao`'s database), which is connected
// when the dataset opens. A new row carries CODIGO 0 until the database gives
// its key; post errors go to the error translator; a refused delete comes
// back, any other refused change stays pending, without a message. A save
// writes the changed columns of the row by its key.
void PreparaCadastro(CadastroTribunal qual, Conexao& conexao, DataSetProvider& dsp, ClientDataSet& cds);

} // namespace vivez
