#pragma once
// The chart account related to the court's cash account ("CAIXA GERAL"),
// kept in the client record (CADCLI.TCEPICAIXA).
#include "data/Conexao.h"
#include "data/Sessao.h"
#include "platform/ClientDataSet.h"
#include "platform/Provider.h"

#include <QDialog>

class QPushButton;

namespace vivez {

class EditDados;
class VinculoDados;

class TFrmParamCaixa : public QDialog {
    Q_OBJECT
public:
    explicit TFrmParamCaixa(const Sessao& sessao, QWidget* parent = nullptr);
    ~TFrmParamCaixa() override;

    DataSetProvider dspCadCli;
    ClientDataSet cdsCadCli;   // the whole client record, written back by EMPRESA

    EditDados* DBEdit1 = nullptr;  // TCEPICAIXA
    QPushButton* btnOK = nullptr;
    QPushButton* btncancelar = nullptr;
    QPushButton* BitBtn1 = nullptr; // "Help"

    // Saves the record; true after a commit.
    bool btnOKClick();
    void BitBtn1Click();
    // "&Voltar", Esc and the title bar's close: closes the form, asking first
    // when the code typed is not saved.
    void reject() override;

protected:
    void showEvent(QShowEvent* e) override;

private:
    Sessao m_sessao;
    void FormShow();

    VinculoDados* m_vinculo = nullptr;
};

} // namespace vivez
