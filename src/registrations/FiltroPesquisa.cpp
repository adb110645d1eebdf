#include "registrations/FiltroPesquisa.h"

#include "text/UFuncoesGerais.h"

#include <QStringList>

namespace vivez {

CondicaoSql FiltroLikeParametros(const QString& campo, const QString& pesquisa, const QString& prefixo)
{
    CondicaoSql c;
    const QStringList padroes = PadroesLike(pesquisa);
    QStringList partes;
    for (qsizetype i = 0; i < padroes.size(); ++i) {
        const QString nome = prefixo + QString::number(i);
        partes.append(QStringLiteral(" (Upper(%1) like :%2)").arg(campo, nome));
        c.parametros.insert(nome, padroes[i]);
    }
    c.texto = partes.join(QStringLiteral(" AND "));
    return c;
}

} // namespace vivez
