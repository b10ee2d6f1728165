#include <QCoreApplication>
#include <QStandardPaths>

#include <gtest/gtest.h>

// Engine tests: no display, and settings or data files never touch the user's own.
int main(int argc, char** argv)
{
    QStandardPaths::setTestModeEnabled(true);
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
