#pragma once
// The spreadsheet of the expense execution of a month or a period, for the
// court: the events of one entity or of all of them, written into a new
// workbook that the desktop's spreadsheet program opens unsaved, for the user
// to save.
#include "data/Sessao.h"
#include "reports/AnexosAnuais.h"
#include "reports/PlanilhaDespesa.h"

#include <QDate>
#include <QDialog>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;

namespace vivez {

class TFrmPlanilhaExecel : public QDialog {
    Q_OBJECT
public:
    explicit TFrmPlanilhaExecel(const Sessao& sessao, QWidget* parent = nullptr);

    QLabel* lblTitulo = nullptr;
    QComboBox* cbMesRef = nullptr;
    QDateEdit* evDataIni = nullptr;
    QDateEdit* evDataFim = nullptr;
    QLineEdit* edEmpresa = nullptr;
    QLabel* lblNome = nullptr;
    QPushButton* btnEntidade = nullptr;
    QCheckBox* chPagamentos = nullptr;
    QCheckBox* chRestos = nullptr;
    QPushButton* BitPlanilha = nullptr;
    QPushButton* BitFechar = nullptr;
    QLabel* lblAtencao = nullptr;
    QProgressBar* ProgressBar = nullptr;

    QString mexer;            // the fiscal year
    QDate sDtIni, sDtFim;     // the period of the chosen month

    void cbMesRefChange();
    void btnEntidadeClick();
    void BitPlanilhaClick();

    // The workbook of the last run (tests read it).
    QString ultimaPlanilha() const { return m_ultima; }

protected:
    void showEvent(QShowEvent* e) override;

private:
    void FormShow();
    void escondeEspera();

    QString m_ultima;
    Sessao m_sessao;
};

} // namespace vivez
