// Which menu items the main window enables: the page showing decides, and the browser's own
// answers count only while the web page shows.

#include "mainwindow/YomiraDocument.h"

#include <algorithm>
#include <filesystem>

#include <QAction>

#include "engine/dict/ZDict.h"

namespace {

// The tag of the kanji cell's copy items.
constexpr int kCopyCellTag = 1991;

bool isOneOf(const QString& action, std::initializer_list<const char*> names)
{
    return std::any_of(names.begin(), names.end(),
        [&](const char* name) { return action == QLatin1String(name); });
}

} // namespace

std::optional<bool> YomiraDocument::validateUserInterfaceItem(QAction* item)
{
    const QString action = item->objectName();
    const int tag = item->data().toInt();
    const int shown = page();
    if (isOneOf(action, { "toggleEditMode", "switchToWordSearch", "playNext" }))
        return true;
    if (isOneOf(action, { "saveDocument", "saveDocumentAs" }))
        return shown == kTextPage ? inheritedValidation(item) : validateSaveItem(item);
    if (tag == kCopyCellTag)
        return true;
    // A view not made yet is not hidden either.
    const QWebEngineView* web = mWebPage.webEngineView();
    if (action == QLatin1String("printDocument") && !(web && web->isHidden()))
        return mWebPage.reloadButton() && !mWebPage.reloadButton()->isHidden();
    if (action == QLatin1String("setEncoding"))
        return shown == kWebPage;
    if (action == QLatin1String("performFindPanelAction"))
        return shown != kDictionariesPage && fSearchFieldOutlet
            && !fSearchFieldOutlet->text().isEmpty();
    if (tag == BrowserPane::kBackItemTag && shown == kWordPage)
        return !fSearchField->recentSearches().isEmpty();
    if (action == QLatin1String("getInfo"))
        return validateGetInfo(item);
    if (action == QLatin1String("convertStarDict"))
        return validateStarDictExport(item);
    if (tag / 100 == 4 || tag / 100 == 5)
        return shown == kWebPage ? inheritedValidation(item) : false;
    if (action == QLatin1String("revertDocumentToSaved"))
        return false;
    return inheritedValidation(item);
}

std::optional<bool> YomiraDocument::inheritedValidation(QAction* item)
{
    // Off the web page the browser's items are left as the text document has them.
    if (page() != kWebPage)
        return std::nullopt;
    return mWebPage.validateUserInterfaceItem(item);
}

std::optional<bool> YomiraDocument::validateSaveItem(QAction* item)
{
    // Saving writes the text page's text or the web page: from any other page it would write
    // what that page does not show.
    if (page() != kWebPage || item->objectName() != QLatin1String("saveDocumentAs"))
        return false;
    return mWebPage.validateSave(item).value_or(false);
}

bool YomiraDocument::validateGetInfo(QAction* item) const
{
    // The dictionaries page's table answers this once it lists dictionaries.
    if (page() != kWordPage)
        return false;
    const CDict* dict = selectedDict();
    if (!dict)
        return false;
    const std::string ifo = dict->InformationFilePath();
    std::error_code failure;
    if (ifo.empty() || !std::filesystem::is_regular_file(ifo, failure))
        return false;
    item->setProperty("representedObject", QString::fromStdString(ifo));
    return true;
}

bool YomiraDocument::validateStarDictExport(QAction* item) const
{
    // The text export names the word page's selected StarDict dictionary by its short name.
    const CDict* selected = page() == kWordPage ? selectedDict() : nullptr;
    const CDict* dict = selected && selected->GetKind() == DictKind::StarDict ? selected : nullptr;
    item->setProperty("representedObject", dict ? QString::fromUtf8(dict->GetName()) : QString());
    return dict != nullptr;
}
