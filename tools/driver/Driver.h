#pragma once
// The offscreen driver of the program: `vivez-driver --dir DIR COMMAND ...`.
//
// Commands and script steps are registered by name, each in a file of its own
// in this folder (static registration: every file here is linked into the
// executable). To add a command:
//
//     static const bool registrado = vivez::driver::registraComando(
//         QStringLiteral("sagres"), [](const QStringList& args) { ...; return 0; });
//
// and a script step:
//
//     static const bool r = vivez::driver::registraPasso(
//         QStringLiteral("passo"), [](const QString& argumento) { ...; return Resultado::Feito; });
#include <QString>
#include <QStringList>
#include <functional>

class QWidget;

namespace vivez {
class TFrmPrincipalPE2013;
}

namespace vivez::driver {

// One line on the standard output, flushed at once.
void imprime(const QString& linha);
// A text as one line: line breaks written as "\n".
QString umaLinha(const QString& texto);

// A command of the driver; returns the exit code.
using Comando = std::function<int(const QStringList& argumentos)>;
bool registraComando(const QString& nome, Comando comando);

// A script step. `Espera` asks to be run again a moment later (what it acts
// on is not there yet); after a few seconds of that the step fails.
// `EsperaLonga` does the same for something that may take minutes (a SAGRES
// run); it fails after ten minutes.
enum class Resultado { Feito, Espera, Falhou, EsperaLonga };
using Passo = std::function<Resultado(const QString& argumento)>;
bool registraPasso(const QString& nome, Passo passo);

// The program folder given with --dir.
QString pastaPrograma();

// Runs the program's start-up and shows the main window (offscreen), with its
// first-show steps. nullptr when the start-up failed.
TFrmPrincipalPE2013* iniciaPrincipal();
TFrmPrincipalPE2013* principal();

// The answer to give to the next message box (a button text, or the value of
// an input box).
void respondeProxima(const QString& resposta);

// The window the user would be looking at: the active modal dialog, else the
// main window's visible work area, else the main window.
QWidget* janelaAtiva();
// The top-level window that holds `janelaAtiva()`.
QWidget* janelaAtivaTopo();
// A visible widget by object name, looked for in the active window first.
QWidget* procuraWidget(const QString& nome);

// Marks the run as failed (the driver exits non-zero).
void marcaFalha();

} // namespace vivez::driver
