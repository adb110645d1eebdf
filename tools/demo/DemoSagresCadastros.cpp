// What the supplier, annulment, registration and transfer files of the SAGRES
// run show in the demo: suppliers typed as the court reads them (companies
// with their punctuated CNPJ), a few annulled payments and liquidations every
// month (of carried-over payables too), a change of orderer and manager in
// March, and the monthly transfers between the entities.
#include "DemoDados.h"

#include <QDate>

namespace vivez::demo {

namespace {

// Payment splits added here carry keys from here on.
constexpr int PrimeiroEstorno = 300000000;

void preenche(BancoDemo& b)
{
    const QVariantList sem;
    auto maior = [&b](const QString& sql) { return b.consulta(sql, {}).value(0).value(0).toInt(); };

    // Suppliers: companies (01) with the CNPJ punctuated, persons (02) by CPF.
    b.executa(QStringLiteral("UPDATE DESFOR SET INSMF = SUBSTRING(INSMF FROM 1 FOR 2) || '.' || SUBSTRING(INSMF FROM 3 FOR 3) "
                             "|| '.' || SUBSTRING(INSMF FROM 6 FOR 3) || '/' || SUBSTRING(INSMF FROM 9 FOR 4) || '-' || "
                             "SUBSTRING(INSMF FROM 13 FOR 2) WHERE CHAR_LENGTH(INSMF) = 14"),
              sem);
    b.executa(QStringLiteral("UPDATE DESFOR SET CODTIP = IIF(CHAR_LENGTH(INSMF) = 18, '01', '02') "
                             "WHERE CHAR_LENGTH(INSMF) IN (11, 18)"),
              sem);

    // A tenth of some payments is annulled on the day they were made: the
    // annulling payment of the liquidation and its split.
    const QString pagos = QStringLiteral(
        "FROM RATEIO_PAGAMENTO R INNER JOIN DESDIS D ON D.FICHA = R.FICHA "
        "WHERE MOD(R.ID, 7) = 0 AND R.VALOR > 0 AND R.ID < %1 AND R.NUMSUB < 1000 AND D.EXTRA = 'N' "
        "AND (D.BALCO IS NULL OR D.BALCO NOT LIKE '3211%') "
        "AND R.ID = (SELECT MIN(R2.ID) FROM RATEIO_PAGAMENTO R2 WHERE R2.PKEMP = R.PKEMP AND R2.NUMSUB = R.NUMSUB) "
        "AND NOT EXISTS (SELECT 1 FROM DESSUB S WHERE S.PKEMP = R.PKEMP AND S.NUMSUB = R.NUMSUB + 3000)")
                             .arg(PrimeiroEstorno);
    b.executa(QStringLiteral("INSERT INTO DESSUB (PKEMP, NUMSUB, NUMSUBA, DATAE, VADEM, VAPAG, DTPAG) "
                             "SELECT R.PKEMP, R.NUMSUB + 3000, R.NUMSUB, R.DTLAN, 0, "
                             "-CAST(R.VALOR / 10 AS NUMERIC(15,2)), R.DTLAN ")
                  + pagos,
              sem);
    b.executa(QStringLiteral("INSERT INTO RATEIO_PAGAMENTO (ID, ORDPG, EMPRESA, PKEMP, NEMPG, NUMSUB, FICHA, CODIF, CONTA, "
                             "VINGRUPO, VINCODIGO, DTLAN, CHEQN, ITEM, VALOR) "
                             "SELECT R.ID + %1, R.ID + %1, R.EMPRESA, R.PKEMP, R.NEMPG, R.NUMSUB + 3000, R.FICHA, R.CODIF, "
                             "R.CONTA, R.VINGRUPO, R.VINCODIGO, R.DTLAN, R.CHEQN, R.ITEM, -CAST(R.VALOR / 10 AS NUMERIC(15,2)) "
                             "FROM RATEIO_PAGAMENTO R "
                             "WHERE R.ID < %2 AND EXISTS (SELECT 1 FROM DESSUB S WHERE S.PKEMP = R.PKEMP "
                             "AND S.NUMSUB = R.NUMSUB + 3000) "
                             "AND R.ID = (SELECT MIN(R2.ID) FROM RATEIO_PAGAMENTO R2 WHERE R2.PKEMP = R.PKEMP "
                             "AND R2.NUMSUB = R.NUMSUB)")
                  .arg(PrimeiroEstorno + 200000000)
                  .arg(PrimeiroEstorno),
              sem);

    // A tenth of some liquidations is annulled on the day they were made.
    b.executa(QStringLiteral("INSERT INTO DESSUB (PKEMP, NUMSUB, NUMSUBA, DATAE, VADEM) "
                             "SELECT S.PKEMP, S.NUMSUB + 1000, S.NUMSUB, S.DATAE, -CAST(S.VADEM / 10 AS NUMERIC(15,2)) "
                             "FROM DESSUB S INNER JOIN DESPES P ON P.PKEMP = S.PKEMP "
                             "INNER JOIN DESDIS D ON D.FICHA = P.FICHA "
                             "WHERE MOD(S.PKEMP, 41) = 0 AND S.VADEM > 0 AND S.NUMSUBA IS NULL AND S.NUMSUB < 1000 "
                             "AND D.EXTRA = 'N' AND (D.BALCO IS NULL OR D.BALCO NOT LIKE '3211%')"),
              sem);

    // Payments of carried-over payables annulled: the annulling liquidation
    // and its split, a tenth of the first split of the payment, half of them on
    // the payment's day and half 59 days later.
    const QString restos = QStringLiteral(
        "FROM RATEIO_PAGAMENTO R INNER JOIN DESDIS D ON D.FICHA = R.FICHA "
        "LEFT JOIN (SELECT R3.ID, IIF(MOD(R3.ID, 2) = 0, R3.DTLAN, DATEADD(59 DAY TO R3.DTLAN)) AS DIA "
        "FROM RATEIO_PAGAMENTO R3) X ON X.ID = R.ID "
        "WHERE D.BALCO LIKE '3211%' AND R.VALOR > 0 AND R.ID < %1 AND R.NUMSUB < 2000 "
        "AND R.ID = (SELECT MIN(R2.ID) FROM RATEIO_PAGAMENTO R2 WHERE R2.PKEMP = R.PKEMP AND R2.NUMSUB = R.NUMSUB) "
        "AND NOT EXISTS (SELECT 1 FROM DESSUB S WHERE S.PKEMP = R.PKEMP AND S.NUMSUB = R.NUMSUB + 2000)")
                               .arg(PrimeiroEstorno);
    b.executa(QStringLiteral("INSERT INTO DESSUB (PKEMP, NUMSUB, NUMSUBA, DATAE, VADEM, VAPAG, DTPAG) "
                             "SELECT R.PKEMP, R.NUMSUB + 2000, R.NUMSUB, X.DIA, -CAST(R.VALOR / 10 AS NUMERIC(15,2)), "
                             "-CAST(R.VALOR / 10 AS NUMERIC(15,2)), X.DIA ")
                  + restos,
              sem);
    b.executa(QStringLiteral("INSERT INTO RATEIO_PAGAMENTO (ID, ORDPG, EMPRESA, PKEMP, NEMPG, NUMSUB, FICHA, CODIF, CONTA, "
                             "VINGRUPO, VINCODIGO, DTLAN, CHEQN, ITEM, VALOR) "
                             "SELECT R.ID + %1, R.ID + %1, R.EMPRESA, R.PKEMP, R.NEMPG, R.NUMSUB + 2000, R.FICHA, R.CODIF, "
                             "R.CONTA, R.VINGRUPO, R.VINCODIGO, "
                             "(SELECT S.DTPAG FROM DESSUB S WHERE S.PKEMP = R.PKEMP AND S.NUMSUB = R.NUMSUB + 2000), "
                             "R.CHEQN, R.ITEM, -CAST(R.VALOR / 10 AS NUMERIC(15,2)) "
                             "FROM RATEIO_PAGAMENTO R INNER JOIN DESDIS D ON D.FICHA = R.FICHA "
                             "WHERE D.BALCO LIKE '3211%' AND R.ID < %1 "
                             "AND EXISTS (SELECT 1 FROM DESSUB S WHERE S.PKEMP = R.PKEMP AND S.NUMSUB = R.NUMSUB + 2000) "
                             "AND R.ID = (SELECT MIN(R2.ID) FROM RATEIO_PAGAMENTO R2 WHERE R2.PKEMP = R.PKEMP "
                             "AND R2.NUMSUB = R.NUMSUB)")
                  .arg(PrimeiroEstorno + 100000000),
              sem);

    // Every agent has a court type (1 to 5).
    b.executa(QStringLiteral("UPDATE TCEPI_AGENTEPOLITICO SET TIPO = '3' WHERE TIPO = '6'"), sem);

    // In March the last unit gets a new secretary, orderer and manager from
    // the tenth; the former one's term ends the day before.
    b.executa(QStringLiteral("INSERT INTO TCEPI_AGENTEPOLITICO (CODIGO, CPF, RG, ORGAO, NOME, MUNICIPIO, UF, EMAIL, TIPO, DATA) "
                             "VALUES (0, '52998224725', '7654321', 'SDS/PE', 'HELENA MARIA CAVALCANTI', "
                             "'SANTA LUZIA DO CAPIBARIBE', 'PE', 'helena.cavalcanti@santaluzia.pe.gov.br', '5', ?)"),
              {QDate(b.ano, 3, 10)});
    const int nova = maior(QStringLiteral("SELECT MAX(CODIGO) FROM TCEPI_AGENTEPOLITICO"));
    for (const char* tabela : {"TCEPI_ORDENADOR", "TCEPI_GESTOR"}) {
        const int ultimo = maior(QStringLiteral("SELECT MAX(CODIGO) FROM %1").arg(QLatin1String(tabela)));
        b.executa(QStringLiteral("UPDATE %1 SET DTFIM = ? WHERE CODIGO = ?").arg(QLatin1String(tabela)),
                  {QDate(b.ano, 3, 9), ultimo});
        b.executa(QStringLiteral("INSERT INTO %1 (CODIGO, CODIGO_AG, UNIDADE, DTINI, DTFIM) "
                                 "SELECT 0, ?, UNIDADE, ?, NULL FROM %1 WHERE CODIGO = ?")
                      .arg(QLatin1String(tabela)),
                  {nova, QDate(b.ano, 3, 10), ultimo});
    }

    // Transfers: the chamber's monthly share and the pension contribution
    // from the city hall; in January the chamber returns what it did not
    // spend of the year before; in March the chamber returns part of its share and
    // the health fund reverses a transfer it had received.
    const QString transf = QStringLiteral(
        "INSERT INTO TRANSFENTIDADE (ID, ENTIDADEORIGEM, ENTIDADEDESTINO, CONTAORIGEM, CONTADESTINO, DTLAN, VALOR) "
        "SELECT ?, O.EMPRESA, D.EMPRESA, (SELECT MIN(CONTA) FROM DESCON WHERE EMPRESA = O.EMPRESA AND BANCO IS NOT NULL), "
        "(SELECT MIN(CONTA) FROM DESCON WHERE EMPRESA = D.EMPRESA AND BANCO IS NOT NULL), ?, CAST(? AS NUMERIC(15,2)) / 100 "
        "FROM TABEMPRESA O INNER JOIN TABEMPRESA D ON D.EMPRESA = ? WHERE O.EMPRESA = ?");
    int id = 0;
    for (int mes = 1; mes <= 12; ++mes) {
        b.executa(transf, {++id, QDate(b.ano, mes, 20), qlonglong(15000000) * b.escala, 2, 1});
        b.executa(transf, {++id, QDate(b.ano, mes, 25), qlonglong(2000000) * b.escala, 4, 1});
        b.executa(transf, {++id, QDate(b.ano, mes, 26), qlonglong(800000) * b.escala, 3, 1});
    }
    b.executa(transf, {++id, QDate(b.ano, 1, 15), qlonglong(1200000) * b.escala, 1, 2});
    b.executa(transf, {++id, QDate(b.ano, 3, 30), qlonglong(500000) * b.escala, 1, 2});
    b.executa(transf, {++id, QDate(b.ano, 3, 30), -qlonglong(100000) * b.escala, 1, 3});
}

static ParteDemo parte(90, &preenche);

} // namespace

} // namespace vivez::demo
