/*
 * Converts the selected text of a window's focused view between Japanese script and Latin letters,
 * in place. focusedSelection hides the difference between QTextEdit and QLineEdit behind a text
 * and a replace function. transliteratedSelection converts that text, validateTransliteration
 * shows the result as the menu title and transliterateFocusedSelection writes it back. Nothing is
 * kept between calls, so each one looks up the focus and the selection afresh.
 */
#include "mainwindow/FocusedTransliteration.h"

#include <functional>

#include <QAction>
#include <QLineEdit>
#include <QTextCursor>
#include <QTextEdit>

#include "gui/core/EditCommands.h"
#include "japanese/ReadingCompare.h"
#include "japanese/ScriptClasses.h"
#include "japanese/Transliteration.h"
#include "util/text/YomiraText.h"

namespace {

// A selection this long or longer is left alone.
constexpr qsizetype kLongestTransliteration = 99;

// The selection of the text view or editable field that has the window's focus, and how it is
// replaced (the new text left selected); none without one.
struct FocusedSelection {
    QString text;
    // Captures a raw pointer to the focused widget, so call it at once and do not store it.
    std::function<void(const QString&)> replace;
};

std::optional<FocusedSelection> focusedSelection(const QWidget* window)
{
    QWidget* focused = window ? window->focusWidget() : nullptr;
    if (auto* view = qobject_cast<QTextEdit*>(focused)) {
        return FocusedSelection { selectedTextOf(view), [view](const QString& text) {
                                     // A cursor edits a read-only view too, so its read-only state
                                     // never changes.
                                     QTextCursor cursor = view->textCursor();
                                     const int start = cursor.selectionStart();
                                     cursor.insertText(text);
                                     cursor.setPosition(start);
                                     cursor.setPosition(start + static_cast<int>(text.size()),
                                         QTextCursor::KeepAnchor);
                                     view->setTextCursor(cursor);
                                 } };
    }
    // A read-only field offers no selection here, unlike a read-only text view.
    if (auto* field = qobject_cast<QLineEdit*>(focused); field && !field->isReadOnly()) {
        return FocusedSelection { selectedTextOf(field), [field](const QString& text) {
                                     // Read before insert, which replaces the selection and clears
                                     // it.
                                     const int start = field->selectionStart();
                                     field->insert(text);
                                     field->setSelection(start, static_cast<int>(text.size()));
                                 } };
    }
    return std::nullopt;
}

} // namespace

std::optional<QString> transliteratedSelection(const QWidget* window)
{
    const std::optional<FocusedSelection> selection = focusedSelection(window);
    if (!selection)
        return std::nullopt;
    const QString selected = trimDelimiters(selection->text).toLower();
    // Counted after trimming: 99 characters still convert.
    if (selected.isEmpty() || selected.size() > kLongestTransliteration)
        return std::nullopt;
    // The first character alone picks the direction for the whole text, so "nekoねこ" is handed to
    // the hiragana conversion as one piece.
    const char16_t first = selected.front().unicode();
    std::optional<QString> converted;
    if (isJapaneseChar(first))
        converted = transliterateToRomaji(selected);
    else if (first >= u'a' && first <= u'z')
        converted = transliterateToHiragana(selected);
    // An empty conversion would delete the selected text, so it counts as none.
    if (converted && converted->isEmpty())
        return std::nullopt;
    return converted;
}

void transliterateFocusedSelection(const QWidget* window)
{
    // The conversion comes from the trimmed text, but replace overwrites the whole selection,
    // trimmed delimiters included.
    const std::optional<QString> converted = transliteratedSelection(window);
    const std::optional<FocusedSelection> selection = focusedSelection(window);
    if (converted && selection)
        selection->replace(*converted);
}

bool validateTransliteration(QAction& item, const QWidget* window)
{
    const std::optional<QString> converted = transliteratedSelection(window);
    if (!converted) {
        // The title is reset so that it no longer shows an earlier conversion.
        item.setText(yomiraText(QT_TRANSLATE_NOOP("Yomira", "Romaji <=> Hiragana")));
        return false;
    }
    // An ampersand in the text is no shortcut mark.
    QString shown = *converted;
    item.setText(yomiraText(QT_TRANSLATE_NOOP("Yomira", "Convert To: %1"))
                     .arg(shown.replace(u'&', QStringLiteral("&&"))));
    return true;
}
