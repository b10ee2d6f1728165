// The result outline's dictionary rows and their menu, the commands a dictionary's row offers
// in the outline and in the dictionaries table, and what a page selection does.

#include "mainwindow/YomiraDocument.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QFileInfo>
#include <QLabel>
#include <QLoggingCategory>
#include <QMenu>

#include "browser/SearchField.h"
#include "dictset/DictCenter.h"
#include "documents/DocumentController.h"
#include "documents/DocumentTypes.h"
#include "documents/viewer/FileController.h"
#include "documents/viewer/TextViewer.h"
#include "documents/viewer/ViewerDictionaries.h"
#include "gui/core/FileManagerReveal.h"
#include "japanese/HtmlToText.h"
#include "mainwindow/ResultOutlineModel.h"
#include "mainwindow/WordSearch.h"
#include "mainwindow/dictionaries/DictListData.h"
#include "util/files/FileManagerUtils.h"
#include "util/process/UiBridge.h"
#include "util/text/CStrings.h"
#include "util/text/TextCleanups.h"
#include "widgets/TableContextMenu.h"
#include "widgets/TableFonts.h"

Q_LOGGING_CATEGORY(lcDictRows, "yomira.mainwindow.dictrows")

namespace {

// The longest information text an alert shows.
constexpr qsizetype kLongestInfo = 1024;

} // namespace

std::optional<QString> YomiraDocument::ifoInfoText(const QString& ifoPath)
{
    std::optional<QString> text = readUtf8File(ifoPath);
    if (!text)
        return std::nullopt;
    text->replace(QStringLiteral("<br>"), QStringLiteral("\r"));
    return shortenAtBreak(stripHtml::stripHtml(*text), kLongestInfo);
}

void YomiraDocument::getInfo(const QString& ifoPath)
{
    const std::optional<QString> text = ifoInfoText(ifoPath);
    if (!text) {
        qCInfo(lcDictRows) << "Get Info: cannot read" << ifoPath;
        return;
    }
    QString shown = *text;
    shown.replace(u'\r', u'\n');
    runAlert({ AlertStyle::Warning,
        QFileInfo(ifoPath).completeBaseName() + QStringLiteral("\n\n") + shown,
        { QStringLiteral("OK") } });
}

void YomiraDocument::openInYomira(const QString& path)
{
    CZDict* dict = mDictionaries.getDictByName(path.toUtf8().constData());
    if (!dict || !dict->IsIndexed()) {
        qCInfo(lcDictRows) << "Open in Yomira: no indexed dictionary at" << path;
        return;
    }
    auto* viewer = dynamic_cast<TextViewer*>(
        DocumentController::shared().openUntitledDocumentOfTypeAndDisplay(
            DocumentTypes::kTextViewer));
    if (viewer)
        viewer->setDict(dict);
}

void YomiraDocument::setDictStatus(int state, const QString& name)
{
    const QByteArray utf8 = name.toUtf8();
    CZDict* dict = name.isEmpty() ? nullptr : mDictionaries.getDictByShortName(utf8.constData());
    if (!dict) {
        qCInfo(lcDictRows) << "No dictionary named" << name;
        return;
    }
    mDictionaries.setActive(mDictionaries.indexOfDict(dict), state != 0);
    if (mWordSearch)
        mWordSearch->model().reload();
}

std::unique_ptr<QMenu> YomiraDocument::headwordRowMenu(const QModelIndex& index)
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
    if (fSearchField && !fSearchField->text().isEmpty()) {
        add(QStringLiteral("Search in '%1'").arg(name), "doSearchInDict", name, [this, name] {
            if (mWordSearch && fSearchField)
                mWordSearch->searchInDict(name, fSearchField->text());
        });
    }
    const FileController* viewer = dictViewer();
    if (viewer && isDictIndexed(dict) && viewer->filePath() != path)
        add(QStringLiteral("Show As Plain Text"), "showInViewer", name, [this, name] { showInViewer(name); });
    if (!path.isEmpty()) {
        add(QStringLiteral("Show in File Manager"), "showInFinder", path, [path] { revealInFinder(path); });
        add(QStringLiteral("Open in Yomira"), "openInYomira", path, [this, path] { openInYomira(path); });
    }
    if (DictListData::isKind(*dict, DictKind::StarDict)) {
        if (const std::optional<QString> ifoPath = DictListData::informationFile(dict))
            add(QStringLiteral("Get Info"), "getInfo", *ifoPath, [this, path = *ifoPath] { getInfo(path); });
    }
    menu->addSeparator();
    char kind[32] = {};
    char count[kNumberTextSize];
    QAction* line = menu->addAction(QStringLiteral("%1 • %2 • Entries: %3")
                                        .arg(name, QString::fromUtf8(dict->GetKindName(kind, sizeof kind)),
                                            QString::fromLatin1(formatThousands(dict->GetCount(), count))));
    line->setObjectName(QStringLiteral("dictInfoLine"));
    line->setEnabled(false);
    return menu;
}

void YomiraDocument::setUpDictRowMenu()
{
    TableContextMenu::install(
        fHeadwordView, [this](QAbstractItemView& view, const QContextMenuEvent& event) {
            return headwordRowMenu(view.indexAt(event.pos()));
        });
}

void YomiraDocument::pageSelected(int index)
{
    for (int other = 0; other < kPageCount; ++other)
        mPages[static_cast<size_t>(other)]->selectionChanged(other == index);
    clearInfo();
    setStatus(QString());
    selectToolBarItem(index);
}
