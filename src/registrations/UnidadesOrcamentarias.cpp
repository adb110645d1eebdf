#include "registrations/UnidadesOrcamentarias.h"

namespace vivez {

QString SqlUnidadesOrcamentarias(bool apagarSoComUnidade, const QString& condicao)
{
    const QString comAlocacao = QStringLiteral(
        "SELECT DISTINCT T.PODER, T.CODLO, T.NOME FROM TABUNIDADE T "
        "INNER JOIN DESDIS D ON D.CODLO = T.CODLO "
        "INNER JOIN TABEMPRESA E ON E.EMPRESA = D.EMPRESA "
        "WHERE D.EXTRA = 'N' AND ((NOT T.CODLO IS NULL) AND (T.CODLO<>''))");
    const QString anterior = QStringLiteral(
        "SELECT DISTINCT CAST(SUBSTRING(P.CODLO_ANT FROM 1 FOR 2) AS VARCHAR(2)), P.CODLO_ANT AS \"CODLO\", T.NOME "
        "FROM DESPES P "
        "INNER JOIN TABUNIDADE T ON T.CODLO = P.CODLO_ANT "
        "LEFT JOIN DESDIS D ON D.FICHA = P.FICHA "
        "LEFT JOIN TABEMPRESA E ON E.EMPRESA = D.EMPRESA "
        "WHERE ((NOT P.CODLO_ANT IS NULL) AND (P.CODLO_ANT<>''))");
    const QString apagar = QStringLiteral(
        "SELECT DISTINCT CAST(SUBSTRING(P.CODLO_ANT FROM 1 FOR 2) AS VARCHAR(2)), P.CODLO_ANT AS \"CODLO\", T.NOME "
        "FROM CALCULA_APAGAR(:%1) C "
        "INNER JOIN DESDIS D ON D.FICHA = C.FICHA "
        "INNER JOIN DESPES P ON P.PKEMP = C.PKEMP "
        "%2 JOIN TABUNIDADE T ON T.CODLO = P.CODLO_ANT "
        "LEFT JOIN TABEMPRESA E ON E.EMPRESA = D.EMPRESA "
        "WHERE (D.BALCO LIKE '3211%') AND (C.VADEM > 0) AND ((NOT P.CODLO_ANT IS NULL) AND (P.CODLO_ANT<>''))")
                               .arg(ParametroInicioAno, apagarSoComUnidade ? QStringLiteral("INNER")
                                                                           : QStringLiteral("LEFT"));
    // The first column is the power for the units with allocations but the
    // first two characters of the code for the others, so one unit can come
    // out of the union twice and the column cannot order the units: they are
    // grouped and ordered by their code.
    return QStringLiteral("SELECT MIN(U.PODER) AS PODER, U.CODLO, MAX(U.NOME) AS NOME FROM (")
        + comAlocacao + condicao + QStringLiteral(" UNION ") + anterior + condicao + QStringLiteral(" UNION ")
        + apagar + condicao + QStringLiteral(") U GROUP BY U.CODLO ORDER BY U.CODLO");
}

} // namespace vivez
