/*
 * Keeps an in-memory table whose columns are the text names followed by the amount names. Each
 * added row also adds its amounts to a running sum for each amount column. monta then binds the
 * table to a report and places each amount field above its column total.
 */
#include "reports/TabelaValores.h"

namespace vivez {

TabelaValores::TabelaValores(const QStringList& textos, const QStringList& valores)
    : m_valores(valores)
    , m_tabela(std::make_shared<TabelaMemoria>(textos + valores))
    , m_somas(valores.size())
{
}

void TabelaValores::adiciona(const QVariantList& textos, const QList<std::optional<Dinheiro>>& valores)
{
    QVariantList linha = textos;
    for (int i = 0; i < valores.size(); ++i) {
        linha << (valores[i] ? ValorRelatorio(*valores[i]) : QVariant());
        m_somas[i] += valores[i].value_or(Dinheiro());
    }
    m_tabela->adicionaLinha(linha);
}

void TabelaValores::monta(Relatorio& r, double x0, double largura, double ySoma) const
{
    r.defineDados(m_tabela);
    for (int i = 0; i < m_valores.size(); ++i) {
        const QString& coluna = m_valores[i];
        // Column i starts at x0 + i × largura. For example, x0 = 100 and largura = 25 put the
        // third amount column at 150, both in the detail and on the summary line.
        ValorDaLinha(r.detalhe, QStringLiteral("db") + coluna, coluna, x0 + i * largura, 0, largura);
        TotalDaColuna(r.sumario, QStringLiteral("lblSoma") + coluna, m_somas[i], x0 + i * largura, ySoma, largura);
    }
}

} // namespace vivez
