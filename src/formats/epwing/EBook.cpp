/*
 * Opens an e-book through the EB library, searches the selected subbook and reads its texts. The
 * order is bind, selectSubbook, then search or a read; without a selected subbook these give empty
 * results. search puts a title element before the hits, and a hit's location goes back to
 * stringContent or getEntry, which seek there and let the library's hooks fill an EBookContainer.
 * The selected subbook and the text position live in mBook, so a method holds the one library lock
 * from its seek to the end of its read.
 */
#include "formats/epwing/EBook.h"

#include <algorithm>
#include <atomic>
#include <mutex>
#include <vector>

#include <QFile>

#include <eb/appendix.h>
#include <eb/error.h>

#include "formats/epwing/EBookAttributes.h"
#include "formats/epwing/EBookHooks.h"
#include "formats/epwing/EBookLogging.h"
#include "formats/epwing/SubbookChecks.h"
#include "japanese/EncodingConversion.h"

namespace {

std::mutex gLibraryMutex;
// Recursive, because methods that hold it call others that take it, as getEntry2 does with
// readTextWithCode. One lock serves all EBook objects.
std::recursive_mutex gLibraryCalls;
int gEBLibraryUses = 0;
// Starts at 1, so the ebook 0 of a default EBLocation names no book.
std::atomic<int32_t> gNextEBookNumber = 1;

constexpr int kHitBatch = 50;
constexpr size_t kTextStep = 1023;
constexpr size_t kPlainTextStep = 4095;
constexpr size_t kHeadingStep = 63;

const char* messageOf(EB_Error_Code code)
{
    return eb_error_message(code);
}

// The query as EUC-JP bytes with a NUL; nothing when EUC-JP lacks one of its characters.
std::optional<QByteArray> eucKey(const QString& query)
{
    // The first call has no buffer and only measures. For two kanji bytes becomes 4 and the key 5
    // long, the last byte being the NUL.
    int64_t bytes = 0;
    const int64_t converted = cfStringToBytes(query, nullptr, 0, Encoding::EUCJP, &bytes);
    if (converted != query.size())
        return std::nullopt;
    QByteArray key(qsizetype(bytes) + 1, '\0');
    cfStringToBytes(query, key.data(), key.size(), Encoding::EUCJP, &bytes);
    return key;
}

// Says where a read began that the container stopped at its limit.
void warnIfCut(const EBookContainer& container, const EB_Book& book, const EB_Position& start)
{
    // subbook_current is read here, so callers must have a subbook selected; each returns early
    // without one.
    if (container.isFull())
        qCWarning(lcEPWING,
            "%s, subbook %s: the text at page %d, offset %d has no end within %lld characters "
            "(a damaged book); it is cut there",
            book.path, book.subbook_current->directory_name, start.page, start.offset,
            static_cast<long long>(EBookContainer::kMaxCharacters));
}

QString decodeEuc(const char* text)
{
    // Latin-1 has a character for whatever byte there is, so a title that is not valid EUC-JP
    // still shows as something.
    return createCFStringFromBytes(text, int64_t(qstrlen(text)), Encoding::EUCJP)
        .value_or(QString::fromLatin1(text));
}

} // namespace

int32_t gaijiTableForPath(const QString& path)
{
    // Lower case makes the match independent of the path's letter case; the fragments are lower
    // case themselves.
    const QByteArray fileSystemForm = QFile::encodeName(path).toLower();
    struct PathTable {
        const char* fragment;
        int32_t table;
    };
    static constexpr PathTable kTables[]
        = { { "daijisen", 1 }, { "daijiten_v5", 6 }, { "daijirin", 2 }, { "chujiten", 3 },
              { "genius", 4 }, { "kojien", 5 }, { "meikyou", 7 }, { "meikyojj", 8 } };
    // The first matching row wins, and a fragment may stand in a folder's name as well as the
    // book's.
    for (const PathTable& entry : kTables) {
        if (fileSystemForm.contains(entry.fragment))
            return entry.table;
        // Compared in the QString, since the bytes of Japanese text in fileSystemForm depend on
        // the platform's file name encoding.
        if (entry.table == 5 && path.contains(QStringLiteral("広辞苑第")))
            return entry.table;
    }
    return 0;
}

void EBook::initializeLibrary(bool take)
{
    std::lock_guard lock(gLibraryMutex);
    // Uses are counted: the first take starts the library and the last release ends it, however
    // many books come between. A release at 0 does nothing.
    if (take) {
        if (gEBLibraryUses == 0)
            eb_initialize_library();
        ++gEBLibraryUses;
    } else if (gEBLibraryUses > 0) {
        if (--gEBLibraryUses == 0)
            eb_finalize_library();
    }
}

int EBook::libraryUses()
{
    std::lock_guard lock(gLibraryMutex);
    return gEBLibraryUses;
}

std::unique_lock<std::recursive_mutex> EBook::holdLibrary()
{
    // The lock passes to the caller and lasts as long as the returned object, so the result must
    // be kept in a variable.
    return std::unique_lock(gLibraryCalls);
}

EBook::EBook()
    : mEBookNumber(gNextEBookNumber++)
{
    // The library comes first, as the calls below need it started; the destructor releases it last
    // for the same reason.
    initializeLibrary(true);
    eb_initialize_book(&mBook);
    eb_initialize_appendix(&mAppendix);
    eb_initialize_hookset(&mTextHookset);
    eb_set_hooks(&mTextHookset, textHooks());
    eb_initialize_hookset(&mHeadingHookset);
    eb_set_hooks(&mHeadingHookset, headingHooks());
}

EBook::~EBook()
{
    closeBook();
    eb_finalize_hookset(&mHeadingHookset);
    eb_finalize_hookset(&mTextHookset);
    eb_finalize_appendix(&mAppendix);
    initializeLibrary(false);
}

void EBook::closeBook()
{
    const auto library = holdLibrary();
    if (eb_is_bound(&mBook))
        eb_finalize_book(&mBook);
    mActiveSubbook = -1;
    mSubbookNum = 0;
}

bool EBook::bind(const QString& path)
{
    const auto library = holdLibrary();
    mEGaijiTableID = gaijiTableForPath(path);
    const QByteArray fileSystemForm = QFile::encodeName(path);
    if (fileSystemForm.isEmpty() || eb_bind(&mBook, fileSystemForm.constData()) != EB_SUCCESS)
        return false;
    int count = 0;
    if (eb_subbook_list(&mBook, mSubbook.data(), &count) != EB_SUCCESS)
        return false;
    mSubbookNum = count;
    // bind only lists the subbooks; none is open until selectSubbook succeeds.
    mActiveSubbook = -1;
    return true;
}

bool EBook::selectSubbook(int index)
{
    const auto library = holdLibrary();
    // Whatever happens below, the earlier subbook is no longer the one selected.
    mActiveSubbook = -1;
    // index counts in the list bind filled, from 0 to mSubbookNum - 1; mSubbook turns it into the
    // library's own code.
    if (index < 0 || index >= mSubbookNum)
        return false;
    // Loading the subbook reads its multi-search pages, whose counts the library trusts.
    if (const std::optional<QString> fault
        = multiSearchPagesFault(mBook, mSubbook[size_t(index)])) {
        qCWarning(lcEPWING, "%s, subbook %s: %s (a damaged book); the subbook is not opened",
            mBook.path, mBook.subbooks[mSubbook[size_t(index)]].directory_name, qPrintable(*fault));
        eb_unset_subbook(&mBook);
        return false;
    }
    const EB_Error_Code error = eb_set_subbook(&mBook, mSubbook[size_t(index)]);
    if (error != EB_SUCCESS) {
        qCWarning(lcEPWING, "eb_set_subbook:%s", messageOf(error));
        // Each refusal unsets the subbook in the library as well, so mBook agrees with
        // mActiveSubbook at -1.
        eb_unset_subbook(&mBook);
        return false;
    }
    if (!eb_have_word_search(&mBook) && !eb_have_multi_search(&mBook)) {
        eb_unset_subbook(&mBook);
        return false;
    }
    // This check is given only the book, so it must follow eb_set_subbook, which makes the subbook
    // current.
    if (textEndsInsideControl(mBook)) {
        qCWarning(lcEPWING,
            "%s, subbook %s: the text ends inside a control sequence (a cut or "
            "damaged book); the subbook is not opened",
            mBook.path, mBook.subbook_current->directory_name);
        eb_unset_subbook(&mBook);
        return false;
    }
    mActiveSubbook = index;
    setFontSize();
    return true;
}

const EB_Subbook* EBook::activeSubbook() const
{
    // The pointer leads into mBook's data and must not be used after closeBook.
    return hasSubbook() ? mBook.subbook_current : nullptr;
}

QString EBook::stringSubbookTitle() const
{
    const auto library = holdLibrary();
    if (!hasSubbook())
        return {};
    char title[EB_MAX_TITLE_LENGTH + 1] = {};
    EB_Book* book = const_cast<EB_Book*>(&mBook); // the library's getters take no const
    if (eb_subbook_title2(book, mSubbook[size_t(mActiveSubbook)], title) != EB_SUCCESS)
        return {};
    return decodeEuc(title);
}

QString EBook::directoryName() const
{
    const auto library = holdLibrary();
    if (!hasSubbook())
        return {};
    char directory[EB_MAX_DIRECTORY_NAME_LENGTH + 1] = {};
    EB_Book* book = const_cast<EB_Book*>(&mBook);
    if (eb_subbook_directory2(book, mSubbook[size_t(mActiveSubbook)], directory) != EB_SUCCESS)
        return {};
    return QString::fromLocal8Bit(
        directory, qsizetype(qstrnlen(directory, EB_MAX_DIRECTORY_NAME_LENGTH)));
}

QString EBook::tagName() const
{
    return mTagName.isEmpty() ? stringSubbookTitle() : mTagName;
}

void EBook::setTagName(const QString& name)
{
    // An empty name changes nothing, so a name once set keeps taking the place of the subbook's
    // title in tagName.
    if (!name.isEmpty())
        mTagName = name;
}

std::optional<EB_Position> EBook::copyright()
{
    const auto library = holdLibrary();
    if (!hasSubbook() || !eb_have_copyright(&mBook))
        return std::nullopt;
    EB_Position position {};
    if (eb_copyright(&mBook, &position) != EB_SUCCESS)
        return std::nullopt;
    return position;
}

EB_Error_Code EBook::searchKeyword(QByteArray& key)
{
    const auto library = holdLibrary();
    // Words are the runs between ASCII spaces; the spaces become the words' NULs.
    std::vector<const char*> words;
    // At the densest, words and spaces alternate: "a b c" with its NUL is 6 bytes and reserves 5
    // places, enough for 3 words and the closing null.
    words.reserve(size_t(key.size() / 2 + 2));
    char* bytes = key.data();
    const qsizetype length = qstrnlen(bytes, size_t(key.size()));
    for (qsizetype i = 0; i < length; ++i) {
        // The space before a word is already a NUL when the word's first byte is reached, so a run
        // of spaces makes no empty words. In EUC-JP the bytes of a multi-byte character all have
        // the high bit set, so none of them is taken for a space.
        if (bytes[i] == ' ')
            bytes[i] = '\0';
        else if (i == 0 || bytes[i - 1] == '\0')
            words.push_back(bytes + i);
    }
    words.push_back(nullptr);
    // The words point into key, which has been overwritten and must live until the call returns.
    return eb_search_keyword(&mBook, words.data());
}

bool EBook::isDuplicate(const EB_Position& position, const QList<DictionaryElement>& list)
{
    // The title element's page -1 matches no hit, and ebook is not compared because a list holds
    // one book's hits.
    return std::any_of(list.begin(), list.end(), [&](const DictionaryElement& element) {
        return element.anchor().page == position.page && element.anchor().offset == position.offset;
    });
}

QList<DictionaryElement> EBook::search(const QString& query, uint8_t method, int32_t max)
{
    const auto library = holdLibrary();
    QList<DictionaryElement> list;
    std::optional<QByteArray> key = eucKey(query);
    if (!hasSubbook() || !key)
        return list;
    // Stays in place for a method that none of the branches knows, which then gives an empty list.
    EB_Error_Code error = EB_ERR_NO_SUCH_SEARCH;
    if (method == kWordSearch)
        error = eb_search_word(&mBook, key->constData());
    else if (method == kEndWordSearch)
        error = eb_search_endword(&mBook, key->constData());
    else if (method == kKeywordSearch)
        error = searchKeyword(*key);
    else if (method == kExactWordSearch)
        error = eb_search_exactword(&mBook, key->constData());
    if (error != EB_SUCCESS)
        return list;
    list.reserve(kHitBatch);

    AttributedText title(tagName());
    if (const auto attributes
        = HeadingAttributes::shared().attributeForKey(QStringLiteral("eb:dictionary")))
        title = AttributedText(tagName(), *attributes);
    list.append(DictionaryElement(title, { mEBookNumber, -1, 0 }));
    appendHits(list, max);
    return list;
}

void EBook::appendHits(QList<DictionaryElement>& list, int32_t max)
{
    std::array<EB_Hit, kHitBatch> hits {};
    int64_t total = 0;
    // The first batch is fetched even when the title element fills the list: with no hit at
    // all the list is to be empty.
    do {
        int count = 0;
        const EB_Error_Code error = eb_hit_list(&mBook, kHitBatch, hits.data(), &count);
        if (error != EB_SUCCESS) {
            qCWarning(lcEPWING, "eb_hit_list:%s", messageOf(error));
            return;
        }
        if (count <= 0)
            break;
        // Counts duplicates and unlisted hits as well: it only tells a search without hits from a
        // list already filled by its title.
        total += count;
        // The title element counts towards max: 51 leaves room for 50 hits.
        for (int i = 0; i < count && list.size() < max; ++i) {
            const EB_Hit& hit = hits[size_t(i)];
            if (isDuplicate(hit.text, list))
                continue;
            list.append(DictionaryElement(
                stringHeading(hit.heading), { mEBookNumber, hit.text.page, hit.text.offset }));
        }
    } while (list.size() < max);
    if (total == 0)
        list.clear();
}

AttributedText EBook::stringHeading(const EB_Position& position)
{
    const auto library = holdLibrary();
    EBookContainer container(
        mEBookNumber, &HeadingAttributes::shared(), false, EBookReadMode::fromSwitches());
    container.setBook(this);
    if (!hasSubbook() || eb_seek_text(&mBook, &position) != EB_SUCCESS)
        return {};
    char scratch[kHeadingStep + 1] = {};
    ssize_t length = 0;
    // The hooks put the heading into container; scratch only gives the library a place to write.
    eb_read_heading(
        &mBook, &mAppendix, &mHeadingHookset, &container, kHeadingStep, scratch, &length);
    warnIfCut(container, mBook, position);
    return container.attributedString();
}

// Reads on from the library's current text position, so callers seek first and hold the lock
// across both calls; otherwise another read of the book could move the position between them.
AttributedText EBook::readTextWithCode(bool showCode, EBookReadMode mode)
{
    const auto library = holdLibrary();
    EBookContainer container(mEBookNumber, &ContentAttributes::shared(), showCode, mode);
    container.setBook(this);
    if (!hasSubbook())
        return {};
    // Room for a step's characters, which the hooks append one at a time.
    container.reserveText(kTextStep);
    // Kept for warnIfCut, since reading moves the position.
    EB_Position start {};
    eb_tell_text(&mBook, &start);
    char scratch[kTextStep + 1];
    ssize_t length = 0;
    // The text comes in steps of up to 1023 bytes; an error or a step of length 0 ends it, and
    // what the hooks gathered until then is kept.
    while (eb_read_text(&mBook, &mAppendix, &mTextHookset, &container, kTextStep, scratch, &length)
            == EB_SUCCESS
        && length > 0) { }
    warnIfCut(container, mBook, start);
    // The graphics' reads move the text position: they come after the text is read.
    container.replaceImages([this](const EBookImageReference& reference) {
        const int type = reference.referenceType() == EBookReference::ColorGraphic ? 0 : 1;
        // An image that cannot be read becomes empty bytes.
        return imageAt(reference.anchor(), type, reference.size()).value_or(QByteArray());
    });
    return container.attributedString();
}

AttributedText EBook::stringContent(EBLocation location, bool showCode, EBookReadMode mode)
{
    const auto library = holdLibrary();
    if (!hasSubbook())
        return {};
    const EB_Position position { location.page, location.offset };
    eb_seek_text(&mBook, &position); // a failed seek makes the read below fail at once
    return readTextWithCode(showCode, mode);
}

AttributedText EBook::getEntry(EBLocation location, EBookReadMode mode)
{
    return stringContent(location, false, mode);
}

std::optional<AttributedText> EBook::getEntry2(EBLocation location, EBookReadMode mode)
{
    const auto library = holdLibrary();
    const EB_Position position { location.page, location.offset };
    // Unlike in stringContent, a failed seek can be told from an empty text.
    if (!hasSubbook() || eb_seek_text(&mBook, &position) != EB_SUCCESS)
        return std::nullopt;
    AttributedText text = readTextWithCode(false, mode);
    // A text cut at the limit has no end to go on from.
    if (text.length() < EBookContainer::kMaxCharacters
        && eb_forward_text(&mBook, nullptr) == EB_SUCCESS)
        text.append(readTextWithCode(false, mode));
    return text;
}

QString EBook::getPlainTextForHit(const EB_Hit& hit)
{
    const auto library = holdLibrary();
    if (!hasSubbook() || eb_seek_text(&mBook, &hit.text) != EB_SUCCESS)
        return {};
    const EBookReadMode plain { true, true, true };
    // One container serves all calls: made at the first and reset before each read, it keeps the
    // hit before out of the text. The lock above also guards it.
    if (!mPlainContainer) {
        mPlainContainer = std::make_unique<EBookContainer>(
            mEBookNumber, &ContentAttributes::shared(), false, plain);
        mPlainContainer->setBook(this);
        mPlainContainer->reserveText(kPlainTextStep);
    }
    mPlainContainer->reset();
    char scratch[kPlainTextStep + 1];
    ssize_t length = 0;
    while (eb_read_text(&mBook, &mAppendix, &mTextHookset, mPlainContainer.get(), kPlainTextStep,
               scratch, &length)
            == EB_SUCCESS
        && length > 0) { }
    warnIfCut(*mPlainContainer, mBook, hit.text);
    QString text = mPlainContainer->string();
    // Only one leading space goes; further ones stay.
    if (text.startsWith(u' '))
        text.remove(0, 1);
    return text;
}
