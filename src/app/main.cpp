// Program entry: the start-up, the main window maximized, the message loop.
#include "app/Aplicacao.h"
#include "app/EncerramentoPorSinal.h"
#include "app/Inicio.h"
#include "app/PrincipalPE.h"
#include "data/Encerramento.h"

int main(int argc, char** argv)
{
    vivez::TApplication app(argc, argv);
    vivez::Programa programa;
    if (!vivez::iniciaPrograma(QCoreApplication::arguments(), programa))
        return 1;
    programa.principal->mostraMaximizada();
    if (vivez::EncerramentoPedido()) // a fatal failure while the window was first shown
        return 1;
    // The databases are connected: Ctrl+C and kill now end the message loop.
    vivez::instalaEncerramentoPorSinal();
    return app.exec();
}
