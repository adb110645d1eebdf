/*
 * Reads MEXER from the first CADCLI row on each call; an empty table gives 0.
 */
#include "data/Cliente.h"

#include "data/Conexao.h"

namespace vivez {

int AnoDoCliente(Conexao& conexao)
{
    Consulta q(&conexao);
    q.setSQL(QStringLiteral("SELECT MEXER FROM CADCLI"));
    q.Open();
    return q.IsEmpty() ? 0 : q.FieldByName(QStringLiteral("MEXER")).AsInteger();
}

} // namespace vivez
