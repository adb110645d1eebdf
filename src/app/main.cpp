// Program entry: the start-up, the main window maximized, the message loop.
#include "app/Inicio.h"
#include "app/PrincipalPE.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    auto principal = vivez::iniciaPrograma(QCoreApplication::arguments());
    if (!principal)
        return 1;
    principal->showMaximized();
    return app.exec();
}
