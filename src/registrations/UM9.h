#pragma once
// "Relacionamento das Tabelas": the grid of one tab (extra-budget revenue,
// extra-budget expense, budget revenue or revenue deductions) in which the
// user relates each allocation to a court code, typed or picked with F2, and
// marks which relationships are sent.
#include "data/Sessao.h"
#include "registrations/RelacionamentoTabelas.h"

#include "registrations/FormRelacao.h"

#include <functional>

class QComboBox;
class QLabel;
class QTabWidget;
class QTableView;
class QMenu;

namespace vivez {

class DataSetModel;
class TFLista;

class TFM9 : public FormRelacao {
    Q_OBJECT
public:
    TFM9(const Sessao& sessao, AbaRelacionamento aba, QWidget* parent = nullptr);
    ~TFM9() override;

    RelacionamentoTabelas relacionamento;

    // Runs each picker F2 opens, before it is shown (tests answer it here).
    std::function<void(TFLista&)> AoAbrirSeletor;

    void BitAplicarClick();
    void BitClassificarClick();
    void MarcaTodos(bool enviar);          // the tab's buttons: posted only
    void MarcaTodosItens(bool enviar);     // the popup menu: marked and saved
    bool btnOKClick() override;
    void btncancelarClick() override;
    void LocalizaCodigo();                 // F2 in the grid
    void AtualizaRodape();

protected:
    void FormShow() override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    Sessao m_sessao;
    void colunas();

    QComboBox* cboEnt = nullptr;
    QTabWidget* PageControl1 = nullptr;
    QTableView* grade = nullptr;        // the visible tab's grid (wwDBGrid1, 2, 4 or 5)
    QLabel* rodape = nullptr;           // the visible tab's footer
    QLabel* lblCorrigido = nullptr;
    QMenu* PopupMenu1 = nullptr;
    DataSetModel* m_modelo = nullptr;
};

// The caption of the title panel of each tab's opening command.
QString TituloComandoRelacionamento(AbaRelacionamento aba);

} // namespace vivez
