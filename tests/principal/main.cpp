// Test entry: the Qt application object every test needs (database drivers,
// windows), then GoogleTest; and the switch a test can turn the exit-time leak
// check off with (tests/support/Vazamentos.h).
#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <memory>

namespace {
bool g_semVerificacaoDeVazamentos = false;
} // namespace

void DesligaVerificacaoDeVazamentos()
{
    g_semVerificacaoDeVazamentos = true;
}

// Read by the leak checker before it runs at exit.
extern "C" int __lsan_is_turned_off()
{
    return g_semVerificacaoDeVazamentos ? 1 : 0;
}

int main(int argc, char **argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    std::unique_ptr<QCoreApplication> app;
#ifdef PDV_TESTE_JANELAS
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    app = std::make_unique<QApplication>(argc, argv);
#else
    app = std::make_unique<QCoreApplication>(argc, argv);
#endif
    return RUN_ALL_TESTS();
}
