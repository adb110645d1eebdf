/*
 * Stores the title before announcing it, so listeners calling titulo() see the new one.
 */
#include "platform/ListaStatus.h"

namespace vivez {

void ListaStatus::mostraTitulo(const QString& titulo)
{
    m_titulo = titulo;
    emit tituloMudou(titulo);
}

} // namespace vivez
