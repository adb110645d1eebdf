#pragma once
// What the edit fields of texts share, the grids' cell editors and the forms'
// own: a field takes no more characters than its column holds and never keeps
// a text cut to them, and a character its column cannot hold is told.
#include <QString>

class QLineEdit;
class QWidget;

namespace vivez {

// Makes `campo` take at most `tamanho` characters. Typing stops at the size,
// measured on the composed text: an accent typed after its letter joins it,
// in the last free position too. What an input method commits is typed so:
// composed with the text before it, and refused whole, without a word, when
// the field would be longer. A text pasted (by the keys, the context
// menu or the mouse's middle button) or dropped that would make the field
// longer is refused whole: the field stays as it was and an error box says
// the sentence of a text longer than its field, naming the field by
// RotuloDoCampo(campo, rotulo); when the text holds a character the field
// cannot keep, the warning of AvisaCaractereNaoGravavel names that character
// instead. A pasted or dropped text loses the one line break it ends with (a
// spreadsheet copies a cell so) before it is measured; a break within it
// stays, to be refused with the text's other characters. What the field
// holds is kept composed (TextoComposto), however it was put there (a text
// the program sets is composed before it is cut to the size), and what is
// typed or pasted is composed as it goes in, so the field's undo history
// stays.
void LimitaTamanho(QLineEdit* campo, int tamanho, const QString& rotulo);

// A text typed or pasted as it is measured, checked and kept: in Unicode
// normalisation form C, so that a letter and its combining accent (as some
// systems copy text) are the one character Windows-1252 holds.
QString TextoComposto(const QString& texto);

// Tells the user that `texto`, the text of the field `rotulo` (its label as
// the user sees it), holds a character that cannot be saved (the first one
// CaractereNaoAnsi, platform/TextoAnsi.h, finds; with `quebras`, a memo's
// tabs and line breaks pass): a warning naming the field and the character,
// a control character by its code. The warning of the forms, the grids'
// cells and the fields' refused pastes. Shows nothing and returns true when
// there is no such character.
bool AvisaCaractereNaoGravavel(const QString& rotulo, const QString& texto, bool quebras = false);

// The name the user reads for a field: the text of the label whose buddy it
// is (without its accelerator and colon), else `alternativo`.
QString RotuloDoCampo(const QWidget* campo, const QString& alternativo);

} // namespace vivez
