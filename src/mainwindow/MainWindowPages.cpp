#include "mainwindow/MainWindowPages.h"

#include <algorithm>
#include <string>

#include <QAction>
#include <QComboBox>
#include <QFileInfo>
#include <QItemSelectionModel>
#include <QTableView>
#include <QWebEngineView>

#include "browser/BrowserPane.h"
#include "browser/SearchField.h"
#include "documents/DocumentTypes.h"
#include "documents/MyTextView.h"
#include "documents/TextPane.h"
#include "engine/dict/ZDict.h"
#include "mainwindow/DictViewerPage.h"
#include "mainwindow/KanjiPage.h"
#include "mainwindow/TextEditorPage.h"
#include "mainwindow/UserDictionaryPage.h"
#include "mainwindow/WebBrowserPage.h"
#include "mainwindow/WordListPage.h"
#include "mainwindow/WordSearchPage.h"
#include "mainwindow/YomiraDocument.h"
#include "mainwindow/dictionaries/DictListData.h"
#include "study/gui/UserDictView.h"
#include "util/text/YomiraText.h"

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

// --- Dictionaries ---

QString DictionariesPage::name() const
{
    return yomiraText(QT_TRANSLATE_NOOP("Yomira", "Dictionaries"));
}

std::optional<bool> DictionariesPage::validateUserInterfaceItem(QAction& item) const
{
    if (item.objectName() == QLatin1String("performFindPanelAction"))
        return false;
    if (item.objectName() == QLatin1String("getInfo"))
        return offerInformationFile(item, informationFile());
    return std::nullopt;
}

std::optional<QString> DictionariesPage::informationFile() const
{
    // The first selected row's StarDict information file.
    const DictListData* rows = mDocument.dictListData();
    const QTableView* table = mDocument.dictListView();
    if (!rows || !table)
        return std::nullopt;
    QList<int> selected;
    for (const QModelIndex& index : table->selectionModel()->selectedRows())
        selected.append(index.row());
    std::sort(selected.begin(), selected.end());
    return rows->ifoFilePath(selected);
}

std::vector<std::unique_ptr<MainWindowPage>> makeMainWindowPages(YomiraDocument& document,
    std::unique_ptr<KanjiPage> kanji, std::unique_ptr<WordSearchPage> word,
    std::unique_ptr<TextEditorPage> text, std::unique_ptr<UserDictionaryPage> userDict,
    std::unique_ptr<WordListPage> wordList, std::unique_ptr<WebBrowserPage> web,
    std::unique_ptr<DictViewerPage> viewer)
{
    std::vector<std::unique_ptr<MainWindowPage>> pages;
    pages.push_back(std::move(kanji));
    pages.push_back(std::move(word));
    pages.push_back(std::move(text));
    pages.push_back(std::move(userDict));
    pages.push_back(std::move(wordList));
    pages.push_back(std::move(web));
    pages.push_back(std::make_unique<DictionariesPage>(document));
    pages.push_back(std::move(viewer));
    return pages;
}
