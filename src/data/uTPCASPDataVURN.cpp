/*
 * Runs one query on the client dataset, setting each parameter by name, and copies the whole
 * result into a DadosConsulta: field names first, then each row with every field read as a string.
 * The dataset and the connection are closed after every query, whether it succeeds or throws.
 */
#include "data/uTPCASPDataVURN.h"

#include "data/Conexao.h"
#include "platform/ClientDataSet.h"

namespace vivez {

DadosConsulta TPCASPDataVURN::ExecutaConsulta(const QString& sql, const QVariantMap& parametros)
{
    DadosConsulta d;
    try {
        m_cds.Close();
        m_cds.SetCommandText(sql);
        for (auto it = parametros.begin(); it != parametros.end(); ++it)
            m_cds.Params().ParamByName(it.key()).SetValue(it.value());
        m_cds.Open();
        for (int i = 0; i < m_cds.FieldCount(); ++i)
            d.campos << m_cds.Fields(i).FieldName();
        for (m_cds.First(); !m_cds.Eof(); m_cds.Next()) {
            QStringList linha;
            for (int i = 0; i < m_cds.FieldCount(); ++i)
                linha << m_cds.Fields(i).AsString();
            d.linhas << linha;
        }
    } catch (...) {
        m_cds.Close();
        m_conexao.Close();
        throw;
    }
    m_cds.Close();
    m_conexao.Close();
    return d;
}

} // namespace vivez
