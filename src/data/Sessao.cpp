/*
 * Holds pointers to the current connection and an optional previous-year connection.
 * conectaAnoAnterior opens the previous one lazily and turns an open failure into null instead of
 * an exception.
 */
#include "data/Sessao.h"

#include "data/Conexao.h"

namespace vivez {

Sessao::Sessao(Conexao& atual, Conexao* anterior, bool entidadeTipo2)
    : m_atual(&atual)
    , m_anterior(anterior)
    , m_entidadeTipo2(entidadeTipo2)
{
}

Conexao* Sessao::conectaAnoAnterior()
{
    if (!m_anterior)
        return nullptr;
    if (m_anterior->Connected())
        return m_anterior;
    try {
        m_anterior->Open();
        return m_anterior;
    } catch (const ErroBanco&) {
        return nullptr;
    }
}

} // namespace vivez
