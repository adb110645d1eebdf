#pragma once
// The court's list of expense elements (VIVEZ_ELEMENTODESP_2012.XML in the
// court-tables folder), looked up by CODIGO.
#include <QHash>
#include <QString>

namespace vivez {

struct DataPacket;

// Reads a court list (an XML data packet of the court-tables folder) into
// `pacote`. False, with `erro` filled, when the file is missing or is not
// such a packet.
bool LeListaTribunal(const QString& caminho, DataPacket& pacote, QString* erro);

class ElementosDespesa {
public:
    static QString nomeArquivo() { return QStringLiteral("VIVEZ_ELEMENTODESP_2012.XML"); }

    // Loads the list from its XML data packet (columns CODIGO and DESCRICAO,
    // read by name). False, with `erro` filled, when the file is missing or
    // is not such a packet; the list is then not loaded.
    bool carrega(const QString& caminho, QString* erro = nullptr);
    // Fills the list from code/description pairs (tests, and lists built in memory).
    void define(const QHash<QString, QString>& codigos);
    void descarrega();

    bool carregada() const { return m_carregada; }
    bool contem(const QString& codigo) const { return m_codigos.contains(codigo); }
    QString descricao(const QString& codigo) const { return m_codigos.value(codigo); }
    int quantidade() const { return int(m_codigos.size()); }

private:
    QHash<QString, QString> m_codigos;   // CODIGO -> DESCRICAO
    bool m_carregada = false;
};

} // namespace vivez
