// What the workbooks show in the demo: the suppliers' addresses, the
// classification of the allocations, discounts withheld on some payments
// (into flagged revenue allocations of withholdings), the commitments of each
// payment order, and the year's revenue entries with a few annulments.
#include "DemoDados.h"

#include <QDate>

namespace vivez::demo {

namespace {

struct Retencao {
    const char* codre;
    const char* nome;
    const char* extra;
    const char* flag;  // the retention flag set on its allocations
};

const Retencao kRetencoes[] = {
    {"2188.01.01", "INSS RETIDO NA FONTE", "S", "INSS"},
    {"2188.01.02", "CONTRIBUIÇÃO AO RPPS RETIDA", "S", "PREV"},
    {"2188.01.99", "CONSIGNAÇÕES DIVERSAS", "S", nullptr},
    {"1112.04.31", "IRRF SOBRE RENDIMENTOS DO TRABALHO", "N", "IRRF"},
};

// Entries of this part carry keys from here, apart from those of other parts.
constexpr int PrimeiraReceita = 60000000;

void preenche(BancoDemo& b)
{
    const auto sem = QVariantList{};
    b.executa(QStringLiteral("UPDATE DESFOR SET ENDER = 'RUA ' || TRIM(CAST(MOD(CODIF, 40) + 1 AS VARCHAR(3))) || ' DE NOVEMBRO', "
                             "NUMERO = TRIM(CAST(CODIF * 7 AS VARCHAR(10))), BAIRRO = 'CENTRO', CEP = '55800000', "
                             "COMPL = CASE WHEN MOD(CODIF, 4) = 0 THEN 'SALA ' || TRIM(CAST(MOD(CODIF, 9) + 1 AS VARCHAR(2))) END"),
              sem);
    b.executa(QStringLiteral("UPDATE DESDIS SET CFPRO = FUNCAO || '.' || SUBFUNCAO || '.' || PROGRAMA || '.' || PROJATIV "
                             "WHERE CFPRO IS NULL AND PROGRAMA IS NOT NULL"),
              sem);

    // The withholding allocations of each entity.
    const QList<QVariantList> maior = b.consulta(QStringLiteral("SELECT COALESCE(MAX(FICHA), 0) FROM RECDIS"), sem);
    int ficha = maior.value(0).value(0).toInt();
    const QList<QVariantList> entidades = b.consulta(QStringLiteral("SELECT EMPRESA FROM TABEMPRESA ORDER BY EMPRESA"), sem);
    for (const Retencao& r : kRetencoes) {
        b.executa(QStringLiteral("INSERT INTO RECTAB (CODRE, NOMRE, VALIDO) SELECT ?, ?, 'S' FROM RDB$DATABASE "
                                 "WHERE NOT EXISTS (SELECT 1 FROM RECTAB WHERE CODRE = ?)"),
                  {QString::fromLatin1(r.codre), QString::fromUtf8(r.nome), QString::fromLatin1(r.codre)});
        for (const QVariantList& e : entidades) {
            const QString flag = r.flag ? QString::fromLatin1(r.flag) : QString();
            b.executa(QStringLiteral("INSERT INTO RECDIS (FICHA, EMPRESA, CODRE, EXTRA, TOTOR, INSS, PREV, IRRF, ISSQN, "
                                     "FONINDUSO, FONGRUPO, FONCODIGO, VINGRUPO, VINCODIGO, DT_INSERIR) "
                                     "VALUES (?, ?, ?, ?, 0, ?, ?, ?, 'N', '0', '1', '0001', '001', '001', ?)"),
                      {++ficha, e.value(0), QString::fromLatin1(r.codre), QString::fromLatin1(r.extra),
                       flag == QLatin1String("INSS") ? "S" : "N", flag == QLatin1String("PREV") ? "S" : "N",
                       flag == QLatin1String("IRRF") ? "S" : "N", QDate(b.ano, 1, 1)});
        }
    }
    b.executa(QStringLiteral("UPDATE RECDIS SET ISSQN = 'S' WHERE CODRE LIKE '1113.05%'"), sem);
    b.executa(QStringLiteral("UPDATE RECDIS SET FONINDUSO = '0', FONGRUPO = '1', FONCODIGO = '0001' WHERE FONCODIGO IS NULL"),
              sem);

    // One payment split in five withholds 11% (split by kind of withholding);
    // the commitments of each payment order.
    b.executa(QStringLiteral("UPDATE RATEIO_PAGAMENTO SET DESCO = CAST(VALOR * 0.11 AS NUMERIC(15,2)), ANULA = 0 "
                             "WHERE MOD(ID, 5) = 0"),
              sem);
    b.executa(QStringLiteral("UPDATE RATEIO_PAGAMENTO SET DESCO = 0, ANULA = 0 WHERE DESCO IS NULL"), sem);
    b.executa(QStringLiteral("INSERT INTO SUBORD (ORDPG, PKEMP, NUMSUB) "
                             "SELECT DISTINCT ORDPG, PKEMP, NUMSUB FROM RATEIO_PAGAMENTO WHERE ORDPG IS NOT NULL"),
              sem);
    const QList<QVariantList> maiorDesc = b.consulta(QStringLiteral("SELECT COALESCE(MAX(ID), 0) FROM DESCSUB"), sem);
    const int idDesc = maiorDesc.value(0).value(0).toInt();
    int parte = 0;
    for (const Retencao& r : kRetencoes) {
        const char* fracao = parte < 2 ? "0.45" : parte == 2 ? "0.04" : "0.06";  // of the discount
        b.executa(QStringLiteral("INSERT INTO DESCSUB (ID, PKEMP, NUMSUB, FICHA, VALOR, COMP) "
                                 "SELECT ? + R.ID * 4 + ?, R.PKEMP, R.NUMSUB, D.FICHA, CAST(R.DESCO * %1 AS NUMERIC(15,2)), 'S' "
                                 "FROM RATEIO_PAGAMENTO R INNER JOIN RECDIS D ON D.EMPRESA = R.EMPRESA AND D.CODRE = ? "
                                 "WHERE R.DESCO > 0")
                      .arg(QLatin1String(fracao)),
                  {idDesc, parte, QString::fromLatin1(r.codre)});
        ++parte;
    }

    // Revenue: the withholdings as entries of their allocations, and each
    // budget revenue allocation collected every month, with an annulment in
    // some months (same launch number, negative amount).
    const QList<QVariantList> maiorRec = b.consulta(QStringLiteral("SELECT COUNT(*) FROM RECEIT"), sem);
    int id = PrimeiraReceita + maiorRec.value(0).value(0).toInt();
    b.executa(QStringLiteral("INSERT INTO RECEIT (ID, FICHA, PKEMP, NUMSUB, DTREC, DTLAN, NLANC, HISTO, VAREC, CONTA) "
                             "SELECT ? + S.ID, S.FICHA, S.PKEMP, S.NUMSUB, R.DTLAN, R.DTLAN, ? + S.ID, "
                             "'RETENÇÃO DO EMPENHO ' || R.NEMPG, S.VALOR, R.CONTA "
                             "FROM DESCSUB S INNER JOIN RATEIO_PAGAMENTO R ON R.PKEMP = S.PKEMP AND R.NUMSUB = S.NUMSUB "
                             "AND MOD(R.ID, 5) = 0 AND S.ID BETWEEN ? + R.ID * 4 AND ? + R.ID * 4 + 3"),
              {id, id, idDesc, idDesc});
    id += 10000000;

    // Entries made by other parts of the demo get their collection date,
    // launch number, history and account.
    b.executa(QStringLiteral("UPDATE RECEIT R SET DTREC = DATEADD(-1 DAY TO R.DTLAN), NLANC = R.ID, "
                             "HISTO = 'ARRECADAÇÃO - ' || COALESCE((SELECT T.NOMRE FROM RECDIS D INNER JOIN RECTAB T "
                             "ON T.CODRE = D.CODRE WHERE D.FICHA = R.FICHA), ''), "
                             "CONTA = (SELECT FIRST 1 C.CONTA FROM DESCON C INNER JOIN RECDIS D ON D.EMPRESA = C.EMPRESA "
                             "WHERE D.FICHA = R.FICHA ORDER BY C.CONTA) WHERE R.DTREC IS NULL"),
              sem);
    // Budget revenue allocations without any entry are collected every month.
    const QList<QVariantList> alocacoes = b.consulta(
        QStringLiteral("SELECT D.FICHA, D.EMPRESA, D.TOTOR, (SELECT FIRST 1 C.CONTA FROM DESCON C WHERE C.EMPRESA = D.EMPRESA "
                       "ORDER BY C.CONTA), T.NOMRE FROM RECDIS D INNER JOIN RECTAB T ON T.CODRE = D.CODRE "
                       "WHERE D.EXTRA = 'N' AND D.TOTOR > 0 AND NOT EXISTS (SELECT 1 FROM RECEIT R WHERE R.FICHA = D.FICHA) "
                       "ORDER BY D.FICHA"),
        sem);
    for (const QVariantList& a : alocacoes) {
        // TOTOR in cents, split over twelve months.
        const qint64 mensal = qint64(a.value(2).toDouble() * 100.0 + 0.5) / 12;
        for (int mes = 1; mes <= 12; ++mes) {
            const QDate dia(b.ano, mes, 5 + (a.value(0).toInt() % 20));
            const qint64 centavos = mensal - (mensal / 50) * ((a.value(0).toInt() + mes) % 7);
            ++id;
            b.executa(QStringLiteral("INSERT INTO RECEIT (ID, FICHA, DTREC, DTLAN, NLANC, HISTO, VAREC, CONTA) "
                                     "VALUES (?, ?, ?, ?, ?, ?, CAST(? AS NUMERIC(15,2)) / 100, ?)"),
                      {id, a.value(0), dia.addDays(-1), dia, id,
                       QStringLiteral("ARRECADAÇÃO DE %1/%2 - %3").arg(mes, 2, 10, QLatin1Char('0')).arg(b.ano).arg(a.value(4).toString()),
                       centavos, a.value(3)});
        }
    }
    // A few collections of the budget revenue are partly annulled three days
    // later, under the same launch number.
    b.executa(QStringLiteral("INSERT INTO RECEIT (ID, FICHA, DTREC, DTLAN, NLANC, HISTO, VAREC, CONTA) "
                             "SELECT ? + R.ID, R.FICHA, DATEADD(3 DAY TO R.DTLAN), DATEADD(3 DAY TO R.DTLAN), R.NLANC, "
                             "'ESTORNO DE ARRECADAÇÃO', CAST(R.VAREC / -10 AS NUMERIC(15,2)), R.CONTA "
                             "FROM RECEIT R INNER JOIN RECDIS D ON D.FICHA = R.FICHA "
                             "WHERE D.EXTRA = 'N' AND R.VAREC > 0 AND R.PKEMP IS NULL AND MOD(R.ID, 29) = 0 "
                             "AND EXTRACT(MONTH FROM R.DTLAN) < 12"),
              {id + 1});
}

static ParteDemo parte(60, &preenche);

} // namespace

} // namespace vivez::demo
