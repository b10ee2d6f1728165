/*
 * Turns a dictionary's information file into alert text and opens a dictionary in a viewer window.
 * getInfo builds on ifoInfoText, whose text keeps \r as its line end, and converts that to \n only
 * for the alert. When the file does not read, or no indexed dictionary is found at the path, the
 * commands log it and return, so the caller gets no sign of it.
 */
#include "mainwindow/DictRowCommands.h"

#include <QFileInfo>
#include <QLoggingCategory>

#include "dictset/DictCenter.h"
#include "documents/DocumentController.h"
#include "documents/DocumentTypes.h"
#include "documents/viewer/TextViewer.h"
#include "japanese/HtmlToText.h"
#include "util/files/FileManagerUtils.h"
#include "util/process/UiBridge.h"
#include "util/text/TextCleanups.h"

Q_LOGGING_CATEGORY(lcDictRows, "yomira.mainwindow.dictrows")

namespace {

// The longest information text an alert shows.
constexpr qsizetype kLongestInfo = 1024;

} // namespace

namespace DictRowCommands {

std::optional<QString> ifoInfoText(const QString& ifoPath)
{
    std::optional<QString> text = readUtf8File(ifoPath);
    if (!text)
        return std::nullopt;
    // Only the exact lower-case tag is matched, so this has to run while the tags are still there;
    // other spellings such as "<br/>" are left to stripHtml.
    text->replace(QStringLiteral("<br>"), QStringLiteral("\r"));
    return shortenAtBreak(stripHtml::stripHtml(*text), kLongestInfo);
}

void getInfo(const QString& ifoPath)
{
    const std::optional<QString> text = ifoInfoText(ifoPath);
    if (!text) {
        qCInfo(lcDictRows) << "Get Info: cannot read" << ifoPath;
        return;
    }
    QString shown = *text;
    shown.replace(u'\r', u'\n');
    // completeBaseName drops only the last suffix: "/dicts/jmdict.en.ifo" gives the heading
    // "jmdict.en".
    runAlert({ AlertStyle::Warning,
        QFileInfo(ifoPath).completeBaseName() + QStringLiteral("\n\n") + shown,
        { QStringLiteral("OK") } });
}

void openInYomira(DictCenter& dictionaries, const QString& path)
{
    CZDict* dict = dictionaries.getDictByName(path.toUtf8().constData());
    if (!dict || !dict->IsIndexed()) {
        qCInfo(lcDictRows) << "Open in Yomira: no indexed dictionary at" << path;
        return;
    }
    // The cast gives null both for no document and for one of another class, and then no
    // dictionary is set.
    auto* viewer = dynamic_cast<TextViewer*>(
        DocumentController::shared().openUntitledDocumentOfTypeAndDisplay(
            DocumentTypes::kTextViewer));
    if (viewer)
        viewer->setDict(dict);
}

} // namespace DictRowCommands
