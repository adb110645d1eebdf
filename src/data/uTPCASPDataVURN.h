#pragma once
// The engine's data access on the PCASP database, through the data module's
// chain: the client dataset `cdsPCASP` (its provider reads on `ConexaoPCASP`).
// Every question closes the dataset, sets the text and its parameters, opens
// it (connecting, with the connection's before-connect step), reads the rows,
// and closes the dataset and the connection again, also after a failure, so
// the PCASP database is never left attached.
#include "data/uIPCASP.h"

namespace vivez {

class ClientDataSet;
class Conexao;

class TPCASPDataVURN : public IPCASPDataAccess {
public:
    TPCASPDataVURN(ClientDataSet& cdsPCASP, Conexao& conexaoPCASP) : m_cds(cdsPCASP), m_conexao(conexaoPCASP) {}
    DadosConsulta ExecutaConsulta(const QString& sql, const QVariantMap& parametros = {}) override;

private:
    ClientDataSet& m_cds;
    Conexao& m_conexao;
};

} // namespace vivez
