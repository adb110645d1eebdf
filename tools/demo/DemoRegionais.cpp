// Demo rows of the regional tables and the bank statement: suppliers'
// addresses, the banks, and cheques, histories and orders on the cash and
// bank movements.
#include "DemoDados.h"

#include <QDate>

namespace vivez::demo {

namespace {

void preenche(BancoDemo& b)
{
    auto x = [&b](const QString& sql, const QVariantList& v = {}) { b.executa(sql, v); };
    x(QStringLiteral("UPDATE DESFOR SET ENDER = 'RUA DO COMÉRCIO, ' || CAST(CODIF * 7 AS VARCHAR(10)), "
                     "COMPL = IIF(MOD(CODIF, 3) = 0, 'SALA ' || CAST(MOD(CODIF, 40) + 1 AS VARCHAR(5)), NULL), "
                     "CEP = IIF(MOD(CODIF, 4) = 0, NULL, '5' || LPAD(CAST(MOD(CODIF * 7919, 10000) AS VARCHAR(4)), 4, '0') "
                     "|| '-000')"));
    const char* const bancos[][3] = {{"001", "BB", "BANCO DO BRASIL S.A."},
                                     {"104", "CEF", "CAIXA ECONÔMICA FEDERAL"},
                                     {"237", "BRADESCO", "BANCO BRADESCO S.A."},
                                     {"341", "ITAU", "ITAÚ UNIBANCO S.A."}};
    for (const auto& k : bancos)
        x(QStringLiteral("UPDATE OR INSERT INTO BANCOS (BANCO, SIGLA, NOME, DTINIC) VALUES (?, ?, ?, ?) MATCHING (BANCO)"),
          {QLatin1String(k[0]), QLatin1String(k[1]), QString::fromUtf8(k[2]), QDate(b.ano, 1, 1)});
    // Payments go out by cheque under their payment order; deposits come in
    // under a credit order.
    x(QStringLiteral("UPDATE ORDCAI SET CHEQN = LPAD(CAST(MOD(ID, 999999) AS VARCHAR(6)), 6, '0'), "
                     "ORDPG = MOD(ID, 90000) + 1, HISTO = 'PAGAMENTO CONFORME ORDEM' WHERE DEBIT <> 0"));
    x(QStringLiteral("UPDATE ORDCAI SET ORDCRE = MOD(ID, 90000) + 1, HISTO = 'DEPÓSITO DE RECEITA' WHERE CREDI <> 0"));
}

} // namespace

static ParteDemo parte(80, &preenche);

} // namespace vivez::demo
