// Test entry: the Qt application object every test needs (database drivers,
// windows), then GoogleTest.
#include <gtest/gtest.h>

#ifdef PDV_TESTE_JANELAS
#include "ui/app/Programa.h"

#include <QApplication>
#endif
#include <QCoreApplication>
#include <memory>

int main(int argc, char **argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    std::unique_ptr<QCoreApplication> app;
#ifdef PDV_TESTE_JANELAS
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    app = std::make_unique<QApplication>(argc, argv);
    InstalarJanelas();
#else
    app = std::make_unique<QCoreApplication>(argc, argv);
#endif
    return RUN_ALL_TESTS();
}
