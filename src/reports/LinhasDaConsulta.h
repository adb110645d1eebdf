#pragma once
// A builder's records read from a statement, one a row.
#include "data/Conexao.h"

#include <QList>

namespace vivez {

// Opens `q` (its statement and parameters set) and makes one record of each
// row with `le(q)`, in the statement's order.
template <typename Linha, typename Leitor> QList<Linha> LinhasDaConsulta(Consulta& q, Leitor le)
{
    q.Open();
    QList<Linha> lista;
    for (q.First(); !q.Eof(); q.Next())
        lista << le(q);
    return lista;
}

} // namespace vivez
