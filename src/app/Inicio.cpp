#include "app/Inicio.h"

#include "app/Comandos.h"
#include "app/PrincipalPE.h"

#include <QApplication>

namespace vivez {

std::unique_ptr<TFrmPrincipalPE2013> iniciaPrograma(const QStringList& argumentos)
{
    QCoreApplication::setApplicationName(TituloAplicacao);
    QGuiApplication::setApplicationDisplayName(TituloAplicacao);
    registraComandosDoPrograma();
    return std::make_unique<TFrmPrincipalPE2013>(argumentos);
}

} // namespace vivez
