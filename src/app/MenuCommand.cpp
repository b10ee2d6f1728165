/*
 * Turns a command into its name through a table indexed by the enum's value, so the table has to
 * follow the enum's order: Undo has the value 14 and gets "undo", the fifteenth entry.
 */
#include "app/MenuCommand.h"

#include <iterator>

namespace {

// In the order of the values.
constexpr const char* kNames[] = {
    "newDocument",
    "openDocument",
    "openLocation",
    "compressDicts",
    "convertStarDict",
    "performClose",
    "closeAllWindowsAction",
    "saveDocument",
    "saveDocumentAs",
    "newDict",
    "transcode",
    "getInfo",
    "printDocument",
    "terminate",
    "undo",
    "redo",
    "cut",
    "copy",
    "paste",
    "selectAll",
    "findAction",
    "findNextAction",
    "findPreviousAction",
    "useSelectionForFindAction",
    "showPreferences",
    "toggleEditMode",
    "toggleHeadwordMode",
    "sayIt",
    "transliterateRomaji",
    "toggleToolbarShown",
    "makeTextLarger",
    "makeTextSmaller",
    "reload",
    "showDownloadsPanelAction",
    "showCacheAction",
    "emptyCacheAction",
    "showMarkup",
    "showWordList",
    "showEdictList",
    "displayMenuActions",
    "clearHistory",
    "openHistoryItemAction",
    "hideBookmarksBar",
    "openBookmarkAction",
    "performMiniaturize",
    "performZoom",
    "showStrokeColors",
    "showHWView",
    "showStrokeAnalyser",
    "showHelpAction",
    "yomiraWeb",
    "dictionaries",
    "downloadDictionaries",
    "checkForUpdate",
    "orderFrontStandardAboutPanel",
};
// Compares the counts only: two swapped names still build, and each command would then go by the
// other's name.
static_assert(std::size(kNames) == kMenuCommandCount, "a name for every command");

} // namespace

QLatin1StringView menuCommandName(MenuCommand command)
{
    // The command has to be one of the declared values, 0 to 54; the view points at a literal, so
    // it stays valid for the program's life.
    return QLatin1StringView(kNames[static_cast<int>(command)]);
}
