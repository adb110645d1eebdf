// The row reader of the SAGRES files: rows in the selection's order, with
// their number known before the first row.
#include "common/BancoTeste.h"
#include "data/Conexao.h"
#include "sagres/LeitorSagres.h"

#include <gtest/gtest.h>

using namespace vivez;

namespace {

class LeitorSagresTeste : public TesteComBanco {
protected:
    void SetUp() override
    {
        TesteComBanco::SetUp();
        con.setDatabaseName(BancoTeste::conexao(banco.caminhoContabil()));
        // Inserted out of order, so that only ORDER BY gives the order.
        for (const char* nome : {"CAMPO", "AREIA", "MORRO", "BREJO", "SERRA"})
            con.Executa(QStringLiteral("INSERT INTO TABPROJATIV (PROJATIV, NOME, TIPO) VALUES ('%1', '%2', '1')")
                            .arg(QString::number(1000 + int(nome[0])), QLatin1String(nome)));
    }

    // Count first, as the files do, then every row's NOME.
    std::pair<int, QStringList> le(const QString& sql, QVariantMap parametros = {})
    {
        LeitorSagres l(&con, SelecaoSagres{sql, parametros});
        const int n = l.quantidade();
        QStringList nomes;
        while (l.proxima())
            nomes << l.texto("NOME");
        return {n, nomes};
    }

    Conexao con{"leitor-sagres"};
};

} // namespace

TEST_F(LeitorSagresTeste, RowsComeInTheSelectionsOrderAndAreCountedBeforeTheFirst)
{
    struct Caso {
        const char* sql;
        QStringList esperado;
    } casos[] = {
        {"SELECT NOME FROM TABPROJATIV ORDER BY NOME DESC",
         {"SERRA", "MORRO", "CAMPO", "BREJO", "AREIA"}},
        {"SELECT NOME FROM TABPROJATIV WHERE NOME < 'C' UNION SELECT NOME FROM TABPROJATIV WHERE NOME > 'M' "
         "ORDER BY 1",
         {"AREIA", "BREJO", "MORRO", "SERRA"}},
        {"SELECT NOME FROM TABPROJATIV WHERE NOME STARTING WITH :INICIO ORDER BY NOME", {"CAMPO"}},
        {"SELECT NOME FROM TABPROJATIV WHERE NOME = 'NENHUM'", {}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.sql);
        const auto [n, nomes] = le(QLatin1String(c.sql), {{QStringLiteral("INICIO"), QStringLiteral("CA")}});
        EXPECT_EQ(c.esperado.size(), n);
        EXPECT_EQ(c.esperado, nomes);
    }
}

TEST_F(LeitorSagresTeste, ASelectionThatCannotBeCountedIsStillReadWhole)
{
    // A column without a name cannot be wrapped for the count: the rows are
    // read all the same, with no count for the progress.
    LeitorSagres l(&con, SelecaoSagres{QStringLiteral("SELECT NOME, 'X' || NOME FROM TABPROJATIV ORDER BY NOME"), {}});
    EXPECT_EQ(0, l.quantidade());
    QStringList nomes;
    while (l.proxima())
        nomes << l.texto("NOME");
    EXPECT_EQ((QStringList{"AREIA", "BREJO", "CAMPO", "MORRO", "SERRA"}), nomes);
}
