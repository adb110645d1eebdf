// The selection of the action file.
#include "common/BancoTeste.h"
#include "data/Conexao.h"
#include "sagres/GeradorSagres.h"

#include <gtest/gtest.h>

using namespace vivez;

namespace {

// Every row of a selection, in order, one text per row.
QStringList linhas(Conexao& con, const SelecaoSagres& s)
{
    QStringList r;
    Consulta q(&con);
    q.setSQL(s.sql);
    for (Parametro& p : q.Params())
        p.setValue(s.parametros.value(p.nome));
    q.Open();
    for (q.First(); !q.Eof(); q.Next()) {
        QStringList campos;
        for (int i = 0; i < q.FieldCount(); ++i)
            campos << (q.Fields(i).IsNull() ? QStringLiteral("<null>") : q.Fields(i).AsString());
        r << campos.join(QLatin1Char('|'));
    }
    return r;
}

class AcoesSagres : public TesteComBanco {};

} // namespace

TEST_F(AcoesSagres, ActionsAreSelectedOnceEachInTheOrderTheBudgetLinesJoinGave)
{
    // The action file once read the actions joined with their budget lines,
    // the repeats taken out by DISTINCT; the selection without the join must
    // give the same rows in the same order.
    Conexao con{"sagres-acoes"};
    con.setDatabaseName(BancoTeste::conexao(banco.caminhoContabil()));
    for (int i = 0; i < 60; ++i) {
        const QString projativ = QString::number(i % 2 ? 1000 + i : 2000 + (59 - i));
        const QString nome = i % 7 == 0 ? QStringLiteral("NULL") : QStringLiteral("'AÇÃO %1'").arg(i % 11);
        const QString tipo = QString::number(1 + i % 4);
        const QString dia = QStringLiteral("2013-%1-01").arg(i % 3 ? 3 : 1);
        con.Executa(QStringLiteral("INSERT INTO TABPROJATIV (PROJATIV, NOME, TIPO, DT_INSERIR) VALUES ('%1', %2, '%3', '%4')")
                        .arg(projativ, nome, tipo, dia));
        // Up to three budget lines per action; some actions have none.
        for (int u = 0; u < i % 4; ++u)
            con.Executa(QStringLiteral("INSERT INTO DESORC (CODLO, PROJATIV, EMPRESA, VALOR) VALUES ('0200%1', '%2', 1, 10)")
                            .arg(u)
                            .arg(projativ));
    }
    const QString tipoAcao = QStringLiteral(
        "CASE WHEN TABPROJATIV.TIPO = '1' THEN '1' WHEN TABPROJATIV.TIPO = '2' THEN '2' ELSE '9' END");
    for (const int mes : {1, 3}) {
        SCOPED_TRACE(mes);
        ContextoSagres ctx;
        ctx.conexao = &con;
        ctx.definePeriodo(mes, QStringLiteral("2013"));
        QString comJuncao = QStringLiteral(
            "SELECT DISTINCT TABPROJATIV.PROJATIV, TABPROJATIV.NOME, %1 AS TIPO_ACAO "
            "FROM TABPROJATIV LEFT JOIN DESORC ON DESORC.PROJATIV = TABPROJATIV.PROJATIV ").arg(tipoAcao);
        if (mes != 1)
            comJuncao += QStringLiteral(" WHERE (TABPROJATIV.DT_INSERIR >= %1 AND TABPROJATIV.DT_INSERIR <= %2)")
                             .arg(ctx.sDtIni, ctx.sDtFim);
        const QList<SelecaoSagres> selecoes = GeradorSagres(ctx).selecoes(4);
        ASSERT_EQ(1, selecoes.size());
        const QStringList esperado = linhas(con, SelecaoSagres{comJuncao, {}});
        EXPECT_EQ(mes == 1 ? 60 : 40, esperado.size());
        EXPECT_EQ(esperado, linhas(con, selecoes.front()));
    }
}
