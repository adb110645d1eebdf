#pragma once
// "Acerta Informações Gerais para Importação": sets the send month of one
// programme, action, budget unit or allocation at a time.
#include "data/Sessao.h"
#include "registrations/AcertoEnvio.h"

#include <QDialog>
#include <functional>

class QComboBox;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace vivez {

class TfrmCosulta;

class TfrmAcerto : public QDialog {
    Q_OBJECT
public:
    explicit TfrmAcerto(const Sessao& sessao, QWidget* parent = nullptr);
    ~TfrmAcerto() override;

    // Per group, in the order programme, action, budget unit, allocation.
    QLineEdit* Edit[4] = {};
    QComboBox* cboAno[4] = {};
    QPushButton* btnConsulta[4] = {};
    QPushButton* btnExecutar[4] = {};
    QPushButton* BitBtn3 = nullptr;     // hidden: every bank and chart account in the month
    QToolButton* spHelp = nullptr;
    QPushButton* btncancelar = nullptr;

    // Runs each lookup a button opens, before it is shown (tests answer it here).
    std::function<void(TfrmCosulta&)> AoAbrirConsulta;

    void Executa(GrupoAcerto grupo);
    void ConsultaCodigo(GrupoAcerto grupo);
    void BitBtn3Click();

protected:
    void showEvent(QShowEvent* e) override;

private:
    void FormShow();
    Sessao m_sessao;
    bool m_mostrado = false;
};

} // namespace vivez
