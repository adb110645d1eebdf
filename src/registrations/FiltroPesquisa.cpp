#include "registrations/FiltroPesquisa.h"

#include "text/UFuncoesTexto.h"

#include <QStringList>

namespace vivez {

CondicaoSql FiltroLikeParametros(const QString& campo, const QString& pesquisa, const QString& prefixo)
{
    CondicaoSql c;
    const QStringList termos = pesquisa.split(u';');
    QStringList partes;
    for (qsizetype i = 0; i < termos.size(); ++i) {
        const QString termo = MaiusculasAscii(i + 1 < termos.size() ? AparaTexto(termos[i]) : termos[i]);
        const QString nome = prefixo + QString::number(i);
        partes.append(QStringLiteral(" (Upper(%1) like :%2)").arg(campo, nome));
        c.parametros.insert(nome, i == 0 ? termo + u'%' : u'%' + termo + u'%');
    }
    c.texto = partes.join(QStringLiteral(" AND "));
    return c;
}

} // namespace vivez
