#pragma once
// The relationship of the local court chart (CONPLA_TCE) with the court's
// PCASP chart: a grid of the local accounts whose "CONTA VIV-EZ" column holds
// the related chart account, typed, picked with F2 or found by the automatic
// relationship.
#include "data/Sessao.h"
#include "registrations/RelacionamentoPlano.h"

#include "registrations/FormRelacao.h"

class QCheckBox;
class QLabel;
class QProgressBar;
class QStatusBar;
class QTableView;
class QWidget;

namespace vivez {

class DataSetModel;
class TFLTCE;

class TFPlanoContas : public FormRelacao {
    Q_OBJECT
public:
    explicit TFPlanoContas(const Sessao& sessao, QWidget* parent = nullptr);
    ~TFPlanoContas() override;

    RelacionamentoPlano relacionamento;
    ClientDataSet& cdsCONPLA_VURN;

    // Runs each picker F2 opens, before it is shown (tests answer it here).
    std::function<void(TFLTCE&)> AoAbrirSeletor;

    void BitRelacionarClick();
    bool btnOKClick() override;         // "&Salvar"
    void btncancelarClick() override;   // "&Fechar"
    void CheckBox1Click();
    void LocalizaPlano();      // F2 in the grid
    void AtualizaRodape();     // a key released in the grid

protected:
    void FormShow() override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void mostraContagem();
    void colunas();

    QTableView* DBGrid1 = nullptr;
    QLabel* lblTitulo = nullptr;       // footer: the related account and its description
    QCheckBox* CheckBox1 = nullptr;    // "Mostrar Itens sem Relacionamento"
    QStatusBar* StatusBar1 = nullptr;
    QWidget* pStatus = nullptr;        // progress of the automatic relationship
    QLabel* lblLegenda = nullptr;
    QProgressBar* RzStatus = nullptr;
    DataSetModel* m_modelo = nullptr;
};

} // namespace vivez
