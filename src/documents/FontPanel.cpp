#include "documents/FontPanel.h"

#include <QFontDialog>
#include <QVBoxLayout>

#include "documents/ExtTextView.h"
#include "documents/LineSpacingView.h"

FontPanel& FontPanel::sharedPanel()
{
    static QPointer<FontPanel> shared;
    if (!shared)
        shared = new FontPanel;
    return *shared;
}

FontPanel::FontPanel()
    : QWidget(nullptr, Qt::Tool)
    , mChooser(new QFontDialog(this))
{
    setWindowTitle(tr("Fonts"));
    // The chooser is a part of this window: no buttons, no window of its own; each choice
    // applies at once.
    mChooser->setOptions(QFontDialog::NoButtons | QFontDialog::DontUseNativeDialog);
    mChooser->setWindowFlags(Qt::Widget);
    mChooser->setSizeGripEnabled(false);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(mChooser);
    layout->addWidget(&LineSpacingView::sharedView());
    connect(mChooser, &QFontDialog::currentFontChanged, this, [this](const QFont& font) {
        if (mTarget)
            mTarget->changeFont(font);
    });
}

void FontPanel::showForView(ExtTextView* view)
{
    mTarget = nullptr; // selecting the view's own font is no change of it
    if (view) {
        LineSpacingView::sharedView().setTextView(view);
        mChooser->setCurrentFont(view->defaultFont().value_or(view->font()));
    }
    mTarget = view;
    show();
    raise();
}
