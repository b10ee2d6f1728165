/*
 * Turns a dictionary's file into lines of text for showing and searching. read picks between two
 * paths: readRange decodes a whole page and splits it, while readRecords fetches and decodes one
 * record per line offset. Both return lines in order from the first one asked for, and find counts
 * on that to turn a place in a batch into a line number. read and rangeBytes take no hold of the
 * dictionary themselves; find takes one around each batch.
 */
#include "engine/dict/DictViewerLines.h"

#include <algorithm>

#include <QStringList>

#include "engine/dict/ZDict.h"
#include "japanese/EncodingConversion.h"
#include "util/text/PlainText.h"

namespace {

// Lines read under one hold of the dictionary: a few milliseconds of reading, so that a rebuild
// or a removal waits no longer.
constexpr int64_t kLinesHeldTogether = 256;

// What ends the headword of a line of entries read a page at a time.
QChar headwordSeparator(const CZDict& dict)
{
    const DictKindCode kind = dict.GetKind();
    return kind == DictKind::StarDict ? u':' : kind == DictKind::Jlpt ? u'\t' : u' ';
}

} // namespace

QString withViewerLineFeeds(QString text)
{
    // Pairs go first: were lone CRs replaced before them, each CR LF would become two line feeds.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(u'\r', u'\n');
    return text;
}

DictViewerLines::DictViewerLines(CZDict& dict, const CFileBlock& block, bool formatted)
    : mDict(dict)
    , mBlock(block)
    , mFormatted(formatted)
{
}

std::optional<QByteArray> DictViewerLines::rangeBytes(int64_t first, int64_t count) const
{
    QByteArray text(static_cast<qsizetype>(CFileBlock::kBlockSize), '\0');
    const std::optional<int64_t> length
        = mDict.ReadViewerRange(mBlock, first, count, mFormatted, text.data(), text.size());
    if (!length)
        return std::nullopt;
    // Cuts the block-sized buffer to the bytes written; the clamp keeps a negative or oversized
    // length from reaching truncate.
    text.truncate(static_cast<qsizetype>(std::clamp<int64_t>(*length, 0, text.size())));
    return text;
}

std::vector<DictViewerLine> DictViewerLines::read(int64_t first, int64_t count) const
{
    if (first < 0 || count <= 0)
        return {};
    return mDict.ReadsViewerRanges() ? readRange(first, count) : readRecords(first, count);
}

std::vector<DictViewerLine> DictViewerLines::readRange(int64_t first, int64_t count) const
{
    const std::optional<QByteArray> bytes = rangeBytes(first, count);
    const std::optional<QString> decoded = bytes
        ? createCFStringFromBytes(bytes->constData(), bytes->size(), mDict.ViewerRangeEncoding())
        : std::nullopt;
    if (!decoded)
        return {};
    QStringList texts = decoded->split(u'\r');
    // Each line ends with CR, so split leaves an empty piece after the last one; kept, it would
    // count as an extra line.
    if (!texts.isEmpty() && texts.back().isEmpty())
        texts.removeLast();
    const QChar separator = headwordSeparator(mDict);
    std::vector<DictViewerLine> lines;
    lines.reserve(static_cast<size_t>(texts.size()));
    for (const QString& read : texts) {
        QString text = plainText(read);
        // The count includes the separator: "cat: gloss" split at ':' gives 4. Without a separator
        // indexOf gives -1, so the length is 0.
        const qsizetype headword = text.indexOf(separator) + 1;
        lines.push_back({ std::move(text), headword });
    }
    return lines;
}

std::vector<DictViewerLine> DictViewerLines::readRecords(int64_t first, int64_t count) const
{
    std::vector<DictViewerLine> lines;
    const int64_t last = std::min(first + count, mBlock.lineCount());
    if (first >= last)
        return lines;
    lines.reserve(static_cast<size_t>(last - first));
    const CFStringEncoding encoding = mDict.GetEncoding();
    constexpr int64_t kLineBytes = CFileBlock::kLongestLineShown;
    std::vector<char> buffer(static_cast<size_t>(kLineBytes + 2));
    for (int64_t i = first; i < last; ++i) {
        // The buffer is shared by all the records, so an unreadable one (-1, taken as 0) must not
        // show the text of the line before.
        buffer.front() = '\0';
        const int64_t length = std::max<int64_t>(
            mDict.ReadTextAt(mBlock.lineOffset(i), buffer.data(), kLineBytes), 0);
        DictViewerLine line;
        if (const std::optional<QString> decoded
            = createCFStringFromBytes(buffer.data(), length, encoding)) {
            // Plain: the marks a result view styles notes by would show as boxes.
            QString text = plainText(withViewerLineFeeds(*decoded));
            while (text.endsWith(u'\n'))
                text.chop(1);
            line.text = std::move(text);
            // HeadwordLength counts bytes, but the line needs characters, so the headword's bytes
            // are decoded by themselves and measured: 田中 is 4 bytes in Shift-JIS and 2 characters
            // here.
            const int64_t headwordBytes = mDict.HeadwordLength(buffer.data());
            const std::optional<QString> headword
                = createCFStringFromBytes(buffer.data(), headwordBytes, encoding);
            if (headword && !headword->isEmpty())
                line.headwordLength = headword->size();
        }
        // A record that does not decode is still added, without text, so that entry i stays line
        // first + i.
        lines.push_back(std::move(line));
    }
    return lines;
}

CFileBlock::Match DictViewerLines::find(
    const QString& pattern, int64_t firstLine, int64_t lineCount) const
{
    const ViewerLineMatcher matcher(pattern);
    if (!matcher.canMatch() || lineCount < 0)
        return {};
    const int64_t end = std::min(mBlock.lineCount(), firstLine + lineCount + 1);
    for (int64_t index = std::max<int64_t>(firstLine, 0); index < end;) {
        // Taken anew for each batch and let go at the end of the pass, which gives a waiting
        // change its turn.
        const SearchHold held = mDict.HoldForSearchUnlessWithdrawn();
        if (!held.owns_lock())
            return {};
        const std::vector<DictViewerLine> lines
            = read(index, std::min(kLinesHeldTogether, end - index));
        for (size_t i = 0; i < lines.size(); ++i) {
            if (!lines[i].text)
                continue;
            if (const qsizetype at = matcher.indexIn(*lines[i].text); at >= 0)
                return { index + static_cast<int64_t>(i), at };
        }
        // A line too long for a page of entries is never shown: passed over.
        index += std::max<int64_t>(static_cast<int64_t>(lines.size()), 1);
    }
    return {};
}
