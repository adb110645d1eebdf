#pragma once
// What the windows, runs and reports of one session work on: the fiscal
// year's database, the previous year's (connected on first use) and the type
// of the client's own entity. The program builds it from its data module
// (app/SessaoPrograma.h); a test builds one on its own connections. A copy
// refers to the same connections, which outlive it.
#include <QString>

namespace vivez {

class Conexao;

class Sessao {
public:
    explicit Sessao(Conexao& atual, Conexao* anterior = nullptr, bool entidadeTipo2 = false);

    // The fiscal year's database.
    Conexao& conexao() const { return *m_atual; }
    // Connects the previous year's database, when not yet connected, and
    // returns it; null when the session has none or it cannot be opened.
    // Connecting runs the connection's before-connect step, which tells the
    // user that the database is missing (or why it cannot be opened) before
    // the caller goes on without it.
    Conexao* conectaAnoAnterior();
    // True when the client's own entity is of type "2".
    bool entidadeTipo2() const { return m_entidadeTipo2; }

private:
    Conexao* m_atual;
    Conexao* m_anterior;
    bool m_entidadeTipo2;
};

} // namespace vivez
