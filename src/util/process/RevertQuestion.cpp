/*
 * Asks through a two-button warning alert and reports whether the first button's code came back.
 */
#include "util/process/RevertQuestion.h"

#include "util/process/UiBridge.h"
#include "util/text/YomiraText.h"

bool userAgreesToRevert(const QString& documentName)
{
    constexpr int kCancelPosition = 1;
    AlertRequest question { AlertStyle::Warning,
        yomiraText(
            QT_TRANSLATE_NOOP("Yomira",
                "Do you want to revert to the most recently saved version of the document \"%1\"?"))
            .arg(documentName),
        { yomiraText(QT_TRANSLATE_NOOP("Yomira", "Revert")),
            yomiraText(QT_TRANSLATE_NOOP("Yomira", "Cancel")) },
        kCancelPosition };
    // The initializer above ends at escapeButton, so this field still holds 0 there; without this
    // line Return would press Revert.
    question.defaultButton = kCancelPosition;
    question.informativeText
        = yomiraText(QT_TRANSLATE_NOOP("Yomira", "Your current changes will be lost."));
    return runAlert(question) == kAlertFirstButton;
}
