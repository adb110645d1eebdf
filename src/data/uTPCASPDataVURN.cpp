#include "data/uTPCASPDataVURN.h"

#include "data/Conexao.h"

namespace vivez {

DadosConsulta TPCASPDataVURN::ExecutaConsulta(const QString& sql, const QVariantMap& parametros)
{
    DadosConsulta d;
    try {
        Consulta q(&m_conexao);
        q.setSQL(sql);
        for (auto it = parametros.begin(); it != parametros.end(); ++it)
            q.ParamByName(it.key()).setValue(it.value());
        q.Open();
        d.campos = q.FieldNames();
        for (q.First(); !q.Eof(); q.Next()) {
            QStringList linha;
            for (int i = 0; i < q.FieldCount(); ++i)
                linha << q.Fields(i).AsString();
            d.linhas << linha;
        }
    } catch (...) {
        m_conexao.Close();
        throw;
    }
    m_conexao.Close();
    return d;
}

} // namespace vivez
