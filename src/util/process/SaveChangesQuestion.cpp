/*
 * Shows a three-button warning and translates the button code it gets back into the enum.
 */
#include "util/process/SaveChangesQuestion.h"

#include <QCoreApplication>

#include "util/process/UiBridge.h"

SaveChangesAnswer askToSaveChanges(const QString& question)
{
    constexpr int kCancelPosition = 1;
    const int answer = runAlert({ AlertStyle::Warning, question,
        { QCoreApplication::translate("SaveChangesQuestion", "Save"),
            QCoreApplication::translate("SaveChangesQuestion", "Cancel"),
            QCoreApplication::translate("SaveChangesQuestion", "Don't Save") },
        kCancelPosition });
    switch (answer) {
    case kAlertFirstButton:
        return SaveChangesAnswer::Save;
    case kAlertThirdButton:
        return SaveChangesAnswer::DontSave;
    // Takes the second button and also codes not listed, so an unexpected one never reads as leave
    // to save or discard.
    default:
        return SaveChangesAnswer::Cancel;
    }
}
