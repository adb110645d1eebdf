/*
 * Keeps a court code list as a sorted map from trimmed code to description. The map is filled from
 * a data-packet file or from pairs. It answers lookups by the digits of a code, and two free
 * functions turn that answer into a relation grid cell's colour.
 */
#include "registrations/ListaCodigos.h"

#include "platform/DataPacket.h"
#include "text/UFuncoesTexto.h"
#include "ui/ListaListrada.h"

#include <QFileInfo>

namespace vivez {

bool ListaCodigos::Carrega(const QString& caminho)
{
    if (!QFileInfo::exists(caminho)) {
        // A missing file leaves the list empty and not loaded. CodigoValidoNaLista then accepts
        // any code that is not blank.
        Esquece();
        return false;
    }
    const DataPacket p = DataPacket::loadFromFile(caminho);
    const int codigo = p.indexOf(QStringLiteral("CODIGO"));
    const int descricao = p.indexOf(QStringLiteral("DESCRICAO"));
    QList<QPair<QString, QString>> linhas;
    // A packet without a CODIGO column still goes through Define. The list then counts as loaded
    // but is empty, so every code is invalid.
    if (codigo >= 0) {
        linhas.reserve(p.rows.size());
        for (const QVariantList& r : p.rows)
            linhas.append({r.value(codigo).toString(), descricao >= 0 ? r.value(descricao).toString() : QString()});
    }
    Define(linhas);
    return true;
}

void ListaCodigos::Define(const QList<QPair<QString, QString>>& linhas)
{
    m_codigos.clear();
    for (const auto& [codigo, descricao] : linhas) {
        const QString c = codigo.trimmed();
        // Blank codes are dropped. For a repeated code, the first row's description is kept.
        if (!c.isEmpty() && !m_codigos.contains(c))
            m_codigos.insert(c, descricao.trimmed());
    }
    m_carregada = true;
}

void ListaCodigos::Esquece()
{
    m_codigos.clear();
    m_carregada = false;
}

bool ListaCodigos::Contem(const QString& codigo) const
{
    // An input with nothing left after SoNumeros is never found.
    const QString d = SoNumeros(codigo);
    return !d.isEmpty() && m_codigos.contains(d);
}

QString ListaCodigos::Descricao(const QString& codigo) const
{
    const QString d = SoNumeros(codigo);
    return d.isEmpty() ? QString() : m_codigos.value(d);
}

QString ListaCodigos::PrimeiroComPrefixo(const QString& prefixo) const
{
    // lowerBound gives the first key not below the prefix. With keys "10", "12" and "2", prefix
    // "1" gives "10", and prefix "3" reaches the end and gives empty. An empty prefix gives the
    // lowest key.
    const auto it = m_codigos.lowerBound(prefixo);
    if (it == m_codigos.cend() || !it.key().startsWith(prefixo))
        return {};
    return it.key();
}

bool CodigoValidoNaLista(const QString& codigo, const ListaCodigos& lista)
{
    if (codigo.trimmed().isEmpty())
        return false;
    return !lista.Carregada() || lista.Contem(codigo);
}

int CorCelulaRelacao(int linha, bool selecionado, bool celulaDoCodigo, bool codigoValido, bool vermelhoNaSelecao)
{
    // Selection wins over the code cell and the stripe, whichever column the cell is in.
    if (selecionado)
        return !codigoValido && vermelhoNaSelecao ? CorSelecaoInvalida : ListraPadrao.selecao;
    if (celulaDoCodigo && !codigoValido)
        return CorCodigoInvalido;
    // Row 0 takes `impar` and row 1 takes `par`.
    return linha % 2 == 0 ? ListraPadrao.impar : ListraPadrao.par;
}

} // namespace vivez
