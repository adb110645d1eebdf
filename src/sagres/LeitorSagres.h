#pragma once
// How the SAGRES generators read the database: a selection is its SQL text
// with named parameters and their values (the period, the entities), never
// values written into the text; `LeitorSagres` opens one on the run's
// connection and walks its rows, reading columns by name.
#include "data/Conexao.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QVariantMap>

#include <utility>
#include <vector>

namespace vivez {

// The SQL text and the values of its parameters (may hold more than it uses).
struct SelecaoSagres {
    QString sql;
    QVariantMap parametros;
};

// Opens a selection with every parameter of its text bound from its values
// (a parameter without a value is an error); database errors arrive as ErroBanco.
// `unidirecional`: the rows stream forward instead of being read at once.
Consulta AbreSelecaoSagres(Conexao* conexao, const SelecaoSagres& selecao, bool unidirecional = false);

class LeitorSagres {
public:
    // Opens the selection, whose rows then stream one at a time; database
    // errors arrive as ErroBanco.
    LeitorSagres(Conexao* conexao, const SelecaoSagres& selecao);

    bool vazio() const { return m_c.IsEmpty(); }
    // The rows of the selection (for the progress of the file), counted by
    // the database with the rows; 0 when it cannot count them.
    int quantidade();

    // Moves to the next row (the first on the first call); false past the last.
    bool proxima();

    // A column of the current row. Each name (a literal of the generator) is
    // looked up once per selection, not once per row.
    Campo campo(const char* nome);
    QString texto(const char* nome) { return campo(nome).AsString(); }
    QDate data(const char* nome) { return campo(nome).AsDate(); }
    Dinheiro dinheiro(const char* nome) { return campo(nome).AsDinheiro(); }

private:
    bool m_contada = false;   // set while m_c is opened
    Consulta m_c;
    bool m_iniciada = false;
    std::vector<std::pair<const char*, int>> m_colunas;
};

} // namespace vivez
