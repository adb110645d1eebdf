#pragma once
// The rows a report walks through. A report reads its data only through this
// small interface, so any table of rows can feed it with a few lines of code.
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <vector>

namespace vivez {

class Comando;

class FonteLinhas {
public:
    virtual ~FonteLinhas() = default;
    virtual int linhas() const = 0;
    virtual int colunas() const = 0;
    virtual QString nomeColuna(int coluna) const = 0;
    virtual QVariant valor(int linha, int coluna) const = 0;
    // Index of a column by name, whatever its case; -1 when there is none.
    virtual int coluna(const QString& nome) const;
};

// A plain table of rows kept in memory.
class TabelaMemoria : public FonteLinhas {
public:
    TabelaMemoria() = default;
    explicit TabelaMemoria(const QStringList& colunas);

    void adicionaColuna(const QString& nome);
    // Appends a row; missing trailing values are null.
    void adicionaLinha(const QVariantList& valores);
    void defineValor(int linha, int coluna, const QVariant& v);
    void limpaLinhas() { m_linhas.clear(); }

    // Reads every remaining row of an executed statement (column names from its result).
    static TabelaMemoria deQuery(Comando& query);

    int linhas() const override { return int(m_linhas.size()); }
    int colunas() const override { return int(m_nomes.size()); }
    QString nomeColuna(int c) const override { return m_nomes.value(c); }
    QVariant valor(int linha, int coluna) const override;
    int coluna(const QString& nome) const override;

private:
    QStringList m_nomes;
    QHash<QString, int> m_indice;   // upper-case name -> column
    std::vector<QVariantList> m_linhas;
};

} // namespace vivez
