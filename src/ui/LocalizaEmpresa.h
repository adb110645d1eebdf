#pragma once
// The entity lookup over TABEMPRESA: the caller reads EMPRESA, NOME and
// CODAUDESP of the current row of cdsLocEmpresa after the OK result.
#include "platform/ClientDataSet.h"
#include "platform/Provider.h"

#include <QDialog>

class QPushButton;
class QTableView;

namespace vivez {

class TFrmPesquisaEmpresa : public QDialog {
    Q_OBJECT
public:
    explicit TFrmPesquisaEmpresa(const BancoFirebird& conexao, QWidget* parent = nullptr);
    ~TFrmPesquisaEmpresa() override;

    DataSetProvider dspLocEmpresa;
    ClientDataSet cdsLocEmpresa;

    QTableView* DBGrid1 = nullptr;
    QPushButton* btnOk = nullptr;
    QPushButton* btnVoltar = nullptr;

protected:
    void showEvent(QShowEvent* e) override;
};

} // namespace vivez
