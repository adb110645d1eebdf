#pragma once
// The engine's data access on the PCASP database: every question connects the
// PCASP connection (running its before-connect step), reads the rows and
// disconnects again, so the database is never left attached.
#include "data/uIPCASP.h"

namespace vivez {

class Conexao;

class TPCASPDataVURN : public IPCASPDataAccess {
public:
    explicit TPCASPDataVURN(Conexao& conexaoPCASP) : m_conexao(conexaoPCASP) {}
    DadosConsulta ExecutaConsulta(const QString& sql, const QVariantMap& parametros = {}) override;

private:
    Conexao& m_conexao;
};

} // namespace vivez
