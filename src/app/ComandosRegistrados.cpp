// The forms that the main window's commands open, one registration a line.
// A command without a registration here is shown disabled.
#include "app/Comandos.h"
#include "sagres/UGeraArquivoTXT.h"

namespace vivez {

void registraComandosDoPrograma()
{
    registraComando(QStringLiteral("Gerar Arquivos"), [](QWidget* dono) { return new TfrmGeraArquivoTXT(nullptr, dono); });
}

} // namespace vivez
