#pragma once
// Text from users and data is shown as text: every label of the program
// (message boxes, status panels, captions filled at run time) shows its
// characters as they are, never as markup, so a name such as "<b>X</b>"
// shows those characters.
class QCoreApplication;

namespace vivez {

// Installs the rule on the application: a label left at the automatic text
// format is made plain text before it is first shown.
void InstalaTextoSimples(QCoreApplication* app);

} // namespace vivez
