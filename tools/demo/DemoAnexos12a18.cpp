// What the payments, bank balance, additional credits and extra-budget
// analytic annexes show in the demo: the banks' acronyms, the cheques of the
// payment orders with the account each draws on, the kind of source of each
// additional credit, and withholdings entered into and paid out of the
// extra-budget accounts.
#include "DemoDados.h"

namespace vivez::demo {

namespace {

// Entries of this part carry keys from here, apart from those of other parts.
constexpr int PrimeiroLancamento = 30000000;

void preenche(BancoDemo& b)
{
    const QVariantList sem;
    auto x = [&b, &sem](const QString& sql, const QVariantList& v = {}) { b.executa(sql, v.isEmpty() ? sem : v); };

    const char* const bancos[][3] = {{"001", "BANCO DO BRASIL S.A.", "BB"},
                                     {"104", "CAIXA ECONÔMICA FEDERAL", "CEF"},
                                     {"237", "BANCO BRADESCO S.A.", "BRADESCO"}};
    for (const auto& bc : bancos) {
        x(QStringLiteral("INSERT INTO BANCOS (BANCO, NOME) SELECT ?, ? FROM RDB$DATABASE "
                         "WHERE NOT EXISTS (SELECT 1 FROM BANCOS WHERE BANCO = ?)"),
          {QLatin1String(bc[0]), QString::fromUtf8(bc[1]), QLatin1String(bc[0])});
        x(QStringLiteral("UPDATE BANCOS SET SIGLA = ? WHERE BANCO = ?"), {QLatin1String(bc[2]), QLatin1String(bc[0])});
    }

    // One cheque per split of a payment order, drawn on the split's account.
    x(QStringLiteral("INSERT INTO CHEQORD (CHEQORD, ORDPG, CHEQN) SELECT R.ID, R.ORDPG, R.CHEQN FROM RATEIO_PAGAMENTO R "
                     "WHERE R.ORDPG IS NOT NULL AND NOT EXISTS (SELECT 1 FROM CHEQORD C WHERE C.CHEQORD = R.ID)"));
    x(QStringLiteral("UPDATE CHEQORD C SET C.CONTA = (SELECT R.CONTA FROM RATEIO_PAGAMENTO R WHERE R.ID = C.CHEQORD) "
                     "WHERE C.CONTA IS NULL"));

    // The kind of source of each supplement, 1 to 5.
    x(QStringLiteral("UPDATE DESALD SET IE = CAST(MOD(FICHA, 5) + 1 AS VARCHAR(2)) WHERE VALOR > 0"));

    // Withholdings: 11% of one payment in five is entered into an extra-budget
    // account on the payment day and paid out a month later (within the year).
    const char* const contas[][2] = {{"313101", "CONSIGNAÇÕES - INSS"},
                                     {"313102", "CONSIGNAÇÕES - IRRF"},
                                     {"322101", "DEPÓSITOS DE DIVERSAS ORIGENS"}};
    int base = PrimeiroLancamento;
    for (int i = 0; i < 3; ++i) {
        const QString balco = QLatin1String(contas[i][0]);
        const QString titco = QString::fromUtf8(contas[i][1]);
        // The entries into the account on the payment day, then the payments out a month later.
        const char* const lados[][3] = {{"P.DTPAG", "'06', 0, CAST(P.VAPAG * 0.11 AS NUMERIC(15,2)), 'RETENÇÃO'", ""},
                                        {"DATEADD(1 MONTH TO P.DTPAG)",
                                         "'07', CAST(P.VAPAG * 0.11 AS NUMERIC(15,2)), 0, 'RECOLHIMENTO'",
                                         "AND EXTRACT(MONTH FROM P.DTPAG) < 12"}};
        for (const auto& lado : lados) {
            x(QStringLiteral("INSERT INTO CONDIA (ID, EMPRESA, DATAE, BALCO, TITCO, IE, DEBIT, CREDI, HISTO) "
                             "SELECT %1 + ROW_NUMBER() OVER (), D.EMPRESA, %2, ?, ?, %3 FROM DESPES P "
                             "INNER JOIN DESDIS D ON D.FICHA = P.FICHA "
                             "WHERE P.DTPAG IS NOT NULL AND P.VAPAG > 0 AND MOD(P.PKEMP, 15) = %4 %5")
                  .arg(base)
                  .arg(QLatin1String(lado[0]), QString::fromUtf8(lado[1]))
                  .arg(i * 5)
                  .arg(QLatin1String(lado[2])),
              {balco, titco});
            base += 1000000;
        }
    }
}

} // namespace

// After the expense ledger's banks and cheques.
static ParteDemo parte(66, &preenche);

} // namespace vivez::demo
