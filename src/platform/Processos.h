#pragma once
// Every process the program starts (the tools, the text editor, the desktop's
// viewer of a file) starts here, so that none of them receives the database
// password setting (VIVEZ_SENHA_BANCO) in its environment. The setting that
// names the password file (VIVEZ_SENHA_ARQUIVO) is passed on: it holds no
// secret, and the file itself is readable by its owner only.
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

namespace vivez {

// The environment of a child process: the program's own without the password.
QProcessEnvironment AmbienteProcessoFilho();

// Starts the program with its arguments as a process of its own, without
// waiting and never through a shell, in AmbienteProcessoFilho(). True when
// the process was started.
bool IniciaProcesso(const QString& programa, const QStringList& argumentos = {});

// Opens a local file with the desktop's program for its kind; the password
// is out of the environment while the desktop starts that program. True when
// the desktop took the file.
bool AbreNoDesktop(const QString& caminho);

} // namespace vivez
