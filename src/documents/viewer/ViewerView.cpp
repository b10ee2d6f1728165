/*
 * Shows a file page by page for a virtual text view, which asks lineCount how much there is and
 * readLines for the rows it needs. mTextMode decides what a row is: a line of the file, an entry
 * of the dictionary or a stretch of bytes. Each read records the page's first line and where its
 * lines begin in the shown text, and the information line and the search work from these. A search
 * tries the shown page first and then reads the line index on a worker, so loadFile, setTextMode
 * and the destructor cancel it before they go on.
 */
#include "documents/viewer/ViewerView.h"

#include <algorithm>
#include <array>
#include <utility>

#include <QFileInfo>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QLabel>
#include <QLineEdit>
#include <QLoggingCategory>
#include <QSaveFile>
#include <QTextCursor>
#include <QTextDocument>
#include <QVBoxLayout>

#include "dictset/DictCenter.h"
#include "documents/MainWindowDocument.h"
#include "engine/dict/DictViewerLines.h"
#include "engine/dict/ZDict.h"
#include "japanese/EncodingConversion.h"
#include "japanese/UserTextEncoding.h"
#include "util/files/ReplacementFile.h"
#include "util/process/Defaults.h"
#include "util/process/PoolJob.h"
#include "util/process/ThreadHandOff.h"
#include "util/text/CStrings.h"

Q_LOGGING_CATEGORY(lcViewer, "yomira.documents.viewer")

namespace {

// Bounds both a fixed and a fitted row width, and with them the row buffer of readHexLines.
constexpr int kMaxHexBytesPerLine = 1024;
// Headwords of an EPWING subbook are saved this many at a time.
constexpr int64_t kSaveChunkLines = 100;

QTextCharFormat headwordFormat()
{
    QTextCharFormat format;
    format.setForeground(QColor::fromRgbF(0, 0.4f, 0.3f));
    return format;
}

// The length of the text before the first ':' (else the first blank) among the characters 1
// to 80; 0 when there is none.
qsizetype separatorHeadwordLength(const QString& line)
{
    // 81 characters are taken so that index 80 can still match, and the search starts at 1 so that
    // a leading separator makes no empty headword. A colon wins over an earlier blank: "abc def:
    // x" gives 7, not 3.
    const QString start = line.left(81);
    for (const QChar separator : { u':', u' ' }) {
        const qsizetype at = start.indexOf(separator, 1);
        if (at > 0)
            return at;
    }
    return 0;
}

// Appends the line with its first characters in the headword colour.
void appendLine(ViewerText& text, const QString& line, qsizetype headwordLength)
{
    // A length beyond the line colours the whole line, and a negative one colours nothing. Neither
    // part is added when it is empty.
    headwordLength = std::clamp<qsizetype>(headwordLength, 0, line.size());
    if (headwordLength > 0)
        text.push_back({ line.left(headwordLength), headwordFormat() });
    if (headwordLength < line.size())
        text.push_back({ line.mid(headwordLength), {} });
}

// The text of the bytes, U+FFFD for each byte that reads as no character.
std::optional<QString> textWithMarks(QByteArrayView bytes, CFStringEncoding encoding)
{
    // No value means that the decoder gave no result at all; readTextLines then shows its error
    // line instead.
    std::optional<MarkedText> read = decodeMarkingBadBytes(bytes, encoding);
    if (!read)
        return std::nullopt;
    return std::move(read->text);
}

// Each byte as its Mac OS Roman character.
const std::array<QChar, 256>& macRomanCharacters()
{
    static const std::array<QChar, 256> table = [] {
        std::array<QChar, 256> characters {};
        for (int byte = 0; byte < 256; ++byte) {
            const char value = static_cast<char>(byte);
            const std::optional<QString> text
                = createCFStringFromBytes(&value, 1, Encoding::MacRoman);
            // A byte that does not convert to exactly one character becomes a full stop, so each
            // byte keeps one column in the dump.
            characters[static_cast<size_t>(byte)]
                = text && text->size() == 1 ? text->front() : QChar(u'.');
        }
        return characters;
    }();
    return table;
}

QFont fixedFont(double points)
{
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setPointSizeF(points);
    return font;
}

} // namespace

ViewerView::ViewerView(DictCenter* center, QWidget* parent)
    : QWidget(parent)
    , mDictionaries(center)
    , mLayout(new QVBoxLayout(this))
    , mTextView(new HTextView(this))
    , mStatusField(new QLabel(this))
{
    mLayout->setContentsMargins(0, 0, 0, 0);
    mLayout->setSpacing(2);
    mLayout->addWidget(mTextView, 1);
    mLayout->addWidget(mStatusField);
    mStatusField->setTextInteractionFlags(Qt::TextSelectableByMouse);
    mTextView->setController(this);
}

ViewerView::~ViewerView()
{
    cancelSearch();
    // The text view is a child widget, deleted by the QWidget destructor after this class's
    // members are gone. It must no longer call back here by then.
    mTextView->setController(nullptr);
}

QString ViewerView::filePath() const
{
    return QString::fromStdString(mFileBlock.getPath());
}

CZDict* ViewerView::currentDict() const
{
    // Looked up anew on each call rather than kept, so no pointer is held here that could outlast
    // the dictionary.
    return mDictionaries.dictForPath(mFileBlock.getPath());
}

void ViewerView::loadFile(const QString& path, CFStringEncoding encoding)
{
    qCInfo(lcViewer) << "loadFile in:" << path;
    // The search reads mFileBlock by reference on its worker, so it has to be over before setPath
    // and calcOffsets change the index.
    cancelSearch();
    stopLoading();
    if (!mFileBlock.setPath(path.toStdString(), encoding))
        mStatusField->setText(tr("The path is too long for the viewer."));
    // The index reports progress to this object as its owner, through fileIsLoading, and gets its
    // facts about a dictionary's file from mDictionaries.
    mFileBlock.calcOffsets(this, &mDictionaries);
    if (!mFileBlock.failure().empty())
        mStatusField->setText(QString::fromStdString(mFileBlock.failure()));
    fileIsLoaded();
}

void ViewerView::stopLoading()
{
    mFileBlock.cancel();
}

void ViewerView::fileIsLoading()
{
    // Arrives from inside the build: the first lines are shown once it has returned.
    postToThreadOf(this, [this] { mTextView->refreshCurrentText(); });
}

void ViewerView::fileIsLoaded()
{
    // loadFile began with stopLoading, which asks this same index to cancel. The request is
    // withdrawn before the first page is read.
    mFileBlock.clearCancel();
    mTextView->scrollToLocation(0);
    mTextView->refreshCurrentText();
    update();
    emit fileLoaded();
}

void ViewerView::setDict(CZDict* dict)
{
    // Null counts as not indexed too. The file and the mode on show stay as they are.
    if (!isDictIndexed(dict)) {
        mStatusField->setText(tr("Can not be shown in viewer"));
        return;
    }
    stopLoading();
    // Set before loadFile, which ends by reading the first page in the current mode. The field is
    // set directly, not through setTextMode, so the user's stored mode is not overwritten by
    // opening a dictionary.
    mTextMode = kEntriesMode;
    showTextMode(mTextMode);
    const QFileInfo file(QString::fromUtf8(dict->GetPath()));
    if (file.exists() && !file.isDir())
        loadFile(file.filePath(), dict->GetEncoding());
    setDictModeEnabled(true);
}

void ViewerView::dictSelectionAction(const QString& title)
{
    if (CZDict* dict = mDictionaries.dictByShortName(title))
        setDict(dict);
    defaultsSetObjectForKey(title, kLastDictKey);
}

int64_t ViewerView::fileLength() const
{
    return mFileBlock.fileSize();
}

QFont ViewerView::textFont() const
{
    // The dump needs equal character widths for its columns, and hexRowCount measures this same
    // font to fit a row to the view.
    if (mTextMode == kHexMode)
        return fixedFont(12);
    return mTextView->defaultFont().value_or(mTextView->font());
}

// Besides counting, this sets mHexBytesPerLine, which readHexLines uses to turn a row number into
// a file offset. After a change of width or of the fixed row size, the count must be taken before
// rows are read.
int64_t ViewerView::hexRowCount()
{
    if (mFixedHexBytesPerLine > 0) {
        mHexBytesPerLine = std::min(mFixedHexBytesPerLine, kMaxHexBytesPerLine);
    } else {
        const double characterWidth
            = QFontMetricsF(textFont()).horizontalAdvance(QStringLiteral("abcw mt")) / 7;
        // In a view 700 wide with characters 7 wide this gives 99; (99 - 12) / 4 is 21, made even
        // to 20 bytes a row. A view too narrow for that still gets 2.
        const int characters = static_cast<int>(mTextView->width() / characterWidth - 1);
        // A byte takes four characters; the address and the gaps twelve.
        mHexBytesPerLine = std::clamp((characters - 12) / 4 / 2 * 2, 2, kMaxHexBytesPerLine);
    }
    const int64_t size = mFileBlock.fileSize();
    // Rounds up so that a partly filled last row counts: 33 bytes at 16 a row give 48 / 16 = 3
    // rows. An empty file gives 0.
    return (size + mHexBytesPerLine - 1) / mHexBytesPerLine;
}

int64_t ViewerView::lineCount()
{
    if (mFileBlock.getPath().empty())
        return 0;
    if (mTextMode == kHexMode)
        return hexRowCount();
    // Without a dictionary behind the file, entries mode falls through to the count of the file's
    // lines.
    if (mTextMode == kEntriesMode)
        if (const CZDict* dict = currentDict())
            return dict->GetEntryCount();
    return mFileBlock.lineCount();
}

ViewerText ViewerView::readLines(int64_t first, int64_t count)
{
    // The page is read first because showInfo reports mFirstVisibleLine, which the reader sets.
    ViewerText text
        = mTextMode == kHexMode ? readHexLines(first, count) : readTextLines(first, count);
    showInfo();
    return text;
}

ViewerText ViewerView::readTextLines(int64_t first, int64_t count)
{
    ViewerText text;
    mFirstVisibleLine = first;
    // Cleared even when nothing is read, so that showFoundText cannot use the positions of an
    // earlier page.
    mShownLineStarts.clear();
    if (mFileBlock.lineCount() == 0 || count <= 0)
        return text;
    qsizetype shownLength = 0;
    // Notes where the line begins before adding its length, line feed included: "ab" with its line
    // feed and then "cd" begin at 0 and 3.
    const auto append = [&](const QString& line, qsizetype headwordLength) {
        mShownLineStarts.push_back(shownLength);
        shownLength += line.size();
        appendLine(text, line, headwordLength);
    };
    if (CZDict* dict = currentDict()) {
        const std::vector<DictViewerLine> lines
            = DictViewerLines(*dict, mFileBlock, mTextMode != kLinesMode).read(first, count);
        for (size_t i = 0; i < lines.size(); ++i) {
            // A dictionary's line that does not decode is one its index has out of place.
            QString line
                = lines[i].text.value_or(tr("error in line %1。Try to re-index dictionary.")
                                             .arg(first + static_cast<int64_t>(i) + 1));
            // Line feeds go between lines only, as one after the last would add an empty row to
            // the page.
            if (i + 1 < lines.size())
                line += u'\n';
            // An empty line adds no text but still gets an entry, since showFoundText takes entry
            // k to be line first + k.
            if (line.isEmpty()) {
                mShownLineStarts.push_back(shownLength);
                continue;
            }
            // The dictionary's own headword length comes first; the separator is only a guess for
            // lines without one.
            append(line, lines[i].headwordLength.value_or(separatorHeadwordLength(line)));
        }
        return text;
    }

    constexpr int64_t kLineBytes = CFileBlock::kLongestLineShown;
    std::vector<char> buffer(static_cast<size_t>(kLineBytes + 2));
    const int64_t last = std::min(first + count, mFileBlock.lineCount());
    for (int64_t i = first; i < last; ++i) {
        const int64_t length = mFileBlock.getLine(i, buffer.data(), kLineBytes);
        // A user's text shows what does not decode as marks.
        const std::optional<QString> decoded = textWithMarks(
            QByteArrayView(buffer.data(), std::max<int64_t>(length, 0)), mFileBlock.encoding());
        QString line = decoded ? withViewerLineFeeds(*decoded)
                               : tr("error in line %1。Try to re-index dictionary.").arg(i + 1);
        // The page's last line loses its line end, as read (a UTF-16 line end is two bytes);
        // the others keep theirs with the blank lines after them.
        if (decoded && i + 1 == last)
            while (line.endsWith(u'\n'))
                line.chop(1);
        // The error text has no line feed of its own, unlike a decoded line.
        if (!decoded && i + 1 < last)
            line += u'\n';
        if (line.isEmpty()) {
            mShownLineStarts.push_back(shownLength);
            continue;
        }
        append(line, separatorHeadwordLength(line));
    }
    return text;
}

ViewerText ViewerView::readHexLines(int64_t first, int64_t count)
{
    ViewerText text;
    mFirstVisibleLine = first;
    mShownLineStarts.clear();
    if (mFileBlock.fileSize() == 0 || count <= 0)
        return text;
    // At least one byte a row, or the loop below would never advance.
    const int perRow = std::min(std::max(mHexBytesPerLine, 1), kMaxHexBytesPerLine);
    QTextCharFormat address;
    address.setFont(fixedFont(10));
    address.setForeground(Qt::darkGray);
    QTextCharFormat hex;
    hex.setFont(fixedFont(12));
    // Copied from the hex format, so marks differ in colour but keep the same column width.
    QTextCharFormat mark = hex;
    mark.setForeground(QColor::fromRgbF(0.9f, 0, 0));
    const std::array<QChar, 256>& roman = macRomanCharacters();

    std::vector<char> row(static_cast<size_t>(perRow));
    // Row 3 at 16 bytes a row begins at byte 48 and is labelled 00000030.
    int64_t offset = first * perRow;
    for (int64_t r = 0; r < count && offset < mFileBlock.fileSize(); ++r, offset += perRow) {
        text.push_back(
            { QStringLiteral("%1: ").arg(offset, 8, 16, QChar(u'0')).toUpper(), address });
        const int64_t n = mFileBlock.getString(offset, row.data(), perRow);
        QString digits;
        // Each byte takes three characters. Bytes missing from a short last row are filled with
        // blanks, so that the text column stays in line.
        for (int64_t i = 0; i < perRow; ++i)
            digits += i < n ? QStringLiteral("%1 ")
                                  .arg(static_cast<uint8_t>(row[i]), 2, 16, QChar(u'0'))
                                  .toUpper()
                            : QStringLiteral("   ");
        text.push_back({ digits + QStringLiteral("  "), hex });
        QString plain;
        // Ordinary characters are gathered into one piece, which must be added before a mark to
        // keep the order: the bytes 41 0A 42 give "A", a red ¶ and "B".
        const auto flushPlain = [&] {
            if (!plain.isEmpty())
                text.push_back({ plain, hex });
            plain.clear();
        };
        for (int64_t i = 0; i < perRow; ++i) {
            const auto byte = static_cast<uint8_t>(i < n ? row[i] : ' ');
            if (i < n && byte < 16) {
                flushPlain();
                const QChar shown = byte == '\r' ? u'¬' : byte == '\n' ? u'¶' : u'.';
                text.push_back({ QString(shown), mark });
            } else {
                plain += roman[byte];
            }
        }
        flushPlain();
        if (r + 1 < count && offset + perRow < mFileBlock.fileSize())
            text.push_back({ QStringLiteral("\n"), hex });
    }
    return text;
}

QString ViewerView::showInfo()
{
    QString info;
    const MainWindowDocument* main = mTextView->fDocument();
    const bool infoPage
        = main && (main->page() == kMainWordPage || main->page() == kMainViewerPage);
    // In any other case the text stays empty, and the status field is cleared with it.
    if (isVisible() && infoPage && mTextMode != kHexMode) {
        char size[kNumberTextSize];
        char thousands[kNumberTextSize];
        const int64_t bytes = mFileBlock.fileSize();
        // mFirstVisibleLine counts from 0, the shown number from 1. The total follows the mode, so
        // it counts entries in entries mode.
        info = tr("Length=%1 (%2), line %3 of %4")
                   .arg(QString::fromUtf8(formatByteSize(bytes, size, 0)),
                       QString::fromUtf8(formatThousands(bytes, thousands)))
                   .arg(mFirstVisibleLine + 1)
                   .arg(lineCount());
    }
    mStatusField->setText(info);
    return info;
}

void ViewerView::setTextMode(int mode)
{
    // A hit of the search would be a line of the mode before.
    cancelSearch();
    // A number outside the three modes becomes the nearest one, so 5 is stored as 2.
    mTextMode = std::clamp(mode, 0, 2);
    defaultsSetIntegerForKey(mTextMode, kTextModeKey);
    showTextMode(mTextMode);
    mTextView->scrollToLocation(0);
    mTextView->refreshCurrentText();
}

bool ViewerView::selectWord(const QString& text)
{
    QTextDocument* shown = mTextView->document();
    const QTextCursor selection = mTextView->textCursor();
    // Starting at the end of the selection makes a repeated search move on to the next hit;
    // without a selection it starts at the cursor.
    const QTextCursor found
        = shown->find(text, selection.selectionEnd(), QTextDocument::FindFlags());
    if (found.isNull())
        return false;
    mTextView->setTextCursor(found);
    return true;
}

void ViewerView::cancelSearch()
{
    // The job cancels and waits for its work; its end is then never delivered.
    mSearch.reset();
}

void ViewerView::searchAction(const QString& given)
{
    cancelSearch();
    const QString text = !given.isEmpty() ? given : mSearchField ? mSearchField->text() : QString();
    // An empty text ends as not found, a hit on the page as found, both without starting a worker.
    if (text.isEmpty() || selectWord(text)) {
        emit searchEnded(!text.isEmpty());
        return;
    }
    // A file of millions of lines takes longer than a frame to read.
    const int64_t after = mFirstVisibleLine + mTextView->visibleLines();
    // The lines the page can show: a dictionary's entries mode shows as many of the index's
    // lines as it counts entries.
    const int64_t shown = std::min(lineCount(), mFileBlock.lineCount());
    // A dictionary's lines are its entries as the page shows them, not the bytes of its file.
    const std::shared_ptr<CZDict> dict = mDictionaries.sharedDictForPath(mFileBlock.getPath());
    // The same condition as in readTextLines, so the search reads a dictionary's lines in the form
    // the page shows.
    const bool formatted = mTextMode != kLinesMode;
    auto found = std::make_shared<CFileBlock::Match>();
    mSearch = std::make_unique<PoolJob>([&block = std::as_const(mFileBlock), dict, formatted, text,
                                            after, shown, found] {
        // The lines first to last.
        const auto find = [&](int64_t first, int64_t last) {
            return dict ? DictViewerLines(*dict, block, formatted).find(text, first, last - first)
                        : block.findString(text, first, last - first);
        };
        *found = find(after, shown - 1);
        // From the top again through the page: a hit on the page above the selection is
        // the next one then.
        if (found->line == CFileBlock::kNotFound)
            *found = find(0, std::min(after, shown) - 1);
    });
    // Connected before the start, so that even a search that ends at once is reported.
    connect(mSearch.get(), &PoolJob::finished, this,
        [this, text, found] { showFoundText(*found, text); });
    mSearch->start();
}

void ViewerView::showFoundText(const CFileBlock::Match& match, const QString& text)
{
    if (match.line == CFileBlock::kNotFound) {
        emit searchEnded(false);
        return;
    }
    // Scrolling comes first, because the lines below need the first line and the line starts of
    // the page that holds the hit.
    mTextView->scrollToLine(match.line);
    // The hit's line may stand lower on the page than the first visible line, and blank lines
    // before it take rows of their own.
    const int64_t shown = match.line - mFirstVisibleLine;
    QTextCursor start(mTextView->document());
    if (shown >= 0 && shown < static_cast<int64_t>(mShownLineStarts.size()))
        start.setPosition(std::min<qsizetype>(mShownLineStarts[static_cast<size_t>(shown)],
            mTextView->document()->characterCount() - 1));
    // Case counts here as it did in the worker's search; otherwise a differently cased word
    // earlier in the line could be selected instead of the hit.
    const QTextCursor hit
        = mTextView->document()->find(text, start, QTextDocument::FindCaseSensitively);
    if (!hit.isNull())
        mTextView->setTextCursor(hit);
    mTextView->setFocus();
    emit searchEnded(true);
}

bool ViewerView::canFindNext() const
{
    // The field is held by a QPointer, so one deleted elsewhere reads as null here.
    return mSearchField && !mSearchField->text().isEmpty();
}

QString ViewerView::selectionForFind() const
{
    const QString selected = mTextView->textCursor().selectedText();
    // Qt gives a line break within selected text as a paragraph separator, not as a line feed.
    return selected.contains(QChar::ParagraphSeparator) ? QString() : selected;
}

bool ViewerView::useSelectionForFind()
{
    const QString selected = selectionForFind();
    if (!mSearchField || selected.isEmpty())
        return false;
    mSearchField->setText(selected);
    return true;
}

void ViewerView::performFindPanelAction(int tag)
{
    if (tag == kFindTag && mSearchField) {
        mSearchField->setFocus();
        mSearchField->selectAll();
    } else if (tag == kFindNextTag && canFindNext()) {
        searchAction();
    }
}

int64_t ViewerView::saveAsText(const QString& path)
{
    CZDict* dict = currentDict();
    // Checked before the file is opened, so nothing is created for a dictionary that does not save
    // headwords.
    if (!dict || !dict->SavesHeadwordRows())
        return 0;
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a return
    // before that leaves an existing file as it was.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return 0;
    const int64_t lines = mFileBlock.lineCount();
    // 250 lines are written as 100, 100 and 50, which keeps only one chunk in memory at a time.
    for (int64_t first = 0; first < lines; first += kSaveChunkLines) {
        const std::optional<QByteArray> chunk
            = DictViewerLines(*dict, mFileBlock, false)
                  .rangeBytes(first, std::min(kSaveChunkLines, lines - first));
        if (chunk && !chunk->isEmpty())
            file.write(*chunk);
    }
    if (!commitSaveFile(file))
        return 0;
    return lines;
}
