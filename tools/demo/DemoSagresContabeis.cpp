// Demo rows of the bank reconciliation: every month, open items of a quarter
// of the bank accounts (cheques not yet cleared, bank fees not yet in the
// book, and for some accounts deposits not yet credited), most of them
// settled early in the next month. The accounting entries and cash movements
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
    }
}

vivez::demo::ParteDemo parte(140, &preenche);

} // namespace
