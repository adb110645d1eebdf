/*
 * Checks the helpers behind the status list (the line count of a file and its size in kilobytes
 * under the locale's separator), then the rows of ListaStatusSagres as files on disk change state,
 * and the pace of its progress signal. The fixture gives each test a temporary folder and restores
 * the decimal separator afterwards.
 */
#include "sagres/StatusSagres.h"
#include "common/ValoresLegiveis.h"

#include "platform/Locale.h"

#include <QDate>
#include "platform/TextoAnsi.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace vivez;

namespace {

class StatusSagresTest : public ::testing::Test {
protected:
    void TearDown() override { fixaSeparadorDecimal(QChar()); }
    QTemporaryDir dir;
};

} // namespace

TEST_F(StatusSagresTest, ContaLinhasCountsALastLineWithoutBreak)
{
    // A last line without CRLF still counts ("a\r\nb" is 2), an empty file counts 0, and a
    // trailing CRLF adds no extra line.
    const struct { QByteArray bytes; int linhas; } casos[] = {
        {"", 0}, {"abc", 1}, {"abc\r\n", 1}, {"a\r\nb\r\n", 2}, {"a\r\nb", 2},
    };
    for (const auto& c : casos) {
        const QString p = dir.filePath("f.txt");
        ASSERT_TRUE(gravaArquivoSeguro(p, c.bytes));
        // The same path is rewritten for each case, so the cases do not see one another's files.
        EXPECT_EQ(c.linhas, ContaLinhas(p)) << c.bytes.constData();
    }
    EXPECT_EQ(0, ContaLinhas(dir.filePath("nao-existe.txt")));
}

TEST_F(StatusSagresTest, SizeInKilobytesWithTheLocaleSeparator)
{
    const QString p = dir.filePath("f.txt");
    // 12800 / 1024 = 12.5, so the decimal part shows with whichever separator is set.
    ASSERT_TRUE(gravaArquivoSeguro(p, QByteArray(12800, 'x')));   // 12.5 KB
    fixaSeparadorDecimal(QLatin1Char(','));
    EXPECT_EQ("12,5 Kb", TamanhoArquivoKb(p));
    fixaSeparadorDecimal(QLatin1Char('.'));
    EXPECT_EQ("12.5 Kb", TamanhoArquivoKb(p));
    ASSERT_TRUE(gravaArquivoSeguro(p, QByteArray(2048, 'x')));
    // 2048 bytes is exactly 2 KB and is written with no decimals.
    EXPECT_EQ("2 Kb", TamanhoArquivoKb(p));
    // Large files too (two megabytes and a little).
    ASSERT_TRUE(gravaArquivoSeguro(p, QByteArray(2 * 1024 * 1024 + 10, 'x')));
    fixaSeparadorDecimal(QLatin1Char(','));
    // 2097162 / 1024 = 2048.0098, which rounds to two decimals, 2048,01.
    EXPECT_EQ("2048,01 Kb", TamanhoArquivoKb(p));
    // A file that cannot be read is reported as "1 Kb", not as an error.
    EXPECT_EQ("1 Kb", TamanhoArquivoKb(dir.filePath("nao-existe.txt")));
}

TEST_F(StatusSagresTest, RowStatesFollowTheFileOnDisk)
{
    ListaStatusSagres lista;
    // The folder is given with its final separator; the row's path is this folder joined to the
    // file name.
    lista.definePasta(dir.path() + "/");
    ASSERT_TRUE(gravaArquivoSeguro(dir.filePath("000002012013Vazio.txt"), ""));
    ASSERT_TRUE(gravaArquivoSeguro(dir.filePath("000002012013Cheio.txt"), "a\r\nb\r\n"));

    // Rows are keyed by file name, so the three names below give three rows, and each later call
    // updates the state of its row.
    lista.ESCREVE_ESTATUS("000002012013Vazio.txt", EstadoArquivoSagres::Preenchendo);
    EXPECT_EQ(EstadoArquivoSagres::Preenchendo, lista.linhas().at(0).estado);
    // Sucesso on a file with no lines turns into SemInformacao, with line count, date, size and
    // path all left blank.
    lista.ESCREVE_ESTATUS("000002012013Vazio.txt", EstadoArquivoSagres::Sucesso);
    lista.ESCREVE_ESTATUS("000002012013Cheio.txt", EstadoArquivoSagres::Preenchendo);
    // ComErros on a file with lines keeps that state and fills in the line count, today's date and
    // the full path.
    lista.ESCREVE_ESTATUS("000002012013Cheio.txt", EstadoArquivoSagres::ComErros);
    lista.ESCREVE_ESTATUS("000002012013Outro.txt", EstadoArquivoSagres::Preenchendo);
    lista.ESCREVE_ESTATUS("000002012013Outro.txt", EstadoArquivoSagres::SemInformacao);

    ASSERT_EQ(3, lista.linhas().size());
    const LinhaStatusSagres& vazio = lista.linhas().at(0);
    EXPECT_EQ(EstadoArquivoSagres::SemInformacao, vazio.estado);
    EXPECT_TRUE(vazio.linhas.isEmpty() && vazio.data.isEmpty() && vazio.tamanho.isEmpty() && vazio.caminho.isEmpty());
    const LinhaStatusSagres& cheio = lista.linhas().at(1);
    EXPECT_EQ(EstadoArquivoSagres::ComErros, cheio.estado);
    EXPECT_EQ("2", cheio.linhas);
    EXPECT_EQ(QDate::currentDate().toString("dd/MM/yyyy"), cheio.data);
    EXPECT_EQ(dir.filePath("000002012013Cheio.txt"), cheio.caminho);
    EXPECT_EQ(EstadoArquivoSagres::SemInformacao, lista.linhas().at(2).estado);
    EXPECT_EQ("Nenhuma Informação Encontrada", legendaEstado(EstadoArquivoSagres::SemInformacao));
}

// The rows of the file in hand are announced when their percentage changes,
// at a pace the eye can follow: the first change and the last row always, a
// few in between.
TEST(ListaStatusSagres, ProgressOfAFileIsAnnouncedByPercentage)
{
    // Each case gives the number of rows and the most signals allowed: none for 0 rows, one for a
    // single row, and never more than two however many rows there are.
    const struct { int linhas; int avisos; } casos[] = {{0, 0}, {1, 1}, {3, 2}, {100, 2}, {250000, 2}};
    for (const auto& c : casos) {
        ListaStatusSagres s;
        QList<int> posicoes;
        // parteAvancou carries how many rows have been reached, so the last value must equal the
        // row total.
        QObject::connect(&s, &ListaStatusSagres::parteAvancou, [&posicoes](int p) { posicoes << p; });
        s.iniciaParte(c.linhas);
        for (int i = 0; i < c.linhas; ++i)
            s.avancaParte();
        // Rows written faster than the interval: only the first change and the last row.
        EXPECT_LE(posicoes.size(), c.avisos) << c.linhas;
        if (c.linhas > 0)
            EXPECT_GE(posicoes.size(), 1) << c.linhas;
        if (c.linhas > 0)
            EXPECT_EQ(c.linhas, posicoes.last()) << c.linhas;
    }
}
