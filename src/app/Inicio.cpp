#include "app/Inicio.h"

#include "app/Aplicacao.h"
#include "app/Comandos.h"
#include "app/EncerramentoPorSinal.h"
#include "app/PrincipalPE.h"
#include "data/BaseDados.h"

#include <QApplication>

namespace vivez {

Programa::Programa() = default;
Programa::Programa(Programa&&) noexcept = default;
Programa& Programa::operator=(Programa&&) noexcept = default;

Programa::~Programa()
{
    principal.reset();
    modulo.reset();
}

bool iniciaPrograma(const QStringList& argumentos, Programa& programa)
{
    // Only the application name: a display name would be appended by Qt to
    // every window title, and the captions are exactly the forms' own.
    QCoreApplication::setApplicationName(TituloAplicacao);
    registraComandosDoPrograma();
    // Nothing is written until the databases are connected: Ctrl+C and kill
    // end the program at once meanwhile, also while an attach waits on a
    // server that does not answer.
    instalaEncerramentoImediato();
    try {
        // A database missing at start-up shows its message and throws the
        // silent FimDoPrograma; any other failure is shown here. Either way
        // the program ends without writing anything.
        programa.modulo = std::make_unique<Tdm>();
    } catch (...) {
        MostraExcecaoAtual();
        return false;
    }
    // Connected: from here a signal waits for the message loop (see
    // EncerramentoPorSinal.h), which the caller may give another action.
    instalaEncerramentoPorSinal();
    programa.principal = std::make_unique<TFrmPrincipalPE2013>(argumentos);
    return true;
}

} // namespace vivez
