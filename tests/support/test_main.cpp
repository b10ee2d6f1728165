#include <QCoreApplication>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "support/ProcessSettings.h"
#include "support/TestSupport.h"

// Engine tests: no display, and settings or data files never touch the user's own.
int main(int argc, char** argv)
{
    const yomira::test::ProcessTempFolder tempFolder;
    QStandardPaths::setTestModeEnabled(true);
    QCoreApplication app(argc, argv);
    const QTemporaryDir settingsFolder;
    processSettingsFolder() = settingsFolder.path();
    restoreProcessSettingsFolder();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
