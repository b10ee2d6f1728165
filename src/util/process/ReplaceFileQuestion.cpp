/*
 * Builds a two-button warning from the last component of the path and turns the alert's button
 * code into a yes or no.
 */
#include "util/process/ReplaceFileQuestion.h"

#include <QFileInfo>

#include "util/process/UiBridge.h"
#include "util/text/YomiraText.h"

bool userAgreesToReplaceFile(const QString& path)
{
    // Indexes the title list below, so reordering the titles means changing this too.
    constexpr int kCancelPosition = 1;
    const QString question = yomiraText(
        QT_TRANSLATE_NOOP("Yomira", "\"%1\" already exists. Do you want to replace it?"))
                                 .arg(QFileInfo(path).fileName());
    return runAlert({ AlertStyle::Warning, question,
               { yomiraText(QT_TRANSLATE_NOOP("Yomira", "Replace")),
                   yomiraText(QT_TRANSLATE_NOOP("Yomira", "Cancel")) },
               kCancelPosition })
        == kAlertFirstButton;
}
