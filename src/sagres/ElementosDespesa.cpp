#include "sagres/ElementosDespesa.h"

namespace vivez {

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
