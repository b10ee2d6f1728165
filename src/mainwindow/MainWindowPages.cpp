#include "mainwindow/MainWindowPages.h"

#include <string>

#include <QAction>
#include <QComboBox>
#include <QFileInfo>
#include <QWebEngineView>

#include "browser/BrowserPane.h"
#include "browser/SearchField.h"
#include "documents/DocumentTypes.h"
#include "documents/MyTextView.h"
#include "documents/TextPane.h"
#include "documents/viewer/FileController.h"
#include "engine/dict/ZDict.h"
#include "mainwindow/DictionariesPage.h"
#include "mainwindow/KanjiPage.h"
#include "mainwindow/WordListPage.h"
#include "mainwindow/WordSearchPage.h"
#include "mainwindow/YomiraDocument.h"
#include "study/gui/UserDictView.h"
#include "util/text/YomiraText.h"

namespace {

// The last part of an address typed or shown, with a query cut off when something remains:
// "http://a/b/page.php?x=1" gives "page.php".
QString lastAddressComponent(QString address)
{
    while (address.endsWith(QLatin1Char('/')))
        address.chop(1);
    QString last = address.mid(address.lastIndexOf(QLatin1Char('/')) + 1);
    const qsizetype query = last.indexOf(QLatin1Char('?'));
    if (query > 0)
        last.truncate(query);
    return last;
}

} // namespace

QStringList MainWindowPage::writableTypes() const
{
    return TextPane::writableTypes();
}

bool MainWindowPage::validateSave(const QAction& item) const
{
    const Saving offered = saving();
    return item.objectName() == QLatin1String("saveDocument") ? offered.save : offered.saveAs;
}

bool offerInformationFile(QAction& item, const std::optional<QString>& ifoPath)
{
    if (ifoPath)
        item.setProperty("representedObject", *ifoPath);
    return ifoPath.has_value();
}

bool offerStarDictExport(QAction& item, const CDict* dict)
{
    item.setProperty("representedObject", dict ? QString::fromUtf8(dict->GetName()) : QString());
    return dict != nullptr;
}

// --- Text editor ---

QString TextEditorPage::name() const
{
    const QString name = QFileInfo(mDocument.filePath()).fileName();
    return name.isEmpty() ? yomiraText(QT_TRANSLATE_NOOP("Yomira", "Untitled")) : name;
}

MainWindowPage::Saving TextEditorPage::saving() const
{
    const MyTextView* editor = mDocument.textView();
    const bool hasText = editor && !editor->document()->isEmpty();
    return { hasText, hasText };
}

std::optional<QByteArray> TextEditorPage::dataOfType(const QString& type) const
{
    return mDocument.textPane().dataOfType(type);
}

bool TextEditorPage::print(bool modal)
{
    return mDocument.textPane().print(modal);
}

// --- User dictionary, word lists ---

QString UserDictionaryPage::name() const
{
    return yomiraText(QT_TRANSLATE_NOOP("Yomira", "User Dictionary"));
}

MainWindowPage::Saving UserDictionaryPage::saving() const
{
    const UserDictView* table = mDocument.userDictView();
    if (!table)
        return {};
    return { table->validateUserInterfaceItem(QStringLiteral("saveDocument")),
        table->validateUserInterfaceItem(QStringLiteral("saveDocumentAs")) };
}

bool UserDictionaryPage::saveInPlace()
{
    if (UserDictView* table = mDocument.userDictView())
        table->saveDocument();
    return true;
}

QStringList UserDictionaryPage::writableTypes() const
{
    return { DocumentTypes::kUtf8 };
}

std::optional<QByteArray> UserDictionaryPage::dataOfType(const QString& type) const
{
    const UserDictView* table = mDocument.userDictView();
    if (!table || type != DocumentTypes::kUtf8)
        return std::nullopt;
    return table->UTF8Data();
}

bool UserDictionaryPage::print(bool)
{
    if (UserDictView* table = mDocument.userDictView())
        mDocument.printAnyView(*table);
    return true;
}

bool UserDictionaryPage::findText(const QString& text)
{
    if (UserDictView* table = mDocument.userDictView())
        table->find(text);
    return true;
}

// --- Web ---

QString WebBrowserPage::name() const
{
    if (!mBrowser.webTitle().isEmpty())
        return mBrowser.webTitle();
    const QComboBox* address = mBrowser.urlField();
    const QString last = lastAddressComponent(address ? address->currentText() : QString());
    return last.isEmpty() ? QStringLiteral("Yomira") : last;
}

MainWindowPage::Saving WebBrowserPage::saving() const
{
    // A page loaded to its end is written as a new file.
    return { false,
        mBrowser.webEngineView() && mBrowser.hasPage() && mBrowser.loadingCount() == 0 };
}

std::optional<bool> WebBrowserPage::printable() const
{
    const QWebEngineView* web = mBrowser.webEngineView();
    if (!web || !web->isVisibleTo(web->window()))
        return false;
    return mBrowser.reloadButton() && !mBrowser.reloadButton()->isHidden();
}

std::optional<bool> WebBrowserPage::validateUserInterfaceItem(QAction& item) const
{
    const QString action = item.objectName();
    if (action == QLatin1String("setEncoding"))
        return true;
    // The browser's menus (tags 400 to 599).
    const int tag = item.data().toInt();
    if (tag / 100 == 4 || tag / 100 == 5)
        return mBrowser.validateUserInterfaceItem(&item);
    return std::nullopt;
}

std::optional<bool> WebBrowserPage::validateUnclaimedItem(QAction& item) const
{
    return mBrowser.validateUserInterfaceItem(&item);
}

QStringList WebBrowserPage::writableTypes() const
{
    return BrowserPane::writableTypes();
}

bool WebBrowserPage::save(const QString& path, const QString& type, const SaveDone& done)
{
    if (!BrowserPane::writes(type))
        return false;
    mBrowser.savePage(path, type, done);
    return true;
}

bool WebBrowserPage::print(bool)
{
    mBrowser.printShowingPrintPanel(true);
    return true;
}

bool WebBrowserPage::takeDroppedText(const QString& text)
{
    if (SearchField* field = mBrowser.webSearchField())
        field->setText(text);
    return true;
}

// --- Viewer ---

QString DictViewerPage::name() const
{
    return yomiraText(QT_TRANSLATE_NOOP("Yomira", "Viewer"));
}

bool DictViewerPage::findText(const QString& text)
{
    if (FileController* viewer = mDocument.dictViewer())
        viewer->searchAction(text);
    return true;
}

void DictViewerPage::selectionChanged(bool selected)
{
    FileController* viewer = mDocument.dictViewer();
    if (selected && viewer)
        viewer->openChosenDictSoon();
}

std::vector<std::unique_ptr<MainWindowPage>> makeMainWindowPages(YomiraDocument& document,
    std::unique_ptr<KanjiPage> kanji, std::unique_ptr<WordSearchPage> word,
    std::unique_ptr<WordListPage> wordList, std::unique_ptr<DictionariesPage> dictionaries)
{
    std::vector<std::unique_ptr<MainWindowPage>> pages;
    pages.push_back(std::move(kanji));
    pages.push_back(std::move(word));
    pages.push_back(std::make_unique<TextEditorPage>(document));
    pages.push_back(std::make_unique<UserDictionaryPage>(document));
    pages.push_back(std::move(wordList));
    pages.push_back(std::make_unique<WebBrowserPage>(document.browserPane()));
    pages.push_back(std::move(dictionaries));
    pages.push_back(std::make_unique<DictViewerPage>(document));
    return pages;
}
