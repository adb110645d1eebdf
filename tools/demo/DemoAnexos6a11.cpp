// Demo rows of the expense balance, the bank and cash ledger and the budget
// comparisons: actions and their names, banks, the cheques of the payment
// orders and the credit orders behind the ledger's entries, the entries'
// numbers and histories, and monthly transfers from a bank account of each
// entity to its cash account.
#include "DemoDados.h"

#include <QDate>

namespace vivez::demo {

namespace {

// Transfer entries carry keys from here, apart from those of other parts.
constexpr int PrimeiraTransferencia = 70000000;
// The ledger entries of payments carry the split's key; those of the
// monthly revenue start here.
constexpr int PrimeiraReceitaCaixa = 50000000;

void preenche(BancoDemo& b)
{
    auto x = [&b](const QString& sql, const QVariantList& v = {}) { b.executa(sql, v); };

    // Each allocation's action is its project/activity; the actions' names.
    x(QStringLiteral("UPDATE DESDIS SET ACAO = PROJATIV WHERE PROJATIV IS NOT NULL AND ACAO IS NULL"));
    x(QStringLiteral("INSERT INTO TABACAO (ACAO, PROJATIV, NOME) SELECT P.PROJATIV, P.PROJATIV, P.NOME FROM TABPROJATIV P "
                     "WHERE NOT EXISTS (SELECT 1 FROM TABACAO A WHERE A.ACAO = P.PROJATIV AND A.PROJATIV = P.PROJATIV)"));

    const char* const bancos[][2] = {{"001", "BANCO DO BRASIL S.A."}, {"104", "CAIXA ECONÔMICA FEDERAL"},
                                     {"237", "BANCO BRADESCO S.A."}};
    for (const auto& bc : bancos)
        x(QStringLiteral("INSERT INTO BANCOS (BANCO, NOME) VALUES (?, ?)"),
          {QLatin1String(bc[0]), QString::fromUtf8(bc[1])});

    // Payments: one cheque per split of a payment order, the entry carrying it.
    x(QStringLiteral("INSERT INTO CHEQORD (CHEQORD, ORDPG, CHEQN) SELECT ID, ORDPG, CHEQN FROM RATEIO_PAGAMENTO "
                     "WHERE ORDPG IS NOT NULL"));
    x(QStringLiteral("UPDATE ORDCAI O SET O.CHEQORD = O.ID, O.NOME = (SELECT SUBSTRING('PAGAMENTO OP ' || "
                     "R.ORDPG || ' - ' || F.NOME FROM 1 FOR 100) FROM RATEIO_PAGAMENTO R LEFT JOIN DESFOR F "
                     "ON F.CODIF = R.CODIF WHERE R.ID = O.ID) WHERE O.ID < ?"),
      {PrimeiraReceitaCaixa});
    // Revenue credited to the accounts through credit orders.
    x(QStringLiteral("INSERT INTO ORDCRE (ORDCRE, DTLAN, HISTO) SELECT ID, DTLAN, 'CRÉDITO DE RECEITA EM CONTA' "
                     "FROM ORDCAI WHERE ID >= ? AND ID < ?"),
      {PrimeiraReceitaCaixa, PrimeiraTransferencia});
    x(QStringLiteral("UPDATE ORDCAI SET ORDCRE = ID, NOME = 'CRÉDITO DE RECEITA EM CONTA' WHERE ID >= ? AND ID < ?"),
      {PrimeiraReceitaCaixa, PrimeiraTransferencia});

    // On the 15th of every month each entity moves some money from its first
    // bank account to its cash account: two entries of one transfer.
    const auto contas = b.consulta(
        QStringLiteral("SELECT C.EMPRESA, MIN(C.CONTA), (SELECT FIRST 1 K.CONTA FROM DESCON K WHERE K.EMPRESA = C.EMPRESA "
                       "AND K.CONTA STARTING WITH 'CAIXA') FROM DESCON C WHERE C.CONTA NOT STARTING WITH 'CAIXA' "
                       "GROUP BY C.EMPRESA ORDER BY C.EMPRESA"),
        {});
    int id = PrimeiraTransferencia;
    int transferencia = 0;
    for (const QVariantList& c : contas) {
        if (c.value(2).isNull())
            continue;
        for (int mes = 1; mes <= 12; ++mes) {
            ++transferencia;
            const QString valor = QStringLiteral("%1.%2").arg(800 * b.escala + mes * 37 + c.value(0).toInt() * 11)
                                      .arg(mes * 7 % 100, 2, 10, QLatin1Char('0'));
            const QDate dia(b.ano, mes, 15);
            x(QStringLiteral("INSERT INTO ORDCAI (ID, CONTA, DTLAN, CREDI, DEBIT, NOME, NTRANSF) "
                             "VALUES (?, ?, ?, 0, ?, 'TRANSFERÊNCIA PARA O CAIXA', ?)"),
              {++id, c.value(1), dia, valor, transferencia});
            x(QStringLiteral("INSERT INTO ORDCAI (ID, CONTA, DTLAN, CREDI, DEBIT, NOME, NTRANSF) "
                             "VALUES (?, ?, ?, ?, 0, 'TRANSFERÊNCIA DO BANCO', ?)"),
              {++id, c.value(2), dia, valor, transferencia});
        }
    }
    // The entries are numbered in the order of their dates.
    x(QStringLiteral("MERGE INTO ORDCAI O USING (SELECT ID, ROW_NUMBER() OVER (ORDER BY DTLAN, ID) N FROM ORDCAI) X "
                     "ON X.ID = O.ID WHEN MATCHED THEN UPDATE SET O.REG = X.N"));

    // A level of the revenue classification that had no name.
    x(QStringLiteral("INSERT INTO RECTAB (CODRE, NOMRE, VALIDO) SELECT '1112.04.00.00', "
                     "'IMPOSTO SOBRE A RENDA E PROVENTOS DE QUALQUER NATUREZA', 'S' FROM RDB$DATABASE "
                     "WHERE NOT EXISTS (SELECT 1 FROM RECTAB WHERE CODRE = '1112.04.00.00')"));
}

// After the spreadsheet part, which gives the allocations their functional
// code and the payment orders their commitments.
static ParteDemo parte(65, &preenche);

} // namespace

} // namespace vivez::demo
