#pragma once
// The send-date forms of the bank accounts ("Acerta Conta Corrente para
// Exportar para o  SAGRES") and of the chart of accounts ("Acerta Elenco
// Contábil para Exportar para o  SAGRES"): a grid whose "DATA" column is the
// month in which the row is sent to the court.
#include "data/Sessao.h"
#include "registrations/EnvioContas.h"

#include <QDialog>

class QComboBox;
class QDateEdit;
class QLineEdit;
class QPushButton;
class QTableView;
class QToolButton;

namespace vivez {

class DataSetModel;

class FormEnvioContas : public QDialog {
    Q_OBJECT
public:
    FormEnvioContas(const Sessao& sessao, TabelaEnvio tabela, QWidget* parent);
    ~FormEnvioContas() override;

    EnvioContas envio;
    ClientDataSet& cdsConta;

    QComboBox* cboEnt = nullptr;        // bank accounts only
    QLineEdit* edConta = nullptr;       // chart only
    QDateEdit* EvDateFiltro = nullptr;  // chart only
    QPushButton* BitCorrigir = nullptr; // chart only
    QPushButton* BitAplicar = nullptr;
    QTableView* wwDBGrid1 = nullptr;
    QDateEdit* EvDateEdit1 = nullptr;
    QPushButton* BitAlterar = nullptr;
    QToolButton* spHelp = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btncancelar = nullptr;

    void BitAplicarClick();
    void BitAlterarClick();
    void BitCorrigirClick();
    void btnOKClick();
    void btncancelarClick();

    void reject() override;

protected:
    void showEvent(QShowEvent* e) override;

private:
    Sessao m_sessao;
    void FormShow();
    void colunas();

    DataSetModel* m_modelo = nullptr;
    bool m_mostrado = false;
};

// The bank accounts.
class TfrmContaCorrentePI : public FormEnvioContas {
    Q_OBJECT
public:
    explicit TfrmContaCorrentePI(const Sessao& sessao, QWidget* parent = nullptr);
};

// The chart of accounts (its menu item is hidden).
class TfrmContaContabilPI : public FormEnvioContas {
    Q_OBJECT
public:
    explicit TfrmContaContabilPI(const Sessao& sessao, QWidget* parent = nullptr);
};

} // namespace vivez
