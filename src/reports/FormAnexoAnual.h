#pragma once
// What the three annual workbook forms of the regional menu share: the title
// band, the period, the path of the workbook with its save dialog, the
// "Gerar Planilha" and "Fechar" buttons and the workbook run (checks, wait
// window, rows, save, message, close).
#include "data/Sessao.h"
#include "reports/AnexosAnuais.h"
#include "ui/Controles.h"

#include <QDate>
#include <QDialog>
#include <functional>
#include <memory>

class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

namespace vivez {

class TFormAnexoAnual : public QDialog {
    Q_OBJECT
public:
    QLabel* lblTitulo = nullptr;
    QDateEdit* EvIni = nullptr;
    QDateEdit* EvFim = nullptr;
    QGroupBox* pArquivo = nullptr;
    QLineEdit* edCaminho = nullptr;
    QPushButton* btnAbrir = nullptr;
    QPushButton* btnGerar = nullptr;   // "Gerar Planilha"
    QPushButton* btnFechar = nullptr;  // "Fechar"

    // The save dialog: returns the chosen file, empty when cancelled. Tests replace it.
    std::function<QString()> EscolheArquivo;

    void btnAbrirClick();
    // The workbook run.
    void GeraPlanilha();

protected:
    TFormAnexoAnual(const Sessao& sessao, const QString& nomeForm, const QString& caption, const QString& titulo,
                    const QString& nomeBotaoGerar, QWidget* parent);

    // Where a form puts its own controls, between the dates and the path.
    QVBoxLayout* m_corpo = nullptr;
    QWidget* m_linhaDatas = nullptr;
    Sessao m_sessao;

    // The workbook of the form, with its selection.
    virtual std::unique_ptr<PlanilhaAnual> CriaPlanilha() = 0;
    // Reads the client record again and gives the fiscal year.
    int AnoDoCliente() const;
    // The dates of the whole fiscal year `ano` when Tag is 99.
    void DatasDoAno(int ano);

    void showEvent(QShowEvent* e) override;
    virtual void FormShow() = 0;
};

} // namespace vivez
