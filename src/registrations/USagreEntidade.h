#pragma once
// The relationship of the accounting entities with their SAGRES codes
// (TABEMPRESA.CODAUDESP), typed into the grid.
#include "data/Conexao.h"
#include "data/Sessao.h"
#include "platform/ClientDataSet.h"
#include "platform/Provider.h"

#include <QDialog>

class QPushButton;
class QTableView;
class QToolButton;

namespace vivez {

class DataSetModel;

class TFSagreEntidade : public QDialog {
    Q_OBJECT
public:
    explicit TFSagreEntidade(const Sessao& sessao, QWidget* parent = nullptr);
    ~TFSagreEntidade() override;

    DataSetProvider dspEntidade;
    ClientDataSet cdsEntidade;   // TABEMPRESA, written back by its changed columns

    QTableView* DBGrid1 = nullptr;
    QToolButton* spHelp = nullptr;
    QPushButton* btnOK = nullptr;      // "&OK": saves, the form stays open
    QPushButton* btncancelar = nullptr;

    bool btnOKClick();   // true after a commit
    void btncancelarClick();
    bool Pendente() const;

    void reject() override;

protected:
    void showEvent(QShowEvent* e) override;

private:
    Sessao m_sessao;
    void FormShow();

    DataSetModel* m_modelo = nullptr;
    bool m_mostrado = false;
};

} // namespace vivez
