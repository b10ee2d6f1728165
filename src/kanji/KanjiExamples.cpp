/*
 * Writes the user dictionary's words for a kanji and then the words of an example file that
 * contain it. Matching lines are gathered in a CStringSorter and written from there in its order.
 * Collecting and writing belong together: the collectors put 0x01 over the first byte of a word
 * that begins with the kanji, and exampleAt puts the byte back, so items have to be read through
 * it. A file is handled as Shift-JIS or as UTF-8 throughout, and the kanji passed along has to be
 * in the same encoding.
 */
#include "kanji/KanjiExamples.h"

#include <algorithm>
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include <QByteArray>
#include <QStringDecoder>

#include "engine/index/StringSorter.h"
#include "engine/prefs/UserDictList.h"
#include "engine/styled/StyleTextHandler.h"
#include "japanese/EdictEntries.h"
#include "japanese/EdictFormat.h"
#include "japanese/EncodingTable.h"
#include "kanji/KanjiEntryText.h"
#include "kanji/KanjiLookups.h"
#include "kanji/KanjiResources.h"
#include "kanji/KanjiTables.h"
#include "kanji/KanjidicFormat.h"
#include "util/files/CZFile.h"

namespace {

constexpr int64_t kReadBufferSize = 32000;
// Lines are read, and example words shown, in at most this many bytes.
constexpr size_t kLineLimit = 511;
// Longer example words go without the diamond and the widened word.
constexpr size_t kMarkedLimit = 500;
constexpr int64_t kFormattedSize = 8192;
// In Shift-JIS files the kanji has to be among a line's first three characters; UTF-8 lines are
// searched whole.
constexpr size_t kCharactersSearched = 3;
constexpr int kTextStyle = 1;
constexpr int kHeadingStyle = 18;
// AddPairByKind's kind of the pair text (style 1) and match (style 2).
constexpr int kKanjiHighlightKind = 1;
// Put over the first byte of a word beginning with the kanji, so that it sorts first.
constexpr char kBeginsWithKanji = 0x01;
// Ends the shown part of a UTF-8 example line.
constexpr char kUtf8LineCut = 0x06;

bool isUtf8ExampleFile(const std::string& path)
{
    // Looks at the whole path, so a directory name with "-ru." in it selects UTF-8 too.
    return path.find("-ru.") != std::string::npos;
}

// The offset of the first of the text's first characters (at most `characters`, walking
// Shift-JIS) that is the kanji; npos when none is.
size_t findSjisKanji(
    std::string_view text, std::string_view kanji, size_t characters = std::string_view::npos)
{
    // Walking by character avoids a match across two of them: in 8B 88 EA 40 a plain byte search
    // would find 88 EA in the middle.
    size_t at = 0;
    for (size_t seen = 0; seen < characters && at + kanji.size() <= text.size(); ++seen) {
        if (text.substr(at, kanji.size()) == kanji)
            return at;
        at += static_cast<uint8_t>(text[at]) > 0x80 ? 2 : 1;
    }
    return std::string_view::npos;
}

bool isValidUtf8(std::string_view text)
{
    // Stateless makes a character cut off at the end an error, so a line broken inside one is
    // rejected.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // The decoding runs when the result becomes a QString, so this unused variable is needed
    // before hasError.
    [[maybe_unused]] const QString decoded = decoder.decode(QByteArrayView(text));
    return !decoder.hasError();
}

// Item i with the kanji's first byte back where a word beginning with it was marked.
std::string exampleAt(const CStringSorter& examples, int32_t i, char kanjiLead)
{
    std::string item(examples.GetItemSize(i), '\0');
    examples.GetItem(i, item.data());
    if (!item.empty() && item[0] == kBeginsWithKanji)
        item[0] = kanjiLead;
    return item;
}

void collectSjisExamples(
    const std::string& path, std::string_view kanji, bool romaji, CStringSorter& examples)
{
    CZFile file(path.c_str());
    if (file.OpenRead(kReadBufferSize) < 0)
        return;
    std::array<char, kLineLimit + 1> line {};
    std::vector<char> formatted(kFormattedSize);
    for (int64_t length; (length = file.ReadLine(line.data(), line.size())) >= 0;) {
        // The position is taken in the raw line, before stripping and formatting change it; a
        // position of 0 later decides the mark.
        const size_t at = findSjisKanji(
            std::string_view(line.data(), static_cast<size_t>(length)), kanji, kCharactersSearched);
        if (at == std::string_view::npos)
            continue;
        // Without its common-word mark and last slash, which would show as a closing separator.
        length = stripCommonWordMark(line.data(), length);
        if (length > 0 && line[static_cast<size_t>(length - 1)] == '/')
            --length;
        const int64_t size = formatEdictEntry(
            line.data(), length, formatted.data(), kFormattedSize, true, true, nullptr, romaji);
        if (size <= 0)
            continue;
        const auto end = formatted.begin() + size;
        std::replace(formatted.begin(), end, kRomajiMarker, ' ');
        // This counts on the formatted text beginning with the same word as the line.
        if (at == 0)
            formatted[0] = kBeginsWithKanji;
        examples.AddItem(formatted.data(), static_cast<uint32_t>(size));
    }
}

void collectUtf8Examples(const std::string& path, std::string_view kanji, CStringSorter& examples)
{
    CZFile file(path.c_str());
    if (file.OpenRead(kReadBufferSize) < 0)
        return;
    std::array<char, kLineLimit + 1> line {};
    // Empty lines (and the second half of CR LF) are stepped over, not taken as the end.
    for (int64_t length; (length = file.ReadLine(line.data(), line.size())) >= 0;) {
        std::string item(line.data(), static_cast<size_t>(length));
        // A byte search is enough here, since a UTF-8 character cannot match in the middle of
        // another.
        if (item.find(kanji) == std::string::npos || !isValidUtf8(item))
            continue;
        if (item.starts_with(kanji))
            item[0] = kBeginsWithKanji;
        examples.AddItem(item.data(), static_cast<uint32_t>(item.size()));
    }
}

void appendSjisExamples(
    const CStringSorter& examples, std::string_view kanji, CStyleTextHandler& output)
{
    const int32_t count = examples.GetCount();
    for (int32_t i = 1; i <= count; ++i) {
        std::string item = exampleAt(examples, i, kanji[0]);
        // At most 510 bytes plus the return keep a long item within kLineLimit.
        if (item.size() > kLineLimit) {
            // Cut at a character, keeping the line end so that the next word starts a line.
            item.resize(sjisPrefixLength(item, kLineLimit - 1));
            item += '\r';
        }
        if (item.size() < kMarkedLimit) {
            std::array<char, kLineLimit + 1> marked {};
            std::copy(item.begin(), item.end(), marked.begin());
            item.assign(marked.data(),
                static_cast<size_t>(markExampleWord(marked.data(),
                    static_cast<int64_t>(item.size()), static_cast<int64_t>(kLineLimit))));
        }
        // The last word goes without its return, so no empty line ends the list.
        if (i == count && item.ends_with('\r'))
            item.pop_back();
        const auto size = static_cast<int64_t>(item.size());
        // Searched again, since formatting and marking may have moved the kanji, and this time
        // through the whole item.
        const size_t at = findSjisKanji(item, kanji);
        // The end of the pair is inclusive: a kanji at 2 covers bytes 2 to 3.
        if (at == std::string_view::npos)
            output.AddRecord(item.data(), size, kTextStyle);
        else
            output.AddPairByKind(item.data(), size, static_cast<int64_t>(at),
                static_cast<int64_t>(at + kanji.size() - 1), kKanjiHighlightKind);
    }
}

void appendUtf8Examples(
    const CStringSorter& examples, std::string_view kanji, CStyleTextHandler& output)
{
    for (int32_t i = 1; i <= examples.GetCount(); ++i) {
        std::string item = exampleAt(examples, i, kanji[0]);
        item.resize(std::min(item.find(kUtf8LineCut), item.size()));
        // Searched after the cut: a kanji that stood behind it is gone, and the line goes out with
        // the span 0, 0.
        const size_t at = item.find(kanji);
        const auto size = static_cast<int64_t>(item.size());
        if (at == std::string::npos)
            output.AddEncodedWithSpan(item.data(), size, 0, 0, Encoding::UTF8);
        else
            output.AddEncodedWithSpan(item.data(), size, static_cast<int64_t>(at),
                static_cast<int64_t>(at + kanji.size() - 1), Encoding::UTF8);
        output.AddRecord("\r", 1, 0);
    }
}

void appendUserDictWords(const QString& kanji, CStyleTextHandler& output, SearchMode mode)
{
    const std::string heading = translatedLabel(QT_TRANSLATE_NOOP("Yomira", "UserDict")) + '\r';
    // Without a heading there is nothing for RemoveLastRun below to take back.
    if (!output.AddRecord(heading.data(), static_cast<int64_t>(heading.size()), kHeadingStyle))
        return;
    // The heading is written before the search because findWord is handed output itself; with
    // nothing found it is taken back.
    if (UserDictList::sharedInstance()->findWord(kanji, &output, mode) == 0)
        output.RemoveLastRun();
}

} // namespace

int32_t appendKanjiExamples(
    int32_t kanji, CStyleTextHandler& output, const SearchSettings& settings)
{
    return appendKanjiExamplesFrom(kanjiSamplesFilePath(), kanji, output, settings);
}

int32_t appendKanjiExamplesFrom(const std::string& path, int32_t kanji, CStyleTextHandler& output,
    const SearchSettings& settings, int breakStyle)
{
    // Tested before kanji is used as an index into kSjisCode. A kanji that is not loaded gives 0,
    // the same as success, with nothing written.
    const QString word = isLoadedKanji(kanji) ? kanjiStringForIndex(kanji) : QString();
    if (word.isEmpty())
        return 0;
    const bool utf8 = isUtf8ExampleFile(path);
    const uint16_t code = kSjisCode[static_cast<size_t>(kanji)];
    const std::string sjisKanji { static_cast<char>(code >> 8), static_cast<char>(code & 0xFF) };
    const QByteArray utf8Kanji = word.toUtf8();
    // shown is a view into sjisKanji or utf8Kanji, so both have to stay alive until the writing is
    // done.
    const std::string_view shown
        = utf8 ? std::string_view(utf8Kanji.constData(), utf8Kanji.size()) : sjisKanji;

    CStringSorter examples;
    if (utf8)
        collectUtf8Examples(path, shown, examples);
    else
        collectSjisExamples(path, shown, settings.format.romajiShown(), examples);

    output.AddRecord("\r", 1, breakStyle);
    appendUserDictWords(word, output, settings.mode);
    // Tested after the user dictionary's words, which appear even without examples.
    if (examples.GetCount() == 0)
        return 0;
    const std::string heading = translatedLabel(QT_TRANSLATE_NOOP("Yomira", "Examples")) + '\r';
    output.AddRecord(heading.data(), static_cast<int64_t>(heading.size()), kHeadingStyle);
    if (utf8)
        appendUtf8Examples(examples, shown, output);
    else
        appendSjisExamples(examples, shown, output);
    return 0;
}
