#pragma once
// The picker over the court's PCASP chart file, in which the user chooses the
// chart account of a local account (opened with F2 on the chart-of-accounts
// relationship).
#include "platform/ClientDataSet.h"

#include <QDateTime>
#include <QDialog>
#include <QString>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStatusBar;
class QTableView;

namespace vivez {

class TFLTCE : public QDialog {
    Q_OBJECT
public:
    explicit TFLTCE(QWidget* parent = nullptr);
    ~TFLTCE() override;

    QString FILTRO;       // account prefix, set by the caller
    QString ESCRITURADA;  // the local account's posting flag, set by the caller

    QLabel* lblTitulo = nullptr;     // set by the caller
    QLineEdit* edConta = nullptr;    // account prefix
    QLineEdit* edPesquisa = nullptr; // text of the description
    QTableView* DBGrid1 = nullptr;
    QCheckBox* CheckBox1 = nullptr;  // "Usar Filtro (Conta)"
    QPushButton* btnOK = nullptr;
    QPushButton* btncancelar = nullptr;
    QStatusBar* StatusBar1 = nullptr;
    ClientDataSet cdsTCE;            // the chart file

    // The chosen row: its account and posting kind (empty when none is shown).
    QString contaEscolhida() const;
    QString escrituracaoEscolhida() const;

    // How the search was started: the list shown, a change in an edit, the check box.
    enum class Origem { Mostra, Pesquisa, Filtro };
    void Pesquisa(Origem origem);

    // Esc is "&Voltar".
    void reject() override;

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    bool carrega();
    QString valor(const QString& campo) const;

    QDateTime m_dataArquivo;
    qint64 m_tamanhoArquivo = -1;
};

} // namespace vivez
