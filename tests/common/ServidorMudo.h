#pragma once
// A server on the loopback that takes every connection and never answers
// it: what the client sees of a database server that froze.
#include <QString>

#include <atomic>
#include <netinet/in.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace vivez::teste {

class ServidorMudo {
public:
    ServidorMudo()
    {
        m_escuta = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t n = sizeof a;
        if (::bind(m_escuta, reinterpret_cast<sockaddr*>(&a), n) == 0 && ::listen(m_escuta, 16) == 0
            && ::getsockname(m_escuta, reinterpret_cast<sockaddr*>(&a), &n) == 0)
            m_porta = ntohs(a.sin_port);
        m_aceita = std::thread([this] {
            for (;;) {
                const int c = ::accept4(m_escuta, nullptr, nullptr, SOCK_CLOEXEC);
                if (c < 0)
                    return;
                m_clientes.push_back(c);
                ++m_aceitas;
            }
        });
    }
    ~ServidorMudo()
    {
        ::shutdown(m_escuta, SHUT_RDWR);   // wakes the accept
        m_aceita.join();
        ::close(m_escuta);
        for (int c : m_clientes)
            ::close(c);
    }
    ServidorMudo(const ServidorMudo&) = delete;
    ServidorMudo& operator=(const ServidorMudo&) = delete;

    // "127.0.0.1/port", as a connection string names a server.
    QString servidor() const { return QStringLiteral("127.0.0.1/%1").arg(m_porta); }
    // Connections taken so far.
    int aceitas() const { return m_aceitas.load(); }

private:
    int m_escuta = -1;
    int m_porta = 0;
    std::thread m_aceita;
    std::vector<int> m_clientes;
    std::atomic<int> m_aceitas{0};
};

} // namespace vivez::teste
