/*
 * Checks how database failures become message boxes. TrataErroBanco takes a text and a cause,
 * which is given directly, carried by an exception, or derived by CausaStatusFirebird from a
 * Firebird status vector. GravadorMensagens records each box as its title, " | " and its text,
 * together with its icon. The fixture swaps the program-ending hook for a counter so each test can
 * assert that no failure ends the program. ManutencaoTest adds a ProgramaTeste folder so the
 * maintenance check has a year's database to read.
 */
#include <QFile>
#include <gtest/gtest.h>

#include "ProgramaTeste.h"
#include "data/Conexao.h"
#include "data/Encerramento.h"
#include "data/TrataErro.h"
#include "platform/ClientDataSetErro.h"
#include "platform/Mensagens.h"

#include <ibase.h>
#include <stdexcept>
#include <vector>

using namespace vivez;

namespace {

// Heading of the foreign-key box. The constraint name that ExtraiAteAspas cuts out is appended
// after the colon, so "FK_X" in the engine text yields this text + "\nFK_X\"".
const QString Fk = QString::fromUtf8(
    "Erro | Atenção!!! \n\nExistem Registros que dependem do Registro que você está tentando alterar ou "
    "excluir...\nA Operação será cancelada.\n\n Erro de chave estrangeira:");
// Heading of the key-violation box. Both the primary/unique constraint case and the unique index
// case append the engine's whole text in upper case after it.
const QString Pk = QString::fromUtf8(
    "Erro | Atenção!!! \n\nViolação de Chave Primária! Registro já Existe...\n\nA Operação será cancelada.\n");
// The whole required-field box. Nothing from the failing text is appended.
const QString Obrigatorio = QString::fromUtf8(
    "Erro | Atenção!!! \n\nCampo de Preencimento Obrigatório!!!\n\nFavor Informar um Valor");
// Prefix of the general box. Any cause without its own box shows this followed by the failing text
// unchanged.
const QString Geral = QString::fromUtf8("Erro | Ocorreram Problemas...\n");
// (built when used: the sentence is a constant of another unit)
QString conflito()
{
    // Warning boxes are titled "Atenção" where error boxes are titled "Erro". This one is expected
    // for deadlocks and update conflicts.
    return QString::fromUtf8("Atenção | ") + TextoConflitoGravacao;
}
QString emUso()
{
    // Expected for lock conflicts and lock time-outs. Those describe a row still held, not one
    // already changed.
    return QString::fromUtf8("Atenção | ") + TextoRegistroEmUso;
}

// A Firebird status vector carries each isc_arg_string argument as a pointer stored in an
// ISC_STATUS slot. The literals passed here live for the whole program, so the pointers stay valid
// while the vector is read.
ISC_STATUS texto(const char* s)
{
    return reinterpret_cast<ISC_STATUS>(s);
}

class TrataErroTest : public ::testing::Test {
protected:
    // Counts calls to the program-ending hook instead of ending the test run.
    void SetUp() override
    {
        defineEncerramento([this] { ++encerramentos; });
    }
    // Resets the hook to empty because the lambda captures this. A later call after the fixture is
    // destroyed would otherwise reach a dead object.
    void TearDown() override { defineEncerramento({}); }

    // Collects the boxes shown. It is cleared between calls so each expectation sees only the
    // boxes of one call.
    GravadorMensagens gravador;
    int encerramentos = 0;
};

// Failures of a statement as the engine reports them (its status vector),
// their text as the engine words it, and the boxes their cause shows. The
// constraint's name comes from the text. Nothing ends the program.
TEST_F(TrataErroTest, TheEnginesCodesChooseTheBox)
{
    // One engine failure. status is the vector as the client library fills it, mensagem is the
    // text TextoStatusFirebird must build from it, and caixas are the boxes expected.
    struct Caso {
        const char* nome;
        std::vector<ISC_STATUS> status;
        QString mensagem;   // as the engine words it
        QStringList caixas;
    };
    const QString fk = "violation of FOREIGN KEY constraint \"FK_X\" on table \"T\"\n"
                       "Foreign key reference target does not exist";
    const QString integ = "violation of FOREIGN KEY constraint \"INTEG_7\" on table \"T\"\n"
                          "Foreign key references are present for the record";
    const QString pk = "violation of PRIMARY or UNIQUE KEY constraint \"PK_T\" on table \"T\"";
    const QString dup = "attempt to store duplicate value (visible to active transactions) in unique index \"UQ_T\"";
    const QString anulado = "Operation violates CHECK constraint VALOR_MENOR_ANULADO on view or table T";
    const QString coluna = "Dynamic SQL Error\nSQL error code = -206\nColumn unknown\nXX\nAt line 1, column 8";
    // The required-column case differs from the domain case only in the value argument. "*** null
    // ***" gives the required-field box, while "-1" gives the general box. Likewise only the check
    // constraint named VALOR_MENOR_ANULADO gets its own box.
    const Caso casos[] = {
        {"update conflict (a transaction that waited)",
         {isc_arg_gds, isc_deadlock, isc_arg_gds, isc_update_conflict, isc_arg_gds, isc_concurrent_transaction,
          isc_arg_number, 1234, isc_arg_end},
         "deadlock\nupdate conflicts with concurrent update\nconcurrent transaction number is 1234",
         {conflito()}},
        {"deadlock", {isc_arg_gds, isc_deadlock, isc_arg_end}, "deadlock", {conflito()}},
        {"lock conflict (a transaction that does not wait)",
         {isc_arg_gds, isc_lock_conflict, isc_arg_gds, isc_concurrent_transaction, isc_arg_number, 1234,
          isc_arg_end},
         "lock conflict on no wait transaction\nconcurrent transaction number is 1234", {emUso()}},
        {"lock time-out",
         {isc_arg_gds, isc_lock_timeout, isc_arg_gds, isc_concurrent_transaction, isc_arg_number, 1234,
          isc_arg_end},
         "lock time-out on wait transaction\nconcurrent transaction number is 1234", {emUso()}},
        {"foreign key",
         {isc_arg_gds, isc_foreign_key, isc_arg_string, texto("FK_X"), isc_arg_string, texto("T"), isc_arg_gds,
          isc_foreign_key_target_doesnt_exist, isc_arg_end},
         fk, {Fk + "\nFK_X\""}},
        {"foreign key of a name the engine gave",
         {isc_arg_gds, isc_foreign_key, isc_arg_string, texto("INTEG_7"), isc_arg_string, texto("T"), isc_arg_gds,
          isc_foreign_key_references_present, isc_arg_end},
         integ, {Fk + "\nINTEG_7\""}},
        {"primary key",
         {isc_arg_gds, isc_unique_key_violation, isc_arg_string, texto("PK_T"), isc_arg_string, texto("T"),
          isc_arg_end},
         pk, {Pk + pk.toUpper()}},
        {"unique index", {isc_arg_gds, isc_no_dup, isc_arg_string, texto("UQ_T"), isc_arg_end}, dup,
         {Pk + dup.toUpper()}},
        {"value check",
         {isc_arg_gds, isc_check_constraint, isc_arg_string, texto("VALOR_MENOR_ANULADO"), isc_arg_string,
          texto("T"), isc_arg_end},
         anulado,
         {QString::fromUtf8("Erro | Atenção!!! \n\nErro de checagem! Com essa alteração o valor poderá ficar "
                            "negativo devido já existir uma anulação! \nA Operação será cancelada.\n\n Checagem:"
                            "\nVALOR_MENOR_ANULADO on view or table T")}},
        {"another check",
         {isc_arg_gds, isc_check_constraint, isc_arg_string, texto("CK_T"), isc_arg_string, texto("T"),
          isc_arg_end},
         "Operation violates CHECK constraint CK_T on view or table T",
         {Geral + "Operation violates CHECK constraint CK_T on view or table T"}},
        {"required column",
         {isc_arg_gds, isc_not_valid, isc_arg_string, texto("\"T\".\"NOME\""), isc_arg_string,
          texto("*** null ***"), isc_arg_end},
         "validation error for column \"T\".\"NOME\", value \"*** null ***\"", {Obrigatorio}},
        {"a value a domain refuses",
         {isc_arg_gds, isc_not_valid, isc_arg_string, texto("\"T\".\"N\""), isc_arg_string, texto("-1"),
          isc_arg_end},
         "validation error for column \"T\".\"N\", value \"-1\"",
         {Geral + "validation error for column \"T\".\"N\", value \"-1\""}},
        {"unknown column",
         {isc_arg_gds, isc_dsql_error, isc_arg_gds, isc_sqlerr, isc_arg_number, -206, isc_arg_gds,
          isc_dsql_field_err, isc_arg_gds, isc_random, isc_arg_string, texto("XX"), isc_arg_gds,
          isc_dsql_line_col_error, isc_arg_number, 1, isc_arg_number, 8, isc_arg_end},
         coluna,
         {QString::fromUtf8("Erro | Atenção!!! \n\nCampo não encontrado na Tabela do Banco de Dados...\n"
                            "Efetuar Atualização do TABDEF...\n\nPode ser Necessário Atualizar o Banco do "
                            "Exercicio Anterior\n\nErro Campo Não Encontrado:")
          + coluna.toUpper()}},
        // The words of one cause in the text of another choose nothing.
        {"a trigger's exception that mentions others",
         {isc_arg_gds, isc_except, isc_arg_number, 3, isc_arg_gds, isc_random, isc_arg_string,
          texto("deadlock FK_Y must have a value"), isc_arg_end},
         "exception 3\ndeadlock FK_Y must have a value", {Geral + "exception 3\ndeadlock FK_Y must have a value"}},
    };
    // SCOPED_TRACE tags each failure with the case's name, because all cases share one test.
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // ASSERT rather than EXPECT. If the text differs, the box expectations below would be
        // comparing against a text the engine never gives.
        ASSERT_EQ(c.mensagem, TextoStatusFirebird(c.status.data()));
        gravador.limpa();
        // The cause comes from the vector's codes and not from the text. That is why the trigger
        // exception, whose text mentions "deadlock" and a foreign key, still gets the general box.
        TrataErroBanco(c.mensagem, CausaStatusFirebird(c.status.data(), true));
        EXPECT_EQ(c.caixas, gravador.textos());
        EXPECT_EQ(0, encerramentos);
    }
}

// The causes the program's own layers give: a required field the dataset
// found empty, a row another user changed since it was read, a lost
// connection; and an exception carries its cause to the translator.
TEST_F(TrataErroTest, TheProgramsOwnCausesAndThoseAnExceptionCarries)
{
    // The cause travels inside the exception object. The dataset's English text is not shown, only
    // the required-field box.
    TrataErroBanco(ErroDataSet("Field 'Nome' must have a value", CausaErroBanco::NaoNulo));
    EXPECT_EQ(QStringList{Obrigatorio}, gravador.textos());
    gravador.limpa();
    TrataErroBanco(ErroBanco("violation of FOREIGN KEY constraint \"FK_A\" on table \"T\"",
                             CausaErroBanco::ChaveEstrangeira));
    EXPECT_EQ(QStringList{Fk + "\nFK_A\""}, gravador.textos());
    gravador.limpa();
    // Only the first text reaches the box. The third argument, "Error reading data", appears
    // nowhere in what is shown.
    TrataErroBanco(ErroBanco(TextoConexaoPerdida, CausaErroBanco::ConexaoPerdida, "Error reading data"));
    EXPECT_EQ(QStringList{Geral + TextoConexaoPerdida}, gravador.textos());
    gravador.limpa();
    TrataErroBanco("Record not found or changed by another user", CausaErroBanco::AlteradoPorOutro);
    EXPECT_EQ(QStringList{QString::fromUtf8("Erro | Atenção!!! \n\nO registro foi alterado ou excluído por outro "
                                            "usuário depois que você o abriu.\nSuas alterações não foram gravadas: "
                                            "elas continuam na tela sobre os dados atuais.\nConfira e grave novamente.")},
              gravador.textos());
    gravador.limpa();
    // A plain standard exception has no cause, so even a required-field text ends in the general
    // box with what() appended.
    TrataErroBanco(std::runtime_error("Field 'Nome' must have a value"));
    EXPECT_EQ(QStringList{Geral + "Field 'Nome' must have a value"}, gravador.textos());
    // A row waited for its time whose holder this user cannot see: a
    // warning true whether it is still held or was changed.
    gravador.limpa();
    // The caller chose EmUsoOuAlterado, so the conflict text is not shown. Exactly one box
    // appears, a warning with its own sentence.
    TrataErroBanco(ErroBanco("deadlock\nupdate conflicts with concurrent update\nconcurrent transaction number is 7",
                             CausaErroBanco::EmUsoOuAlterado));
    ASSERT_EQ(1, gravador.mostradas().size());
    EXPECT_EQ(IconeMensagem::Aviso, gravador.mostradas()[0].icone);
    EXPECT_EQ(QStringList{QString::fromUtf8("Atenção | ") + TextoRegistroEmUsoOuAlterado}, gravador.textos());
}

TEST_F(TrataErroTest, TheConflictSentenceIsAWarningAndTheOthersErrors)
{
    // Deadlock and lock time-out are warnings, while a foreign key is an error. None of them calls
    // the ending hook.
    TrataErroBanco("deadlock", CausaErroBanco::Deadlock);
    ASSERT_EQ(1, gravador.mostradas().size());
    EXPECT_EQ(IconeMensagem::Aviso, gravador.mostradas()[0].icone);
    gravador.limpa();
    TrataErroBanco("lock time-out on wait transaction", CausaErroBanco::TempoBloqueio);
    ASSERT_EQ(1, gravador.mostradas().size());
    EXPECT_EQ(IconeMensagem::Aviso, gravador.mostradas()[0].icone);
    gravador.limpa();
    TrataErroBanco("FK_A\"", CausaErroBanco::ChaveEstrangeira);
    ASSERT_EQ(1, gravador.mostradas().size());
    EXPECT_EQ(IconeMensagem::Erro, gravador.mostradas()[0].icone);
    EXPECT_EQ(0, encerramentos);
}

TEST(ExtraiAteAspas, CutsUpToTheFirstQuoteAtOrAfterThePosition)
{
    struct Caso { int posicao; const char* mensagem; const char* esperado; };
    // Positions count from 1: 5 lands on 'F' of "ab \"FK_X\" c" and gives "FK_X\"", keeping the
    // closing quote. Position 4 lands on the opening quote itself and gives just "\"". Without a
    // closing quote the rest is taken, so 11 gives "c". Past the end, or at 0, only the leading
    // newline is returned.
    const Caso casos[] = {
        {4, "ab \"FK_X\" c", "\n\""},
        {5, "ab \"FK_X\" c", "\nFK_X\""},
        {5, "ab \"FK_X c", "\nFK_X c"},
        {11, "ab \"FK_X\" c", "\nc"},
        {12, "ab \"FK_X\" c", "\n"},
        {0, "abc", "\n"},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(QString(c.esperado), ExtraiAteAspas(c.posicao, c.mensagem)) << c.posicao << c.mensagem;
}

// The maintenance check reads the client record of the year's database.
class ManutencaoTest : public TrataErroTest {
protected:
    // Inserts the client row the maintenance check reads, using a connection of its own to the
    // year's database. An empty flag is bound as a NULL BLOQBANCO rather than an empty string.
    void bloqueio(const QString& flag)
    {
        Conexao c("prepara");
        c.setDatabaseName(BancoTeste::conexao(programa.atual()));
        // MEXER 2013 matches the year of ProgramaTeste's default options, so atual() is
        // ARQ2013/VURN2013.FDB.
        c.Executa("INSERT INTO CADCLI (EMPRESA, MEXER, BLOQBANCO, BLOQNOME, BLOQMSG) VALUES (1, 2013, :F, 'ANA', 'backup')",
                  {{"F", flag.isEmpty() ? QVariant() : QVariant(flag)}});
    }
    // Built with default options, which give year 2013 with the PCASP database and no previous
    // year.
    teste::ProgramaTeste programa;
};

TEST_F(ManutencaoTest, BlockedDatabaseShowsWhoBlockedIt)
{
    // With BLOQBANCO "S", the box names the user and the note from the row, BLOQNOME and BLOQMSG.
    // The engine's text follows after "Erro:".
    bloqueio("S");
    const QString m = QString::fromUtf8("exception 1 - Operação não permitida, banco de dados bloqueado!");
    TrataErroBanco(m, CausaErroBanco::Outra);
    EXPECT_EQ(QStringList{QString::fromUtf8("Erro | Atenção!!! \n\nOperação não permitida, banco de dados bloqueado "
                                            "para manutenção!\n\nA Operação será cancelada.\n\nUsuário responsável "
                                            "pelo bloqueio: ANA\nMensagem do usuário: backup\n\nErro:")
                          + m},
              gravador.textos());
}

TEST_F(ManutencaoTest, NotBlockedShowsTheMessageAloneAndUnreachableShowsTheGeneralBox)
{
    // With a NULL flag, the box is just the title and the text, without the general prefix.
    bloqueio(QString());
    const QString m = QString::fromUtf8("Falha catastrófica");
    TrataErroBanco(m, CausaErroBanco::Outra);
    EXPECT_EQ(QStringList{"Erro | " + m}, gravador.textos());

    gravador.limpa();
    // With the database file gone the check cannot read the row. The same text then falls back to
    // the general box.
    QFile::remove(programa.atual());
    TrataErroBanco(m, CausaErroBanco::Outra);
    EXPECT_EQ(QStringList{Geral + m}, gravador.textos());
}

} // namespace
