// Demo rows of the revenue relationship and the budget updates: the fund's
// revenue and every extra-budget allocation related to a court code and sent,
// the level-6 revenue codes, the decrees of the budget updates with their
// kinds; and the court's code lists of extra-budget revenue and expense.
#include "DemoDados.h"

#include "platform/DataPacket.h"
#include "registrations/ULista.h"

#include <QDate>
#include <stdexcept>

namespace vivez::demo {

namespace {

// The extra-budget lists as the program writes them from its built-in rows.
void escreveReceitaExt(const QString& caminho) { PacoteEmbutido(ListaReceitaExtra).saveToFile(caminho, DataPacketFormat::XML); }
void escreveDespesaExt(const QString& caminho) { PacoteEmbutido(ListaDespesaExtra).saveToFile(caminho, DataPacketFormat::XML); }

void preenche(BancoDemo& b)
{
    const QVariantList sem;
    const QDate inicio(b.ano, 1, 1), fim(b.ano, 12, 31);

    // The level-6 revenue codes that the allocations reach.
    b.executa(QStringLiteral("INSERT INTO RECTAB (CODRE, NOMRE, VALIDO) "
                             "SELECT A.N6, MAX(A.NOME6), 'S' FROM RECEITA_NIVEL(?, ?) A "
                             "WHERE A.N6 IS NOT NULL AND NOT EXISTS (SELECT 1 FROM RECTAB T WHERE T.CODRE = A.N6) "
                             "GROUP BY A.N6"),
              {inicio, fim});
    // The revenue of the social-security fund: related to its first eight
    // digits and sent.
    b.executa(QStringLiteral("UPDATE RECDIS SET COD_TCE = SUBSTRING(REPLACE(CODRE, '.', '') FROM 1 FOR 8), "
                             "EXP_TCE = 'S' WHERE EXTRA = 'N' AND COD_TCE IS NULL AND EXP_TCE IS NULL "
                             "AND CODRE IN ('1210.29.01.00', '1210.29.07.00', '1321.00.11.00', '1922.99.00.00')"),
              sem);
    b.executa(QStringLiteral("UPDATE RECDIS SET CONTR_VARIACAO = IIF(MOD(FICHA, 3) = 0, 'S', 'N') "
                             "WHERE CONTR_VARIACAO IS NULL"),
              sem);
    // Extra-budget revenue: withholdings and consignments, with their account.
    b.executa(QStringLiteral(
                  "UPDATE RECDIS SET EXP_TCE = 'S', "
                  "COD_TCE = CASE WHEN CODRE STARTING WITH '9001' OR CODRE STARTING WITH '2188.01.01' THEN '10000069' "
                  "WHEN CODRE STARTING WITH '9002' THEN '10000054' WHEN CODRE STARTING WITH '9003' THEN '10000077' "
                  "WHEN CODRE STARTING WITH '2188.01.02' THEN '10000074' ELSE '10000057' END, "
                  "FICHA_EXTRA = CASE WHEN CODRE STARTING WITH '9001' OR CODRE STARTING WITH '2188.01.01' THEN 1 "
                  "WHEN CODRE STARTING WITH '9002' THEN 2 ELSE FICHA_EXTRA END, "
                  "BALCO_TCE = COALESCE(BALCO_TCE, '218890100') "
                  "WHERE EXTRA = 'S' AND COD_TCE IS NULL"),
              sem);
    // Extra-budget expense: carried-over payables and consignments.
    b.executa(QStringLiteral(
                  "UPDATE DESDIS SET EXP_TCE = 'S', "
                  "COD_TCE = CASE WHEN BALCO STARTING WITH '3211' THEN '20000064' "
                  "WHEN BALCO STARTING WITH '243102' THEN '20000054' WHEN BALCO STARTING WITH '244101' THEN '20000077' "
                  "WHEN BALCO STARTING WITH '2188' OR BALCO STARTING WITH '243101' THEN '20000069' ELSE '20000057' END, "
                  "BALCO_TCE = COALESCE(BALCO_TCE, RPAD(BALCO, 9, '0')) "
                  "WHERE EXTRA = 'S'"),
              sem);

    // Budget updates: a few decrees a month, with the kinds of the court
    // (supplementary, special and extraordinary credits, reallocations);
    // half of the decrees name their law, the others take the budget law.
    b.executa(QStringLiteral(
                  "UPDATE DESALD SET "
                  "IE = CASE WHEN IE = 'SU' THEN DECODE(MOD(FICHA, 6), 0, '1', 1, '2', 2, '3', 3, '4', 4, '5', '8') "
                  "WHEN IE = 'RE' THEN IIF(MOD(FICHA, 2) = 0, '1', '9') ELSE IE END, "
                  "DECRETO = CAST(EXTRACT(MONTH FROM DTLAN) * 100 + MOD(FICHA, 4) + 1 AS VARCHAR(20)) "
                  "WHERE DECRETO STARTING WITH 'DEC-'"),
              sem);
    b.executa(QStringLiteral("INSERT INTO CADDECRETO (DECRETO, LEI, DTLAN) "
                             "SELECT D.DECRETO, IIF(MOD(CAST(D.DECRETO AS INTEGER), 2) = 0, NULL, "
                             "'1.6' || LPAD(MOD(CAST(D.DECRETO AS INTEGER), 100), 2, '0')), MIN(D.DTLAN) "
                             "FROM DESALD D WHERE NOT EXISTS (SELECT 1 FROM CADDECRETO C WHERE C.DECRETO = D.DECRETO) "
                             "GROUP BY D.DECRETO"),
              sem);
}

}  // namespace

// After the relationship demo, whose codes it leaves as they are.
static ParteDemo parte(75, &preenche);
static ListaTribunalDemo listaReceitaExt("VIVEZ_RECEITAEXT_2013.XML", &escreveReceitaExt);
static ListaTribunalDemo listaDespesaExt("VIVEZ_DESPESAEXT_2013.XML", &escreveDespesaExt);

}  // namespace vivez::demo
