#pragma once
// The court's expense sub-elements by element (VIVEZ_SUBELEMDESP_2012.XML in
// the court-tables folder), looked up by element and sub-element.
#include <QList>
#include <QPair>
#include <QSet>
#include <QString>

namespace vivez {

class SubElementosDespesa {
public:
    static QString nomeArquivo() { return QStringLiteral("VIVEZ_SUBELEMDESP_2012.XML"); }

    // Loads the list from its XML data packet: columns ELEMENTO and SUB, read
    // by name, or else the column CODIGO holding both. False, with `erro`
    // filled, when the file is missing or is not such a packet.
    bool carrega(const QString& caminho, QString* erro = nullptr);
    // Fills the list from element/sub-element pairs (tests, lists built in memory).
    void define(const QList<QPair<QString, QString>>& pares);

    bool contem(const QString& elemento, const QString& sub) const { return m_chaves.contains(chave(elemento, sub)); }
    int quantidade() const { return int(m_chaves.size()); }

private:
    static QString chave(const QString& elemento, const QString& sub) { return elemento + QChar(0x1f) + sub; }

    QSet<QString> m_chaves;
};

} // namespace vivez
