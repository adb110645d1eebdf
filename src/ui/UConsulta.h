#pragma once
// Generic lookup: the caller gives the base SQL (`filtro`), the condition head
// that the search text completes (`campo`, such as " WHERE NOME LIKE") and the
// first command text of `sql`; the user searches, picks a row and leaves with
// OK. The search text is always a bound value: it cannot change the SQL.
#include "platform/ClientDataSet.h"
#include "platform/Provider.h"

#include <QDialog>

class QLineEdit;
class QPushButton;
class QTableView;

namespace vivez {

class DataSetModel;

class TfrmCosulta : public QDialog {
    Q_OBJECT
public:
    explicit TfrmCosulta(const BancoFirebird& conexao, QWidget* parent = nullptr);
    ~TfrmCosulta() override;

    QString filtro;           // base SQL
    QString campo;            // placed between the base and the search pattern
    DataSetProvider sql;      // the SQL text the list shows, on the connection
    ClientDataSet cds;        // the rows; the caller reads the chosen one after OK

    QLineEdit* ED = nullptr;
    QPushButton* btnPesquisar = nullptr;
    QTableView* DBGrid1 = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnVoltar = nullptr;

    void Pesquisar();

protected:
    void showEvent(QShowEvent* e) override;

private:
    void reabre();
    DataSetModel* m_modelo = nullptr;
};

} // namespace vivez
