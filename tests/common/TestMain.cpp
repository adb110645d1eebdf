// Test entry: every test executable runs inside one QApplication on the
// offscreen platform, so widgets, fonts and printing work without a screen.
#include "ui/TextoSimples.h"

#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    ::testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    vivez::InstalaTextoSimples(&app);
    return RUN_ALL_TESTS();
}
