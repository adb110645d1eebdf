#pragma once
// The lookup dialogs of the managers' and orderers' forms: an option (by
// code, name starting with, name containing), a search text, a list of what
// was found in `Query1`, OK and back. The caller shows the dialog with
// MostraFormModal and, on the OK result, reads the current row of `Query1`
// (none when the user never searched).
#include "data/Conexao.h"
#include "platform/ClientDataSet.h"
#include "platform/Provider.h"

#include <QDialog>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QStatusBar;
class QTableView;

namespace vivez {

class DataSetModel;

class TFrmPesquisaCadastro : public QDialog {
    Q_OBJECT
public:
    ~TFrmPesquisaCadastro() override;

    QGroupBox* RadioGroup1 = nullptr;
    QRadioButton* rbCodigo = nullptr;
    QRadioButton* rbComeca = nullptr;
    QRadioButton* rbContem = nullptr;
    QLineEdit* MaskEdit1 = nullptr;
    QPushButton* btnPesquisar = nullptr;
    QTableView* DBGrid1 = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnVoltar = nullptr;
    QPushButton* btnPrimeiro = nullptr;
    QPushButton* btnAnterior = nullptr;
    QPushButton* btnProximo = nullptr;
    QPushButton* btnUltimo = nullptr;
    QStatusBar* StatusBar1 = nullptr;
    QLabel* pnPosicao = nullptr;   // the status bar's first panel

    DataSetProvider dspQuery1;
    ClientDataSet Query1;

    // Whether a row was chosen: the list was searched and has a current row.
    bool temEscolha() const { return Query1.Active() && !Query1.IsEmpty(); }

    virtual void Pesquisar() = 0;

protected:
    // The lookup reads the year's database through `conexao`.
    TFrmPesquisaCadastro(Conexao& conexao, const QString& titulo, QWidget* parent);

    Conexao& m_conexao;

    // Reopens Query1 with a statement and its parameters; the grid takes the focus.
    void abre(const QString& sql, const QVariantMap& parametros);
    // The trimmed search text, and whether it is empty.
    QString textoPesquisa() const;

    bool eventFilter(QObject* o, QEvent* e) override;
    void reject() override;

    DataSetModel* m_modelo = nullptr;

private:
    void mostraPosicao();
    int m_observador = 0;
};

} // namespace vivez
