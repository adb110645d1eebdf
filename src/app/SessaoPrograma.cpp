/*
 * Keeps the entity-type flag marked at the main window's first show and builds each session from
 * it and the data module's connections.
 */
#include "app/SessaoPrograma.h"

#include "data/BaseDados.h"

namespace vivez {

namespace {

bool g_entidadeTipo2 = false;

} // namespace

Sessao SessaoDoPrograma()
{
    return Sessao(*dm->Conexao, dm->ConexaoAnt.get(), g_entidadeTipo2);
}

bool EntidadeTipo2DoPrograma()
{
    return g_entidadeTipo2;
}

void MarcaEntidadeTipo2DoPrograma(bool tipo2)
{
    g_entidadeTipo2 = tipo2;
}

} // namespace vivez
