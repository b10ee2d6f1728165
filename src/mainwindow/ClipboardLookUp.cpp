#include "mainwindow/ClipboardLookUp.h"

#include <QGuiApplication>
#include <QToolButton>

#include "browser/SearchField.h"
#include "japanese/ReadingCompare.h"
#include "mainwindow/WordSearch.h"
#include "mainwindow/YomiraDocument.h"
#include "util/process/Defaults.h"
#include "util/process/LogFile.h"

namespace {

constexpr qsizetype kLongestText = 63;

// Typing in the field of the active program: a copy the user makes meanwhile is not meant
// as a look-up, unless part of the field is selected (about to be replaced).
bool userIsTyping(const SearchField& field)
{
    return field.hasFocus() && QGuiApplication::applicationState() == Qt::ApplicationActive
        && !field.hasSelectedText();
}

} // namespace

ClipboardMonitoring clipboardMonitoring()
{
    const QVariant stored = defaultsObjectForKey(QStringLiteral("search:monitorClipboard"));
    if (!stored.isValid())
        return ClipboardMonitoring::FillField;
    const int64_t mode = defaultsIntegerForKey(QStringLiteral("search:monitorClipboard"));
    if (mode <= 0)
        return ClipboardMonitoring::Off;
    return mode >= 3 ? ClipboardMonitoring::SearchAndFront
                     : static_cast<ClipboardMonitoring>(mode);
}

void takeCopiedText(YomiraDocument& window, const QString& text)
{
    logPrintf("clipboardDidChanged: new clipboard content is detected <%s>\n", qUtf8Printable(text));
    const ClipboardMonitoring mode = clipboardMonitoring();
    SearchField* field = window.searchField();
    if (!field || text.size() > kLongestText || mode == ClipboardMonitoring::Off)
        return;
    const QString word = trimDelimiters(text);
    if (word.isEmpty() || userIsTyping(*field))
        return;
    if (field->hasSelectedText() && (field->selectedText() == text || field->selectedText() == word))
        return;
    field->setText(word);
    field->selectAll();
    if (QToolButton* speaker = window.speakerButton())
        speaker->hide();
    if (mode != ClipboardMonitoring::FillField) {
        if (mode == ClipboardMonitoring::SearchAndFront) {
            // Only a word the dictionaries know brings the window forward.
            QObject::connect(
                window.wordSearch(), &WordSearch::searchDone, field,
                [&window](uint64_t, int entries) {
                    if (entries > 0)
                        window.showWindows();
                },
                Qt::SingleShotConnection);
        }
        window.searchWord(word);
    }
    logPrintf("clipboardDidChanged: clipboard is handled\n ");
}
