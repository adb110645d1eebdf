#pragma once
// The lookups of the bank statement and of the annex menu's link filter:
// banks (`TFRMBancos`), bank accounts (`TFrmpesqconta`) and application
// links as a tree (`TFrmPesquisaVinculo`). The caller shows one modally and,
// on result 1, reads the current row of its dataset.
#include "platform/ClientDataSet.h"
#include "ui/SaidasCampos.h"

#include <QDialog>
#include <QStringList>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTableView;
class QTreeWidget;
class QTreeWidgetItem;

namespace vivez {

class Conexao;
class Consulta;

// Every row of an open query into a client dataset (text, integer, date and
// exact amount fields), which is opened.
void CarregaConsulta(ClientDataSet& cds, Consulta& q);

class TFRMBancos : public QDialog {
    Q_OBJECT
public:
    explicit TFRMBancos(Conexao& conexao, QWidget* parent = nullptr);
    ClientDataSet cdsBancos;
    QTableView* DBGrid1 = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnCancelar = nullptr;
    void FormShow();

protected:
    void showEvent(QShowEvent* e) override;

private:
    Conexao& m_conexao;
};

// The search conditions of the account lookup; each value is bound.
struct PesquisaConta {
    QString conta, recur, banco, balco, vingrupo, vincodigo;
    QStringList tipos;   // checked kinds: "FM", "FO", "EI", "EF"
};
// The rows of DESCON that the search gives, ordered by RECUR.
void PesquisaContas(Conexao* conexao, const PesquisaConta& p, ClientDataSet& cds);

// The link filter's check when its group or its code edit is left: whether a
// link starts with `grupo` (with `codigo` empty) or a link of a group starting
// with `grupo` has a code starting with `codigo`. When none does, the user is
// told so ("Atenção") and the result is false.
bool ConfereVinculo(Conexao& conexao, const QString& grupo, const QString& codigo = QString());

class TFrmpesqconta : public QDialog {
    Q_OBJECT
public:
    explicit TFrmpesqconta(Conexao& conexao, QWidget* parent = nullptr);
    ClientDataSet cdsLocDescon;
    QLineEdit* EDITCONTA = nullptr;
    QLineEdit* editRECUR = nullptr;
    QLineEdit* editbanco = nullptr;
    QLineEdit* edbalco = nullptr;
    QListWidget* ENS = nullptr;
    QLineEdit* edVingrupo = nullptr;
    QLineEdit* edVinCodigo = nullptr;
    QPushButton* btnconsultaPre = nullptr;
    QLabel* LGRUPO = nullptr;
    QLabel* LCODIGO = nullptr;
    QPushButton* btnprocura = nullptr;
    QTableView* gridpesquisa = nullptr;
    QPushButton* btnOk = nullptr;
    QPushButton* btnincluir = nullptr;
    QPushButton* btnVoltar = nullptr;

    // The account last chosen with "&Ok" in this run.
    static QString ultimaConta;

    void FormShow();
    void btnprocuraClick();
    void btnOkClick();
    void edVingrupoExit();
    void edVinCodigoExit();
    void btnconsultaPreClick();

protected:
    void showEvent(QShowEvent* e) override;

private:
    Conexao& m_conexao;
    SaidasCampos m_saidas{this};
};

class TFrmPesquisaVinculo : public QDialog {
    Q_OBJECT
public:
    explicit TFrmPesquisaVinculo(Conexao& conexao, QWidget* parent = nullptr);
    ClientDataSet cdsLocVinculo;
    QTreeWidget* TreeView1 = nullptr;
    QPushButton* btnOk = nullptr;
    QPushButton* btnCancelar = nullptr;
    void FormActivate();
    void TreeView1Change();

protected:
    void showEvent(QShowEvent* e) override;

private:
    Conexao& m_conexao;
};

} // namespace vivez
