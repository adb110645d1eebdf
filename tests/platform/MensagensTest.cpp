#include "platform/Mensagens.h"
#include "common/ValoresLegiveis.h"
#include <gtest/gtest.h>

using namespace vivez;

TEST(Mensagens, RecorderSeesEveryBoxAndAnswersByButtonText)
{
    GravadorMensagens g;
    g.responde(Botao::Nao);
    EXPECT_FALSE(Mensagens::confirma("VIV-EZ", "Deseja continuar?"));
    EXPECT_TRUE(Mensagens::confirma("VIV-EZ", "De novo?")); // queue empty: default button "Sim"
    Mensagens::aviso("Atenção", "linha 1\nlinha 2");
    ASSERT_EQ(3, g.mostradas().size());
    EXPECT_EQ(QStringList({"VIV-EZ | Deseja continuar?", "VIV-EZ | De novo?", "Atenção | linha 1\nlinha 2"}), g.textos());
    EXPECT_EQ(IconeMensagem::Aviso, g.mostradas()[2].icone);
}

TEST(Mensagens, InputBoxAnswersAndCancels)
{
    GravadorMensagens g;
    g.respondeEntrada("abc");
    g.respondeEntrada({}, false);
    QString v = "x";
    EXPECT_TRUE(Mensagens::entrada("T", "Valor:", v));
    EXPECT_EQ("abc", v);
    v = "keep";
    EXPECT_FALSE(Mensagens::entrada("T", "Valor:", v));
    EXPECT_EQ("keep", v);
}
