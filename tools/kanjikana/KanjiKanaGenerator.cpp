// Builds the KanjiKana reading list from EDICT and KANJIDIC (both EUC-JP):
//   yomira_kanjikana <edict> <kanjidic> <output>
// The output is a gzip stream of UTF-16LE text without a byte-order mark, one CR-ended line
// "word reading reading..." per word, sorted by UTF-16 code units. A single kanji lists its
// KANJIDIC readings first (on readings in hiragana, kun readings cut at the okurigana dot),
// then the EDICT readings not yet listed; other words list their EDICT readings, those of
// common (P) entries first. A missing source is skipped with a warning, so a machine without
// the dictionaries gets an empty list; a list too large for the loader fails the build.

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <iconv.h>
#include <zlib.h>

namespace {

// What the loader reads at most; a longer list would be cut off silently.
constexpr size_t kLoaderByteLimit = 14'000'000;
// The reading builder never looks up a piece longer than this.
constexpr size_t kMaxWordUnits = 20;

constexpr char16_t kBlank = u' ';
constexpr char16_t kLineEnd = u'\r';

class EucToUtf16 {
public:
    EucToUtf16()
        : mHandle(iconv_open("UTF-16LE", "EUC-JP"))
    {
    }
    ~EucToUtf16()
    {
        if (valid())
            iconv_close(mHandle);
    }
    EucToUtf16(const EucToUtf16&) = delete;
    EucToUtf16& operator=(const EucToUtf16&) = delete;

    bool valid() const { return mHandle != reinterpret_cast<iconv_t>(-1); }

    // The line's text, or nothing when it holds a byte sequence that is no EUC-JP.
    std::optional<std::u16string> convert(std::string_view line)
    {
        iconv(mHandle, nullptr, nullptr, nullptr, nullptr);
        std::string out(line.size() * 2 + 4, '\0');
        char* in = const_cast<char*>(line.data());
        size_t inLeft = line.size();
        char* outPtr = out.data();
        size_t outLeft = out.size();
        if (iconv(mHandle, &in, &inLeft, &outPtr, &outLeft) == static_cast<size_t>(-1))
            return std::nullopt;
        const size_t bytes = out.size() - outLeft;
        std::u16string text(bytes / 2, u'\0');
        for (size_t i = 0; i < text.size(); ++i) {
            text[i] = static_cast<char16_t>(
                static_cast<uint8_t>(out[2 * i]) | (static_cast<uint8_t>(out[2 * i + 1]) << 8));
        }
        return text;
    }

private:
    iconv_t mHandle;
};

struct Word {
    std::u16string text;
    std::vector<std::u16string> readings;
};

class ReadingList {
public:
    void add(const std::u16string& word, const std::u16string& reading)
    {
        if (word.empty() || reading.empty())
            return;
        auto [slot, inserted] = mIndex.try_emplace(word, mWords.size());
        if (inserted)
            mWords.push_back({ word, {} });
        auto& readings = mWords[slot->second].readings;
        if (std::find(readings.begin(), readings.end(), reading) == readings.end())
            readings.push_back(reading);
    }

    // The lines, each ended by CR, in code-unit order.
    std::vector<std::u16string> sortedLines() const
    {
        std::vector<std::u16string> lines;
        lines.reserve(mWords.size());
        for (const Word& word : mWords) {
            std::u16string line = word.text;
            for (const auto& reading : word.readings)
                line.append(1, kBlank).append(reading);
            line += kLineEnd;
            lines.push_back(std::move(line));
        }
        std::sort(lines.begin(), lines.end());
        return lines;
    }

    size_t size() const { return mWords.size(); }

private:
    std::vector<Word> mWords;
    std::unordered_map<std::u16string, size_t> mIndex;
};

bool isKatakana(char16_t unit)
{
    return unit >= 0x30A1 && unit <= 0x30F6;
}
bool isKana(char16_t unit)
{
    return (unit >= 0x3041 && unit <= 0x3096) || isKatakana(unit);
}

std::vector<std::string> readLines(const std::filesystem::path& path)
{
    std::ifstream file(path, std::ios::binary);
    std::vector<std::string> lines;
    std::string line;
    while (std::getline(file, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(std::move(line));
    }
    return lines;
}

std::vector<std::u16string> splitAtBlanks(const std::u16string& text)
{
    std::vector<std::u16string> tokens;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find(kBlank, start);
        if (end == std::u16string::npos)
            end = text.size();
        if (end > start)
            tokens.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return tokens;
}

// A KANJIDIC reading token as the list stores it: "セイ" -> "せい", "い.きる" -> "い",
// "なま-" -> "なま"; empty for tokens that are codes or meanings.
std::u16string kanjidicReading(std::u16string token)
{
    std::erase(token, u'-');
    if (token.empty() || !isKana(token.front()))
        return {};
    token = token.substr(0, token.find(u'.'));
    for (char16_t& unit : token) {
        if (isKatakana(unit))
            unit = static_cast<char16_t>(unit - 0x60);
    }
    return token;
}

// Each kanji line: the kanji, codes, on and kun readings, then "T1"/"T2" name readings and
// {meanings}, which the list leaves out.
size_t addKanjidic(const std::filesystem::path& path, EucToUtf16& converter, ReadingList& list)
{
    size_t skipped = 0;
    for (const std::string& raw : readLines(path)) {
        if (raw.empty() || raw.front() == '#')
            continue;
        const auto text = converter.convert(raw);
        if (!text) {
            ++skipped;
            continue;
        }
        const auto tokens = splitAtBlanks(*text);
        if (tokens.empty() || tokens.front().size() != 1)
            continue;
        for (size_t i = 1; i < tokens.size(); ++i) {
            if (tokens[i] == u"T1" || tokens[i] == u"T2" || tokens[i].front() == u'{')
                break;
            list.add(tokens.front(), kanjidicReading(tokens[i]));
        }
    }
    return skipped;
}

struct EdictPair {
    std::u16string word;
    std::u16string reading;
};

// "word [reading] /gloss/.../(P)/": the word with its reading, common ones first. Lines
// without a reading are kana words, which the reading builder never looks up.
size_t addEdict(const std::filesystem::path& path, EucToUtf16& converter, ReadingList& list)
{
    size_t skipped = 0;
    std::vector<EdictPair> common;
    std::vector<EdictPair> others;
    for (const std::string& raw : readLines(path)) {
        const auto text = converter.convert(raw);
        if (!text) {
            ++skipped;
            continue;
        }
        const size_t blank = text->find(kBlank);
        if (blank == 0 || blank == std::u16string::npos || blank > kMaxWordUnits
            || text->compare(blank, 2, u" [") != 0)
            continue;
        const size_t close = text->find(u']', blank + 2);
        if (close == std::u16string::npos)
            continue;
        std::u16string reading = text->substr(blank + 2, close - blank - 2);
        if (reading.find(kBlank) != std::u16string::npos)
            continue;
        EdictPair pair { text->substr(0, blank), std::move(reading) };
        if (text->find(u"/(P)/", close) != std::u16string::npos)
            common.push_back(std::move(pair));
        else
            others.push_back(std::move(pair));
    }
    for (const auto* group : { &common, &others }) {
        for (const EdictPair& pair : *group)
            list.add(pair.word, pair.reading);
    }
    return skipped;
}

bool writeGzip(const std::filesystem::path& path, const std::vector<std::u16string>& lines)
{
    gzFile file = gzopen(path.c_str(), "wb9");
    if (file == nullptr)
        return false;
    bool ok = true;
    std::string bytes;
    for (const auto& line : lines) {
        bytes.clear();
        for (char16_t unit : line) {
            bytes += static_cast<char>(unit & 0xFF);
            bytes += static_cast<char>(unit >> 8);
        }
        if (gzwrite(file, bytes.data(), static_cast<unsigned>(bytes.size()))
            != static_cast<int>(bytes.size())) {
            ok = false;
            break;
        }
    }
    return gzclose(file) == Z_OK && ok;
}

bool sourceExists(const std::filesystem::path& path)
{
    std::error_code error;
    if (std::filesystem::is_regular_file(path, error))
        return true;
    std::fprintf(stderr,
        "warning: %s is missing (install the Debian packages edict and kanjidic); the "
        "KanjiKana list is built without it\n",
        path.c_str());
    return false;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s <edict> <kanjidic> <output>\n", argv[0]);
        return 2;
    }
    const std::filesystem::path edict = argv[1];
    const std::filesystem::path kanjidic = argv[2];
    const std::filesystem::path output = argv[3];

    EucToUtf16 converter;
    if (!converter.valid()) {
        std::fprintf(stderr, "error: iconv cannot convert EUC-JP to UTF-16LE\n");
        return 1;
    }
    ReadingList list;
    size_t skipped = 0;
    if (sourceExists(kanjidic))
        skipped += addKanjidic(kanjidic, converter, list);
    if (sourceExists(edict))
        skipped += addEdict(edict, converter, list);
    if (skipped > 0)
        std::fprintf(stderr, "warning: %zu lines that are not EUC-JP were skipped\n", skipped);

    const auto lines = list.sortedLines();
    size_t bytes = 0;
    for (const auto& line : lines)
        bytes += line.size() * sizeof(char16_t);
    if (bytes > kLoaderByteLimit) {
        std::fprintf(stderr,
            "error: the KanjiKana list takes %zu bytes; the loader reads only %zu\n", bytes,
            kLoaderByteLimit);
        return 1;
    }

    // Written beside the target and renamed, so a failed run never leaves a partial list.
    std::filesystem::path partial = output;
    partial += ".partial";
    if (!writeGzip(partial, lines)) {
        std::fprintf(stderr, "error: cannot write %s: %s\n", partial.c_str(), std::strerror(errno));
        std::error_code ignored;
        std::filesystem::remove(partial, ignored);
        return 1;
    }
    std::error_code error;
    std::filesystem::rename(partial, output, error);
    if (error) {
        std::fprintf(
            stderr, "error: cannot rename %s: %s\n", partial.c_str(), error.message().c_str());
        std::filesystem::remove(partial, error);
        return 1;
    }
    std::printf("KanjiKana list: %zu words, %zu bytes\n", list.size(), bytes);
    return 0;
}
