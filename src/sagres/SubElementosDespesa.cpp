/*
 * Keeps the set of element and sub-element pairs that contem looks up, filled either from a
 * tribunal data packet or from pairs given in memory. Both loaders clear the set first, so each
 * call replaces the whole list. The packet is read by the ELEMENTO and SUB columns when both
 * exist; otherwise the pairs are cut from the CODIGO column.
 */
#include "sagres/SubElementosDespesa.h"

#include "sagres/ElementosDespesa.h"

#include "platform/DataPacket.h"
#include "text/UFuncoesTexto.h"

namespace vivez {

bool SubElementosDespesa::carrega(const QString& caminho, QString* erro)
{
    // Cleared before reading, so a failed load leaves the set empty rather than holding the
    // previous list.
    m_chaves.clear();
    DataPacket p;
    if (!LeListaTribunal(caminho, p, erro))
        return false;
    const int elemento = p.indexOf(QStringLiteral("ELEMENTO"));
    const int sub = p.indexOf(QStringLiteral("SUB"));
    if (elemento >= 0 && sub >= 0) {
        for (const QVariantList& linha : std::as_const(p.rows))
            m_chaves.insert(chave(linha.at(elemento).toString(), linha.at(sub).toString()));
        return true;
    }
    // A list of codes only: the last three digits of each code are the
    // sub-element, the two before them the element ("30.001", "3.3.90.30.001").
    const int codigo = p.indexOf(QStringLiteral("CODIGO"));
    if (codigo < 0) {
        if (erro)
            *erro = QStringLiteral("Arquivo %1 sem as colunas ELEMENTO e SUB.").arg(caminho);
        return false;
    }
    for (const QVariantList& linha : std::as_const(p.rows)) {
        const QString digitos = SoNumeros(linha.at(codigo).toString());
        // Traced: "3.3.90.30.001" gives digits "339030001", chopped(3) leaves "339030", right(2)
        // is "30" and right(3) is "001". Codes with fewer than five digits are skipped without an
        // error.
        if (digitos.size() >= 5)
            m_chaves.insert(chave(digitos.chopped(3).right(2), digitos.right(3)));
    }
    return true;
}

void SubElementosDespesa::define(const QList<QPair<QString, QString>>& pares)
{
    m_chaves.clear();
    for (const auto& p : pares)
        m_chaves.insert(chave(p.first, p.second));
}

} // namespace vivez
