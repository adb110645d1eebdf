#include "app/EncerramentoPorSinal.h"

#include "platform/Firebird.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <csignal>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace vivez {

namespace {

int g_par[2] = {-1, -1};                  // [0] written by the handler, [1] watched by the loop
volatile std::sig_atomic_t g_pendentes = 0;  // signals not yet taken by the loop
volatile std::sig_atomic_t g_imediato = 0;  // the start-up: end at once
std::function<void()> g_acao;
QSocketNotifier* g_notificador = nullptr;

extern "C" void aoSinal(int sinal)
{
    // At start-up nothing has been written; a first signal that was never
    // taken means the program is not looking at its events; inside an
    // attach it may wait for a server that does not answer, with nothing
    // half done. End it as the signal's default would.
    if (g_imediato || g_pendentes > 0 || AnexandoBanco()) {
        std::signal(sinal, SIG_DFL);
        std::raise(sinal);
        return;
    }
    g_pendentes = 1;
    const char byte = static_cast<char>(sinal);
    [[maybe_unused]] const ssize_t n = ::write(g_par[0], &byte, 1);
}

void aoLer()
{
    char bytes[16];
    while (::read(g_par[1], bytes, sizeof bytes) > 0) {
    }
    g_pendentes = 0;
    if (g_acao)
        g_acao();
    else
        QCoreApplication::quit();
}

} // namespace

namespace {
bool instalaManipulador()
{
    struct sigaction sa = {};
    sa.sa_handler = aoSinal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    return ::sigaction(SIGINT, &sa, nullptr) == 0 && ::sigaction(SIGTERM, &sa, nullptr) == 0;
}
} // namespace

bool instalaEncerramentoImediato()
{
    g_imediato = 1;
    return instalaManipulador();
}

bool instalaEncerramentoPorSinal(std::function<void()> acao)
{
    g_acao = std::move(acao);
    if (!g_notificador) {
        if (::socketpair(AF_UNIX, SOCK_STREAM, 0, g_par) != 0)
            return false;
        for (int fd : g_par) {
            ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
            ::fcntl(fd, F_SETFD, FD_CLOEXEC);
        }
        g_notificador = new QSocketNotifier(g_par[1], QSocketNotifier::Read, QCoreApplication::instance());
        QObject::connect(g_notificador, &QSocketNotifier::activated, g_notificador, [] { aoLer(); });
    }
    g_pendentes = 0;
    g_imediato = 0;
    return instalaManipulador();
}

} // namespace vivez
