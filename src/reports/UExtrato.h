#pragma once
// The bank statement (`TFrmextrato`, "Extrato Bancário"): the movement of one
// bank account, of the accounts of one bank or of every account over a
// period, read through the database's EXTRATO procedure, one group per
// account with its previous and current balance.
#include "platform/Dinheiro.h"
#include "reports/RelatorioAnexo.h"
#include "ui/SaidasCampos.h"

#include <QDate>
#include <QDialog>
#include <QList>
#include <memory>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QWidget;

namespace vivez {

class Conexao;

struct FiltroExtrato {
    QString conta;          // empty: every account
    QString banco;          // empty: every bank
    QDate inicio;
    QDate fim;
    QChar ordem = QLatin1Char('C');   // 'C' cheque, 'V' value
    bool semDescontos = false;
    bool semCaixa = false;  // leave out cash accounts (3111...)
};

struct LinhaExtrato {
    int nlanc = 0;
    QString conta, cheqn;
    QDate data;
    QString histo;
    Dinheiro debit, credit, saldo;
    int ordpg = 0, ordcre = 0, ntransf = 0;
    QString banco, banconome, balco, recur, tipo, titco;
    Dinheiro saldoa;
    QString agencia;
};

class Extrato {
public:
    // Every value reaches the procedure bound.
    static QList<LinhaExtrato> calcula(Conexao* conexao, const FiltroExtrato& filtro);
    // The "Ordem" column: "OP 00012", "TR 00003" or "OC 00007", whichever the row has.
    static QString ordem(const LinhaExtrato& l);
};

// `periodo`: "Periodo de 01/03/2013 ate 31/03/2013".
std::unique_ptr<Relatorio> CriaRelatorioExtrato(const QList<LinhaExtrato>& linhas, bool novaPaginaPorConta);

class TFrmextrato : public QDialog {
    Q_OBJECT
public:
    explicit TFrmextrato(const Sessao& sessao, QWidget* parent = nullptr);

    QLineEdit* DataInicial = nullptr;   // "dd/mm/yyyy"
    QLineEdit* DataFinal = nullptr;
    QRadioButton* checkconta = nullptr;
    QRadioButton* checkbanco = nullptr;
    QWidget* pnlConta = nullptr;
    QWidget* pnlBanco = nullptr;
    QLineEdit* editconta = nullptr;
    QPushButton* btnconsulta = nullptr;
    QLineEdit* editbanco = nullptr;
    QPushButton* btnconsultabancos = nullptr;
    QComboBox* chordem = nullptr;
    QCheckBox* chpage = nullptr;
    QCheckBox* CHCAIXA = nullptr;
    QCheckBox* checkdesconto = nullptr;
    QPushButton* BitBtn1 = nullptr;
    QPushButton* btnFechar = nullptr;

    void checkcontaClick();
    void checkbancoClick();
    void editcontaExit();
    void editbancoExit();
    void btnconsultaClick();
    void btnconsultabancosClick();
    void BitBtn1Click();

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    Sessao m_sessao;
    SaidasCampos m_saidas{this};
};

} // namespace vivez
