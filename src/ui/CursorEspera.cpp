/*
 * Sets the wait override cursor for the object's lifetime, but only under a GUI application; the
 * destructor restores only what it set.
 */
#include "ui/CursorEspera.h"

#include <QCursor>
#include <QGuiApplication>

namespace vivez {

CursorEspera::CursorEspera()
{
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        m_mostrado = true;
    }
}

CursorEspera::~CursorEspera()
{
    if (m_mostrado)
        QGuiApplication::restoreOverrideCursor();
}

} // namespace vivez
