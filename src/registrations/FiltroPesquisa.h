#pragma once
// SQL conditions from what the user types into a search box, with every typed
// text bound as a parameter (it can never change the statement).
#include <QString>
#include <QVariantMap>

namespace vivez {

class Conexao;

struct CondicaoSql {
    QString texto;            // the condition, with ":NAME" placeholders
    QVariantMap parametros;   // the value of each placeholder
};

// The condition that FiltroLike (text/UFuncoesGerais.h) writes, with each
// term bound: the terms of `pesquisa` are separated by ";" (those before a ";"
// trimmed), the first is a prefix and every later one matches anywhere, upper
// case of "a" to "z", the conditions " (Upper(campo) like :<prefixo>N)" joined
// by " AND ". An empty text matches every non-null value. With `tamanho`, the
// declared length of the column, a term too long for it is cut so that its
// pattern fits the column (the database refuses a longer one).
CondicaoSql FiltroLikeParametros(const QString& campo, const QString& pesquisa, int tamanho = 0,
                                 const QString& prefixo = QStringLiteral("FILTRO"));

// A LIKE pattern cut to `tamanho` characters (0: unchanged), keeping its
// wildcards at both ends.
QString CortaPadraoLike(const QString& padrao, int tamanho);

// A search text cut to the `tamanho` characters of its column (0: unchanged).
QString CortaPesquisa(const QString& texto, int tamanho);

// The declared length, in characters, of a text column; 0 when the column is
// not found or holds no text.
int TamanhoColuna(Conexao* conexao, const QString& tabela, const QString& coluna);

} // namespace vivez
