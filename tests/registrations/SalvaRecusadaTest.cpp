// A save that the database refuses, in each of the four registration forms.
#include "CadastroTeste.h"

#include "registrations/UAgPolitico.h"
#include "registrations/UAgPoliticoGestorUnidade.h"
#include "registrations/UAgPoliticoOrdenador.h"
#include "registrations/UTecnicoResponsavel.h"

using namespace vivez;
using namespace vivez::teste;

namespace {

using Campos = QList<QPair<QString, QString>>;

// Runs one scenario per registration form. The database is given CHECK constraints that refuse
// 'XX' in one column of each table, and the form is filled and saved. The test then expects a
// single error naming the constraint, an unchanged row count, and a form still in edit mode, so
// that the corrected value saves as exactly one new row.
TEST_F(CadastroTeste, ASaveTheDatabaseRefusesIsShownAndNothingIsCommitted)
{
    // Each case pairs a table with a factory for its form, the fields typed before saving, and one
    // field given first a refused and then an accepted value. The gestor and ordenador cases type
    // the same fields and differ only in table and form.
    const struct {
        const char* tabela;
        std::function<TFrmCadastro*()> cria;
        Campos campos;
        QPair<QString, QString> recusado; // the field whose value the database refuses
        QPair<QString, QString> aceito;   // its value accepted
    } casos[] = {
        {"TCEPI_AGENTEPOLITICO", [] { return new TFrmAgPolitico(sessaoDoModulo()); },
         {{"edDATA", "01/01/2013"}, {"edCPF", "52998224725"}, {"edRG", "123"}, {"edORGAO", "SDS"}, {"edNOME", "ANA"},
          {"edMUNICIPIO", "RECIFE"}, {"edEMAIL", "a@b.c"}, {"cbTIPO", "PREFEITO"}},
         {"edUF", "XX"}, {"edUF", "PE"}},
        {"TCEPI_RESPOSANVEL", [] { return new TFrmTecnicoResponsavel(sessaoDoModulo()); },
         {{"edCPF", "52998224725"}, {"edNOME", "ANA"}, {"edEMAIL", "a@b.c"}, {"edMUNICIPIO", "RECIFE"},
          {"cbTIPO", "Contador"}},
         {"edESTADO", "XX"}, {"edESTADO", "PE"}},
        {"TCEPI_GESTOR", [] { return new TFrmAgPoliticoGestorUnidade(sessaoDoModulo()); },
         {{"edCODIGO_AG", "1"}, {"edDTINI", "01/01/2013"}}, {"edUNIDADE", "XX"}, {"edUNIDADE", "02001"}},
        {"TCEPI_ORDENADOR", [] { return new TFrmAgPoliticoOrdenador(sessaoDoModulo()); },
         {{"edCODIGO_AG", "1"}, {"edDTINI", "01/01/2013"}}, {"edUNIDADE", "XX"}, {"edUNIDADE", "02001"}},
    };
    // Both units 'XX' and '02001' exist, and agent 1 is the CODIGO_AG that the gestor and
    // ordenador cases type. Each CK_TESTE_ constraint refuses 'XX' in the one column its case
    // fills with that value first.
    executa({"INSERT INTO TABUNIDADE (CODLO, NOME, PODER) VALUES ('XX', 'UNIDADE RECUSADA', 1)",
             "INSERT INTO TABUNIDADE (CODLO, NOME, PODER) VALUES ('02001', 'SECRETARIA', 2)",
             "INSERT INTO TCEPI_AGENTEPOLITICO (CODIGO, NOME) VALUES (1, 'MARIA')",
             "ALTER TABLE TCEPI_AGENTEPOLITICO ADD CONSTRAINT CK_TESTE_AGENTE CHECK (UF <> 'XX')",
             "ALTER TABLE TCEPI_RESPOSANVEL ADD CONSTRAINT CK_TESTE_RESPO CHECK (ESTADO <> 'XX')",
             "ALTER TABLE TCEPI_GESTOR ADD CONSTRAINT CK_TESTE_GESTOR CHECK (UNIDADE <> 'XX')",
             "ALTER TABLE TCEPI_ORDENADOR ADD CONSTRAINT CK_TESTE_ORDENADOR CHECK (UNIDADE <> 'XX')"});
    // The module is opened once, after the constraints are in place, and every form below is built
    // on its session through sessaoDoModulo.
    abreModulo();
    for (const auto& c : casos) {
        // Labels any failure inside the loop with the table of the current case.
        SCOPED_TRACE(c.tabela);
        const QString conta = QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(c.tabela));
        // The count is kept as the query's text rows, so it can be compared whole after the
        // refusal and, read as an int, raised by one at the end.
        const QStringList antes = linhas(conta);
        std::unique_ptr<TFrmCadastro> f(c.cria());
        f->show();
        // Puts the form into insert mode before any field is typed.
        clica(f.get(), "btnInserir");
        for (const auto& [campo, valor] : c.campos)
            preenche(f.get(), campo, valor);
        preenche(f.get(), c.recusado.first, c.recusado.second);
        // Drops messages recorded while filling, so only those raised by the save are counted.
        gravador.limpa();
        clica(f.get(), "btnOk");
        // Exactly one message; on failure every recorded text is printed to show what was shown
        // instead.
        ASSERT_EQ(1, gravador.mostradas().size()) << gravador.textos().join('\n').toStdString();
        EXPECT_EQ(QStringLiteral("Erro"), gravador.mostradas()[0].titulo);
        EXPECT_TRUE(gravador.mostradas()[0].texto.startsWith("Ocorreram Problemas...\n"));
        // The message must carry the database's constraint name, and all four constraints begin
        // with CK_TESTE_.
        EXPECT_TRUE(gravador.mostradas()[0].texto.contains("CK_TESTE_")) << gravador.mostradas()[0].texto.toStdString();
        // An equal count means the refused row was not committed.
        EXPECT_EQ(antes, linhas(conta));
        // The failed save must not leave the record active while the connection is still inside a
        // transaction.
        EXPECT_FALSE(f->registro().Active() && dm->Conexao->InTransaction());
        // Still editing what was typed: corrected, it is saved.
        EXPECT_TRUE(f->emEdicao());
        // The dataset stays in Edit with the typed values, so only the refused field is retyped
        // below.
        EXPECT_EQ(DataSetState::Edit, f->registro().State());
        gravador.limpa();
        preenche(f.get(), c.aceito.first, c.aceito.second);
        clica(f.get(), "btnOk");
        EXPECT_TRUE(gravador.mostradas().isEmpty()) << gravador.textos().join('\n').toStdString();
        EXPECT_FALSE(f->emEdicao());
        // Exactly one row more than before; a count of 0 before must read "1" after.
        EXPECT_EQ(QStringList{QString::number(antes.value(0).toInt() + 1)}, linhas(conta));
    }
}

} // namespace
