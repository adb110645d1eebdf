#pragma once
// Routines the forms share: browse and edit mode of a registration form,
// sorting a grid's client dataset by the clicked column title, the question
// before a close drops what was typed, and opening a topic of the help file.
#include <QString>

class QTableView;
class QWidget;

namespace vivez {

class ClientDataSet;
class DataSetModel;

// Browse mode: data controls disabled and grey (date edits read-only), plain
// edits and memos cleared; buttons switched by class, name and tag.
void ModoConsulta(QWidget* form);
// Edit mode: data controls enabled with the window colour, plain edits and
// memos cleared; buttons switched by class, name and tag.
void ModoEdicao(QWidget* form);

// Clears the dataset's index definitions, adds "idx" + field + "Asc"
// (ascending) and "idx" + field + "Dec" (descending) and selects the first.
void CriaIndicesColuna(const QString& campo, ClientDataSet* cds);
// Sorts the grid's dataset by the field of a column: ascending on the first
// click, then toggling between descending and ascending; the dataset then
// goes to its first record.
void OrdenaPorColuna(DataSetModel* fonte, int coluna);
// Sorts a grid by its clicked column title, when the list has a current row
// and the column shows a data field that is not a blob or memo.
void OrdenaPeloTitulo(QTableView* grade, DataSetModel* fonte);

// Sizes a grid's columns to their contents so that every column shows without
// sideways scrolling: the window is first widened as far as the columns need
// and the screen allows; when they are still too wide, the widest columns are
// narrowed to a common width (their texts elided) and the narrow ones (codes,
// dates) keep theirs. A grid not on screen only gets the widths of its contents.
void AjustaColunasGrade(QTableView* grade);

// A column a grid shows: its field and its title (UTF-8).
struct ColunaVisivel {
    const char* campo;
    const char* titulo;
};
// Shows only `colunas` of the dataset in `grade`, in that order and under
// those titles, and sizes the grid to them.
void MostraColunas(ClientDataSet& ds, DataSetModel* modelo, QTableView* grade, const ColunaVisivel* colunas, int quantidade);

// Text the database cannot hold is refused where it is typed: the check of
// `TextoGravavel(texto, rotulo)` (text/UFuncoesGerais.h), and on a refusal
// the focus goes to `campo`.
bool TextoGravavel(const QString& texto, const QString& rotulo, QWidget* campo);
// The same for every line edit of the form, in the order of the focus chain:
// each is named by the label whose buddy it is (else by its object name).
bool CamposGravaveis(QWidget* form);

// Whether the rows of `cds` hold changes not saved yet: pending rows or an edit.
bool TemAlteracoes(const ClientDataSet& cds);
// True when the user may leave: nothing pending, or the user agreed to drop
// what is pending. Every form that keeps typed rows or fields until a save
// asks it before "Fechar"/"Voltar", Esc or the title bar's close drops them;
// "Não" (the default) keeps the form open with what was typed.
bool PodeDescartar(bool pendente);

// The help file, in the program folder.
inline constexpr const char* ArquivoAjuda = "VURN9.chm";

// Opens the help file at a topic (such as "::/IDH_Topic30.htm"); when the file
// is missing, a warning box tells the user to update it.
void AbreAjuda(const QString& topico);

} // namespace vivez
