#pragma once

// The font panel of the text views: one non-modal window with the font chooser above the
// shared extra-line-spacing field. It serves one view at a time: choosing a font there changes
// that view's font.

#include <QPointer>
#include <QWidget>

class ExtTextView;
class QFontDialog;

class FontPanel : public QWidget {
    Q_OBJECT

public:
    // Made on first request; the application keeps it.
    static FontPanel& sharedPanel();

    // Shows the view's font and spacing, makes the view the target of font changes and brings
    // the panel to the front.
    void showForView(ExtTextView* view);
    ExtTextView* targetView() const { return mTarget; }
    QFontDialog& fontChooser() const { return *mChooser; }

private:
    FontPanel();

    QFontDialog* mChooser;
    QPointer<ExtTextView> mTarget;
};
