/*
 * Gathers what surrounds the page interface: two of its base-class methods, two helpers that store
 * a menu item's target in its "representedObject" property and return whether to enable it, and
 * the function that puts the pages in tab order. The page headers are included because turning
 * each pointer into one to MainWindowPage needs the full class.
 */
#include "mainwindow/MainWindowPages.h"

#include <QAction>

#include "documents/TextPane.h"
#include "engine/dict/ZDict.h"
#include "mainwindow/DictViewerPage.h"
#include "mainwindow/DictionariesPage.h"
#include "mainwindow/KanjiPage.h"
#include "mainwindow/TextEditorPage.h"
#include "mainwindow/UserDictionaryPage.h"
#include "mainwindow/WebBrowserPage.h"
#include "mainwindow/WordListPage.h"
#include "mainwindow/WordSearchPage.h"

QStringList MainWindowPage::writableTypes() const
{
    return TextPane::writableTypes();
}

bool MainWindowPage::validateSave(const QAction& item) const
{
    const Saving offered = saving();
    // Any item not named "saveDocument" gets the Save As answer, so callers should pass only those
    // two items.
    return item.objectName() == QLatin1String("saveDocument") ? offered.save : offered.saveAs;
}

bool offerInformationFile(QAction& item, const std::optional<QString>& ifoPath)
{
    // Without a path the property is left untouched, so the return value, not the property, tells
    // whether there is a file.
    if (ifoPath)
        item.setProperty("representedObject", *ifoPath);
    return ifoPath.has_value();
}

bool offerStarDictExport(QAction& item, const CDict* dict)
{
    // A null dictionary writes an empty string, so the name from an earlier call does not stay in
    // the item.
    item.setProperty("representedObject", dict ? QString::fromUtf8(dict->GetName()) : QString());
    return dict != nullptr;
}

std::vector<std::unique_ptr<MainWindowPage>> makeMainWindowPages(std::unique_ptr<KanjiPage> kanji,
    std::unique_ptr<WordSearchPage> word, std::unique_ptr<TextEditorPage> text,
    std::unique_ptr<UserDictionaryPage> userDict, std::unique_ptr<WordListPage> wordList,
    std::unique_ptr<WebBrowserPage> web, std::unique_ptr<DictionariesPage> dictionaries,
    std::unique_ptr<DictViewerPage> viewer)
{
    // The position is the page's tab index, from kanji at 0 to the viewer at 7. The pages are
    // pushed one at a time because a braced list would have to copy them, which unique_ptr does
    // not allow.
    std::vector<std::unique_ptr<MainWindowPage>> pages;
    pages.push_back(std::move(kanji));
    pages.push_back(std::move(word));
    pages.push_back(std::move(text));
    pages.push_back(std::move(userDict));
    pages.push_back(std::move(wordList));
    pages.push_back(std::move(web));
    pages.push_back(std::move(dictionaries));
    pages.push_back(std::move(viewer));
    return pages;
}
