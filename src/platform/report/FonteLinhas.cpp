/*
 * Gives FonteLinhas a case-insensitive column lookup by linear scan, and implements TabelaMemoria,
 * a table held in memory whose columns are indexed by upper-cased name and whose rows may be
 * shorter than its column list.
 */
#include "platform/report/FonteLinhas.h"

#include "platform/Firebird.h"

namespace vivez {

int FonteLinhas::coluna(const QString& nome) const
{
    for (int c = 0, n = colunas(); c < n; ++c)
        if (nomeColuna(c).compare(nome, Qt::CaseInsensitive) == 0)
            return c;
    return -1;
}

TabelaMemoria::TabelaMemoria(const QStringList& colunas)
{
    for (const QString& c : colunas)
        adicionaColuna(c);
}

void TabelaMemoria::adicionaColuna(const QString& nome)
{
    // A repeated name, in any case, points the index at the newest column, so coluna then returns
    // the later one.
    m_indice.insert(nome.toUpper(), int(m_nomes.size()));
    m_nomes.append(nome);
}

void TabelaMemoria::adicionaLinha(const QVariantList& valores)
{
    m_linhas.push_back(valores);
}

void TabelaMemoria::defineValor(int linha, int coluna, const QVariant& v)
{
    // Cells out of range are ignored; a short row is padded with nulls up to the column written.
    if (linha < 0 || linha >= linhas() || coluna < 0 || coluna >= colunas())
        return;
    QVariantList& l = m_linhas[size_t(linha)];
    while (l.size() <= coluna)
        l.append(QVariant());
    l[coluna] = v;
}

QVariant TabelaMemoria::valor(int linha, int coluna) const
{
    if (linha < 0 || linha >= linhas())
        return {};
    // Cells past the end of a short row read as null through QList::value.
    return m_linhas[size_t(linha)].value(coluna);
}

int TabelaMemoria::coluna(const QString& nome) const
{
    return m_indice.value(nome.toUpper(), -1);
}

TabelaMemoria TabelaMemoria::deQuery(Comando& query)
{
    TabelaMemoria t;
    const int n = query.colunas();
    for (int c = 0; c < n; ++c)
        t.adicionaColuna(query.coluna(c).nome);
    // Reads until proxima() returns false, one value per result column.
    while (query.proxima()) {
        QVariantList l;
        l.reserve(n);
        for (int c = 0; c < n; ++c)
            l.append(query.valor(c));
        t.adicionaLinha(l);
    }
    return t;
}

} // namespace vivez
