#pragma once

// Pictures of the windows the view tests leave on the screen, for looking at them.

#include <QDir>
#include <QString>
#include <QWidget>

#include <gtest/gtest.h>

// Grabs the window to <YOMIRA_GRAB_DIR>/<name>.png when that variable names a folder.
inline void grabWhenAsked(QWidget& window, const QString& name)
{
    const QString folder = qEnvironmentVariable("YOMIRA_GRAB_DIR");
    if (!folder.isEmpty()) {
        EXPECT_TRUE(window.grab().save(QDir(folder).filePath(name + QStringLiteral(".png"))));
    }
}
