#pragma once
// Another workstation that changes rows at the same moment as the program:
// on an attachment of its own (through the server in the server run of the
// suite), it runs a command in a transaction it keeps open until a statement
// of another attachment waits for the rows it changed, then commits. The
// waiting statement then meets the engine's update conflict.
#include "common/ComandosBanco.h"

#include <QString>

#include <chrono>
#include <future>
#include <thread>

namespace vivez::teste {

class OutraEstacao {
public:
    // Returns once the command has run (uncommitted) on the database file `caminho`.
    OutraEstacao(const QString& caminho, const QString& comando)
    {
        std::promise<void> alterou;
        std::future<void> pronto = alterou.get_future();
        m_thread = std::thread([banco = BancoTeste::conexao(caminho), comando, &alterou] {
            Conexao b(QStringLiteral("outraEstacao"));
            Conexao monitor(QStringLiteral("monitor"));
            b.setDatabaseName(banco);
            monitor.setDatabaseName(banco);
            GuardaTransacao t(b.banco());
            b.Executa(comando);
            alterou.set_value();
            // Waits for another attachment's statement that waits (ten seconds at most).
            const auto limite = std::chrono::steady_clock::now() + std::chrono::seconds(10);
            while (std::chrono::steady_clock::now() < limite
                   && linhas(monitor, QStringLiteral("SELECT COUNT(*) FROM MON$STATEMENTS S WHERE S.MON$STATE = 1 "
                                                     "AND S.MON$ATTACHMENT_ID <> CURRENT_CONNECTION "
                                                     "AND S.MON$SQL_TEXT NOT CONTAINING 'MON$'"))
                          == QStringList{QStringLiteral("0")})
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            t.commit();
        });
        pronto.wait();
    }
    // Waits for the commit.
    ~OutraEstacao() { m_thread.join(); }
    OutraEstacao(const OutraEstacao&) = delete;
    OutraEstacao& operator=(const OutraEstacao&) = delete;

private:
    std::thread m_thread;
};

} // namespace vivez::teste
