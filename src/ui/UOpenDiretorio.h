#pragma once
// Folder picker: a folder tree, a status line with the chosen folder, and
// buttons to create or remove a folder. The dialog always ends with the
// cancel result; the caller reads DiretorioSelecionado.
#include <QDialog>
#include <QString>

class QFileSystemModel;
class QLabel;
class QPushButton;
class QTreeView;

namespace vivez {

class TfrmOpenDiretorio : public QDialog {
    Q_OBJECT
public:
    explicit TfrmOpenDiretorio(QWidget* parent = nullptr);

    // The chosen folder, ending with "/"; empty when the user left with "Sair".
    QString DiretorioSelecionado;

    // Selects a folder of the tree, as a click on it does.
    void selecionaPasta(const QString& caminho);

    QTreeView* ShellTreeView = nullptr;
    QLabel* StatusBar1 = nullptr;
    QPushButton* btnNovaPasta = nullptr;
    QPushButton* btnDeletarPasta = nullptr;
    QPushButton* btnSelecionar = nullptr;
    QPushButton* btnSair = nullptr;

private:
    void ShellTreeViewChange();
    void btnSelecionarClick();
    void btnSairClick();
    void btnNovaPastaClick();
    void btnDeletarPastaClick();
    QFileSystemModel* m_modelo = nullptr;
};

} // namespace vivez
