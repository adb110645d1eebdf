/*
 * Tests the generic lookup form TfrmCosulta and the entity search TFrmPesquisaEmpresa against a
 * test database seeded with three entities. Searches type text into the edit, click the search
 * button and read back the names in the dataset. Modal runs use AoMostrar to act on the form once
 * it is shown, and MostraFormModal's result tells ok from cancel.
 */
#include "common/AoMostrar.h"
#include "common/BancoTeste.h"
#include "common/ComandosBanco.h"
#include "platform/ClientDataSet.h"
#include "platform/Mensagens.h"
#include "ui/LocalizaEmpresa.h"
#include "ui/UConsulta.h"
#include "ui/UFundo.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <gtest/gtest.h>

using namespace vivez;
using vivez::teste::AoMostrar;

namespace {

class Consultas : public TesteComBanco {
protected:
    void SetUp() override
    {
        db = banco.contabil();
        // Rows are inserted out of EMPRESA order, with a quote in one name and a null CODAUDESP,
        // so that ordering, quoting and nulls can all be seen in the results.
        for (const char* sql : {"insert into TABEMPRESA (EMPRESA, NOME, TIPO, CODAUDESP) values (2, 'CÂMARA MUNICIPAL', '2', 2001)",
                                "insert into TABEMPRESA (EMPRESA, NOME, TIPO, CODAUDESP) values (1, 'PREFEITURA MUNICIPAL', '1', 1001)",
                                "insert into TABEMPRESA (EMPRESA, NOME, TIPO, CODAUDESP) values (3, 'FUNDO D''ÁGUA', '3', null)"})
            teste::executa(db, sql);
    }

    static QStringList nomes(ClientDataSet& cds)
    {
        QStringList r;
        // Walks from the first record to Eof, so the dataset's cursor is left past the last
        // record.
        for (cds.First(); !cds.Eof(); cds.Next())
            r << cds.FieldByName("NOME").AsString();
        return r;
    }

    BancoFirebird db;
};

} // namespace

TEST_F(Consultas, LookupSearchIsABoundValue)
{
    TfrmCosulta c(db);
    c.setWindowTitle("Consulta de Entidades");
    c.filtro = "select EMPRESA, NOME from TABEMPRESA";
    // `campo` is the condition the typed text is searched with; `filtro` is the base SQL it is
    // added to.
    c.campo = " where upper(NOME) like";
    c.sql.SetCommandText(c.filtro);
    c.show();
    EXPECT_EQ(3, c.cds.RecordCount());

    struct Caso {
        QString texto;
        QStringList esperados;
    };
    // The two injection texts must find nothing and must leave the table as it was, which the row
    // count at the end checks.
    const Caso casos[] = {
        {"munic", {"CÂMARA MUNICIPAL", "PREFEITURA MUNICIPAL"}},   // lower case finds upper case
        {"d'água", {"FUNDO D'ÁGUA"}},                              // a quote is just a character
        {"' or '1'='1", {}},
        {"'; delete from TABEMPRESA; --", {}},
        {"", {"CÂMARA MUNICIPAL", "PREFEITURA MUNICIPAL", "FUNDO D'ÁGUA"}},   // empty: the base SQL
    };
    GravadorMensagens g;
    for (const Caso& k : casos) {
        c.ED->setText(k.texto);
        c.btnPesquisar->click();
        QStringList achados = nomes(c.cds);
        // The base query has no order by, so both lists are sorted before they are compared.
        achados.sort();
        QStringList esperados = k.esperados;
        esperados.sort();
        EXPECT_EQ(esperados, achados) << k.texto.toStdString();
    }
    // GravadorMensagens records every message box shown while it lives; none may appear during the
    // searches.
    EXPECT_TRUE(g.mostradas().isEmpty()) << g.textos().join("; ").toStdString();
    EXPECT_EQ(3, teste::valor(db, "select count(*) from TABEMPRESA").toInt());
}

TEST_F(Consultas, LookupReturnsTheChosenRowOnOk)
{
    TfrmCosulta c(db);
    c.filtro = "select EMPRESA, NOME from TABEMPRESA order by EMPRESA";
    c.sql.SetCommandText(c.filtro);
    // Runs once the form is shown modally: it moves to EMPRESA 2 and double-clicks the grid's
    // current row, which must close the form with mrOk.
    AoMostrar escolhe(&c, [&c] {
        c.cds.Locate("EMPRESA", 2);
        c.DBGrid1->doubleClicked(c.DBGrid1->currentIndex());
    });
    EXPECT_EQ(mrOk, MostraFormModal(&c));
    // After the form closes, the dataset still sits on the row that was chosen.
    EXPECT_EQ("CÂMARA MUNICIPAL", c.cds.FieldByName("NOME").AsString());
}

TEST_F(Consultas, EntityLookupListsTheEntitiesInOrder)
{
    TFrmPesquisaEmpresa p(db);
    EXPECT_EQ("Pesquisa de Empresas", p.windowTitle());
    AoMostrar escolhe(&p, [&p] {
        p.cdsLocEmpresa.Last();
        p.btnOk->click();
    });
    EXPECT_EQ(mrOk, MostraFormModal(&p));
    // The list comes in EMPRESA order (1, 2, 3), not in the order the rows were inserted.
    EXPECT_EQ(QStringList({"PREFEITURA MUNICIPAL", "CÂMARA MUNICIPAL", "FUNDO D'ÁGUA"}), nomes(p.cdsLocEmpresa));
    p.cdsLocEmpresa.Last();
    EXPECT_EQ(3, p.cdsLocEmpresa.FieldByName("EMPRESA").AsInteger());
    // Entity 3 was inserted with a null CODAUDESP, and the value reads as null rather than 0.
    EXPECT_TRUE(p.cdsLocEmpresa.FieldByName("CODAUDESP").IsNull());
    p.cdsLocEmpresa.First();
    EXPECT_EQ(1001, p.cdsLocEmpresa.FieldByName("CODAUDESP").AsInteger());
    // The third grid column is headed "SAGRES".
    EXPECT_EQ("SAGRES", p.DBGrid1->model()->headerData(2, Qt::Horizontal).toString());
}

TEST_F(Consultas, EntityLookupLeftWithVoltarOrEscIsCancelled)
{
    // Both ways out, the Voltar button and reject(), must give mrCancel.
    for (bool esc : {false, true}) {
        TFrmPesquisaEmpresa p(db);
        AoMostrar sai(&p, [&p, esc] {
            if (esc)
                p.reject();
            else
                p.btnVoltar->click();
        });
        EXPECT_EQ(mrCancel, MostraFormModal(&p)) << esc;
    }
}
