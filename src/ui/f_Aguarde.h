#pragma once
// Wait window with a percentage bar, shown modeless during long runs.
#include <QDialog>

class QLabel;
class QProgressBar;

namespace vivez {

class TFrmAguarde : public QDialog {
    Q_OBJECT
public:
    explicit TFrmAguarde(QWidget* parent = nullptr);

    // The caller sets the text, the bar's Tag (0 hides the bar) and position,
    // and repaints.
    QLabel* lblCaption = nullptr;
    QProgressBar* PROGRESS = nullptr;

protected:
    void showEvent(QShowEvent* e) override;
};

// Puts a window in the middle of the screen's work area.
void centraNaTela(QWidget* janela);

} // namespace vivez
