#pragma once
// Other workstations and tasks on the program's database, each on a thread
// of its own.
//
// OutraEstacao changes rows at the same moment as the program: on an
// attachment of its own (through the server in the server run of the
// suite), it runs a command in a transaction it keeps open until a statement
// of another attachment waits for the rows it changed, then commits. The
// waiting statement then meets the engine's update conflict.
#include "common/ComandosBanco.h"

#include <QString>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <future>
#include <mutex>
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

// Another workstation or task that holds rows while the program waits for
// them: on an attachment of its own (through the server in the server run of
// the suite), `prende` takes them and gives back what lets them go, which
// runs when this object goes, or after a minute at most, so that a statement
// that should have given up waiting sooner meets them let go instead of
// hanging the test.
class RetemRegistros {
public:
    using Prende = std::function<std::function<void()>(Conexao&)>;

    // Returns once the rows are held, on the database file `caminho`.
    RetemRegistros(const QString& caminho, Prende prende)
    {
        std::promise<void> preso;
        std::future<void> pronto = preso.get_future();
        m_thread = std::thread([this, banco = BancoTeste::conexao(caminho), prende = std::move(prende), &preso] {
            Conexao b(QStringLiteral("outraTarefa"));
            b.setDatabaseName(banco);
            std::function<void()> solta;
            try {
                solta = prende(b);
            } catch (const ErroBanco& e) {
                ADD_FAILURE() << "holding the rows: " << e.mensagem().toStdString();
            }
            preso.set_value();
            std::unique_lock<std::mutex> trava(m_mutex);
            m_aviso.wait_for(trava, std::chrono::minutes(1), [this] { return m_soltar; });
            trava.unlock();
            if (solta)
                solta();
        });
        pronto.wait();
    }
    // A command run in a transaction kept open, committed when let go.
    RetemRegistros(const QString& caminho, const QString& comando)
        : RetemRegistros(caminho, [comando](Conexao& b) -> std::function<void()> {
              auto t = std::make_shared<GuardaTransacao>(b.banco());
              b.Executa(comando);
              return [t] { t->commit(); };
          })
    {
    }
    // Lets the rows go and waits for it.
    ~RetemRegistros()
    {
        {
            std::lock_guard<std::mutex> trava(m_mutex);
            m_soltar = true;
        }
        m_aviso.notify_all();
        m_thread.join();
    }
    RetemRegistros(const RetemRegistros&) = delete;
    RetemRegistros& operator=(const RetemRegistros&) = delete;

private:
    std::mutex m_mutex;
    std::condition_variable m_aviso;
    bool m_soltar = false;
    std::thread m_thread;
};

} // namespace vivez::teste
