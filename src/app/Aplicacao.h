#pragma once
// The application object of the program, with its default exception handler:
// an exception that leaves an event handler is shown to the user in a box
// (caption: the application title) and the message loop goes on; the silent
// abort shows nothing.
#include <QApplication>

namespace vivez {

class TApplication : public QApplication {
public:
    TApplication(int& argc, char** argv);
    bool notify(QObject* receptor, QEvent* evento) override;
};

// Shows the exception being handled as the default handler does. Call it only
// inside a catch block.
void MostraExcecaoAtual();

} // namespace vivez
