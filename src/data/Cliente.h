#pragma once
// What the windows read from the client record (CADCLI) of the year's database.

namespace vivez {

class Conexao;

// The fiscal year of the client record (MEXER), read afresh; 0 without a record.
int AnoDoCliente(Conexao& conexao);

} // namespace vivez
