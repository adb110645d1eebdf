#pragma once
// The picker of the court's sources of funds (code list 01), in which the
// user chooses the court code of a local source of funds.
#include "platform/ClientDataSet.h"

#include <QDialog>

class QLabel;
class QPushButton;
class QStatusBar;
class QTableView;

namespace vivez {

class TFLFonte : public QDialog {
    Q_OBJECT
public:
    explicit TFLFonte(QWidget* parent = nullptr);
    ~TFLFonte() override;

    QTableView* DBGrid1 = nullptr;
    ClientDataSet cdsDados;         // the list 01 file
    QLabel* lblFONTE = nullptr;     // the local source being related, set by the caller
    QStatusBar* StatusBar1 = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btncancelar = nullptr;

    // The code of the current row; empty when the list shows none.
    QString codigoEscolhido() const;

    // Esc is "&Voltar".
    void reject() override;

protected:
    void showEvent(QShowEvent* e) override;

private:
    void FormShow();
};

} // namespace vivez
