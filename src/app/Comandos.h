#pragma once
// Registration point of the forms that the main window's commands open.
//
// The main window knows every command (caption, place, hidden or not) and how
// its form is shown: as a work area (maximized MDI child, one at a time), over
// the dimmed background, or plainly modal. What it does not know is how to
// create the form: a command stays disabled until a factory is registered for
// it under its caption. Register yours in app/ComandosRegistrados.cpp, e.g.
//
//     registraComando(QStringLiteral("Gerar Arquivos"),
//                     [](QWidget* dono) { return new TfrmGeraArquivoTXT(SessaoDoPrograma(), dono); });
//
// The factory returns a new form; the main window shows it as the command
// says and frees it afterwards (a work area frees itself when closed). A form
// that needs settings per command (such as the relationship form with its
// tabs) sets them inside its factory.
#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>

namespace vivez {

using FabricaForm = std::function<QWidget*(QWidget* dono)>;

// Registers (or replaces) the factory of a command, by the command's caption.
void registraComando(const QString& caption, FabricaForm fabrica);
// Removes a registration (tests).
void removeComando(const QString& caption);
// The factory of a command; empty when none is registered.
FabricaForm fabricaComando(const QString& caption);
bool comandoRegistrado(const QString& caption);

// Registers the factories of every form the program has; called once by the
// program entry (and by the driver) before the main window is created.
void registraComandosDoPrograma();

} // namespace vivez
