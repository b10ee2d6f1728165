/*
 * Reaches the window from the reporter by a downcast to CProgressBar, then its bar, then window().
 */
#include "dictset/gui/ProgressBarWindow.h"

#include <QProgressBar>

#include "engine/gui/ProgressBar.h"

QWidget* progressBarWindow(CProgressT* progress)
{
    const auto* bar = dynamic_cast<const CProgressBar*>(progress);
    QProgressBar* indicator = bar ? bar->Indicator() : nullptr;
    return indicator ? indicator->window() : nullptr;
}
