// Program entry: the start-up, the main window maximized, the message loop.
#include "app/Aplicacao.h"
#include "app/Inicio.h"
#include "app/PrincipalPE.h"
#include "data/Encerramento.h"

int main(int argc, char** argv)
{
    vivez::TApplication app(argc, argv);
    vivez::Programa programa;
    if (!vivez::iniciaPrograma(QCoreApplication::arguments(), programa))
        return 1;
    programa.principal->showMaximized();
    if (vivez::EncerramentoPedido()) // a fatal failure while the window was first shown
        return 1;
    return app.exec();
}
