#pragma once
// The send-date forms of the bank accounts ("Acerta Conta Corrente para
// Exportar para o  SAGRES") and of the chart of accounts ("Acerta Elenco
// Contábil para Exportar para o  SAGRES"): a grid whose "DATA" column is the
// month in which the row is sent to the court.
#include "data/Sessao.h"
#include "registrations/EnvioContas.h"
#include "registrations/FormRelacao.h"

class QComboBox;
class QDateEdit;
class QLineEdit;
class QTableView;

namespace vivez {

class DataSetModel;

class FormEnvioContas : public FormRelacao {
    Q_OBJECT
public:
    FormEnvioContas(const Sessao& sessao, TabelaEnvio tabela, QWidget* parent);
    ~FormEnvioContas() override;

    EnvioContas envio;
    ClientDataSet& cdsConta;

    void BitAplicarClick();
    void BitAlterarClick();
    void BitCorrigirClick();
    bool btnOKClick() override;
    void btncancelarClick() override;

protected:
    void FormShow() override;

private:
    Sessao m_sessao;
    void colunas();

    QComboBox* cboEnt = nullptr;        // bank accounts only
    QLineEdit* edConta = nullptr;       // chart only
    QDateEdit* EvDateFiltro = nullptr;  // chart only
    QTableView* wwDBGrid1 = nullptr;
    QDateEdit* EvDateEdit1 = nullptr;
    DataSetModel* m_modelo = nullptr;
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
