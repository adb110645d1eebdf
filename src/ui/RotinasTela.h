#pragma once
// Routines the forms share: browse and edit mode of a registration form,
// sorting a grid's client dataset by the clicked column title, and opening a
// topic of the help file.
#include <QString>

class QWidget;

namespace vivez {

// Browse mode: data controls disabled and grey (date edits read-only), plain
// edits and memos cleared; buttons switched by class, name and tag.
void ModoConsulta(QWidget* form);
// Edit mode: data controls enabled with the window colour, plain edits and
// memos cleared; buttons switched by class, name and tag.
void ModoEdicao(QWidget* form);

// The help file, in the program folder.
inline constexpr const char* ArquivoAjuda = "VURN9.chm";

// Opens the help file at a topic (such as "::/IDH_Topic30.htm"); when the file
// is missing, a warning box tells the user to update it.
void AbreAjuda(const QString& topico);

} // namespace vivez
