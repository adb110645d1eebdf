#pragma once
// Runs a step once a window is on screen: the way tests drive a dialog that a
// routine shows modally (the step clicks its buttons or closes it).
#include <QEvent>
#include <QTimer>
#include <QWidget>
#include <functional>

namespace vivez::teste {

class AoMostrar : public QObject {
public:
    AoMostrar(QWidget* w, std::function<void()> passo, bool umaVez = true)
        : m_passo(std::move(passo)), m_umaVez(umaVez)
    {
        w->installEventFilter(this);
    }
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::Show && !(m_umaVez && m_feito)) {
            m_feito = true;
            QTimer::singleShot(0, o, m_passo);
        }
        return false;
    }

private:
    std::function<void()> m_passo;
    bool m_umaVez;
    bool m_feito = false;
};

} // namespace vivez::teste
