// What the payment, withholding and revenue files of the SAGRES run show in
// the demo: a few payments made from the entities' cash accounts and a few
// without cheque number, the extra-budget accounts of the extra-budget
// allocations, the monthly paying over of the consignments withheld, and the
// monthly deduction of the FUNDEB share from the FPM collections.
#include "DemoDados.h"

#include <QDate>

namespace vivez::demo {

namespace {

// Entries of this part carry keys from here on, apart from those of other parts.
constexpr int PrimeiraDeducao = 200000000;

void preenche(BancoDemo& b)
{
    const QVariantList sem;
    auto maior = [&b](const QString& sql) { return b.consulta(sql, {}).value(0).value(0).toInt(); };

    // Payments from the cash account (the bank movement follows the split)
    // and payments without cheque number.
    b.executa(QStringLiteral("UPDATE RATEIO_PAGAMENTO R SET R.CONTA = 'CAIXA' || LPAD(CAST(R.EMPRESA AS VARCHAR(2)), 2, '0') "
                             "WHERE MOD(R.ID, 43) = 0 AND EXISTS (SELECT 1 FROM DESCON C "
                             "WHERE C.CONTA = 'CAIXA' || LPAD(CAST(R.EMPRESA AS VARCHAR(2)), 2, '0'))"),
              sem);
    b.executa(QStringLiteral("UPDATE ORDCAI O SET O.CONTA = (SELECT R.CONTA FROM RATEIO_PAGAMENTO R WHERE R.ID = O.ID) "
                             "WHERE MOD(O.ID, 43) = 0 AND EXISTS (SELECT 1 FROM RATEIO_PAGAMENTO R "
                             "WHERE R.ID = O.ID AND R.CONTA STARTING WITH 'CAIXA')"),
              sem);
    b.executa(QStringLiteral("UPDATE RATEIO_PAGAMENTO SET CHEQN = NULL WHERE MOD(ID, 31) = 0"), sem);

    // Every extra-budget allocation belongs to an extra-budget account of its
    // entity: the withholdings of income tax to the second, the rest to the first.
    b.executa(QStringLiteral("UPDATE RECDIS SET FICHA_EXTRA = IIF(CODRE STARTING WITH '9002' OR CODRE STARTING WITH "
                             "'1112.04', 2, 1) WHERE EXTRA = 'S' AND FICHA_EXTRA IS NULL"),
              sem);
    b.executa(QStringLiteral("UPDATE DESDIS SET FICHA_EXTRA = 1 WHERE EXTRA = 'S' AND FICHA_EXTRA IS NULL"), sem);

    // The consignments withheld are paid over on the 28th of every month,
    // from each consignment allocation.
    int pkemp = maior(QStringLiteral("SELECT COALESCE(MAX(PKEMP), 0) FROM DESPES"));
    int nempg = maior(QStringLiteral("SELECT COALESCE(MAX(NEMPG), 0) FROM DESPES"));
    const QList<QVariantList> consignacoes = b.consulta(
        QStringLiteral("SELECT FICHA FROM DESDIS WHERE EXTRA = 'S' AND BALCO = '218810100' ORDER BY FICHA"), sem);
    for (int mes = 1; mes <= 12; ++mes) {
        const QDate data(b.ano, mes, 28);
        for (const QVariantList& c : consignacoes) {
            const int ficha = c.value(0).toInt();
            const qint64 centavos = qint64(250000 + (ficha * 7919 + mes * 3571) % 600000) * b.escala / 10;
            b.executa(QStringLiteral("INSERT INTO DESPES (PKEMP, NEMPG, FICHA, CODIF, DATAE, VADEM, VAPAG, DTPAG, DTLIQ, "
                                     "SUBEM, REFORCO, TPEM, PRODU, VINGRUPO, VINCODIGO) VALUES (?, ?, ?, 1, ?, "
                                     "CAST(? AS NUMERIC(15,2)) / 100, CAST(? AS NUMERIC(15,2)) / 100, ?, ?, 0, 'N', 'OR', "
                                     "?, '001', '001')"),
                      {++pkemp, ++nempg, ficha, data, centavos, centavos, data, data,
                       QStringLiteral("RECOLHIMENTO DAS CONSIGNAÇÕES RETIDAS EM %1/%2")
                           .arg(mes, 2, 10, QLatin1Char('0'))
                           .arg(b.ano)});
        }
    }

    // The FUNDEB share deducted from each FPM collection of the city hall.
    const QList<QVariantList> fpm = b.consulta(
        QStringLiteral("SELECT FIRST 1 FICHA FROM RECDIS WHERE EMPRESA = 1 AND EXTRA = 'N' AND CODRE = '1721.01.02' "
                       "ORDER BY FICHA"),
        sem);
    if (fpm.isEmpty())
        return;
    const int deducao = maior(QStringLiteral("SELECT COALESCE(MAX(FICHA), 0) FROM RECDIS")) + 1;
    b.executa(QStringLiteral("INSERT INTO RECTAB (CODRE, NOMRE, VALIDO) SELECT '9510.01.02', "
                             "'DEDUÇÃO DA COTA-PARTE DO FPM PARA FORMAÇÃO DO FUNDEB', 'S' FROM RDB$DATABASE "
                             "WHERE NOT EXISTS (SELECT 1 FROM RECTAB WHERE CODRE = '9510.01.02')"),
              sem);
    b.executa(QStringLiteral("INSERT INTO RECDIS (FICHA, EMPRESA, CODRE, EXTRA, TOTOR, VINGRUPO, VINCODIGO, DT_INSERIR) "
                             "VALUES (?, 1, '9510.01.02', 'N', 0, '001', '001', ?)"),
              {deducao, QDate(b.ano, 1, 1)});
    b.executa(QStringLiteral("INSERT INTO RECORC_DEDUCOES (FICHA, CODRE_REF, CODRE, COD_TCE) "
                             "VALUES (?, '9510.01.02', '1721.01.02', '917210102')"),
              {deducao});
    b.executa(QStringLiteral("INSERT INTO RECEIT (ID, FICHA, FICHADEDUZ, DTREC, DTLAN, NLANC, HISTO, VAREC, CONTA) "
                             "SELECT ? + R.ID, ?, ?, R.DTREC, R.DTLAN, R.NLANC, "
                             "'DEDUÇÃO PARA FORMAÇÃO DO FUNDEB', -CAST(R.VAREC * 0.2 AS NUMERIC(15,2)), R.CONTA "
                             "FROM RECEIT R WHERE R.FICHA = ? AND R.VAREC > 0"),
              {PrimeiraDeducao, deducao, deducao, fpm.value(0).value(0)});
}

// After the withholdings and the revenue entries of the other parts.
static ParteDemo parte(70, &preenche);

} // namespace

} // namespace vivez::demo
