#include <QFile>
#include <gtest/gtest.h>

#include "ProgramaTeste.h"
#include "data/Conexao.h"
#include "data/Encerramento.h"
#include "data/TrataErro.h"
#include "platform/Mensagens.h"

using namespace vivez;

namespace {

const QString Fk = QString::fromUtf8(
    "Erro | Atenção!!! \n\nExistem Registros que dependem do Registro que você está tentando alterar ou "
    "excluir...\nA Operação será cancelada.\n\n Erro de chave estrangeira:");
const QString Pk = QString::fromUtf8(
    "Erro | Atenção!!! \n\nViolação de Chave Primária! Registro já Existe...\n\nA Operação será cancelada.\n");
const QString Obrigatorio = QString::fromUtf8(
    "Erro | Atenção!!! \n\nCampo de Preencimento Obrigatório!!!\n\nFavor Informar um Valor");
const QString Geral = QString::fromUtf8("Erro | Ocorreram Problemas...\n");
const QString Deadlock = QString::fromUtf8(
    "Atenção | Ocorreram Problemas e o sistema será finalizado!\n\nTente novamente! Se persistir o problema "
    "entre em contato com seu representante ou suporte técnico, informando o problema abaixo.\n\n"
    "Descrição do problema: \n");

class TrataErroTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        defineEncerramento([this] { ++encerramentos; });
    }
    void TearDown() override { defineEncerramento({}); }

    GravadorMensagens gravador;
    int encerramentos = 0;
};

TEST_F(TrataErroTest, EveryMatchingPatternShowsItsBoxInOrder)
{
    struct Caso {
        QString mensagem;
        QStringList caixas;
        int encerra;
    };
    const QString fk = "violation of FOREIGN KEY constraint \"FK_X\" on table \"T\"";
    const QString pk = "violation of PRIMARY or UNIQUE KEY constraint \"PK_T\" - attempt to store duplicate "
                       "value in unique index \"PK_T\"";
    const QString anulado = "exception 3 - \"VALOR_MENOR_ANULADO\" valor";
    const QString coluna = "Dynamic SQL Error - Column unknown - xx";
    const QString dl = "lock conflict on no wait transaction - deadlock - FK_Y";
    const Caso casos[] = {
        {fk, {Fk + "\nFK_X\""}, 0},
        {pk, {Pk + pk.toUpper()}, 0},  // both patterns, one box; only a-z are raised here
        {"Field 'CODIGO' must have a value - FK_Z", {Fk + "\nFK_Z", Obrigatorio}, 0},
        {anulado,
         {QString::fromUtf8("Erro | Atenção!!! \n\nErro de checagem! Com essa alteração o valor poderá ficar "
                            "negativo devido já existir uma anulação! \nA Operação será cancelada.\n\n Checagem:"
                            "\nVALOR_MENOR_ANULADO\"")},
         0},
        {coluna,
         {QString::fromUtf8("Erro | Atenção!!! \n\nCampo não encontrado na Tabela do Banco de Dados...\n"
                            "Efetuar Atualização do TABDEF...\n\nPode ser Necessário Atualizar o Banco do "
                            "Exercicio Anterior\n\nErro Campo Não Encontrado:DYNAMIC SQL ERROR - COLUMN UNKNOWN - XX")},
         0},
        {"something else", {Geral + "something else"}, 0},
        {dl, {Deadlock + dl, Fk + "\nFK_Y"}, 1},
    };
    for (const Caso& c : casos) {
        gravador.limpa();
        encerramentos = 0;
        TrataErroBanco(c.mensagem);
        EXPECT_EQ(c.caixas, gravador.textos()) << c.mensagem.toStdString();
        EXPECT_EQ(c.encerra, encerramentos) << c.mensagem.toStdString();
    }
}

TEST_F(TrataErroTest, DeadlockBoxIsAWarningAndTheOthersErrors)
{
    TrataErroBanco("deadlock; update conflicts with concurrent update");
    ASSERT_EQ(1, gravador.mostradas().size());
    EXPECT_EQ(IconeMensagem::Aviso, gravador.mostradas()[0].icone);
    gravador.limpa();
    TrataErroBanco("FK_A\"");
    ASSERT_EQ(1, gravador.mostradas().size());
    EXPECT_EQ(IconeMensagem::Erro, gravador.mostradas()[0].icone);
}

TEST(ExtraiAteAspas, CutsUpToTheFirstQuoteAtOrAfterThePosition)
{
    struct Caso { int posicao; const char* mensagem; const char* esperado; };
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
    void bloqueio(const QString& flag)
    {
        Conexao c("prepara");
        c.setDatabaseName(BancoTeste::conexao(programa.atual()));
        c.Executa("INSERT INTO CADCLI (EMPRESA, MEXER, BLOQBANCO, BLOQNOME, BLOQMSG) VALUES (1, 2013, :F, 'ANA', 'backup')",
                  {{"F", flag.isEmpty() ? QVariant() : QVariant(flag)}});
    }
    teste::ProgramaTeste programa;
};

TEST_F(ManutencaoTest, BlockedDatabaseShowsWhoBlockedIt)
{
    bloqueio("S");
    const QString m = QString::fromUtf8("exception 1 - Operação não permitida, banco de dados bloqueado!");
    TrataErroBanco(m);
    EXPECT_EQ(QStringList{QString::fromUtf8("Erro | Atenção!!! \n\nOperação não permitida, banco de dados bloqueado "
                                            "para manutenção!\n\nA Operação será cancelada.\n\nUsuário responsável "
                                            "pelo bloqueio: ANA\nMensagem do usuário: backup\n\nErro:")
                          + m},
              gravador.textos());
}

TEST_F(ManutencaoTest, NotBlockedShowsTheMessageAloneAndUnreachableShowsTheGeneralBox)
{
    bloqueio(QString());
    const QString m = QString::fromUtf8("Falha catastrófica");
    TrataErroBanco(m);
    EXPECT_EQ(QStringList{"Erro | " + m}, gravador.textos());

    gravador.limpa();
    QFile::remove(programa.atual());
    TrataErroBanco(m);
    EXPECT_EQ(QStringList{Geral + m}, gravador.textos());
}

} // namespace
