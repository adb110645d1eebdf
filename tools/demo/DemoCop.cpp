// Demo rows of the COP file of Lei 4.320: the entities' CNPJ as the file
// reads it, the organ and unit codes of the budget units, the actions'
// indicators and the programmes' objectives, the parts of the expense
// categories down to the sub-element, the allocations' sub-element and
// source group, the source groups, the nature of the chart without entity,
// collection goals for the city hall's revenue codes and accounts of the city
// hall's chart sent in March.
#include "DemoDados.h"

#include <QDate>

namespace vivez::demo {

namespace {

void preenche(BancoDemo& b)
{
    auto x = [&b](const QString& sql, const QVariantList& v = {}) { b.executa(sql, v); };

    x(QStringLiteral("UPDATE TABEMPRESA SET CGC = CNPJ WHERE CGC IS NULL"));
    x(QStringLiteral("UPDATE TABUNIDADE SET ORGAO = SUBSTRING(CODLO FROM 1 FOR 2), UNIDADE = SUBSTRING(CODLO FROM 3 FOR 3) "
                     "WHERE ORGAO IS NULL"));
    x(QStringLiteral("UPDATE TABPROJATIV SET INDICADOR = 'PERCENTUAL DE EXECUÇÃO DAS METAS FÍSICAS PREVISTAS PARA A AÇÃO ' "
                     "|| PROJATIV || ' NO EXERCÍCIO' WHERE INDICADOR IS NULL"));
    x(QStringLiteral("UPDATE TABPROGRAMA T SET OBJETIVO = COALESCE((SELECT P.OBJETIVOS FROM PPATABPROGRAMAS P "
                     "WHERE P.PROGRAMA = T.PROGRAMA), 'MANTER OS SERVIÇOS DO PROGRAMA ' || T.NOME) WHERE OBJETIVO IS NULL"));

    // Expense categories "c.g.mm.ee": every nature of an allocation has one,
    // with its parts and the sub-element 00.
    x(QStringLiteral("INSERT INTO TABCATEC (CATEC, NOME) SELECT DISTINCT D.CATEC, 'NATUREZA ' || D.CATEC FROM DESDIS D "
                     "WHERE D.CATEC IS NOT NULL AND CHAR_LENGTH(D.CATEC) <= 12 "
                     "AND NOT EXISTS (SELECT 1 FROM TABCATEC T WHERE T.CATEC = D.CATEC)"));
    x(QStringLiteral("UPDATE TABCATEC SET CATEGORIA = SUBSTRING(CATEC FROM 1 FOR 1), GRUPO = SUBSTRING(CATEC FROM 3 FOR 1), "
                     "MODALIDADE = SUBSTRING(CATEC FROM 5 FOR 2), ELEMENTO = SUBSTRING(CATEC FROM 8 FOR 2), "
                     "DESDOBRO = '00' WHERE CATEGORIA IS NULL"));
    x(QStringLiteral("UPDATE DESDIS SET DESDOBRO = '00' WHERE DESDOBRO IS NULL AND EXTRA = 'N'"));
    x(QStringLiteral("UPDATE DESDIS SET FONGRUPO = IIF(VINCODIGO = '001', '1', '2') "
                     "WHERE FONGRUPO IS NULL AND EXTRA = 'N'"));

    const char* const grupos[][2] = {{"1", "RECURSOS DO TESOURO - EXERCÍCIO CORRENTE"},
                                     {"2", "RECURSOS DE OUTRAS FONTES - EXERCÍCIO CORRENTE"},
                                     {"3", "RECURSOS DO TESOURO - EXERCÍCIOS ANTERIORES"},
                                     {"6", "RECURSOS DE OUTRAS FONTES - EXERCÍCIOS ANTERIORES"}};
    for (const auto& g : grupos)
        x(QStringLiteral("UPDATE OR INSERT INTO FONGRUPO (FONGRUPO, FONGRUPODESC) VALUES (?, ?) MATCHING (FONGRUPO)"),
          {QLatin1String(g[0]), QString::fromUtf8(g[1])});

    x(QStringLiteral("UPDATE CONPLA SET D_C = IIF(SUBSTRING(BALCO FROM 1 FOR 1) IN ('1', '3', '5', '7'), 'D', 'C') "
                     "WHERE D_C IS NULL"));

    // Collection goals of the city hall's own revenue codes, evenly by month.
    x(QStringLiteral(
        "INSERT INTO PREREC (CODRE, TOTAL, VJANEIRO, VFEVEREIRO, VMARCO, VABRIL, VMAIO, VJUNHO, VJULHO, VAGOSTO, "
        "VSETEMBRO, VOUTUBRO, VNOVEMBRO, VDEZEMBRO) "
        "SELECT R.CODRE, SUM(R.TOTOR), SUM(R.TOTOR) / 12, SUM(R.TOTOR) / 12, SUM(R.TOTOR) / 12, SUM(R.TOTOR) / 12, "
        "SUM(R.TOTOR) / 12, SUM(R.TOTOR) / 12, SUM(R.TOTOR) / 12, SUM(R.TOTOR) / 12, SUM(R.TOTOR) / 12, "
        "SUM(R.TOTOR) / 12, SUM(R.TOTOR) / 12, SUM(R.TOTOR) - 11 * CAST(SUM(R.TOTOR) / 12 AS NUMERIC(15,2)) "
        "FROM RECDIS R WHERE R.EMPRESA = 1 AND R.EXTRA = 'N' AND R.CODRE IS NOT NULL "
        "AND NOT EXISTS (SELECT 1 FROM PREREC P WHERE P.CODRE = R.CODRE) GROUP BY R.CODRE"));

    // Accounts of the services group of the city hall's chart are sent in March.
    x(QStringLiteral("UPDATE CONPLA_VURN SET DT_INSERIR = ? WHERE EMPRESA = 1 AND BALCO STARTING WITH '3323'"),
      {QDate(b.ano, 3, 1)});
}

} // namespace

static ParteDemo parte(160, &preenche);

} // namespace vivez::demo
