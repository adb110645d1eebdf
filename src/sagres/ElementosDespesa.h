#pragma once
// The court's list of expense elements (VIVEZ_ELEMENTODESP_2012.XML in the
// court-tables folder), looked up by CODIGO; the same reader serves the
// sub-element list (VIVEZ_SUBELEMDESP_2012.XML), looked up by ELEMENTO and SUB.
#include "data/ListasTribunal.h"

#include <QHash>
#include <QString>
#include <QStringList>

namespace vivez {

class ElementosDespesa {
public:
    static QString nomeArquivo() { return ArquivoElementoDesp; }

    // Loads the list from its XML data packet (columns CODIGO and DESCRICAO,
    // read by name). False, with `erro` filled, when the file is missing or
    // is not such a packet; the list is then not loaded.
    bool carrega(const QString& caminho, QString* erro = nullptr);
    // The same, looked up by the values of the columns `chave` together
    // (contem(a, b) for two columns).
    bool carrega(const QString& caminho, const QStringList& chave, QString* erro = nullptr);
    // Fills the list from code/description pairs (tests, and lists built in memory).
    void define(const QHash<QString, QString>& codigos);
    void descarrega();

    bool carregada() const { return m_carregada; }
    bool contem(const QString& codigo) const { return m_codigos.contains(codigo); }
    bool contem(const QString& a, const QString& b) const { return m_codigos.contains(chave(a, b)); }
    QString descricao(const QString& codigo) const { return m_codigos.value(codigo); }
    int quantidade() const { return int(m_codigos.size()); }

    // The key of two columns' values, as carrega() and define() hold it.
    static QString chave(const QString& a, const QString& b) { return a + SeparadorChave + b; }
    static constexpr QChar SeparadorChave = QChar(0x1F);

private:
    QHash<QString, QString> m_codigos;   // CODIGO -> DESCRICAO
    bool m_carregada = false;
};

} // namespace vivez
