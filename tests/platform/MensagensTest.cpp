/*
 * Tests how message boxes are answered without a person: a GravadorMensagens queues answers and
 * records each box shown, as "title | text" plus its icon, or a responder set with
 * instalaRespondedor answers each box in its place. Confirmation boxes take queued buttons in
 * order and then fall back to the default, and input boxes take queued text or a cancel.
 */
#include "platform/Mensagens.h"
#include "common/ValoresLegiveis.h"
#include <QCursor>
#include <QGuiApplication>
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
    // Queues a cancel: empty text, with false as the answer.
    g.respondeEntrada({}, false);
    QString v = "x";
    EXPECT_TRUE(Mensagens::entrada("T", "Valor:", v));
    EXPECT_EQ("abc", v);
    v = "keep";
    EXPECT_FALSE(Mensagens::entrada("T", "Valor:", v));
    // A cancelled input box leaves the caller's value untouched.
    EXPECT_EQ("keep", v);
}

// A box shown while a save shows the busy cursor is answered under the
// ordinary one; the busy cursor is back after it.
TEST(Mensagens, ABoxIsAnsweredUnderTheOrdinaryCursor)
{
    const auto forma = [] {
        const QCursor* c = QGuiApplication::overrideCursor();
        // -1 stands for no override cursor at all.
        return c ? int(c->shape()) : -1;
    };
    QList<int> formas;
    Mensagens::instalaRespondedor([&](Mensagem& m) {
        formas << forma();
        return m.padrao;
    });
    Mensagens::aviso("Atenção", "sem espera");
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    Mensagens::aviso("Atenção", "durante a espera");
    formas << forma();
    QGuiApplication::restoreOverrideCursor();
    Mensagens::removeRespondedor();
    // Without an override the box sees none (-1); under the wait cursor the box sees the arrow,
    // and the wait cursor is back once the box returns.
    EXPECT_EQ((QList<int>{-1, int(Qt::ArrowCursor), int(Qt::WaitCursor)}), formas);
    EXPECT_EQ(-1, forma());
}
