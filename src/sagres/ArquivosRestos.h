#pragma once
// Files 24 to 28: the payables carried over from earlier years.
#include <QString>

namespace vivez {

// Item number of the payment items of carried-over payables: 1 for the first
// row, one more for each following row of the same unit, commitment and
// payment split as the row before, 1 again at any change of the three.
class NumeracaoItemRestos {
public:
    int proximo(const QString& unidade, const QString& empenho, const QString& id);

private:
    QString m_unidade, m_empenho, m_id;
    int m_item = 0;
};

} // namespace vivez
