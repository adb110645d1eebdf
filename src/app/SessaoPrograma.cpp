#include "app/SessaoPrograma.h"

#include "data/BaseDados.h"
#include "ui/GlobaisPrincipal.h"

namespace vivez {

Sessao SessaoDoPrograma()
{
    return Sessao(*dm->Conexao, dm->ConexaoAnt.get(), EntidadeTipo2);
}

} // namespace vivez
