// The two ends of the JLPT page's set-up that reach beyond the page: the status bar's note on
// where JLPT recordings go, and the shared study list's place in the dictionary set.

#include <QLabel>
#include <QProgressBar>
#include <QStatusBar>

#include "dictset/BorrowedDict.h"
#include "dictset/DictCenter.h"
#include "mainwindow/YomiraDocument.h"
#include "study/jlpt/CJLPTList.h"
#include "util/files/DataFolder.h"
#include "util/text/YomiraText.h"

void YomiraDocument::createAudioInfoText()
{
    QLabel* status = mWebPage.statusField();
    auto* bar = status ? qobject_cast<QStatusBar*>(status->parentWidget()) : nullptr;
    if (!bar)
        return;
    fAudioInfoText = new QLabel(bar);
    fAudioInfoText->setObjectName(QStringLiteral("audioInfoText"));
    const QString folder = QString::fromStdString(dataFolderPath("jlpt/"));
    fAudioInfoText->setText(
        yomiraText(QT_TRANSLATE_NOOP("Yomira",
                       "No JLPT recordings: they go into %1JLPT n/ (n the level). A zip whose "
                       "name holds \"jlptaudio\" is installed with File > Install Dictionary..."))
            .arg(folder));
    QFont small = fAudioInfoText->font();
    small.setPointSizeF(small.pointSizeF() * 0.85);
    fAudioInfoText->setFont(small);
    fAudioInfoText->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // The status line keeps half the bar for the page's own messages; the note is cut at its
    // end and whole in its tooltip.
    fAudioInfoText->setToolTip(fAudioInfoText->text());
    fAudioInfoText->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    bar->addWidget(fAudioInfoText, 1);
    fAudioInfoText->hide();
    jlptAudioNote = [this](bool onWordListPage) { showJLPTAudioNote(onWordListPage); };
}

void YomiraDocument::showJLPTAudioNote(bool onWordListPage)
{
    if (!fAudioInfoText)
        return;
    const QProgressBar* progress = mWebPage.progressView();
    // The indexing progress keeps the status bar while it runs.
    const bool shown = onWordListPage && !sharedJLPTList().AudioAvailable()
        && !(progress && !progress->isHidden());
    fAudioInfoText->setVisible(shown);
}

void YomiraDocument::addJLPTListToDictionaries()
{
    CJLPTList& list = sharedJLPTList();
    // Every window's set-up comes here; the set lists the shared list once and never owns it.
    if (list.IsIndexed() && addBorrowedOnce(mDictionaries.owner(), list))
        mDictionaries.loadDictStatus(nullptr, true);
}
