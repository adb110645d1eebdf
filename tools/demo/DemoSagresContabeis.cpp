// Demo rows of the bank reconciliation: every month, open items of a quarter
// of the bank accounts (cheques not yet cleared, bank fees not yet in the
// book, and for some accounts deposits not yet credited), most of them
// settled early in the next month; the movements of the cash accounts; and
// the entries of the revenue deposited in the bank accounts. The accounting entries and cash movements
// the other bank and accounting files read come with the demo's base.
#include "DemoDados.h"

#include <QDate>
#include <QString>
#include <QVariantList>

namespace {

struct ItemConciliacao {
    int grupo;
    const char* nome;
    int dia;            // of the month (the last day when the month is shorter)
    int diaBaixa;       // settled on this day of the next month; 0: stays open
    int modulo;         // accounts whose number is a multiple of it
    bool cheque;
    bool credito;
};

const ItemConciliacao kItens[] = {
    {1, "CHEQUE EMITIDO E NÃO COMPENSADO - FORNECEDOR", 20, 5, 4, true, false},
    {3, "TARIFA BANCÁRIA NÃO CONTABILIZADA", 28, 10, 4, false, false},
    {2, "DEPÓSITO NÃO CREDITADO PELO BANCO", 30, 0, 8, false, true},
    {4, "RENDIMENTO DE APLICAÇÃO A CONTABILIZAR", 31, 12, 12, false, true},
};

void preenche(vivez::demo::BancoDemo& banco)
{
    const int ano = banco.ano;
    int lote = 0;
    for (int mes = 1; mes <= 12; ++mes) {
        const QDate inicio(ano, mes, 1);
        for (const ItemConciliacao& item : kItens) {
            ++lote;
            const QDate data(ano, mes, std::min(item.dia, inicio.daysInMonth()));
            const QVariant baixa = item.diaBaixa == 0 || mes == 12 ? QVariant(QMetaType::fromType<QDate>())
                                                                    : QVariant(QDate(ano, mes + 1, item.diaBaixa));
            // The number of an account is its first five digits; the amount
            // varies with the account and the month.
            const QString numero = QStringLiteral("CAST(SUBSTRING(C.CONTA FROM 1 FOR 5) AS INTEGER)");
            const QString valor = QStringLiteral("CAST(MOD(%1 * 37 + %2 * 11, 4000) + 12.35 AS NUMERIC(15,2))")
                                      .arg(numero)
                                      .arg(mes);
            banco.executa(QStringLiteral(
                              "INSERT INTO CONCILIACAO (ID, CONTA, GRUPO, NOME, DTLAN, CHEQN, CREDI, DEBIT, DTCONCILIA) "
                              "SELECT CAST(? AS INTEGER) * 100000 + ROW_NUMBER() OVER (ORDER BY C.CONTA), C.CONTA, "
                              "CAST(? AS SMALLINT), CAST(? AS VARCHAR(150)), CAST(? AS DATE), %1, %2, %3, CAST(? AS DATE) "
                              "FROM DESCON C WHERE C.BALCO NOT LIKE '3111%' AND SUBSTRING(C.CONTA FROM 1 FOR 5) SIMILAR TO '[0-9]{5}' "
                              "AND MOD(%4, CAST(? AS INTEGER)) = 0")
                              .arg(item.cheque ? QStringLiteral("LPAD(CAST(MOD(%1 * 13 + %2, 99999) AS VARCHAR(6)), 6, '0')")
                                                     .arg(numero)
                                                     .arg(mes)
                                               : QStringLiteral("CAST(NULL AS VARCHAR(15))"),
                                   item.credito ? valor : QStringLiteral("0"), item.credito ? QStringLiteral("0") : valor,
                                   numero),
                          {lote, item.grupo, QString::fromUtf8(item.nome), data, baixa, item.modulo});
        }
        // The cash accounts: the month's receipts in the treasury, most of
        // them deposited in the bank the same month.
        banco.executa(QStringLiteral(
                          "INSERT INTO ORDCAI (ID, CONTA, DTLAN, CREDI, DEBIT) "
                          "SELECT 90000000 + CAST(? AS INTEGER) * 1000 + ROW_NUMBER() OVER (ORDER BY C.CONTA), C.CONTA, "
                          "CAST(? AS DATE), CAST(CAST(? AS BIGINT) * C.EMPRESA / 100.00 AS NUMERIC(15,2)), "
                          "CAST(CAST(? AS BIGINT) * C.EMPRESA / 100.00 AS NUMERIC(15,2)) "
                          "FROM DESCON C WHERE C.BALCO LIKE '3111%' AND C.EMPRESA IS NOT NULL"),
                      {mes, QDate(ano, mes, 15), 185040 + mes * 1000, 152015});   // in cents

        // Revenue collected through the bank accounts: five deposits a month
        // per account, each an entry of two lines (bank and revenue).
        for (int lado = 0; lado < 2; ++lado)
            banco.executa(QStringLiteral(
                              "INSERT INTO CONDIA_TCE (SEQUENCIA, UG, DATAE, IE, EVENTO, CHAVE, BALCO, CREDI, DEBIT, DISCRI) "
                              "SELECT 20000000000 + CAST(? AS BIGINT) * 100000000 "
                              "+ ROW_NUMBER() OVER (ORDER BY C.CONTA, K.K) * 10 + %1, C.EMPRESA, "
                              "DATEADD(DAY, K.K * 5 - 3, CAST(? AS DATE)), 1, '4.02', "
                              "'ARR' || C.CONTA || '-' || CAST(? AS VARCHAR(2)) || '-' || K.K, '%2', %3, %4, "
                              "'ARRECADAÇÃO DE RECEITA DEPOSITADA NA CONTA ' || C.CONTA "
                              "FROM DESCON C CROSS JOIN (SELECT 1 AS K FROM RDB$DATABASE UNION ALL SELECT 2 FROM RDB$DATABASE "
                              "UNION ALL SELECT 3 FROM RDB$DATABASE UNION ALL SELECT 4 FROM RDB$DATABASE "
                              "UNION ALL SELECT 5 FROM RDB$DATABASE) K "
                              "WHERE C.BALCO NOT LIKE '3111%' AND C.EMPRESA IS NOT NULL")
                              .arg(lado)
                              .arg(lado == 0 ? QStringLiteral("111110200") : QStringLiteral("411210100"),
                                   lado == 0 ? QStringLiteral("0") : QStringLiteral("V.VALOR"),
                                   lado == 0 ? QStringLiteral("V.VALOR") : QStringLiteral("0"))
                              .replace(QStringLiteral("V.VALOR"),
                                       QStringLiteral("CAST(MOD(CAST(C.SALDOINICIAL AS INTEGER) + K.K * 137 + %1 * 11, 9000) "
                                                      "+ 100.10 AS NUMERIC(15,2))")
                                           .arg(mes)),
                          {mes, QDate(ano, mes, 1), mes});
    }
}

vivez::demo::ParteDemo parte(140, &preenche);

} // namespace
