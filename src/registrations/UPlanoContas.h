#pragma once
// The relationship of the local court chart (CONPLA_TCE) with the court's
// PCASP chart: a grid of the local accounts whose "CONTA VIV-EZ" column holds
// the related chart account, typed, picked with F2 or found by the automatic
// relationship.
#include "data/Sessao.h"
#include "registrations/RelacionamentoPlano.h"

#include <QDialog>

class QCheckBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QStatusBar;
class QTableView;
class QWidget;

namespace vivez {

class DataSetModel;
class TFLTCE;

class TFPlanoContas : public QDialog {
    Q_OBJECT
public:
    explicit TFPlanoContas(const Sessao& sessao, QWidget* parent = nullptr);
    ~TFPlanoContas() override;

    RelacionamentoPlano relacionamento;
    ClientDataSet& cdsCONPLA_VURN;

    QPushButton* BitRelacionar = nullptr;
    QTableView* DBGrid1 = nullptr;
    QLabel* lblTitulo = nullptr;       // footer: the related account and its description
    QCheckBox* CheckBox1 = nullptr;    // "Mostrar Itens sem Relacionamento"
    QPushButton* btnOK = nullptr;      // "&Salvar"
    QPushButton* btncancelar = nullptr; // "&Fechar"
    QStatusBar* StatusBar1 = nullptr;
    QWidget* pStatus = nullptr;        // progress of the automatic relationship
    QLabel* lblLegenda = nullptr;
    QProgressBar* RzStatus = nullptr;

    // Runs each picker F2 opens, before it is shown (tests answer it here).
    std::function<void(TFLTCE&)> AoAbrirSeletor;

    void BitRelacionarClick();
    void btnOKClick();
    void btncancelarClick();
    void CheckBox1Click();
    void LocalizaPlano();      // F2 in the grid
    void AtualizaRodape();     // a key released in the grid

    void reject() override;

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void FormShow();
    void mostraContagem();
    void colunas();

    DataSetModel* m_modelo = nullptr;
    bool m_mostrado = false;
};

} // namespace vivez
