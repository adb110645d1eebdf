/*
 * Turns search-box text into SQL LIKE conditions with the typed terms bound as parameters. Each
 * pattern is cut to the column's declared length, which TamanhoColuna reads from the database's
 * field catalogue.
 */
#include "registrations/FiltroPesquisa.h"

#include "data/Conexao.h"
#include "text/UFuncoesGerais.h"

#include <QStringList>

#include <algorithm>

namespace vivez {

QString CortaPadraoLike(const QString& padrao, int tamanho)
{
    // Example: "%ABCDEF%" with tamanho 5 has two wildcards, so three characters of "ABCDEF" remain
    // and the result is "%ABC%".
    if (tamanho <= 0 || padrao.size() <= tamanho)
        return padrao;
    const bool inicio = padrao.startsWith(u'%');
    // The size test keeps a lone "%" from counting as both a leading and a trailing wildcard.
    const bool fim = padrao.size() > 1 && padrao.endsWith(u'%');
    const qsizetype curingas = (inicio ? 1 : 0) + (fim ? 1 : 0);
    const QString termo = padrao.mid(inicio ? 1 : 0, padrao.size() - curingas);
    return (inicio ? QStringLiteral("%") : QString()) + termo.left(std::max<qsizetype>(tamanho - curingas, 0))
         + (fim ? QStringLiteral("%") : QString());
}

QString CortaPesquisa(const QString& texto, int tamanho)
{
    return tamanho > 0 ? texto.left(tamanho) : texto;
}

int TamanhoColuna(Conexao* conexao, const QString& tabela, const QString& coluna)
{
    Consulta q(conexao);
    q.setSQL(QStringLiteral("SELECT F.RDB$CHARACTER_LENGTH AS TAMANHO FROM RDB$RELATION_FIELDS R "
                            "JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = R.RDB$FIELD_SOURCE "
                            "WHERE R.RDB$RELATION_NAME = :TABELA AND R.RDB$FIELD_NAME = :COLUNA"));
    q.ParamByName(QStringLiteral("TABELA")).setAsString(tabela.toUpper());
    q.ParamByName(QStringLiteral("COLUNA")).setAsString(coluna.toUpper());
    q.Open();
    // No catalogue row gives 0, so the callers leave the text uncut.
    return q.IsEmpty() ? 0 : q.FieldByName(QStringLiteral("TAMANHO")).AsInteger();
}

CondicaoSql FiltroLikeParametros(const QString& campo, const QString& pesquisa, int tamanho, const QString& prefixo)
{
    CondicaoSql c;
    const QStringList padroes = PadroesLike(pesquisa);
    QStringList partes;
    for (qsizetype i = 0; i < padroes.size(); ++i) {
        // Placeholders are numbered from 0, so the default prefix gives FILTRO0, FILTRO1 and so
        // on.
        const QString nome = prefixo + QString::number(i);
        partes.append(QStringLiteral(" (Upper(%1) like :%2)").arg(campo, nome));
        c.parametros.insert(nome, CortaPadraoLike(padroes[i], tamanho));
    }
    c.texto = partes.join(QStringLiteral(" AND "));
    return c;
}

} // namespace vivez
