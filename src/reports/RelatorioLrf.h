#pragma once
// What the two fiscal-responsibility reports share: the line writer of their
// working files and the layout of a table of monthly amounts printed in parts
// (a group per part with its own column heads), on a landscape page.
#include "platform/Dinheiro.h"
#include "platform/report/FonteLinhas.h"
#include "platform/report/Relatorio.h"

#include <QStringList>
#include <QVariant>
#include <memory>
#include <utility>

namespace vivez {

class ClientDataSet;

// Writes a line of a report's working file: the record whose first field
// holds the first value (a new one when none does) gets the values of the
// fields, in their order, and is posted.
void GravaLinhaPorChave(ClientDataSet& cds, const QList<std::pair<QString, QVariant>>& campos);

// The rows of a table printed in parts: SECAO (a new page for each), PARTE,
// the heads H0..Hn of the part, the heads S1..Sn printed over them, NOME and
// the amounts V1..Vn of the line.
class TabelaMeses {
public:
    explicit TabelaMeses(int colunas);
    int colunas() const { return m_colunas; }
    // One line of a part; amounts missing or null print blank, and so do
    // missing heads.
    void adiciona(int secao, int parte, const QStringList& cabecalhos, const QString& nome,
                  const QList<QVariant>& valores, const QStringList& sobreCabecalhos = {});
    // Some column has a head over its head: the heads take two lines.
    bool duasLinhas() const { return m_duasLinhas; }
    std::shared_ptr<TabelaMemoria> tabela() const { return m_tabela; }

private:
    int m_colunas;
    bool m_duasLinhas = false;
    std::shared_ptr<TabelaMemoria> m_tabela;
};

// The table's groups (section on a new page when `paginaPorSecao`, part
// with its heads) and detail from the name column of width `larguraNome`.
void MontaTabelaMeses(Relatorio& r, const TabelaMeses& t, double larguraNome, bool paginaPorSecao);

} // namespace vivez
