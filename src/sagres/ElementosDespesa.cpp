#include "sagres/ElementosDespesa.h"

#include "platform/ClientDataSetErro.h"
#include "platform/DataPacket.h"

#include <QFile>

namespace vivez {

namespace {
bool falha(QString* erro, const QString& texto)
{
    if (erro)
        *erro = texto;
    return false;
}
} // namespace

bool LeListaTribunal(const QString& caminho, DataPacket& pacote, QString* erro)
{
    if (!QFile::exists(caminho))
        return falha(erro, QStringLiteral("Arquivo %1 não encontrado.").arg(caminho));
    try {
        pacote = DataPacket::loadFromFile(caminho);
    } catch (const ErroDataSet& e) {
        return falha(erro, e.texto());
    }
    return true;
}

bool ElementosDespesa::carrega(const QString& caminho, QString* erro)
{
    descarrega();
    DataPacket p;
    if (!LeListaTribunal(caminho, p, erro))
        return false;
    const int codigo = p.indexOf(QStringLiteral("CODIGO"));
    if (codigo < 0)
        return falha(erro, QStringLiteral("Arquivo %1 sem a coluna CODIGO.").arg(caminho));
    const int descricao = p.indexOf(QStringLiteral("DESCRICAO"));
    QHash<QString, QString> codigos;
    codigos.reserve(p.rows.size());
    for (const QVariantList& linha : std::as_const(p.rows)) {
        const QString c = linha.at(codigo).toString();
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
