#include <QApplication>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "support/HeldModifiers.h"
#include "support/ProcessSettings.h"
#include "support/TestSupport.h"

namespace {

// What a test leaves behind for the next one in the same process, cleared as a process of its
// own would start.
class SettleAfterEachTest : public ::testing::EmptyTestEventListener {
    void OnTestEnd(const ::testing::TestInfo&) override
    {
        // A window shown and gone within a test leaves its activation queued; delivered in a
        // later test, it deactivates the application, and that closes the later test's popups.
        QCoreApplication::processEvents();
        // A click with a modifier leaves Qt believing the modifier held.
        yomira::test::releaseHeldModifiers();
    }
};

} // namespace

// ctest lists the tests by running this program at build time, where no display
// exists: default to the offscreen platform before the application is created. A program
// asking for the X display runs offscreen without one (its X tests skip themselves).
int main(int argc, char** argv)
{
    const yomira::test::ProcessTempFolder tempFolder;
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")
        || (qgetenv("QT_QPA_PLATFORM") == "xcb" && qEnvironmentVariableIsEmpty("DISPLAY")))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QStandardPaths::setTestModeEnabled(true);
    QApplication app(argc, argv);
    const QTemporaryDir settingsFolder;
    processSettingsFolder() = settingsFolder.path();
    restoreProcessSettingsFolder();
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new SettleAfterEachTest);
    return RUN_ALL_TESTS();
}
