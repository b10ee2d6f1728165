/*
 * Presents an EPWING book as a dictionary: it names the book, guesses its languages, searches it
 * and builds styled articles and plain viewer lines. The constructor does the whole setup,
 * including loading or building the headword list that supplies the entry count. Searches either
 * return rows holding a page and offset, which ContentForResult later turns into an article, or
 * render the hits straight into one text. Viewer reads take positions from the caller and share a
 * line cache and converted records, which a mutex guards.
 */
#include "formats/epwing/EPWINGDict.h"

#include <algorithm>
#include <cstring>
#include <functional>

#include <QFileInfo>

#include <eb/eb.h>

#include "engine/dict/CFileBlock.h"
#include "engine/prefs/EngineGlobals.h"
#include "engine/prefs/PreferenceGlobals.h"
#include "engine/dict/Results.h"
#include "engine/styled/StyleTable.h"
#include "engine/styled/StyleTextHandler.h"
#include "formats/epwing/EBookAttributes.h"
#include "formats/epwing/EBookLogging.h"
#include "japanese/EncodingConversion.h"
#include "japanese/ScriptClasses.h"
#include "util/files/FilePaths.h"
#include "util/process/Defaults.h"
#include "util/text/StringUtils.h"
#include "util/text/UniChars.h"

namespace {

// Caps search elements, not rendered entries: elements that are no headings or have no text use up
// the allowance too.
constexpr int32_t kMaxRenderedElements = 50;
constexpr int32_t kNotOffered = -11;
constexpr int kCleanedHeadingUnits = 255;
// Style of the query's place in a result article.
constexpr int kMatchStyle = 3;

QString withoutHyphens(const QString& query)
{
    QString cleaned = query;
    cleaned.remove(QChar(u'\u2010'));
    return cleaned;
}

// Every mode other than EndsWith uses the word search. FindEntries narrows whole-text modes
// afterwards by the length of the headings.
uint8_t searchMethod(const SearchSettings& settings)
{
    return settings.mode == SearchMode::EndsWith ? EBook::kEndWordSearch : EBook::kWordSearch;
}

// Sets family and size but no colour; callers add one where they need it.
TextAttributes defaultTextAttributes()
{
    TextAttributes attributes;
    const EBookFont font = defaultEBookFont();
    attributes.fontFamily = font.family;
    attributes.pointSize = font.pointSize;
    return attributes;
}

// Yields the colour when the defaults hold a value under the key, and nullopt otherwise, so that
// the text carries no colour of its own.
std::optional<RGBColor> chosenColor(const QString& key, RGBColor color)
{
    return defaultsObjectForKey(key).isValid() ? std::optional(color) : std::nullopt;
}

bool isLineEnd(QChar c)
{
    return c == u'\r' || c == u'\n';
}

// Tests single UTF-16 units. Besides Japanese characters it keeps units below 0xFF, which lets
// line ends through to copyViewerLine, and the range U+3010 to U+3017, where brackets such as
// those around a headword lie.
bool keptInViewerLine(char16_t unit)
{
    return isJapaneseChar(unit) || unit < 0xFF || (unit >= 0x3010 && unit <= 0x3017);
}

// Copies the line and a CR into the output when they and a NUL fit; line ends inside the line
// become spaces. The bytes written, 0 when they do not fit.
int64_t copyViewerLine(const QByteArray& line, char* output, int64_t room)
{
    // A line of 10 bytes needs 12 with its CR and NUL, yet 11 are reported: the next line starts
    // on the NUL and overwrites it, so joined lines stay one terminated string.
    if (line.size() + 2 > room)
        return 0;
    for (qsizetype i = 0; i < line.size(); ++i)
        output[i] = isLineEnd(QChar(line[i])) ? ' ' : line[i];
    output[line.size()] = '\r';
    output[line.size() + 1] = '\0';
    return line.size() + 1;
}

} // namespace

// Makes headings comparable by length and letters. The cut to 255 units comes before delimiters
// are dropped, so the result may be shorter. Only A to Z are lowered, by adding 32 ('A' 65 becomes
// 'a' 97); accented and full-width letters keep their case. A heading made of delimiters alone
// gives nullopt.
std::optional<QString> cleanHeading(const QString& heading)
{
    QString cleaned;
    for (const QChar c : heading.left(kCleanedHeadingUnits)) {
        if (isDelimiterChar(c.unicode()))
            continue;
        cleaned += c.unicode() >= u'A' && c.unicode() <= u'Z' ? QChar(c.unicode() + 32) : c;
    }
    if (cleaned.isEmpty())
        return std::nullopt;
    return cleaned;
}

// Works on a copy: trims one line end at each side, folds blank lines, marks the query and appends
// the result to what the output already holds.
void appendEpwingEntry(const AttributedText& entry, const QString& query, AttributedText& output)
{
    AttributedText text = entry;
    if (!text.isEmpty() && isLineEnd(text.text().back()))
        text = text.mid(0, text.length() - 1);
    if (!text.isEmpty() && isLineEnd(text.text().front()))
        text = text.mid(1);
    // Each pass drops the first unit of one pair and so shortens the text by one, which ends the
    // loop. "a\r\r\rb" takes two passes to become "a\rb". The search restarts from the beginning
    // because the removal can form a new pair. "\n\n" is not among the pairs and stays.
    for (;;) {
        qsizetype pair = text.text().indexOf(u"\r\r");
        if (pair < 0)
            pair = text.text().indexOf(u"\r\n");
        if (pair < 0)
            pair = text.text().indexOf(u"\n\r");
        if (pair < 0)
            break;
        AttributedText folded = text.mid(0, pair);
        folded.append(text.mid(pair + 1));
        text = folded;
    }
    // An empty query would be found at 0, hence the test. The match is case-sensitive, and only
    // its first occurrence is marked.
    const qsizetype found = query.isEmpty() ? -1 : text.text().indexOf(query);
    if (found >= 0) {
        TextAttributes marked = defaultTextAttributes();
        marked.color = chosenColor(QStringLiteral("word:selectionColor"), gSelectionColor);
        // Replaces the attributes of the range as a whole, so styling the entry had there does not
        // show through.
        text = editedRange(text, { found, query.size() }, [&](TextAttributes& a) { a = marked; });
    }
    output.append(text);
}

namespace {

// The subbook's text file, in the subbook's folder or its data folder; empty without a subbook.
std::string textFilePathOf(EBook& book)
{
    const EB_Subbook* subbook = book.activeSubbook();
    const char* bookPath = book.book()->path;
    if (!subbook || !bookPath)
        return {};
    // A book at the root would otherwise give a path starting with two slashes.
    const std::string folder = std::strcmp(bookPath, "/") == 0 ? "" : bookPath;
    std::string path = folder + '/' + subbook->directory_name + '/' + subbook->text_file_name;
    // The second place is returned without a test of its own, so a path from here does not prove
    // that the file exists.
    if (!fileExists(path.c_str()))
        path = folder + '/' + subbook->directory_name + '/' + subbook->data_directory_name + '/'
            + subbook->text_file_name;
    return path;
}

} // namespace

// Without a book or subbook it returns early, before the ready mark is set. The order of the rest
// matters: names come before the language guess that reads them, and the text size before the
// headword list that is checked against it.
EPWINGDict::EPWINGDict(std::unique_ptr<EBook> book)
    : mBook(std::move(book))
{
    if (!mBook || !mBook->activeSubbook())
        return;
    // Found once: searches on several threads ask for it.
    mTextFilePath = textFilePathOf(*mBook);
    SetDefaultName(nullptr);
    if (const std::optional<EB_Position> copyright = mBook->copyright()) {
        const EBookReadMode plain { true, true, true };
        const QString line = Utils::firstCharLine(
            mBook->getEntry({ 0, copyright->page, copyright->offset }, plain).text());
        if (!line.isEmpty()) {
            char title[kTitleSize] = {};
            cfStringToUTF8(line, title, sizeof title);
            SetTitle(title);
        }
    }
    const char* textPath = TextFilePath();
    const auto [source, target] = epwingLanguages(QString::fromUtf8(mName),
        QString::fromUtf8(mTitle), QFile::decodeName(textPath ? textPath : ""));
    SetLanguages(source, target);
    SetEncoding(Encoding::EUCJP);
    mTextSize = int64_t(mBook->book()->subbook_current->text_zio.file_size);
    LoadHeadwordList();
    mIndexLength = int32_t(mTextSize);
    mKindCode = DictKind::Epwing;
    SetKind(DictKind::Epwing);
    mReady = true;
    SetIndexed(true);
}

EPWINGDict::~EPWINGDict() = default;

// The order of the two signs gives the direction: 英和 is English to Japanese and 和英 Japanese to
// English. 英 alone counts as English to Japanese, and without 英 both sides are Japanese. The first
// of name, title and path that contains either sign decides, even if a later one would say more.
std::pair<int16_t, int16_t> epwingLanguages(
    const QString& name, const QString& title, const QString& textPath)
{
    const auto places
        = [](const QString& text) { return std::pair(text.indexOf(u'英'), text.indexOf(u'和')); };
    auto [english, japanese] = places(name);
    if (english < 0 && japanese < 0)
        std::tie(english, japanese) = places(title);
    if (english < 0 && japanese < 0) {
        // Looks at the last two parts of the path, so "/books/英和/TEXT" is searched as "/英和/TEXT"
        // and folders higher up have no say. A path with fewer slashes is searched whole. The test
        // for last > 0 matters because Qt takes a start of -1 as the end of the string and would
        // find the same slash again.
        const qsizetype last = textPath.lastIndexOf(u'/');
        const qsizetype secondLast = last > 0 ? textPath.lastIndexOf(u'/', last - 1) : -1;
        std::tie(english, japanese) = places(textPath.mid(std::max<qsizetype>(secondLast, 0)));
    }
    if (english < 0)
        return { DictLanguage::Japanese, DictLanguage::Japanese };
    if (japanese >= 0 && japanese < english)
        return { DictLanguage::Japanese, DictLanguage::English };
    return { DictLanguage::English, DictLanguage::Japanese };
}

// Reuses the list on disk when it fits this book and writes a new one otherwise. Needs mTextSize.
// With an empty path the entry count is left as it was.
void EPWINGDict::LoadHeadwordList()
{
    // The reads of the build are plain text by their own mode; nothing is switched for the
    // process.
    const QString path = epwingHeadwordListPath(*mBook);
    if (path.isEmpty())
        return;
    const int64_t size = QFileInfo(path).size();
    if (size > 0) {
        const std::vector<HeadwordPosition> records = readHeadwordList(path);
        // Rounds up so that a partly filled last page counts: a text one byte longer than three
        // pages has four. A record beyond that cannot belong to this text, which is how a list
        // from another edition is noticed.
        const int64_t lastPage = (mTextSize + kIndexPageSize - 1) / kIndexPageSize;
        const bool stale = std::any_of(records.begin(), records.end(),
            [&](const HeadwordPosition& record) { return record.page > lastPage; });
        if (!stale) {
            // The count comes from the file size, one fixed-size record per entry.
            mEntryCount = int32_t(size / kHeadwordRecordSize);
            return;
        }
        qCInfo(lcEPWING) << "The headword list" << path << "is stale: built again";
        QFile::remove(path);
    }
    mEntryCount = int32_t(writeEpwingHeadwordList(*mBook, path));
}

// Ignores its argument. The directory name goes in first as a fallback and a subbook title
// overwrites it; LoadCustomName runs last, after the book's own names are set.
void EPWINGDict::SetDefaultName(const char*)
{
    if (!mBook || !mBook->activeSubbook())
        return;
    std::strncpy(mName, mBook->activeSubbook()->directory_name, kNameSize - 1);
    // strncpy writes no terminator when the source fills the buffer, so it is set by hand.
    mName[kNameSize - 1] = '\0';
    const QString title = mBook->stringSubbookTitle();
    if (!title.isEmpty()) {
        cfStringToUTF8(title, mName, kNameSize);
        char fullTitle[kTitleSize] = {};
        cfStringToUTF8(title, fullTitle, sizeof fullTitle);
        SetTitle(fullTitle);
    }
    if (std::strstr(mName, "waro"))
        SetLanguages(DictLanguage::Japanese, DictLanguage::Russian);
    LoadCustomName(nullptr);
}

int32_t EPWINGDict::GetBookCode() const
{
    return mBook ? int32_t(mBook->book()->code) : 0;
}

// Turns an empty path into nullptr, which callers test for. The pointer refers to the member
// string and is good for as long as the dictionary lives.
const char* EPWINGDict::TextFilePath() const
{
    return mTextFilePath.empty() ? nullptr : mTextFilePath.c_str();
}

const char* EPWINGDict::GetPath() const
{
    return TextFilePath();
}

// The text is emptied before anything can fail, so a caller that ignores the result still reads a
// valid string. A date that is too long is cut to size - 1 characters.
bool EPWINGDict::GetCreationDate(char* text, int64_t size)
{
    if (!text || size <= 0)
        return false;
    text[0] = '\0';
    const char* path = TextFilePath();
    char date[32] = {};
    if (!path || fileDateString(path, date) == 0)
        return false;
    std::strncpy(text, date, size_t(size - 1));
    text[size - 1] = '\0';
    return true;
}

int64_t EPWINGDict::GetDataSize()
{
    return mTextSize;
}

// Builds nothing, because the constructor has already prepared the headword list; the result just
// reports whether that setup finished.
int EPWINGDict::MakeIndex(CProgressT*)
{
    return mReady ? 1 : 0;
}

const char* EPWINGDict::GetText(int64_t&)
{
    return "";
}

const char* EPWINGDict::GetKindName(char* text, int64_t size) const
{
    return CopyKindName(text, size, "EPWING");
}

// Reads none of its arguments and writes to neither the buffer nor the counters, so callers have
// to test for this code before using them.
int32_t EPWINGDict::SearchUnicode(
    const QString&, CProgressT*, CUniBuffer&, int16_t*, const SearchSettings&)
{
    return kNotOffered;
}

// Builds a root row followed by one row per hit, each with the page and offset that
// ContentForResult needs. A missing book or a search without elements gives a default result; a
// search that leaves no rows gives an empty list instead.
SearchResult EPWINGDict::FindEntries(
    const QString& query, CProgressT*, int16_t* matched, const SearchSettings& settings)
{
    if (!mBook)
        return {};
    const QString cleaned = withoutHyphens(query);
    const QList<DictionaryElement> elements
        = mBook->search(cleaned, searchMethod(settings), settings.maxEntries);
    if (elements.isEmpty())
        return {};
    SearchResult found = SearchResult::emptyList();
    // The first element stands for the query itself and becomes the root, so a single element
    // means there is no hit to list.
    if (elements.size() == 1)
        return found;

    int16_t matchLength = 0;
    Result root {};
    std::vector<Result> children;
    for (qsizetype i = 0; i < elements.size(); ++i) {
        const QString heading = elements[i].stringHeading().text();
        // Either the full length of the query or nothing is recorded. This runs before the
        // whole-text filter, so a heading that is dropped below can still set the length.
        if (!cleaned.isEmpty() && heading.contains(cleaned, Qt::CaseInsensitive))
            matchLength = std::max<int16_t>(matchLength, int16_t(cleaned.size()));
        Result row {};
        row.dictID = GetStamp();
        // The book's search matched the whole query.
        row.fitLen = Result::kWholeKeyFit;
        if (i == 0) {
            row.root = true;
            // The root shows the query as typed, with any hyphens that were removed for the
            // search.
            row.setUHeadword(query);
            root = row;
            continue;
        }
        // For whole-text modes a heading longer than the query is no match: with "cat", "Cat"
        // cleans to 3 units and stays, "cats" has 4 and goes. Lengths alone are compared, and a
        // heading that cleans to nothing counts as 0 and is kept.
        if (isWholeTextMode(settings.mode)
            && cleanHeading(heading).value_or(QString()).size() > cleaned.size())
            continue;
        row.offset = elements[i].anchor().offset;
        row.page = elements[i].anchor().page;
        row.items = 0;
        row.root = false;
        row.setUHeadword(heading);
        children.push_back(row);
    }
    if (matchLength < 1)
        matchLength = -1;
    // When the filter dropped every hit the root is left out too, so no heading row stands without
    // children.
    if (children.empty())
        return found;
    root.items = int16_t(children.size());
    // The root is added after its child count is known and before the children, which have to
    // follow it.
    found.rows->AddRow(root);
    for (const Result& child : children)
        found.rows->AddRow(child);
    // Spaces do not count towards the match: "ice cream" has 9 units and one space, so the level
    // becomes 8.
    matchLength = int16_t(matchLength - cleaned.count(u' '));
    found.rows->SetLevel(matchLength);
    found.fit = matchLength;
    if (matched)
        *matched = matchLength;
    return found;
}

bool EPWINGDict::HasWord(const QString& word, const SearchSettings&)
{
    // The title element and one hit are enough.
    constexpr int32_t kElementsToTell = 2;
    return mBook && !word.isEmpty()
        && !mBook->search(withoutHyphens(word), EBook::kExactWordSearch, kElementsToTell).isEmpty();
}

// Joins the entries of the hits into one text. The number rendered is added to the count, not
// stored, so the caller has to start it at a known value. If hits exist but none has text, the
// result is an empty text rather than nullopt, which is why Search also tests the number.
std::optional<AttributedText> EPWINGDict::RenderHits(
    const QString& query, int64_t* count, const SearchSettings& settings)
{
    if (!mBook)
        return std::nullopt;
    const QList<DictionaryElement> elements = mBook->search(query, searchMethod(settings),
        std::min<int32_t>(settings.maxEntries, kMaxRenderedElements));
    ContentAttributes::shared().updateAttributesWith(std::nullopt);
    if (elements.isEmpty())
        return std::nullopt;
    EBookReadMode mode = EBookReadMode::fromSwitches();
    // The settings can turn plain text on for this call but cannot turn it off when the switches
    // ask for it.
    mode.plainText = mode.plainText || settings.format.plainBookText;
    AttributedText text;
    int64_t rendered = 0;
    for (const DictionaryElement& element : elements) {
        if (!element.isHeading())
            continue;
        const AttributedText entry = mBook->getEntry(element.anchor(), mode);
        if (entry.isEmpty())
            continue;
        appendEpwingEntry(entry, query, text);
        ++rendered;
    }
    if (count)
        *count += rendered;
    return text;
}

// Takes a length-prefixed query: byte 0 holds the length and the EUC-JP text follows, at most 255
// bytes. Every way out with 0 leaves total and fit untouched. On success fit is the full query
// length in bytes, not characters.
int32_t EPWINGDict::Search(const unsigned char* query, CStyleTextHandler& output, CProgressT*,
    int16_t* fit, int64_t* total, const SearchSettings& settings, bool*)
{
    if (!query)
        return 0;
    const std::optional<QString> text = createCFStringFromBytes(
        reinterpret_cast<const char*>(query + 1), query[0], Encoding::EUCJP);
    if (!text)
        return 0;
    int64_t rendered = 0;
    const std::optional<AttributedText> article = RenderHits(*text, &rendered, settings);
    if (!article || rendered == 0 || !output.AddAttributedRecord(*article))
        return 0;
    if (total)
        *total = rendered;
    if (fit)
        *fit = int16_t(query[0]);
    return int32_t(rendered);
}

// Builds the article for one row found by FindEntries: a count line, the headword in its colour,
// then the entry with the query marked. A row without a headword or an entry without text gives
// nullopt.
std::optional<AttributedText> EPWINGDict::ContentForResult(
    const std::optional<QString>& query, const Result& row)
{
    ContentAttributes::shared().updateAttributesWith(std::nullopt);
    const QString headword = QString::fromUtf16(row.uHeadword);
    if (!mBook || headword.isEmpty())
        return std::nullopt;
    const AttributedText entry = mBook->getEntry({ 0, row.page, row.offset });
    if (entry.isEmpty())
        return std::nullopt;
    TextAttributes heading = defaultTextAttributes();
    heading.color = chosenColor(QStringLiteral("epwing:Color"), gEPWINGColor);

    AttributedText text;
    const qsizetype found = entry.text().indexOf(headword);
    // A headword within the first three units counts as the entry's own heading, which allows for
    // an opening bracket: in "【犬】" it is found at 1 and coloured in place. Found later or not at
    // all, it is put in front of the entry.
    if (found < 0 || found > 2) {
        text.append(headword, heading);
        text.append(entry);
    } else {
        text = editedRange(
            entry, { found, headword.size() }, [&](TextAttributes& a) { a = heading; });
    }
    if (query && !query->isEmpty()) {
        const qsizetype at = text.text().indexOf(*query, 0, Qt::CaseInsensitive);
        if (at >= 0) {
            const TextStyle style = CStyleTable().GetStyle(kMatchStyle);
            // Changes boldness and colour alone, so a match inside the heading keeps the heading's
            // font. Bit 0 of the face is bold.
            text = editedRange(text, { at, query->size() }, [&](TextAttributes& a) {
                a.bold = style.face & 1;
                a.color = style.color;
            });
        }
    }
    // Counts spaces and line ends at the end of the text. Two or more shrink to one CR, so "abc
    // \r\r" becomes "abc\r"; a single one is left as it is.
    qsizetype trailing = 0;
    while (trailing < text.length()) {
        const QChar c = text.text()[text.length() - 1 - trailing];
        if (c != u' ' && !isLineEnd(c))
            break;
        ++trailing;
    }
    if (trailing > 1) {
        // Taken before the cut, while the position of the first trailing character still exists,
        // so the new CR keeps that character's style.
        const TextAttributes last = text.attributesAt(text.length() - trailing);
        text = text.mid(0, text.length() - trailing);
        text.append(QStringLiteral("\r"), last);
    }
    // Leaves 64 bytes beyond the longest name for the count, the line ends and the terminator.
    char header[kNameSize + 64] = {};
    formatEntryCount(1, 1, mName, header, sizeof header, "\r\r");
    AttributedText result(QString::fromUtf8(header), defaultTextAttributes());
    result.append(text);
    return result;
}

std::optional<AttributedText> EPWINGDict::EntryAtLocation(EBLocation location)
{
    return mBook ? mBook->getEntry2(location) : std::nullopt;
}

int32_t EPWINGDict::GetBookNumber() const
{
    return mBook ? mBook->ebookNumber() : 0;
}

// Completes the location with this book's own number, so callers need to know just the page and
// offset.
std::optional<AttributedText> EPWINGDict::EntryAtLocation(int32_t page, int32_t offset)
{
    return EntryAtLocation(EBLocation { GetBookNumber(), page, offset });
}

// Both ends lie in this book; a range into another one cannot be expressed here.
std::optional<QByteArray> EPWINGDict::SoundBetween(
    int32_t fromPage, int32_t fromOffset, int32_t toPage, int32_t toOffset)
{
    if (!mBook)
        return std::nullopt;
    const int32_t book = GetBookNumber();
    return mBook->soundFrom({ book, fromPage, fromOffset }, { book, toPage, toOffset });
}

bool EPWINGDict::ReadsViewerRanges() const
{
    return true;
}

// Starts from the base class's facts and replaces the kind and the list path, so anything added to
// the base carries over.
LineIndexDict EPWINGDict::LineIndexFacts()
{
    LineIndexDict about = CZDict::LineIndexFacts();
    about.kind = DictKind::Epwing;
    about.headwordListPath = epwingHeadwordListPath(GetEBook()).toStdString();
    return about;
}

// Reads lines for the block's entries. They are converted to headword positions once and kept
// while the block's entry array has the same address and length, so scrolling does not convert
// them again. The bool is ignored.
std::optional<int64_t> EPWINGDict::ReadViewerRange(
    const CFileBlock& block, int64_t first, int64_t count, bool, char* text, int64_t size)
{
    const std::span<const EntryOffset> entries = block.entryOffsets();
    // Taken before the kept records are examined and held through the read, since
    // ReadViewerLinesHeld does no locking itself.
    const std::lock_guard viewer(mViewerMutex);
    if (mViewerRecordsOf != entries.data() || mViewerRecords.size() != entries.size()) {
        mViewerRecords.clear();
        for (const EntryOffset& entry : entries)
            mViewerRecords.push_back({ entry.page, entry.offset });
        mViewerRecordsOf = entries.data();
    }
    return ReadViewerLinesHeld(mViewerRecords, first, count, text, size);
}

bool EPWINGDict::SavesHeadwordRows() const
{
    return true;
}

// Requires a book, as mBook is used without a test. The result may be empty when no character
// passes the filter.
QByteArray EPWINGDict::ViewerLine(const HeadwordPosition& position)
{
    const QString text = plainTextAtPosition(*mBook, position.page, position.offset);
    QString kept;
    kept.reserve(text.size());
    for (const QChar c : text) {
        if (keptInViewerLine(c.unicode()))
            kept += c;
    }
    return kept.toUtf8();
}

// Takes the lock for callers that bring their own records. ReadViewerRange already holds it and so
// calls the held version directly.
int64_t EPWINGDict::ReadViewerLines(std::span<const HeadwordPosition> records, int64_t first,
    int64_t count, char* output, int64_t size)
{
    const std::lock_guard viewer(mViewerMutex);
    return ReadViewerLinesHeld(records, first, count, output, size);
}

// The caller must hold mViewerMutex. Writes whole lines, each ended by a CR, and returns the bytes
// without the final NUL; a line that does not fit ends the output instead of being cut.
int64_t EPWINGDict::ReadViewerLinesHeld(std::span<const HeadwordPosition> records, int64_t first,
    int64_t count, char* output, int64_t size)
{
    if (!output || size <= 0 || first < 0 || count <= 0)
        return 0;
    // Terminated at once, so the output is a valid empty string even if no line is written.
    output[0] = '\0';
    int64_t written = 0;
    const int64_t cached = int64_t(mLineCache.lines.size());
    if (mUseLineCache && first >= mLineCache.first
        && first + count - 1 <= mLineCache.first + cached - 1) {
        for (int64_t line = first; line < first + count; ++line) {
            const int64_t copied = copyViewerLine(mLineCache.lines[size_t(line - mLineCache.first)],
                output + written, size - written);
            if (copied == 0)
                break;
            written += copied;
        }
        return written;
    }
    int64_t from = first;
    int64_t to = first + count - 1;
    if (mUseLineCache) {
        mLineCache.lines.clear();
        // Fills the cache with twice the count, starting one count earlier, so that scrolling back
        // needs no new read. For 20 lines from 100 it reads 80 to 119; for 20 lines from 5 the
        // start is held at 0 and it reads 0 to 39.
        mLineCache.first = std::max<int64_t>(first - count, 0);
        from = mLineCache.first;
        to = from + 2 * count - 1;
    }
    // Stops at the last record given and at the dictionary's entry count, whichever comes first,
    // so asking past the end just yields fewer lines.
    const int64_t last = std::min<int64_t>({ to, int64_t(records.size()) - 1, mEntryCount - 1 });
    for (int64_t entry = from; entry <= last; ++entry) {
        QByteArray line = ViewerLine(records[size_t(entry)]);
        if (line.isEmpty())
            continue;
        if (line.size() + 2 > size - written)
            break;
        // copyViewerLine adds its own CR and would turn this one into a trailing space.
        if (line.endsWith('\r'))
            line.chop(1);
        if (line.isEmpty())
            break;
        if (mUseLineCache)
            mLineCache.lines.push_back(line);
        // Lines read for the cache alone are kept out of the output.
        if (entry >= first && entry < first + count)
            written += copyViewerLine(line, output + written, size - written);
    }
    return written;
}
