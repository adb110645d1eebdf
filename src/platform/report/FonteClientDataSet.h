#pragma once
// A client dataset as the rows of a report: its records in the current order
// and filter, calculated fields included. The dataset must stay open while
// the report is laid out.
#include "platform/ClientDataSet.h"
#include "platform/report/FonteLinhas.h"

namespace vivez {

class FonteClientDataSet : public FonteLinhas {
public:
    explicit FonteClientDataSet(const ClientDataSet& dataset)
        : m_cds(dataset)
    {
    }
    int linhas() const override { return m_cds.RecordCount(); }
    int colunas() const override { return m_cds.FieldCount(); }
    QString nomeColuna(int coluna) const override { return m_cds.Fields(coluna).FieldName(); }
    QVariant valor(int linha, int coluna) const override { return m_cds.ValorNaLinha(linha, coluna); }
    int coluna(const QString& nome) const override
    {
        const Field* f = m_cds.FindField(nome);
        return f ? f->Index() : -1;
    }

private:
    const ClientDataSet& m_cds;
};

} // namespace vivez
