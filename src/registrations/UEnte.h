#pragma once
// The transfer parameters of the SAGRES files, kept in TCEPEPARAM.ini: the
// managing unit that transfers to the city hall, the extra-budget codes of the
// transfers with the chamber and whether the other court module's bidding
// register is used.
#include <QDialog>
#include <QString>

class QCheckBox;
class QGroupBox;
class QLineEdit;
class QPushButton;

namespace vivez {

struct ParametrosTransferencia {
    QString ente;       // ENTE_TRANS
    QString receita;    // CAM_REC_EXTRA
    QString despesa;    // CAM_DEP_EXTRA
    bool licitacao = false; // LICITACAO "1"

    // The keys as they are in the file (empty when missing).
    static ParametrosTransferencia Le();
    // Writes the four keys in that order; every other line of the file stays
    // as it is. False, with `erro` saying why, when the file cannot be written.
    bool Grava(QString* erro = nullptr) const;

    bool operator==(const ParametrosTransferencia&) const = default;
};

class TFrmEnte : public QDialog {
    Q_OBJECT
public:
    explicit TFrmEnte(QWidget* parent = nullptr);

    QLineEdit* edEnte = nullptr;
    QGroupBox* gbLicitacao = nullptr;   // hidden
    QCheckBox* chLicita = nullptr;
    QLineEdit* edReceita = nullptr;
    QLineEdit* edDespesa = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btncancelar = nullptr;

    void btnOKClick();

    // "&Voltar", Esc and the title bar's close: closes the form, asking first
    // when what was typed is not saved.
    void reject() override;

protected:
    void showEvent(QShowEvent* e) override;

private:
    ParametrosTransferencia digitados() const;
    ParametrosTransferencia m_gravados;   // as read or last saved
};

} // namespace vivez
