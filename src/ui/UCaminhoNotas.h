#pragma once
// The setting of the text editor that opens the generated files: key
// BLOCO_NOTAS of section VIVEZ of VURN.INI.
#include <QDialog>

class QLineEdit;
class QPushButton;

namespace vivez {

class TfrmCaminhoNotas : public QDialog {
    Q_OBJECT
public:
    explicit TfrmCaminhoNotas(QWidget* parent = nullptr);

    QLineEdit* edCaminho = nullptr;
    QPushButton* btnProcurar = nullptr;
    QPushButton* btnSalvar = nullptr;

    // The INI file the setting lives in.
    static QString arquivoIni();

    // Esc and the title bar's close: closes the window, asking first when
    // the path typed is not saved.
    void reject() override;

protected:
    void showEvent(QShowEvent* e) override;

private:
    void btnProcurarClick();
    void btnSalvarClick();

    QString m_salvo;   // the setting as read or last saved
};

} // namespace vivez
