#pragma once
// The send dates of the bank accounts (DESCON) and of the chart of accounts
// (CONPLA_VURN) in a grid: the "DATA" column is typed or set for every row
// shown, and saved in one transaction on the connection. No widgets here:
// the two send-date forms drive this class.
#include "data/Conexao.h"
#include "platform/ClientDataSet.h"
#include "platform/Provider.h"

#include <QDate>
#include <QString>

namespace vivez {

enum class TabelaEnvio { ContasCorrentes, ElencoContabil };

class EnvioContas {
public:
    EnvioContas(Conexao& conexao, TabelaEnvio tabela);
    ~EnvioContas();

    const TabelaEnvio tabela;
    DataSetProvider dspConta;
    ClientDataSet cdsConta;

    // Opens the rows: bank accounts of one entity (0: every entity), or the
    // whole chart of accounts.
    void Abre(int entidade = 0);
    // The chart's filter: accounts (BALCO and the entity's two digits) that
    // begin with `conta`, and send dates after `data`; either may be empty.
    void Filtra(const QString& conta, const QDate& data);
    // "Alterar Todas": every row shown gets the date (posted, not saved).
    void AlteraTodas(const QDate& data);
    // Saves every pending change: all or nothing; "Informações Salvas Com
    // Sucesso!" only after the commit.
    bool Salva();
    bool Pendente() const;
    void Descarta();

private:
    Conexao& m_conexao;
};

} // namespace vivez
