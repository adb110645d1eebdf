/*
 * Checks the error log: one row per kind and key, compared without regard to case, with the texts
 * of the first report kept; a signal for each row added; the dataset that is saved as XML;
 * recria() emptying it; and the truncation of each column to its width.
 */
#include "sagres/LogErrosSagres.h"
#include "common/ValoresLegiveis.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace vivez;

TEST(LogErrosSagres, OneRowPerKindAndKeyWhateverTheCaseAndTheFirstTextsStay)
{
    LogErrosSagres log;
    int acrescentadas = 0;
    QObject::connect(&log, &LogErrosSagres::linhaAcrescentada, [&acrescentadas] { ++acrescentadas; });
    EXPECT_FALSE(log.HouveErro());

    // ESCREVE_ERRO returns true only when it adds a row. The second call differs from the first
    // only in the case of its kind, so it is dropped and its error and solution texts are ignored.
    EXPECT_TRUE(log.ESCREVE_ERRO(7, "CADASTRO DE CONTA BANCARIA", "12345", "NUMERO DO BANCO INVALIDO", "A"));
    EXPECT_FALSE(log.ESCREVE_ERRO(7, "cadastro de conta bancaria", "12345", "NUMERO DA AGENCIA INVALIDO", "B"));
    EXPECT_TRUE(log.ESCREVE_ERRO(7, "CADASTRO DE CONTA BANCARIA", "12346", "NUMERO DA AGENCIA INVALIDO", "B"));
    // An empty key still counts as a key: kind "DOTAÇÃO" with an empty key is added once, and the
    // row keeps the SEQ of its first report (5), not the 6 of the repeat.
    EXPECT_TRUE(log.ESCREVE_ERRO(5, "DOTAÇÃO", "", "X", "Y"));
    EXPECT_FALSE(log.ESCREVE_ERRO(6, "dotação", "", "Z", "W"));

    ASSERT_EQ(3, log.quantidade());
    EXPECT_EQ(3, acrescentadas);
    EXPECT_TRUE(log.HouveErro());
    const LinhaLogErros l = log.linhas().at(0);
    EXPECT_EQ(7, l.SEQ);
    EXPECT_EQ("E", l.STATUS);
    EXPECT_EQ("NUMERO DO BANCO INVALIDO", l.ERRO);
    EXPECT_EQ("A", l.SOLUCAO);
    EXPECT_EQ(5, log.linhas().at(2).SEQ);

    // The rows are those of the dataset the work area shows and saves.
    QTemporaryDir dir;
    // The saved rows keep the order in which they were added, so row 1 is the second row logged
    // (key "12346").
    log.cdsXML_Erros().SaveToFile(dir.filePath("LOG_ERROS.XML"), DataPacketFormat::XML);
    const DataPacket salvo = DataPacket::loadFromFile(dir.filePath("LOG_ERROS.XML"));
    ASSERT_EQ(3, salvo.rows.size());
    EXPECT_EQ("12346", salvo.rows.at(1).at(salvo.indexOf("ID")).toString().trimmed());

    // recria() empties both the row list and the dataset and clears HouveErro, so a key reported
    // before can be added again.
    log.recria();
    EXPECT_EQ(0, log.quantidade());
    EXPECT_EQ(0, log.cdsXML_Erros().RecordCount());
    EXPECT_FALSE(log.HouveErro());
    EXPECT_TRUE(log.ESCREVE_ERRO(7, "CADASTRO DE CONTA BANCARIA", "12345", "again", "A"));
}

TEST(LogErrosSagres, KeepsItsColumnWidths)
{
    LogErrosSagres log;
    const QString longo = QString(70, QLatin1Char('K'));
    // Widths as checked below: TIPO and ID are cut to 60 characters and ERRO to 256, SOLUCAO is
    // kept whole at 400, and CORRIGIR holds the first 250 characters of the solution.
    log.ESCREVE_ERRO(1, QString(65, QLatin1Char('T')), longo, QString(300, QLatin1Char('E')), QString(400, QLatin1Char('S')));
    const LinhaLogErros l = log.linhas().at(0);
    EXPECT_EQ(60, l.TIPO.size());
    EXPECT_EQ(60, l.ID.size());
    EXPECT_EQ(256, l.ERRO.size());
    EXPECT_EQ(400, l.SOLUCAO.size());
    EXPECT_EQ(250, l.CORRIGIR.size());
    EXPECT_EQ(l.SOLUCAO.left(250), l.CORRIGIR);
    // A key that differs only beyond the stored width is the same row.
    EXPECT_FALSE(log.ESCREVE_ERRO(1, QString(65, QLatin1Char('T')), longo.left(60) + "ZZ", "x", "y"));
}
