/*
 * Checks the CALCULA_APAGAR procedure against a fixed set of commitments, their sub-commitments
 * and a carried-over payable, asked for three different dates. SetUp seeds the same DESDIS, DESPES
 * and DESSUB rows before each parameter case. The test body runs the procedure for the case's date
 * and collects one balance triple per PKEMP, in cents. That map is then compared whole with the
 * case's expectation, and every row must report EMPRESA 1.
 */
#include "common/BancoTeste.h"
#include "common/NomeCaso.h"

#include "platform/Firebird.h"
#include <gtest/gtest.h>
#include <map>
#include <tuple>

using namespace vivez;

namespace {

// PKEMP -> (VADEM, PROCESSADO, NPROCESSADO), in cents.
using Saldos = std::map<int, std::tuple<qint64, qint64, qint64>>;

// One parameter case: the date in dd.MM.yyyy form, and the balances expected for that date.
struct CasoApagar {
    const char* data;
    Saldos esperado;
};

// Lets gtest show a case by its date alone in test names and failure messages.
void PrintTo(const CasoApagar& c, std::ostream* os)
{
    *os << c.data;
}


class CalculaApagarTest : public ::testing::TestWithParam<CasoApagar> {
protected:
    // Both fichas belong to EMPRESA 1, which the test body checks on every returned row.
    void SetUp() override
    {
        db = banco.contabil();
        for (const char* sql : {
                 "INSERT INTO DESDIS (FICHA, EMPRESA, BALCO) VALUES (10, 1, '331900000')",
                 "INSERT INTO DESDIS (FICHA, EMPRESA, BALCO) VALUES (20, 1, '321100000')",
                 // 1: liquidated in January on the row itself, paid on 20 February.
                 "INSERT INTO DESPES (PKEMP, NEMPG, FICHA, DATAE, VADEM, SUBEM, DTLIQ, VAPAG, DTPAG) "
                 "VALUES (1, 1, 10, '10.01.2013', 1000, 0, '15.01.2013', 1000, '20.02.2013')",
                 // 2: annulled in part (3) and reinforced (4); two sub-commitments.
                 "INSERT INTO DESPES (PKEMP, NEMPG, FICHA, DATAE, VADEM, SUBEM) "
                 "VALUES (2, 2, 10, '05.01.2013', 500, 2)",
                 "INSERT INTO DESPES (PKEMP, PKEMPA, NEMPG, FICHA, DATAE, VADEM) "
                 "VALUES (3, 2, 2, 10, '20.01.2013', -100)",
                 "INSERT INTO DESPES (PKEMP, PKEMPA, NEMPG, FICHA, DATAE, VADEM, REFORCO) "
                 "VALUES (4, 2, 2, 10, '10.02.2013', 50, 'S')",
                 "INSERT INTO DESSUB (PKEMP, NUMSUB, DATAE, VADEM, VAPAG, DTPAG) "
                 "VALUES (2, 1, '25.01.2013', 200, 200, '28.01.2013')",
                 "INSERT INTO DESSUB (PKEMP, NUMSUB, DATAE, VADEM, VAPAG) VALUES (2, 2, '15.02.2013', 100, 0)",
                 // 5: committed on 1 February, nothing else.
                 "INSERT INTO DESPES (PKEMP, NEMPG, FICHA, DATAE, VADEM, SUBEM) "
                 "VALUES (5, 5, 10, '01.02.2013', 300, 0)",
                 // 6: a payable carried over from 2012, liquidated then.
                 "INSERT INTO DESPES (PKEMP, NEMPG, FICHA, DATAE, VADEM, SUBEM, DTLIQ) "
                 "VALUES (6, 6, 20, '30.06.2012', 80, 0, '15.07.2012')",
             }) {
            // A database error becomes a fatal failure naming the statement, so the test body does
            // not run on a half-seeded database.
            try {
                ExecutaFirebird(db, QString::fromUtf8(sql));
            } catch (const ErroBanco& e) {
                FAIL() << sql << ": " << e.mensagem().toStdString();
            }
        }
    }

    BancoTeste banco;
    BancoFirebird db;
};

// Converts a money column to an integer count of cents: a VADEM of 1000 reads as 100000. A value
// Dinheiro cannot convert falls back to a default-constructed Dinheiro.
qint64 centavos(const QVariant& v)
{
    return Dinheiro::DeVariant(v).value_or(Dinheiro()).escalado(2);
}

}  // namespace

TEST_P(CalculaApagarTest, AnswersWhatIsStillPayableAtTheOpeningOfTheDay)
{
    Comando q(db);
    q.prepara(QStringLiteral("SELECT PKEMP, VADEM, PROCESSADO, NPROCESSADO, FICHA, EMPRESA "
                             "FROM CALCULA_APAGAR(:DATA)"));
    q.vincula("DATA", QDate::fromString(QLatin1String(GetParam().data), "dd.MM.yyyy"));
    q.executa();
    Saldos obtido;
    while (q.proxima()) {
        // Keyed by PKEMP, so a second row for the same commitment would overwrite the first rather
        // than add to it.
        obtido[q.valor(0).toInt()] = {centavos(q.valor(1)), centavos(q.valor(2)), centavos(q.valor(3))};
        EXPECT_EQ(1, q.valor(5).toInt());
    }
    // Comparing whole maps fails on a missing commitment and on an extra one alike.
    EXPECT_EQ(GetParam().esperado, obtido);
}

// For 01.03.2013, commitment 2 counts 500 − 100 + 50 = 450, less the 200 paid through
// sub-commitment 1, giving VADEM 250. That splits into 100 processed, from the unpaid
// sub-commitment 2, and 150 not processed, giving the cents 25000, 10000 and 15000.
INSTANTIATE_TEST_SUITE_P(
    Datas, CalculaApagarTest,
    ::testing::Values(
        // Opening of the year: only the carried-over payable.
        CasoApagar{"01.01.2013", {{6, {8000, 8000, 0}}}},
        // 1 liquidated unpaid; 2 annulled to 400, 200 liquidated and paid;
        // 5 is dated on the day itself and does not count yet.
        CasoApagar{"01.02.2013", {{1, {100000, 100000, 0}}, {2, {20000, 0, 20000}}, {6, {8000, 8000, 0}}}},
        // 1 paid off and gone; 2 reinforced to 450 with 300 liquidated.
        CasoApagar{"01.03.2013", {{2, {25000, 10000, 15000}}, {5, {30000, 0, 30000}}, {6, {8000, 8000, 0}}}}),
    teste::nomePorTexto([](const auto& c) { return "dia " + std::string(c.data); }));
