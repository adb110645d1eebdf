/*
 * Keeps one process-wide map from command caption to form factory, which the main window queries
 * to enable and run its commands.
 */
#include "app/Comandos.h"

#include <QHash>

namespace vivez {

namespace {
QHash<QString, FabricaForm>& registro()
{
    static QHash<QString, FabricaForm> r;
    return r;
}
} // namespace

void registraComando(const QString& caption, FabricaForm fabrica) { registro().insert(caption, std::move(fabrica)); }
void removeComando(const QString& caption) { registro().remove(caption); }
FabricaForm fabricaComando(const QString& caption) { return registro().value(caption); }
// An empty std::function converts to false, so an unknown caption reports false.
bool comandoRegistrado(const QString& caption) { return static_cast<bool>(registro().value(caption)); }

} // namespace vivez
