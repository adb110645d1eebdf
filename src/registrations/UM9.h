#pragma once
// "Relacionamento das Tabelas": the grid of one tab (extra-budget revenue,
// extra-budget expense, budget revenue or revenue deductions) in which the
// user relates each allocation to a court code, typed or picked with F2, and
// marks which relationships are sent.
#include "data/Sessao.h"
#include "registrations/RelacionamentoTabelas.h"

#include <QDialog>
#include <functional>

class QComboBox;
class QLabel;
class QPushButton;
class QTabWidget;
class QTableView;
class QToolButton;
class QMenu;

namespace vivez {

class DataSetModel;
class TFLista;

class TFM9 : public QDialog {
    Q_OBJECT
public:
    TFM9(const Sessao& sessao, AbaRelacionamento aba, QWidget* parent = nullptr);
    ~TFM9() override;

    RelacionamentoTabelas relacionamento;

    QLabel* pNome = nullptr;
    QComboBox* cboEnt = nullptr;
    QPushButton* BitAplicar = nullptr;
    QTabWidget* PageControl1 = nullptr;
    QTableView* grade = nullptr;        // the visible tab's grid (wwDBGrid1, 2, 4 or 5)
    QLabel* rodape = nullptr;           // the visible tab's footer
    QPushButton* BitMarcar = nullptr;   // the visible tab's "Marcar Todos"
    QPushButton* BitDesmar = nullptr;   // and "Desmarcar Todos"
    QPushButton* BitClassificar = nullptr;
    QLabel* lblCorrigido = nullptr;
    QToolButton* SpeedButton2 = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btncancelar = nullptr;
    QMenu* PopupMenu1 = nullptr;

    // Runs each picker F2 opens, before it is shown (tests answer it here).
    std::function<void(TFLista&)> AoAbrirSeletor;

    void BitAplicarClick();
    void BitClassificarClick();
    void MarcaTodos(bool enviar);          // the tab's buttons: posted only
    void MarcaTodosItens(bool enviar);     // the popup menu: marked and saved
    void btnOKClick();
    void btncancelarClick();
    void LocalizaCodigo();                 // F2 in the grid
    void AtualizaRodape();

    void reject() override;

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    Sessao m_sessao;
    void FormShow();
    void colunas();

    DataSetModel* m_modelo = nullptr;
    bool m_mostrado = false;
};

// The caption of the title panel of each tab's opening command.
QString TituloComandoRelacionamento(AbaRelacionamento aba);

} // namespace vivez
