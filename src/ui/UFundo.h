#pragma once
// Modal presentation over a dimmed background: a frameless, semi-transparent
// dark form covers the desktop's work area and the dialog comes up over it.
// Up to five levels: a dialog shown this way may show another the same way.
#include <QDialog>
#include <QPixmap>

class QTimer;

namespace vivez {

// Modal results of the forms. A dialog closed with its close box (Qt's
// rejected result, 0) counts as cancelled.
inline constexpr int mrNone = 0;
inline constexpr int mrOk = 1;
inline constexpr int mrCancel = 2;

inline constexpr int NiveisFundo = 5;

// One dimming form. Levels 1 to 5 stand for TFrmFundo, TFrmFundo2 ... TFrmFundo5.
class TFrmFundo : public QDialog {
    Q_OBJECT
public:
    explicit TFrmFundo(int nivel, QWidget* parent = nullptr);
    ~TFrmFundo() override;

    int nivel() const { return m_nivel; }

    QDialog* X = nullptr;       // the form to present
    QTimer* Timer1 = nullptr;

    // Only the presented dialog ends the background: Esc or a close request
    // that reaches it before the dialog is up does nothing.
    void reject() override {}

protected:
    void showEvent(QShowEvent* e) override;
    bool event(QEvent* e) override;
    void paintEvent(QPaintEvent* e) override;

private:
    QPixmap m_tela;   // the screen under the form, where the window system cannot blend
    void apresentaDialogo();
    int m_nivel;
    bool m_apresentado = false;
};

// The dimming form that holds a level (1 to 5), or null while the level is free.
TFrmFundo* FrmFundo(int nivel);

// Shows `form` modally over the first free level and returns its modal result
// (mrOk, mrCancel or the form's own); returns 0 and shows nothing when all five
// levels are busy. The form is neither freed nor changed: the caller reads its
// fields afterwards and frees it.
int MostraFormModal(QDialog* form);

} // namespace vivez
