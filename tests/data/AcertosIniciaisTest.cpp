// The writes of every start on the accounting database, run on a connection
// of its own with no window.
#include "common/ComandosBanco.h"
#include "data/AcertosIniciais.h"

#include <gtest/gtest.h>

using namespace vivez;
using namespace vivez::teste;

namespace {

class AcertosIniciais : public TesteComBanco {
protected:
    void SetUp() override { con.setDatabaseName(BancoTeste::conexao(banco.caminhoContabil())); }

    QStringList despesa() { return linhas(con, "SELECT FICHA, BALCO_TCE, COD_TCE FROM DESDIS ORDER BY FICHA"); }
    QStringList receita() { return linhas(con, "SELECT FICHA, BALCO_TCE, COD_TCE FROM RECDIS ORDER BY FICHA"); }
    QStringList ordenadores() { return linhas(con, "SELECT CODIGO, UNIDADE FROM TCEPI_ORDENADOR ORDER BY CODIGO"); }

    Conexao con{QStringLiteral("Conexao")};
};

TEST_F(AcertosIniciais, CourtCodesMoveOnlyInATableWhereNoneIsSetAndBlankUnitsBecomeNull)
{
    executa(con, {"INSERT INTO DESDIS (FICHA, BALCO_TCE, COD_TCE) VALUES (1, 'D1', 'JA')",
                  "INSERT INTO DESDIS (FICHA, BALCO_TCE, COD_TCE) VALUES (2, 'D2', NULL)",
                  "INSERT INTO RECDIS (FICHA, BALCO_TCE, COD_TCE) VALUES (1, 'R1', NULL)",
                  "INSERT INTO RECDIS (FICHA, BALCO_TCE, COD_TCE) VALUES (2, 'R2', '')",
                  "INSERT INTO TCEPI_AGENTEPOLITICO (CODIGO, NOME) VALUES (1, 'FULANO')",
                  "INSERT INTO TCEPI_ORDENADOR (CODIGO, CODIGO_AG, UNIDADE) VALUES (1, 1, '')",
                  "INSERT INTO TCEPI_ORDENADOR (CODIGO, CODIGO_AG, UNIDADE) VALUES (2, 1, '02001')",
                  "INSERT INTO TCEPI_ORDENADOR (CODIGO, CODIGO_AG, UNIDADE) VALUES (3, 1, NULL)"});
    AcertaDadosAoIniciar(con);
    EXPECT_EQ((QStringList{"1|D1|JA", "2|D2|<null>"}), despesa());
    EXPECT_EQ((QStringList{"1|<null>|R1", "2|<null>|R2"}), receita());
    EXPECT_EQ((QStringList{"1|<null>", "2|02001", "3|<null>"}), ordenadores());
    EXPECT_FALSE(con.InTransaction());

    // Once the revenue has court codes, a later start leaves it alone.
    executa(con, {"UPDATE RECDIS SET BALCO_TCE = 'NOVO' WHERE FICHA = 1",
                  "UPDATE TCEPI_ORDENADOR SET UNIDADE = '' WHERE CODIGO = 2"});
    AcertaDadosAoIniciar(con);
    EXPECT_EQ((QStringList{"1|D1|JA", "2|D2|<null>"}), despesa());
    EXPECT_EQ((QStringList{"1|NOVO|R1", "2|<null>|R2"}), receita());
    EXPECT_EQ((QStringList{"1|<null>", "2|<null>", "3|<null>"}), ordenadores());
}

TEST_F(AcertosIniciais, EmptyTablesAreLeftEmpty)
{
    AcertaDadosAoIniciar(con);
    EXPECT_TRUE(despesa().isEmpty());
    EXPECT_TRUE(receita().isEmpty());
    EXPECT_TRUE(ordenadores().isEmpty());
    EXPECT_FALSE(con.InTransaction());
}

// A table whose codes cannot all leave their old column keeps them there: the
// copy to the new column is undone with it, and the error reaches the caller.
TEST_F(AcertosIniciais, TheMoveOfATablesCodesIsWholeOrNotAtAll)
{
    executa(con, {"INSERT INTO DESDIS (FICHA, BALCO_TCE) VALUES (1, 'D1')",
                  "INSERT INTO RECDIS (FICHA, BALCO_TCE) VALUES (1, 'R1')",
                  "CREATE EXCEPTION E_TESTE_RECDIS 'recusado'",
                  "CREATE TRIGGER T_TESTE_RECDIS FOR RECDIS BEFORE UPDATE AS BEGIN "
                  "IF (NEW.BALCO_TCE IS NULL) THEN EXCEPTION E_TESTE_RECDIS; END"});
    EXPECT_THROW(AcertaDadosAoIniciar(con), ErroBanco);
    EXPECT_EQ(QStringList{"1|<null>|D1"}, despesa());   // the table before it moved
    EXPECT_EQ(QStringList{"1|R1|<null>"}, receita());
    EXPECT_FALSE(con.InTransaction());
}

// A step that fails stops the rest.
TEST_F(AcertosIniciais, AnErrorStopsTheRemainingSteps)
{
    executa(con, {"INSERT INTO RECDIS (FICHA, BALCO_TCE) VALUES (1, 'R1')", "DROP TABLE TCEPI_ORDENADOR"});
    try {
        AcertaDadosAoIniciar(con);
        ADD_FAILURE() << "no error";
    } catch (const ErroBanco& e) {
        EXPECT_TRUE(e.mensagem().contains("TCEPI_ORDENADOR")) << e.mensagem().toStdString();
    }
    EXPECT_EQ(QStringList{"1|R1|<null>"}, receita());
    EXPECT_FALSE(con.InTransaction());
}

} // namespace
