// The result outline's dictionary rows and their menu: enabling, searching in one dictionary,
// showing it in the viewer or a viewer window, its information.

#include "mainwindow/WordSearchPage.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QLoggingCategory>
#include <QMenu>

#include "dictset/DictCenter.h"
#include "documents/viewer/FileController.h"
#include "documents/viewer/ViewerDictionaries.h"
#include "gui/core/FileManagerReveal.h"
#include "mainwindow/DictRowCommands.h"
#include "mainwindow/ResultOutlineModel.h"
#include "mainwindow/WordSearch.h"
#include "mainwindow/YomiraDocument.h"
#include "mainwindow/dictionaries/DictListData.h"
#include "util/files/FileManagerUtils.h"
#include "util/text/CStrings.h"
#include "widgets/TableContextMenu.h"
#include "widgets/TableFonts.h"

Q_LOGGING_CATEGORY(lcWordRows, "yomira.mainwindow.wordrows")

void WordSearchPage::setDictStatus(int state, const QString& name)
{
    const QByteArray utf8 = name.toUtf8();
    // An empty name takes the same way out as an unknown one: dict stays null, the name is logged,
    // and neither the dictionary set nor the outline is touched.
    CZDict* dict = name.isEmpty() ? nullptr : mDictionaries.getDictByShortName(utf8.constData());
    if (!dict) {
        qCInfo(lcWordRows) << "No dictionary named" << name;
        return;
    }
    // The set is addressed by position, so the dictionary found is turned back into its index; any
    // state but 0 enables it. The change comes before the save, so that what is stored is the new
    // state.
    mDictionaries.setActive(mDictionaries.indexOfDict(dict), state != 0);
    mDictionaries.saveDictStatus();
    // Before setUpWordSearch has run there is no outline model; the status is still changed and
    // saved, and only the reload is left out.
    if (mWordSearch)
        mWordSearch->model().reload();
}

// The menu is built anew for each request, so its items follow the dictionary's state at that
// moment. The actions capture the name or path rather than the dictionary pointer, so
// setDictStatus looks the dictionary up again when its item is chosen.
std::unique_ptr<QMenu> WordSearchPage::headwordRowMenu(const QModelIndex& index)
{
    if (!mWordSearch || !index.isValid())
        return nullptr;
    CZDict* dict = mWordSearch->model().dict(index);
    if (!dict)
        return nullptr;
    const QString name = QString::fromUtf8(dict->GetName());
    const QString path = QString::fromUtf8(dict->GetPath());
    std::unique_ptr<QMenu> menu = TableFonts::contextMenuWithSeparator(*fHeadwordView);
    const auto add = [&menu](const QString& title, const char* command, const QVariant& object,
                         std::function<void()> action) {
        QAction* item = menu->addAction(title);
        item->setObjectName(QLatin1String(command));
        item->setProperty("representedObject", object);
        QObject::connect(item, &QAction::triggered, item, std::move(action));
    };
    if (dict->IsActive())
        add(QStringLiteral("Disable"), "doDisableDict", name, [this, name] { setDictStatus(0, name); });
    else
        add(QStringLiteral("Enable"), "doEnableDict", name, [this, name] { setDictStatus(1, name); });
    // The field is read twice: here to decide whether the item is offered, and again when it is
    // chosen, so the search uses the text of that later moment.
    if (fSearchField && !fSearchField->text().isEmpty()) {
        add(QStringLiteral("Search in '%1'").arg(name), "doSearchInDict", name, [this, name] {
            if (mWordSearch && fSearchField)
                mWordSearch->searchInDict(name, fSearchField->text());
        });
    }
    // Offered only when the viewer exists, the dictionary is indexed, and the viewer is not
    // already on this very file.
    const FileController* viewer = mWindow.dictViewerPage().dictViewer();
    if (viewer && isDictIndexed(dict) && viewer->filePath() != path)
        add(QStringLiteral("Show As Plain Text"), "showInViewer", name,
            [this, name] { mWindow.dictViewerPage().showInViewer(name); });
    if (!path.isEmpty()) {
        add(QStringLiteral("Show in File Manager"), "showInFinder", path, [path] { revealInFinder(path); });
        add(QStringLiteral("Open in Yomira"), "openInYomira", path, [this, path] { DictRowCommands::openInYomira(mDictionaries, path); });
    }
    if (DictListData::isKind(*dict, DictKind::StarDict)) {
        if (const std::optional<QString> ifoPath = DictListData::informationFile(dict))
            add(QStringLiteral("Get Info"), "getInfo", *ifoPath, [path = *ifoPath] { DictRowCommands::getInfo(path); });
    }
    menu->addSeparator();
    char kind[32] = {};
    char count[kNumberTextSize];
    // All three values go into one arg call, which replaces the markers in a single pass: a
    // dictionary named "A%2" keeps its "%2", where chained calls would fill it with the kind.
    QAction* line = menu->addAction(QStringLiteral("%1 • %2 • Entries: %3")
                                        .arg(name, QString::fromUtf8(dict->GetKindName(kind, sizeof kind)),
                                            QString::fromLatin1(formatThousands(dict->GetCount(), count))));
    line->setObjectName(QStringLiteral("dictInfoLine"));
    line->setEnabled(false);
    return menu;
}

void WordSearchPage::setUpDictRowMenu()
{
    // Over empty space indexAt gives an invalid index, for which headwordRowMenu returns null.
    TableContextMenu::install(
        fHeadwordView, [this](QAbstractItemView& view, const QContextMenuEvent& event) {
            return headwordRowMenu(view.indexAt(event.pos()));
        });
}
