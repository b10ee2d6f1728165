/*
 * Builds the context menu of one dictionary row and runs the commands chosen from it. menuForEvent
 * finds the row, menuForRow adds the items that suit that dictionary, and addLangPairItems adds
 * those for its language pair. The items keep the path or name by value, and the commands here
 * that act on a dictionary look it up again in the set, so they hold no dictionary pointer from
 * when the menu was built. Commands that switch dictionaries on or off announce the change once,
 * after their loop; others are handed on to DictListData, DictCenter or the window's
 * DictTableCommands.
 */
#include "mainwindow/dictionaries/DictTableMenu.h"

#include <filesystem>

#include <QAbstractItemView>
#include <QContextMenuEvent>
#include <QFileInfo>
#include <QItemSelectionModel>
#include <QLoggingCategory>
#include <QUrl>

#include "dictset/DictCenter.h"
#include "documents/DocumentServices.h"
#include "engine/index/DictIndex.h"
#include "engine/index/EdictStatistics.h"
#include "engine/names/DictNames.h"
#include "gui/core/FileManagerReveal.h"
#include "mainwindow/LangPairTable.h"
#include "mainwindow/dictionaries/DictListData.h"
#include "util/process/UiBridge.h"
#include "widgets/FlagImages.h"
#include "widgets/TableFonts.h"

Q_LOGGING_CATEGORY(lcDictTableMenu, "yomira.dictlist.menu")

namespace {

bool fileExists(const std::string& path)
{
    // The error code overload reports an unreadable path as false instead of throwing.
    std::error_code failure;
    return !path.empty() && std::filesystem::is_regular_file(path, failure);
}

// A language's flag name, when it has one the pair items can show.
std::optional<QString> pairName(int language)
{
    const char* name = flagNameForLanguage(language);
    // A name starting with '?' counts as no name, and without both names addLangPairItems offers
    // nothing.
    if (!name || *name == '\0' || *name == '?')
        return std::nullopt;
    return QString::fromLatin1(name);
}

std::function<void(const QString&)>& edictUpdate()
{
    // One function shared by all menus, created at first use and empty until setEdictUpdate fills
    // it. An empty one tests false, which menuForRow relies on.
    static std::function<void(const QString&)> update;
    return update;
}

} // namespace

QString dictStatisticsText(const EdictStatistics& s)
{
    // Lines end in a carriage return here; showStatistics turns them into line feeds for its
    // alert. The length is divided by 1024 twice, so a fileLength of 5767168 reads "5.5M".
    const QString lines = QString::asprintf("File length:  %.1fM\rEntries:  %d\rKanji lines:  %d\r"
                                            "Hiragana lines:  %d\rKatakana lines:  %d\r"
                                            "Other lines:  %d  ",
        static_cast<double>(static_cast<float>(s.fileLength) / 1024 / 1024), s.entries,
        s.kanjiLines, s.hiraganaLines, s.katakanaLines, s.otherLines);
    const QString kanji
        = QString::asprintf("1-Kanji: %d   2-Kanji: %d  3-Kanji: %d\r4-Kanji: %d   4+Kanji: %d",
            s.kanji1, s.kanji2, s.kanji3, s.kanji4, s.kanjiMore);
    const QString levels
        = QString::asprintf("JLPT-1: %d  JLPT-2: %d  JLPT-3: %d\rJLPT-4: %d  JLPT-5: %3d  JLPT-N: %d ",
            s.level1, s.level2, s.level3, s.level4, s.level5, s.levelN);
    return lines + u'\r' + kanji + u'\r' + levels;
}

void DictTableMenu::setEdictUpdate(std::function<void(const QString& displayName)> update)
{
    edictUpdate() = std::move(update);
}

DictTableMenu::DictTableMenu(
    DictListData& rows, QAbstractItemView& table, DictTableCommands& commands, QObject* parent)
    : QObject(parent)
    , mRows(rows)
    , mTable(table)
    , mCommands(commands)
{
}

std::unique_ptr<QMenu> DictTableMenu::menuForEvent(
    QAbstractItemView& view, const QContextMenuEvent& event)
{
    const QModelIndex index = view.indexAt(event.pos());
    if (!index.isValid())
        return nullptr;
    return menuForRow(index.row(), TableFonts::contextMenuWithSeparator(view));
}

QAction* DictTableMenu::addItem(
    QMenu& menu, const QString& title, const QString& name, std::function<void()> command)
{
    QAction* item = menu.addAction(title);
    item->setObjectName(name);
    // The item is also the context of the connection, so the command goes when the menu deletes
    // its items. Commands that capture this need the DictTableMenu to outlive the menu it
    // returned.
    connect(item, &QAction::triggered, item, std::move(command));
    return item;
}

std::unique_ptr<QMenu> DictTableMenu::menuForRow(int row, std::unique_ptr<QMenu> base)
{
    // The base menu is owned here: returning null destroys it along with whatever it already held.
    CZDict* dict = mRows.dictAtRow(row);
    const char* filePath = dict ? dict->GetPath() : nullptr;
    if (!dict || !filePath || *filePath == '\0')
        return nullptr;
    const QString path = QString::fromUtf8(filePath);
    const QString name = DictListData::displayName(*dict);
    QMenu& menu = *base;
    // Captures path by reference, which is fine only because it is called while the menu is being
    // built. The commands run later and therefore copy the path.
    const auto carrying = [&path](QAction* item) {
        item->setProperty("representedObject", path);
        return item;
    };

    carrying(addItem(menu, tr("Show in File Manager"), QStringLiteral("showInFinder"),
        [path] { revealInFinder(path); }));
    addLangPairItems(menu, *dict);
    // A dictionary that is not indexed gets no delete or open items, but can still be revealed,
    // switched and, where its kind allows, re-indexed.
    if (dict->IsIndexed()) {
        if (DictListData::canDeleteDict(dict)) {
            carrying(addItem(menu, QStringLiteral("%1 <%2>").arg(tr("Delete"), name),
                QStringLiteral("deleteDictAction"), [this, path] { mRows.deleteDictAction(path); }));
            menu.addSeparator();
        }
        carrying(addItem(menu, tr("Open in Yomira"), QStringLiteral("openInYomira"),
            [this, path] { mCommands.openInYomira(path); }));
        carrying(addItem(menu, tr("Open in Text Editor"), QStringLiteral("openInEditor"),
            [this, path] { openInEditor(path); }));
    }
    const auto isKind = [dict](DictKindCode kind) { return DictListData::isKind(*dict, kind); };
    if (mRows.center().canIndex() && !isKind(DictKind::Epwing) && !isKind(DictKind::StarDict)) {
        carrying(addItem(
            menu, tr("Re-index"), QStringLiteral("reIndex"), [this, path] { reIndex(path); }));
    }
    // The title follows the flag of the row under the mouse, while the command applies to the
    // selected rows, which need not include that one.
    carrying(addItem(menu,
        tr("%1 all selected").arg(dict->IsActive() ? tr("Disable") : tr("Enable")),
        QStringLiteral("toggleSelected"), [this, path] { toggleSelected(path); }));
    const bool updates = mCommands.updatesEdict() || edictUpdate();
    if (updates && isKnownDictionaryFileName(filePath)) {
        menu.addSeparator();
        // The window's own update goes before the application's. The choice is made again at the
        // click, so it follows what is set by then.
        QAction* update = addItem(menu, tr("Update %1").arg(name), QStringLiteral("updateEdict"),
            [this, name] {
                if (mCommands.updatesEdict())
                    mCommands.updateEdict(name);
                else if (const auto& application = edictUpdate())
                    application(name);
            });
        // Unlike the other items this one carries the display name, since updateEdict identifies
        // the file by name rather than by path.
        update->setProperty("representedObject", name);
    }
    // The two kinds share the object name "getInfo" but never both add it: StarDict needs its
    // information file to exist, EDICT the dictionary file itself.
    if (isKind(DictKind::StarDict)) {
        if (const std::optional<QString> ifoPath = DictListData::informationFile(dict)) {
            addItem(menu, QStringLiteral("Get Info"), QStringLiteral("getInfo"),
                [this, ifoPath] { mCommands.getInfo(*ifoPath); })
                ->setProperty("representedObject", *ifoPath);
        }
    } else if (isKind(DictKind::Edict) && fileExists(filePath)) {
        carrying(addItem(menu, QStringLiteral("Get Info"), QStringLiteral("getInfo"),
            [this, path] { showStatistics(path); }));
    }
    return base;
}

void DictTableMenu::addLangPairItems(QMenu& menu, const CZDict& dict)
{
    const int first = dict.GetSourceLanguage();
    const int second = dict.GetTargetLanguage();
    LangPairTable pairs;
    // Counted afresh for each menu, so the totals and active counts below match the set as it is
    // now.
    pairs.rebuild(mRows.center());
    const LangPairUsage forward = pairs.Find(first, second);
    const LangPairUsage reverse = pairs.Find(second, first);
    const std::optional<QString> a = pairName(first);
    const std::optional<QString> b = pairName(second);
    // Needs at least three dictionaries in one of the two directions. With 2 forward and 3 reverse
    // the items are offered, but those for the forward direction alone stay out because of the
    // tests below. Returning here also leaves out the closing separator.
    if ((forward.total <= 2 && reverse.total <= 2) || !a || !b)
        return;
    const auto pairItem = [this, &menu](const QString& title, const char* name, int tag,
                              bool active, bool both) {
        QAction* item = addItem(menu, title, QLatin1String(name),
            [this, tag, active, both] { setLangPairActive(tag, active, both); });
        item->setData(tag);
        item->setIcon(flagImageForLangPair(firstOfLangPair(tag), secondOfLangPair(tag)));
    };
    const int tag = packLangPair(first, second);
    // With 5 dictionaries of which 2 are active, both items appear; with 5 active only the
    // disabling one, with none active only the enabling one.
    const bool canEnable = forward.total > 2 && forward.total != forward.active;
    const bool canDisable = forward.total > 2 && forward.active > 0;
    // One name on both sides means there is no separate reverse direction to offer, so the forward
    // counts are enough.
    if (*a == *b) {
        if (canEnable)
            pairItem(QStringLiteral("Enable %1").arg(*a), "enableLangPair", tag, true, false);
        if (canDisable)
            pairItem(QStringLiteral("Disable %1").arg(*a), "disableLangPair", tag, false, false);
    } else {
        menu.addSeparator();
        if (canEnable) {
            pairItem(QStringLiteral("Enable All %1-%2").arg(*a, *b), "enableLangPair", tag, true,
                false);
        }
        if (canDisable) {
            pairItem(QStringLiteral("Disable %1->%2").arg(*a, *b), "disableLangPair", tag, false,
                false);
        }
        pairItem(QStringLiteral("Enable All %1-%2-%1").arg(*a, *b), "enableLangPairBoth", tag,
            true, true);
        pairItem(QStringLiteral("Disable All %1-%2-%1").arg(*a, *b), "disableLangPairBoth", tag,
            false, true);
        // The same two languages with the halves of the tag swapped, so that setLangPairActive
        // matches dictionaries going from second to first.
        const int reverseTag = packLangPair(second, first);
        if (reverse.total > 2 && reverse.total != reverse.active) {
            pairItem(QStringLiteral("Enable All %1-%2").arg(*b, *a), "enableLangPair", reverseTag,
                true, false);
        }
        if (reverse.total > 2 && reverse.active > 0) {
            pairItem(QStringLiteral("Disbale All %1-%2").arg(*b, *a), "disableLangPair",
                reverseTag, false, false);
        }
    }
    menu.addSeparator();
}

void DictTableMenu::setLangPairActive(int tag, bool active, bool both)
{
    const int first = firstOfLangPair(tag);
    const int second = secondOfLangPair(tag);
    DictCenter& center = mRows.center();
    // Walks the whole set by dictionary number, not the table's rows or its selection. Numbers
    // without a dictionary are skipped.
    for (int index = 0; index < center.countDicts(); ++index) {
        CZDict* dict = center.getDict(index);
        if (!dict)
            continue;
        const int source = dict->GetSourceLanguage();
        const int target = dict->GetTargetLanguage();
        if ((source == first && target == second)
            || (both && source == second && target == second))
            dict->SetActive(active);
    }
    // Sent once after the loop, so listeners see the finished state rather than one update per
    // dictionary.
    emit center.dictListIsModified(nullptr);
}

void DictTableMenu::toggleSelected(const QString& path)
{
    DictCenter& center = mRows.center();
    const CZDict* clicked = center.dictAtPath(path);
    if (!clicked) {
        qCInfo(lcDictTableMenu) << "toggleSelected: no dictionary at" << path;
        return;
    }
    // The new flag is taken once from the clicked dictionary and given to every selected row, not
    // flipped row by row. If the clicked one is active and the selection holds active, inactive,
    // active, all three end up inactive.
    const bool active = !clicked->IsActive();
    // selectedRows lists only rows selected across all their columns. Each row is translated to a
    // dictionary number, because the sort order makes the two differ; -1 stands for a row without
    // one.
    for (const QModelIndex& index : mTable.selectionModel()->selectedRows()) {
        if (const int number = mRows.dictNumAtRow(index.row()); number >= 0)
            center.setActive(number, active);
    }
    // Must stay behind the loop: the announcement can reload and re-sort the rows, and the row
    // numbers of the selection would then point at other dictionaries.
    emit center.dictListIsModified(nullptr);
}

void DictTableMenu::reIndex(const QString& path)
{
    // Emptied before the indexing call, so that text written to the info line during that call is
    // not wiped.
    mCommands.clearInfo();
    mRows.center().reIndex(path);
    mCommands.reIndexStarted();
}

void DictTableMenu::openInEditor(const QString& path)
{
    // fromLocalFile escapes characters such as '#' or '%' in a file name, which would otherwise be
    // read as parts of the URL.
    if (!SystemOpener::current()->openUrl(QUrl::fromLocalFile(path)))
        qCWarning(lcDictTableMenu) << "No application opened" << path;
}

void DictTableMenu::showStatistics(const QString& path)
{
    // The cast yields null both for a path no longer in the set and for a dictionary of another
    // class, so one test covers the two.
    auto* dict = dynamic_cast<CDictIndex*>(mRows.center().dictAtPath(path));
    if (!dict) {
        qCInfo(lcDictTableMenu) << "Get Info: no EDICT dictionary at" << path;
        return;
    }
    EdictStatistics statistics;
    dict->DumpKanjiStatistics(statistics);
    QString text = dictStatisticsText(statistics);
    text.replace(u'\r', u'\n');
    // completeBaseName cuts only the last suffix: "edict.utf8.txt" is headed "edict.utf8".
    runAlert({ AlertStyle::Warning, QFileInfo(path).completeBaseName() + QStringLiteral("\n\n") + text,
        { tr("OK") } });
}
