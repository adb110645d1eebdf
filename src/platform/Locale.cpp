/*
 * Caches the separator in an atomic, where 0 means unread, so the system locale is asked only
 * once.
 */
#include "platform/Locale.h"

#include <QLocale>
#include <atomic>

namespace vivez {

namespace {
std::atomic<char16_t> g_separador{0}; // 0: not read yet

char16_t doSistema()
{
    const QString p = QLocale::system().decimalPoint();
    return p.isEmpty() ? u'.' : p.at(0).unicode();
}
} // namespace

QChar separadorDecimal()
{
    char16_t s = g_separador.load(std::memory_order_relaxed);
    if (s == 0) {
        s = doSistema();
        char16_t esperado = 0;
        // When two threads read it first at once, both keep whichever value was stored first.
        if (!g_separador.compare_exchange_strong(esperado, s))
            s = esperado;
    }
    return QChar(s);
}

void fixaSeparadorDecimal(QChar separador)
{
    // A null QChar stores 0, so the next read asks the system again.
    g_separador.store(separador.unicode(), std::memory_order_relaxed);
}

} // namespace vivez
