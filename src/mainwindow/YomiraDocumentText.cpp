// The main window's saving and printing by page, and the commands the text views send it:
// transliterating the selection and appending a line to the word list.

#include "mainwindow/YomiraDocument.h"

#include <functional>
#include <memory>

#include <QAction>
#include <QHeaderView>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QTableView>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextTable>

#include "dictset/DictCenter.h"
#include "documents/DocumentWindow.h"
#include "gui/core/EditCommands.h"
#include "japanese/ReadingCompare.h"
#include "japanese/ScriptClasses.h"
#include "japanese/Transliteration.h"
#include "study/gui/UserDictPanel.h"
#include "study/gui/UserDictView.h"

namespace {

// A selection this long or longer is left alone.
constexpr qsizetype kLongestTransliteration = 99;

// The table's shown columns and rows as a text table under its column titles, in the view's
// font, so that every row prints, not only those scrolled into view.
std::unique_ptr<QTextDocument> tableAsText(const QTableView& view)
{
    auto text = std::make_unique<QTextDocument>();
    text->setDefaultFont(view.font());
    const QAbstractItemModel* model = view.model();
    if (!model)
        return text;
    QList<int> columns;
    for (int column = 0; column < model->columnCount(); ++column) {
        if (!view.isColumnHidden(column))
            columns << column;
    }
    QList<int> rows;
    for (int row = 0; row < model->rowCount(); ++row) {
        if (!view.isRowHidden(row))
            rows << row;
    }
    if (columns.isEmpty())
        return text;
    QTextCursor cursor(text.get());
    QTextTableFormat format;
    format.setHeaderRowCount(1);
    format.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
    format.setCellPadding(2);
    format.setCellSpacing(0);
    format.setWidth(QTextLength(QTextLength::PercentageLength, 100));
    QTextTable* table = cursor.insertTable(
        static_cast<int>(rows.size()) + 1, static_cast<int>(columns.size()), format);
    for (int at = 0; at < columns.size(); ++at) {
        table->cellAt(0, at).firstCursorPosition().insertText(
            model->headerData(columns[at], Qt::Horizontal).toString());
        for (int row = 0; row < rows.size(); ++row) {
            QTextCursor cell = table->cellAt(row + 1, at).firstCursorPosition();
            cell.insertText(model->index(rows[row], columns[at]).data().toString());
        }
    }
    return text;
}

// Fixed margins, whatever the printer had.
void applyAnyViewLayout(QPrinter& printer)
{
    // QMarginsF runs left, top, right, bottom.
    printer.setPageMargins(QMarginsF(72, 72, 32, 24), QPageLayout::Point);
}

} // namespace

// --- Saving and printing by page ---

QUrl YomiraDocument::fileURL() const
{
    return page() == kTextPage ? Document::fileURL() : QUrl();
}

void YomiraDocument::save()
{
    if (!currentPage().saveInPlace())
        Document::save();
}

UserDictView* YomiraDocument::userDictView() const
{
    return fUserDictPanel ? &fUserDictPanel->view() : nullptr;
}

void YomiraDocument::printAnyView(const QTableView& view, QPrinter& printer)
{
    applyAnyViewLayout(printer);
    TextPane::layoutForPrinting(*tableAsText(view), printer)->print(&printer);
}

void YomiraDocument::printAnyView(QTableView& view)
{
    auto printer = std::make_shared<QPrinter>(QPrinter::HighResolution);
    applyAnyViewLayout(*printer);
    auto* dialog = new QPrintDialog(printer.get(), window());
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    QPointer<QTableView> target(&view);
    connect(dialog, &QDialog::accepted, this, [printer, target] {
        if (target)
            printAnyView(*target, *printer);
    });
    dialog->open();
}

// --- Transliteration ---

namespace {

// The selection of the text view or editable field that has the window's focus, and how it is
// replaced (the new text left selected); none without one.
struct FocusedSelection {
    QString text;
    std::function<void(const QString&)> replace;
};

std::optional<FocusedSelection> focusedSelection(const DocumentWindow* window)
{
    QWidget* focused = window ? window->focusWidget() : nullptr;
    if (auto* view = qobject_cast<QTextEdit*>(focused)) {
        return FocusedSelection { selectedTextOf(view), [view](const QString& text) {
            // A cursor edits a read-only view too, so its read-only state never changes.
            QTextCursor cursor = view->textCursor();
            const int start = cursor.selectionStart();
            cursor.insertText(text);
            cursor.setPosition(start);
            cursor.setPosition(start + static_cast<int>(text.size()), QTextCursor::KeepAnchor);
            view->setTextCursor(cursor);
        } };
    }
    if (auto* field = qobject_cast<QLineEdit*>(focused); field && !field->isReadOnly()) {
        return FocusedSelection { selectedTextOf(field), [field](const QString& text) {
            const int start = field->selectionStart();
            field->insert(text);
            field->setSelection(start, static_cast<int>(text.size()));
        } };
    }
    return std::nullopt;
}

} // namespace

std::optional<QString> YomiraDocument::transliteratedSelection() const
{
    const std::optional<FocusedSelection> selection = focusedSelection(window());
    if (!selection)
        return std::nullopt;
    const QString selected = trimDelimiters(selection->text).toLower();
    if (selected.isEmpty() || selected.size() > kLongestTransliteration)
        return std::nullopt;
    const char16_t first = selected.front().unicode();
    std::optional<QString> converted;
    if (isJapaneseChar(first))
        converted = transliterateToRomaji(selected);
    else if (first >= u'a' && first <= u'z')
        converted = transliterateToHiragana(selected);
    if (converted && converted->isEmpty())
        return std::nullopt;
    return converted;
}

void YomiraDocument::transliterate()
{
    const std::optional<QString> converted = transliteratedSelection();
    const std::optional<FocusedSelection> selection = focusedSelection(window());
    if (converted && selection)
        selection->replace(*converted);
}

bool YomiraDocument::validateTransliteration(QAction& item) const
{
    const std::optional<QString> converted = transliteratedSelection();
    if (!converted) {
        item.setText(QStringLiteral("Romaji <=> Hiragana"));
        return false;
    }
    // Untranslated titles; an ampersand in the text is no shortcut mark.
    QString shown = *converted;
    item.setText(QStringLiteral("Convert To: %1").arg(shown.replace(u'&', QStringLiteral("&&"))));
    return true;
}

// --- The word list ---

bool YomiraDocument::stringToWordList(const QString& line)
{
    const QString trimmed = DictCenter::wordListLine(line);
    if (trimmed.isEmpty())
        return false;
    if (!mDictionaries.stringToWordList(trimmed)) {
        mWebPage.setStatus(tr("The line could not be added to the word list."));
        return false;
    }
    mWordListPage.wordListAppended(QString::fromStdString(mDictionaries.wordListFile()));
    mWebPage.setStatus(tr("Line is successfully added to wordList <%1>").arg(trimmed));
    return true;
}
