#include "mainwindow/WordSearch.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLoggingCategory>
#include <QSignalBlocker>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTimer>
#include <QTreeView>

#include "dictset/DictCenter.h"
#include "dictset/DictSearch.h"
#include "dictset/HeadwordMerge.h"
#include "dictset/SystemDataFolders.h"
#include "documents/MyTextView.h"
#include "documents/ResourcePackAudio.h"
#include "documents/StyleConverter.h"
#include "engine/EngineGlobals.h"
#include "engine/KanjiIndexService.h"
#include "engine/StyleTextHandler.h"
#include "engine/ZDict.h"
#include "formats/epwing/EBookReference.h"
#include "formats/stardict/StarDictArticle.h"
#include "japanese/EncodingConversion.h"
#include "japanese/ReadingCompare.h"
#include "kanji/KanjiDict.h"
#include "kanji/KanjiTables.h"
#include "mainwindow/ArticleFormat.h"
#include "mainwindow/EijiroFormat.h"
#include "mainwindow/ResultOutlineDelegate.h"
#include "mainwindow/SearchRecents.h"
#include "util/files/DataFolder.h"
#include "util/gui/AttributedTextDocument.h"
#include "util/gui/StyleAttributes.h"
#include "util/gui/TextFonts.h"
#include "util/gui/WordSound.h"
#include "util/process/Defaults.h"
#include "util/process/Timing.h"
#include "util/text/UniChars.h"

using namespace Qt::StringLiterals;

Q_LOGGING_CATEGORY(lcWordSearch, "yomira.mainwindow.search")

namespace {

// Sizes of the styled-text buffers, each with this many style runs.
constexpr int64_t kStyleRuns = 10000;
constexpr int64_t kArticleBytes = 128000;
constexpr int64_t kWholeEntryBytes = 0x20000;
constexpr int64_t kConjugationBytes = 4000;
constexpr int64_t kLongestConjugationBytes = 255;
constexpr int kKanjiPoints = 32;

// Whether the common-word mark's explanation was shown since the last search action; one for
// the process, as the mark is.
bool gCommonMarkNoticeShown = false;

QString localized(const char* text)
{
    return QCoreApplication::translate("Yomira", text);
}

// The folders a sound link from dictionary text may play from: those the dictionary set loads
// from, and the data folder.
QStringList soundFolders()
{
    QStringList folders;
    for (const std::string& folder :
        { gDictsFolder, extraDictsFolder(), gBundledDictsFolder, gDataFolder }) {
        if (!folder.empty())
            folders.append(QString::fromStdString(folder));
    }
    for (const std::string& folder : systemDataFolders("yomira/Dicts/"))
        folders.append(QString::fromStdString(folder));
    return folders;
}

bool liesInFolder(const QString& canonicalPath, const QString& folder)
{
    const QString canonicalFolder = QFileInfo(folder).canonicalFilePath();
    return !canonicalFolder.isEmpty()
        && canonicalPath.startsWith(QDir(canonicalFolder).path() + u'/');
}

// The colour of hits of the query ("word:selectionColor").
QColor selectionColor()
{
    return colorFromRGBColor(gSelectionColor);
}

// The dictionary's entries for the key into output, under its hold: the entries written, -1
// (logged) when it could not be searched, as when its file was cut after loading.
int searchArticle(CZDict& dict, const unsigned char* key, CStyleTextHandler& output,
    CProgressT* progress, int16_t& fit, int64_t& total)
{
    const DictOutcome outcome = outcomeOf(dict, [&](DictOutcome& searched) {
        searched.written = dict.Search(key, output, progress, &fit, &total);
    });
    if (outcome.failure) {
        qCWarning(lcWordSearch).noquote()
            << dict.GetName() << DictFailure { &dict, *outcome.failure }.text();
        return -1;
    }
    return outcome.written;
}

} // namespace

WordSearch::WordSearch(DictCenter& center, QTreeView& outline, MyTextView& article, QObject* parent)
    : QObject(parent)
    , mCenter(center)
    , mOutline(outline)
    , mArticle(article)
    , mModel(center)
    , mSound(std::make_unique<CSound>())
    , mService(center.owner())
{
    mOutline.setModel(&mModel);
    mOutline.setItemDelegate(new ResultOutlineDelegate(&mOutline));
    mOutline.setSelectionMode(QAbstractItemView::SingleSelection);
    mOutline.setDragDropMode(QAbstractItemView::DragDrop);
    mOutline.setDefaultDropAction(Qt::MoveAction);
    mOutline.setDropIndicatorShown(true);
    connect(mOutline.selectionModel(), &QItemSelectionModel::selectionChanged, this,
        &WordSearch::selectionDidChange);
    // Rows are recomputed on every reload; the disabled dictionaries stay open if they were.
    connect(&mModel, &QAbstractItemModel::modelAboutToBeReset, this,
        [this] { mSeparatorExpanded = mOutline.isExpanded(mModel.separatorIndex()); });
    connect(&mModel, &QAbstractItemModel::modelReset, this, [this] {
        if (mSeparatorExpanded)
            mOutline.expand(mModel.separatorIndex());
    });
    connect(&mCenter, &DictCenter::dictListIsModified, this, &WordSearch::dictListIsModified);
    connect(&mService, &SearchService::progressed, this, &WordSearch::resultsProgressed);
    connect(&mService, &SearchService::finished, this, &WordSearch::resultsFinished);
    connect(&mService, &SearchService::busyChanged, this, &WordSearch::busyChanged);
    // Key presses reach the focused widget of whichever window; only this page's window counts.
    if (QCoreApplication* application = QCoreApplication::instance())
        application->installEventFilter(this);
}

WordSearch::~WordSearch()
{
    // The service cancels its request as it goes: nothing of it reaches the window any more.
    disconnect(&mService, nullptr, this, nullptr);
}

// --- The search road ---

void WordSearch::resetCommonMarkNotice()
{
    gCommonMarkNoticeShown = false;
}

bool WordSearch::showConjugation(const QString& text)
{
    if (text.isEmpty() || !isHiraganaChar(text.front().unicode()))
        return false;
    const char16_t last = text.back().unicode();
    if (last < u'1' || last > u'3')
        return false;
    char bytes[kLongestConjugationBytes + 1] = {};
    int64_t used = 0;
    if (cfStringToBytes(text, bytes, kLongestConjugationBytes, Encoding::MacJapanese, &used) <= 0)
        return false;
    bytes[std::min<int64_t>(used, kLongestConjugationBytes)] = '\0';
    CStyleTextHandler table(kConjugationBytes, kStyleRuns);
    if (!conjugationQuery(bytes, table))
        return false;
    mArticle.setScrap(table);
    emit dictViewerHidden();
    emit pageRequested(kWordPage);
    return true;
}

uint64_t WordSearch::doSearch(const QString& text)
{
    return search(text, std::nullopt);
}

uint64_t WordSearch::search(const QString& text, std::optional<std::vector<const CZDict*>> dicts)
{
    resetCommonMarkNotice();
    if (text.isEmpty() || showConjugation(text) || mOutline.width() <= kCollapsedWidth)
        return 0;
    return startHeadwordSearch(text, std::move(dicts));
}

uint64_t WordSearch::searchIn(int tag, bool keep, const QString& text)
{
    struct LanguageFilter {
        int language;
        bool explanatory;
    };
    // By tag 1 to 10.
    static constexpr LanguageFilter kFilters[] = { { -1, false }, { 1, false }, { 7, false },
        { 1, true }, { 0, true }, { 7, true }, { 101, false }, { 102, false }, { 141, false },
        { DictCenter::kNamesLanguage, false } };
    if (tag > 10 && tag < 100)
        return 0;
    // No dictionary sets yet (0, 100 on): the current choice is searched.
    if (tag < 1 || tag > 10)
        return search(text, std::nullopt);
    const LanguageFilter& filter = kFilters[tag - 1];
    if (!keep)
        return search(text, mCenter.dictsByLang(filter.language, filter.explanatory));
    mCenter.setActiveByLang(filter.language, filter.explanatory);
    reloadKeepingSelection();
    emit mCenter.dictListIsModified(this);
    return search(text, std::nullopt);
}

void WordSearch::dictListIsModified(QObject* poster)
{
    if (poster == this || poster == &mModel)
        return;
    reloadKeepingSelection();
}

void WordSearch::reloadKeepingSelection()
{
    const QModelIndexList selected = mOutline.selectionModel()->selectedIndexes();
    const std::optional<DictObject> kept
        = selected.isEmpty() ? std::nullopt : std::optional(mModel.objectAt(selected.first()));
    mModel.reload();
    if (!kept)
        return;
    // The article already shows that row.
    const QSignalBlocker blocker(mOutline.selectionModel());
    selectRow(mModel.indexOf(*kept));
    mOutline.viewport()->update();
}

uint64_t WordSearch::searchString(const QString& text, const QTextEdit* output)
{
    if (text.isEmpty() || output != &mArticle || mOutline.width() <= kCollapsedWidth)
        return 0;
    return searchHeadword(text);
}

bool WordSearch::insertCommonMarkNotice()
{
    if (gCommonMarkNoticeShown)
        return false;
    const QString message = localized(QT_TRANSLATE_NOOP("Yomira", "%1 is a common word mark. \r"))
                                .arg(ArticleFormat::commonWordMark());
    QTextCursor start(mArticle.document());
    start.movePosition(QTextCursor::Start);
    QTextCursor first = start;
    first.movePosition(QTextCursor::NextCharacter, QTextCursor::KeepAnchor);
    const QTextCharFormat format = first.charFormat();
    ArticleFormat::insertText(start, message, format);
    gCommonMarkNoticeShown = true;
    return true;
}

uint64_t WordSearch::searchHeadword(const QString& text)
{
    return startHeadwordSearch(text, std::nullopt);
}

uint64_t WordSearch::startHeadwordSearch(
    const QString& text, std::optional<std::vector<const CZDict*>> dicts)
{
    if (text.isEmpty())
        return 0;
    // Editing in a field of the window ends first.
    if (QWidget* window = mOutline.window())
        window->setFocus();
    // The mark counts as a delimiter, so it is recognised before the text is trimmed away.
    const QChar mark = ArticleFormat::commonWordMark();
    if (text.size() == 1 && !mark.isNull() && text.front() == mark) {
        insertCommonMarkNotice();
        return 0;
    }
    const QString trimmed = trimDelimiters(text);
    if (trimmed.isEmpty() || !trimmed.isValidUtf16())
        return 0;
    qCInfo(lcWordSearch) << "searching for string:" << trimmed;

    // The modifiers count as they are now, not when the dictionaries get to the request.
    SearchRequest request = SearchRequest::fromUser(trimmed);
    request.chosenDictionaries = std::move(dicts);
    emit infoChanged(QString());
    emit searchStarted(trimmed);
    {
        const QSignalBlocker quiet(mOutline.selectionModel());
        mOutline.selectionModel()->clearSelection();
    }
    const double started = elapsedSeconds();
    mPending = Pending { mService.submit(request), text, trimmed, started, nullptr };
    return mPending->request;
}

void WordSearch::cancelSearch()
{
    if (!mService.isBusy())
        return;
    qCInfo(lcWordSearch) << "search cancelled";
    mService.cancel();
    mPending.reset();
}

bool WordSearch::eventFilter(QObject* watched, QEvent* event)
{
    const bool keyPress
        = event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride;
    if (!keyPress || !mService.isBusy())
        return false;
    const auto* key = static_cast<const QKeyEvent*>(event);
    const bool cancelKey = key->key() == Qt::Key_Escape
        || (key->key() == Qt::Key_Period && (key->modifiers() & Qt::ControlModifier));
    const auto* widget = qobject_cast<const QWidget*>(watched);
    if (cancelKey && widget && widget->window() == mOutline.window())
        cancelSearch();
    return false;
}

bool WordSearch::showRows(const SearchService::Results& results, int preferredRow)
{
    mFoundString = mPending->trimmed;
    mModel.setHeaderData(0, Qt::Horizontal,
        localized(QT_TRANSLATE_NOOP("Yomira", "Results for <%1>")).arg(mPending->text),
        Qt::DisplayRole);
    mModel.showResults(results);
    if (mPending->shown) {
        const int shownRow
            = mCenter.resultiveIndexOfDictIndex(*results, mCenter.indexOfDict(mPending->shown));
        if (shownRow >= 0) {
            // The article already shows that dictionary's entries.
            const QSignalBlocker quiet(mOutline.selectionModel());
            selectRow(mModel.index(shownRow, 0));
            mOutline.viewport()->update();
            return true;
        }
    }
    if (preferredRow < 0)
        return false;
    selectRow(mModel.index(preferredRow, 0));
    return true;
}

void WordSearch::resultsProgressed(uint64_t request, const SearchService::Results& results)
{
    if (!mPending || mPending->request != request || results->rowCount() == 0)
        return;
    // The dictionary shown last gets its article as soon as its rows are in.
    showRows(results, mCenter.resultiveIndexOfDictIndex(*results, mIndexOfLastResultiveDict));
}

void WordSearch::resultsFinished(uint64_t request, const SearchService::Results& results)
{
    if (!mPending || mPending->request != request)
        return;
    if (results->rowCount() == 0) {
        mModel.showResults(results);
        mArticle.setText(localized(QT_TRANSLATE_NOOP("Yomira", "\rNothing found...")));
        mPending.reset();
        qCInfo(lcWordSearch) << "search is done: found 0 entries";
        emit searchDone(request, 0);
        return;
    }
    const double elapsed = elapsedSeconds() - mPending->started;
    const int entries = results->merged->GetCachedTotal();
    if (entries > 0) {
        if (activateResultativeDicts(*results))
            emit mCenter.dictListIsModified(this);
        applyRecents(mPending->trimmed);
        emit pageRequested(kWordPage);
        const QString info = searchInfoText(entries, elapsed);
        emit infoChanged(info);
        showRows(results,
            std::max(0, mCenter.resultiveIndexOfDictIndex(*results, mIndexOfLastResultiveDict)));
        qCInfo(lcWordSearch) << "search is done:" << info;
    } else {
        mFoundString = mPending->trimmed;
        mModel.showResults(results);
        qCInfo(lcWordSearch) << "search is done: found" << entries << "entries";
    }
    mPending.reset();
    QTimer::singleShot(0, this, &WordSearch::searchFieldFocusRequested);
    emit searchDone(request, entries);
}

bool WordSearch::activateResultativeDicts(const RequestResults& results)
{
    bool changed = false;
    for (int index = 0; index < mCenter.countDicts(); ++index) {
        const CZDict* dict = mCenter.getDict(index);
        if (dict && !dict->IsActive() && results.hasRowsOf(dict)) {
            mCenter.setActive(index, true);
            changed = true;
        }
    }
    return changed;
}

void WordSearch::applyRecents(const QString& word)
{
    const std::optional<RecentsUpdate> update = updateRecents(mRecents, word);
    if (!update)
        return;
    mRecents = update->recents;
    emit recentsChanged(mRecents, update->wordItem, update->checked, update->backEnabled);
}

bool WordSearch::searchInDict(const QString& shortName, const QString& text)
{
    if (shortName.isEmpty() || text.isEmpty())
        return false;
    CZDict* dict = mCenter.getDictByShortName(shortName.toUtf8().constData());
    if (!dict)
        return false;
    // This search is the newest: a running headword search would replace its rows.
    cancelSearch();
    int16_t matched = 0;
    RequestResults results;
    {
        const auto held = dict->HoldForSearch();
        results.dicts.push_back({ dict, dict->FindEntries(text, mProgress, &matched) });
    }
    const int index = mCenter.indexOfDict(dict);
    if (index < 0 || !results.hasRowsOf(dict))
        return false;
    mCenter.setActive(index, true);
    const int row = mCenter.resultiveIndexOfDictIndex(results, index);
    mModel.showResults(std::move(results));
    mFoundString = text;
    selectRow(mModel.index(row, 0));
    return true;
}

void WordSearch::selectRow(const QModelIndex& index)
{
    if (!index.isValid())
        return;
    mOutline.selectionModel()->select(index, QItemSelectionModel::ClearAndSelect);
    mOutline.setCurrentIndex(index);
}

// --- The article ---

bool WordSearch::isCollapsed() const
{
    return mOutline.width() < kCollapsedWidth;
}

void WordSearch::selectionDidChange()
{
    if (isCollapsed()) {
        showCollapsedPane();
        return;
    }
    const QModelIndexList selected = mOutline.selectionModel()->selectedIndexes();
    if (selected.isEmpty())
        return;
    const DictObject object = mModel.objectAt(selected.first());
    CZDict* dict = mModel.dict(object);
    if (!dict)
        return;
    if (const std::optional<Result> record = mModel.recordFor(object)) {
        emit dictViewerHidden();
        expandHeadword(object, *record);
        if (mPending)
            mPending->shown = dict;
        return;
    }
    if (mShowInViewer && dict->IsIndexed() && mShowInViewer(dict))
        return;
    CStyleTextHandler message(kWholeEntryBytes, kStyleRuns);
    const QByteArray line = localized(
        QT_TRANSLATE_NOOP("Yomira", "\n\tUnable to show this dictionary as plain text..."))
                                .toUtf8();
    TextStyle style = message.GetStyle(1);
    message.AddText(line.constData(), line.size(), style);
    mArticle.setScrap(message);
    emit dictViewerHidden();
}

void WordSearch::showCollapsedPane()
{
    QTextDocument whole;
    QTextCursor end(&whole);
    for (QModelIndex row = mModel.index(0, 0); row.isValid(); row = mOutline.indexBelow(row)) {
        CZDict* dict = mModel.dict(row);
        if (!dict || !mModel.results().hasRowsOf(dict))
            continue;
        const std::optional<Result> record
            = mModel.recordFor({ mModel.objectAt(row).tableRow, -1 });
        if (!record)
            continue;
        if (const std::unique_ptr<QTextDocument> piece = dictResult(*dict, *record)) {
            end.movePosition(QTextCursor::End);
            end.insertFragment(QTextDocumentFragment(piece.get()));
        }
    }
    mArticle.setAttributedString(whole);
}

void WordSearch::reloadText()
{
    const QModelIndexList selected = mOutline.selectionModel()->selectedIndexes();
    if (selected.isEmpty())
        return;
    const DictObject object = mModel.objectAt(selected.first());
    if (const std::optional<Result> record = mModel.recordFor(object))
        expandHeadword(object, *record);
}

int WordSearch::expandHeadword(const DictObject& object, const Result& record)
{
    CZDict* dict = mModel.dict(object);
    if (!dict)
        return 0;
    mArticle.setActive();
    mArticle.setLang(dict->GetSourceLanguage(), dict->GetTargetLanguage());
    if (qstrcmp(dict->GetName(), "kanjidic") == 0 && loadKanjiString(mFoundString))
        return 1;
    mIndexOfLastResultiveDict = mCenter.indexOfDict(dict);
    // A book renders a headword's article itself.
    if (record.items < 1) {
        if (const std::optional<AttributedText> article
            = dict->ContentForResult(mFoundString, record)) {
            showBookArticle(*article);
            return 1;
        }
    }

    mArticle.clear();
    const QFont font = mArticle.defaultFont().value_or(defaultTextFont());
    QTextCursor end(mArticle.document());
    const QString header = ArticleFormat::readingHeaderFor(mFoundString);
    if (!header.isEmpty()) {
        QTextCharFormat headerFormat;
        headerFormat.setFont(font);
        headerFormat.setForeground(ArticleFormat::kHeaderColor);
        ArticleFormat::insertText(end, header, headerFormat);
    }
    const std::optional<ArticleFormat::SearchKey> key
        = ArticleFormat::searchKey(mFoundString, dict->GetEncoding());
    if (!key)
        return 0;
    CStyleTextHandler output(kArticleBytes, kStyleRuns);
    int16_t fit = record.fitLen;
    int64_t total = 0;
    const int entries = searchArticle(*dict, key->data(), output, mProgress, fit, total);
    if (entries < 1)
        return entries;

    // A StarDict dictionary carries its kind only in the format's code.
    const DictKindCode kind
        = dict->GetKindCode() == DictKind::StarDict ? DictKind::StarDict : dict->GetKind();
    if (kind != DictKind::KanaIndex) {
        end.movePosition(QTextCursor::End);
        ArticleFormat::insertText(end, ArticleFormat::titleLine(*dict, entries, total),
            drawerAttributesForStyle(4).character);
    }
    mArticle.setHasFurigana(
        kind == DictKind::Eiji && !defaultsBoolForKey(QStringLiteral("HideFurigana")));
    end.movePosition(QTextCursor::End);
    const int entriesStart = end.position();
    mArticle.addScrap(output);
    QTextDocument& article = *mArticle.document();
    if (kind == DictKind::Edict)
        ArticleFormat::colourEdictMarks(article, font);
    else if (kind == DictKind::StarDict)
        ArticleFormat::colourHits(article, entriesStart, mFoundString, selectionColor());
    else if (kind == DictKind::Eiji || kind == DictKind::Waei)
        EijiroFormat::colourArticle(article, font, mArticle.hasFurigana());
    Strings::setLineSpacing(article, mArticle.lineSpacing());
    mArticle.moveCursor(QTextCursor::Start);
    return entries;
}

std::unique_ptr<QTextDocument> WordSearch::dictResult(CZDict& dict, const Result& record)
{
    if (record.items < 1) {
        if (const std::optional<AttributedText> article
            = dict.ContentForResult(mFoundString, record))
            return documentFromAttributedText(*article);
    }
    const std::optional<ArticleFormat::SearchKey> key
        = ArticleFormat::searchKey(mFoundString, dict.GetEncoding());
    if (!key)
        return nullptr;
    CStyleTextHandler output(kArticleBytes, kStyleRuns);
    int16_t fit = record.fitLen;
    int64_t total = 0;
    const int entries = searchArticle(dict, key->data(), output, mProgress, fit, total);
    if (entries < 1)
        return nullptr;
    std::unique_ptr<QTextDocument> text = StyleConverter::convertScrap(&mArticle, output);
    QTextCursor start(text.get());
    QString title = ArticleFormat::titleLine(dict, entries, total);
    if (title.endsWith(u'\r'))
        title.chop(1);
    ArticleFormat::insertText(start, title + u"\r\r"_s, drawerAttributesForStyle(4).character);
    return text;
}

bool WordSearch::loadKanjiString(const QString& text)
{
    if (!gKanjiDict)
        return false;
    QTextDocument whole;
    QTextCursor end(&whole);
    bool shown = false;
    for (const QChar character : text) {
        if (!containsKanji(QString(character)))
            continue;
        const int32_t kanji = kanjiIndexOfString(QString(character));
        CStyleTextHandler entry(kWholeEntryBytes, kStyleRuns);
        TextStyle large = entry.GetStyle(2);
        large.size = kKanjiPoints;
        const QByteArray heading = (QString(character) + u'\r').toUtf8();
        entry.AddText(heading.constData(), heading.size(), large);
        if (gKanjiDict->AppendFullEntry(kanji, entry) < 0)
            continue;
        const std::unique_ptr<QTextDocument> converted
            = StyleConverter::convertScrap(&mArticle, entry);
        end.movePosition(QTextCursor::End);
        end.insertFragment(QTextDocumentFragment(converted.get()));
        end.movePosition(QTextCursor::End);
        end.insertText(u"\n\n"_s);
        shown = true;
    }
    if (shown)
        mArticle.setAttributedString(whole);
    return shown;
}

// --- Links ---

void WordSearch::clickedOnLink(const QUrl& link)
{
    const QString scheme = link.scheme().toLower();
    if (scheme.isEmpty() || scheme == u"applewebdata"_s) {
        const QString word
            = QUrl::fromPercentEncoding(link.path(QUrl::FullyEncoded).section(u'/', -1).toUtf8());
        if (!word.isEmpty())
            emit wordSearchRequested(word);
        return;
    }
    if (scheme == u"file"_s) {
        const QString path = link.toLocalFile();
        if (isSoundExtension(QFileInfo(path).suffix().toStdString()))
            playSoundFile(path);
        return;
    }
    if (scheme == EBookReference::kScheme)
        followBookLink(link.toString());
}

CZDict* WordSearch::findDict(int32_t bookNumber) const
{
    if (bookNumber <= 0)
        return nullptr;
    for (int index = 0; index < mCenter.countDicts(); ++index) {
        CZDict* dict = mCenter.getDict(index);
        if (dict && dict->GetKind() == DictKind::Epwing && dict->GetBookNumber() == bookNumber)
            return dict;
    }
    return nullptr;
}

void WordSearch::followBookLink(const QString& link)
{
    const std::unique_ptr<EBookReference> reference = EBookReference::fromUrl(link);
    if (!reference)
        return;
    if (reference->referenceType() == EBookReference::Jump) {
        const EBLocation anchor = static_cast<const EBookAnchorReference&>(*reference).anchor();
        CZDict* dict = findDict(anchor.ebook);
        const std::optional<AttributedText> entry
            = dict ? dict->EntryAtLocation(anchor.page, anchor.offset) : std::nullopt;
        if (entry && !entry->isEmpty())
            showBookArticle(*entry);
        else
            emit infoChanged(
                localized(QT_TRANSLATE_NOOP("Yomira", "The reference leads nowhere.")));
    } else if (reference->referenceType() == EBookReference::Sound) {
        const auto& data = static_cast<const EBookDataReference&>(*reference);
        const EBLocation from = data.beginLocation();
        const EBLocation to = data.endLocation();
        CZDict* dict = findDict(from.ebook);
        const std::optional<QByteArray> wave
            = dict ? dict->SoundBetween(from.page, from.offset, to.page, to.offset) : std::nullopt;
        if (wave && mSound->SetData(*wave, u"sound.wav"_s))
            mSound->Play();
        else
            emit infoChanged(localized(QT_TRANSLATE_NOOP("Yomira", "The sound is missing.")));
    }
}

void WordSearch::showBookArticle(const AttributedText& article)
{
    mArticle.clear();
    QTextCursor end(mArticle.document());
    insertAttributedText(end, article);
    Strings::setLineSpacing(*mArticle.document(), mArticle.lineSpacing());
    mArticle.moveCursor(QTextCursor::Start);
}

void WordSearch::playSoundFile(const QString& path)
{
    // A member of a resource pack has no file of its own: its folder decides.
    const QFileInfo info(path);
    const QString folder = info.absoluteDir().canonicalPath();
    const QString name = info.fileName();
    const bool plainName = !name.isEmpty() && name != u"."_s && name != u".."_s;
    const QString canonical = info.exists() ? info.canonicalFilePath() : folder + u'/' + name;
    const QStringList folders = soundFolders();
    const bool allowed = plainName && !folder.isEmpty() && !canonical.isEmpty()
        && std::any_of(folders.begin(), folders.end(),
            [&](const QString& allowedFolder) { return liesInFolder(canonical, allowedFolder); });
    if (!allowed) {
        qCWarning(lcWordSearch) << "not playing a sound outside the dictionary folders:" << path;
        return;
    }
    if (playResourcePackAudio(canonical, *mSound))
        return;
    mSound->SetFile(canonical);
    if (mSound->IsLoaded())
        mSound->Play();
}
