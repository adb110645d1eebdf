/*
 * Keeps one process-wide shutdown action and a request flag. EncerraPrograma sets the flag, then
 * runs the installed action or, without one, ends a running Qt event loop with code 1.
 * defineEncerramento replaces the action and clears the flag.
 */
#include "data/Encerramento.h"

#include <QCoreApplication>
#include <QThread>

namespace vivez {

namespace {
std::function<void()>& acaoEncerramento()
{
    static std::function<void()> f;
    return f;
}
bool pedido = false;
} // namespace

void EncerraPrograma()
{
    pedido = true;
    if (acaoEncerramento()) {
        acaoEncerramento()();
        return;
    }
    if (QCoreApplication::instance() && QThread::currentThread()->loopLevel() > 0)
        QCoreApplication::exit(1);
}

bool EncerramentoPedido() { return pedido; }

void defineEncerramento(std::function<void()> acao)
{
    acaoEncerramento() = std::move(acao);
    pedido = false;
}

} // namespace vivez
