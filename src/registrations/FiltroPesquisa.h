#pragma once
// SQL conditions from what the user types into a search box, with every typed
// text bound as a parameter (it can never change the statement).
#include <QString>
#include <QVariantMap>

namespace vivez {

struct CondicaoSql {
    QString texto;            // the condition, with ":NAME" placeholders
    QVariantMap parametros;   // the value of each placeholder
};

// The condition that FiltroLike (text/UFuncoesGerais.h) writes, with each
// term bound: the terms of `pesquisa` are separated by ";" (those before a ";"
// trimmed), the first is a prefix and every later one matches anywhere, upper
// case of "a" to "z", the conditions " (Upper(campo) like :<prefixo>N)" joined
// by " AND ". An empty text matches every non-null value.
CondicaoSql FiltroLikeParametros(const QString& campo, const QString& pesquisa,
                                 const QString& prefixo = QStringLiteral("FILTRO"));

} // namespace vivez
