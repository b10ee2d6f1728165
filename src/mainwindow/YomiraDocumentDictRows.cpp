// The commands a dictionary's row offers in the outline and in the dictionaries table, and
// what a page selection does.

#include "mainwindow/YomiraDocument.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QFileInfo>
#include <QLabel>
#include <QLoggingCategory>
#include <QMenu>

#include "browser/SearchField.h"
#include "dictset/DictCenter.h"
#include "documents/DocumentController.h"
#include "documents/DocumentTypes.h"
#include "documents/viewer/FileController.h"
#include "documents/viewer/TextViewer.h"
#include "documents/viewer/ViewerDictionaries.h"
#include "gui/core/FileManagerReveal.h"
#include "japanese/HtmlToText.h"
#include "mainwindow/ResultOutlineModel.h"
#include "mainwindow/WordSearch.h"
#include "mainwindow/dictionaries/DictListData.h"
#include "util/files/FileManagerUtils.h"
#include "util/process/UiBridge.h"
#include "util/text/CStrings.h"
#include "util/text/TextCleanups.h"
#include "widgets/TableContextMenu.h"
#include "widgets/TableFonts.h"

// Shows a dictionary's information text in an alert, opens an indexed dictionary in a viewer
// window, and tells the pages when the selected one changes. Both dictionary commands take a path
// and end with only a log line when the file cannot be read or no indexed dictionary answers to
// it. The information text is prepared apart from the alert, so it can be had without showing
// anything.
Q_LOGGING_CATEGORY(lcDictRows, "yomira.mainwindow.dictrows")

namespace {

// The longest information text an alert shows.
constexpr qsizetype kLongestInfo = 1024;

} // namespace

std::optional<QString> YomiraDocument::ifoInfoText(const QString& ifoPath)
{
    std::optional<QString> text = readUtf8File(ifoPath);
    if (!text)
        return std::nullopt;
    // Breaks become carriage returns before the tags are stripped; afterwards they would be gone
    // and the lines would run together. getInfo turns them into line feeds for the alert.
    text->replace(QStringLiteral("<br>"), QStringLiteral("\r"));
    return shortenAtBreak(stripHtml::stripHtml(*text), kLongestInfo);
}

void YomiraDocument::getInfo(const QString& ifoPath)
{
    const std::optional<QString> text = ifoInfoText(ifoPath);
    if (!text) {
        qCInfo(lcDictRows) << "Get Info: cannot read" << ifoPath;
        return;
    }
    QString shown = *text;
    shown.replace(u'\r', u'\n');
    runAlert({ AlertStyle::Warning,
        QFileInfo(ifoPath).completeBaseName() + QStringLiteral("\n\n") + shown,
        { QStringLiteral("OK") } });
}

void YomiraDocument::openInYomira(const QString& path)
{
    // The dictionary is looked up in the window's own set, so a file that is not loaded there does
    // not open.
    CZDict* dict = mDictionaries.getDictByName(path.toUtf8().constData());
    if (!dict || !dict->IsIndexed()) {
        qCInfo(lcDictRows) << "Open in Yomira: no indexed dictionary at" << path;
        return;
    }
    auto* viewer = dynamic_cast<TextViewer*>(
        DocumentController::shared().openUntitledDocumentOfTypeAndDisplay(
            DocumentTypes::kTextViewer));
    if (viewer)
        viewer->setDict(dict);
}

void YomiraDocument::pageSelected(int index)
{
    // Every page is told, not just the new one, so the page being left hears false. mPages must
    // hold kPageCount entries in tab order.
    for (int other = 0; other < kPageCount; ++other)
        mPages[static_cast<size_t>(other)]->selectionChanged(other == index);
    clearInfo();
    setStatus(QString());
    selectToolBarItem(index);
}
