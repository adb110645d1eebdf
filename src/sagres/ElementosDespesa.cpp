/*
 * Reads a court list from an XML data packet into a hash from key to DESCRICAO. The key is the
 * value of one or more named columns, joined with SeparadorChave. carrega clears the list first,
 * so any failure leaves it unloaded; define and descarrega set or clear the hash and the loaded
 * flag together.
 */
#include "sagres/ElementosDespesa.h"

#include "platform/ClientDataSetErro.h"
#include "platform/DataPacket.h"

#include <QFile>

namespace vivez {

bool ElementosDespesa::carrega(const QString& caminho, QString* erro)
{
    return carrega(caminho, {QStringLiteral("CODIGO")}, erro);
}

bool ElementosDespesa::carrega(const QString& caminho, const QStringList& chave, QString* erro)
{
    // Cleared first, so a failed load never leaves the previous file's codes looking loaded.
    descarrega();
    const auto falha = [erro](const QString& texto) {
        if (erro)
            *erro = texto;
        return false;
    };
    if (!QFile::exists(caminho))
        return falha(QStringLiteral("Arquivo %1 não encontrado.").arg(caminho));
    DataPacket p;
    try {
        p = DataPacket::loadFromFile(caminho);
    } catch (const ErroDataSet& e) {
        return falha(e.texto());
    }
    if (chave.isEmpty())
        return falha(QStringLiteral("Arquivo %1: nenhuma coluna de busca.").arg(caminho));
    QList<int> colunas;
    for (const QString& nome : chave) {
        const int i = p.indexOf(nome);
        if (i < 0)
            return falha(QStringLiteral("Arquivo %1 sem a coluna %2.").arg(caminho, nome));
        colunas.append(i);
    }
    // A missing DESCRICAO column is allowed; the descriptions are then empty.
    const int descricao = p.indexOf(QStringLiteral("DESCRICAO"));
    QHash<QString, QString> codigos;
    codigos.reserve(p.rows.size());
    for (const QVariantList& linha : std::as_const(p.rows)) {
        // With chave {ELEMENTO, SUB} and a row 31, 01, the key is "31", then 0x1F, then "01", as
        // chave("31", "01") builds it.
        QString c = linha.at(colunas.front()).toString();
        for (qsizetype k = 1; k < colunas.size(); ++k)
            c += SeparadorChave + linha.at(colunas.at(k)).toString();
        // On a repeated key, the first row's description is kept.
        if (!codigos.contains(c))
            codigos.insert(c, descricao >= 0 ? linha.at(descricao).toString() : QString());
    }
    define(codigos);
    return true;
}

void ElementosDespesa::define(const QHash<QString, QString>& codigos)
{
    m_codigos = codigos;
    m_carregada = true;
}

void ElementosDespesa::descarrega()
{
    m_codigos.clear();
    m_carregada = false;
}

} // namespace vivez
