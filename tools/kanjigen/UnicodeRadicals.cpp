/*
 * Joins four Unicode data files into one table of radicals. CJKRadicals.txt gives the ideographs
 * and simplified forms, UnicodeData.txt the names of the supplement characters and Kangxi
 * radicals, and the equivalents file links supplement characters to unified ones. Only then is it
 * known which code points matter, so Unihan is read last and filtered by that set. The forms are
 * added at the end in a fixed order: ideograph, simplified forms, supplement forms. Any source
 * file that cannot be opened or unpacked makes the whole load return nothing, while lines that do
 * not parse are skipped.
 */
#include "UnicodeRadicals.h"

#include "util/files/Bzip2Data.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <map>
#include <set>

#include <QString>
#include <QTemporaryDir>

namespace {

// Must equal the array size in the return type of loadUnicodeRadicals, which returns an array of
// this size.
constexpr int kRadicals = 214;

std::string trimmed(const std::string& text)
{
    const size_t first = text.find_first_not_of(" \t");
    const size_t last = text.find_last_not_of(" \t\r");
    return first == std::string::npos ? std::string() : text.substr(first, last - first + 1);
}

// Splits at each separator and trims the pieces. Empty fields are kept, so positions stay fixed
// and n separators always give n + 1 fields; callers rely on this when they test the field count.
std::vector<std::string> fields(const std::string& line, char separator)
{
    std::vector<std::string> result;
    size_t start = 0;
    for (size_t end; (end = line.find(separator, start)) != std::string::npos; start = end + 1)
        result.push_back(trimmed(line.substr(start, end - start)));
    result.push_back(trimmed(line.substr(start)));
    return result;
}

std::optional<char32_t> codePoint(const std::string& hex)
{
    try {
        size_t used = 0;
        const unsigned long value = std::stoul(hex, &used, 16);
        // stoul stops at the first character that is no hex digit, so the used length must cover
        // the whole text: "4E00" passes, "4E00x" does not. Empty text or text without leading
        // digits throws and ends in the catch below.
        return used == hex.size() && value <= 0x10FFFF ? std::optional(char32_t(value))
                                                       : std::nullopt;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

// The data lines of a UCD file, comments cut off.
std::optional<std::vector<std::string>> dataLines(const std::filesystem::path& path)
{
    std::ifstream in(path);
    if (!in)
        return std::nullopt;
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        // Without a '#', find gives npos and substr keeps the whole line. A line holding only a
        // comment becomes empty and is dropped.
        line = trimmed(line.substr(0, line.find('#')));
        if (!line.empty())
            lines.push_back(line);
    }
    return lines;
}

// The radical number of "90'" or "90'.3" (kRSUnicode); 0 when it is none of 1..214.
int radicalNumber(const std::string& text)
{
    try {
        // stoi reads the leading digits and ignores the rest, so "90'.3" gives 90. Text without a
        // number throws and, like 0 or 215, gives 0.
        const int radical = std::stoi(text);
        return radical >= 1 && radical <= kRadicals ? radical : 0;
    } catch (const std::exception&) {
        return 0;
    }
}

struct UnihanValues {
    std::map<char32_t, int> strokes;
    std::map<char32_t, int> radical;
};

// kTotalStrokes and kRSUnicode (first values) of the code points asked for.
std::optional<UnihanValues> readUnihan(
    const std::filesystem::path& unicodeFolder, const std::set<char32_t>& wanted)
{
    // The unpacked file lives in this temporary folder and is removed with it on return, so
    // everything needed must be in the maps by then.
    const QTemporaryDir work;
    const QString unpacked = work.filePath(QStringLiteral("Unihan_IRGSources.txt"));
    const auto packed = unicodeFolder / "Unihan_IRGSources.txt.bz2";
    if (!work.isValid()
        || BZIP::decompressBzip2File(QString::fromStdString(packed.string()), unpacked) != 4)
        return std::nullopt;
    std::ifstream in(unpacked.toStdString());
    UnihanValues values;
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("U+", 0) != 0)
            continue;
        const std::vector<std::string> parts = fields(line, '\t');
        // The field count is tested before the "U+" is cut off. Lines for code points outside the
        // wanted set are dropped, which keeps the maps small although the file covers a very large
        // number of characters.
        const auto code = parts.size() == 3 ? codePoint(parts[0].substr(2)) : std::nullopt;
        if (!code || !wanted.contains(*code))
            continue;
        // A property may list several values separated by blanks; the first one counts.
        const std::string first = parts[2].substr(0, parts[2].find(' '));
        if (parts[1] == "kTotalStrokes")
            values.strokes[*code] = std::atoi(first.c_str());
        else if (parts[1] == "kRSUnicode")
            values.radical[*code] = radicalNumber(first);
    }
    return values;
}

constexpr char kSupplementPrefix[] = "CJK RADICAL ";
constexpr char kKangxiPrefix[] = "KANGXI RADICAL ";
constexpr char32_t kFirstKangxi = 0x2F00;

// The Kangxi radical name a supplement name refers to: "WATER ONE" -> "WATER",
// "J-SIMPLIFIED TURTLE" -> "TURTLE". Names such as "PERSON" (KANGXI RADICAL MAN) find none.
std::string kangxiName(std::string name)
{
    for (const char* qualifier : { "C-SIMPLIFIED ", "J-SIMPLIFIED ", "SIMPLIFIED " }) {
        if (name.rfind(qualifier, 0) == 0)
            name.erase(0, std::strlen(qualifier));
    }
    // The blank in each suffix keeps whole words intact: "WATER ONE" loses its number, but "STONE"
    // does not end in " ONE" and stays. The size test keeps a name from becoming empty.
    for (const char* number : { " ONE", " TWO", " THREE", " FOUR" }) {
        const size_t length = std::strlen(number);
        if (name.size() > length && name.compare(name.size() - length, length, number) == 0)
            name.erase(name.size() - length);
    }
    return name;
}

// Adds a form once and keeps the order of the calls, so the first form added stays in front. A
// code of 0, as left by a radical without an ideograph, is ignored.
void addForm(UnicodeRadical& radical, char32_t form)
{
    if (form && std::find(radical.forms.begin(), radical.forms.end(), form) == radical.forms.end())
        radical.forms.push_back(form);
}

} // namespace

std::optional<std::array<UnicodeRadical, 214>> loadUnicodeRadicals(
    const std::filesystem::path& unicodeFolder)
{
    const auto radicalLines = dataLines(unicodeFolder / "CJKRadicals.txt");
    const auto characterLines = dataLines(unicodeFolder / "UnicodeData.txt");
    const auto equivalentLines = dataLines(unicodeFolder / "EquivalentUnifiedIdeograph.txt");
    if (!radicalLines || !characterLines || !equivalentLines)
        return std::nullopt;

    std::array<UnicodeRadical, kRadicals> radicals {};
    // Held back until the ideographs are in place, so that a simplified form never comes first in
    // a radical's list, whatever the order of the lines.
    std::vector<std::pair<int, char32_t>> simplified;
    for (const std::string& line : *radicalLines) {
        const std::vector<std::string> parts = fields(line, ';');
        const int radical = parts.size() == 3 ? radicalNumber(parts[0]) : 0;
        const auto ideograph = radical ? codePoint(parts[2]) : std::nullopt;
        if (!ideograph)
            continue;
        // An apostrophe after the number marks a simplified form: "90" sets the ideograph of
        // radical 90, "90'" adds a further form to it.
        if (parts[0].find('\'') == std::string::npos)
            radicals[radical - 1].ideograph = *ideograph;
        else
            simplified.emplace_back(radical, *ideograph);
    }

    // Supplement characters by code, and the radical each Kangxi radical name stands for.
    std::map<char32_t, std::string> supplement;
    std::map<std::string, int> radicalOfName;
    for (const std::string& line : *characterLines) {
        const std::vector<std::string> parts = fields(line, ';');
        const auto code = parts.size() > 1 ? codePoint(parts[0]) : std::nullopt;
        if (!code)
            continue;
        // The two name blocks are told apart by prefix. Kangxi radicals are encoded in radical
        // order, so the number follows from the code: WATER at U+2F54 gives 0x54 + 1 = 85. The
        // lower bound on the code keeps that difference from wrapping.
        if (parts[1].rfind(kSupplementPrefix, 0) == 0)
            supplement[*code] = parts[1].substr(std::strlen(kSupplementPrefix));
        else if (parts[1].rfind(kKangxiPrefix, 0) == 0 && *code >= kFirstKangxi)
            radicalOfName[parts[1].substr(std::strlen(kKangxiPrefix))] = *code - kFirstKangxi + 1;
    }
    std::vector<std::pair<char32_t, char32_t>> equivalents; // supplement, unified
    for (const std::string& line : *equivalentLines) {
        const std::vector<std::string> parts = fields(line, ';');
        if (parts.size() != 2)
            continue;
        const std::string range = parts[0];
        const size_t dots = range.find("..");
        const auto first = codePoint(range.substr(0, dots));
        // A single code point is treated as a range whose first and last codes are the same.
        const auto last = dots == std::string::npos ? first : codePoint(range.substr(dots + 2));
        const auto unified = codePoint(parts[1]);
        if (!first || !last || !unified)
            continue;
        // Only codes already in the supplement map are kept, so UnicodeData.txt must have been
        // read before this loop. The last code is at most 0x10FFFF, so the counter cannot wrap.
        for (char32_t code = *first; code <= *last; ++code) {
            if (supplement.contains(code))
                equivalents.emplace_back(code, *unified);
        }
    }

    // The unified forms are wanted for their radical, the ideographs for their stroke count.
    std::set<char32_t> wanted;
    for (const auto& [code, unified] : equivalents)
        wanted.insert(unified);
    for (const UnicodeRadical& radical : radicals)
        wanted.insert(radical.ideograph);
    const auto unihan = readUnihan(unicodeFolder, wanted);
    if (!unihan)
        return std::nullopt;

    // The ideograph goes in before any other form, which puts it at the front of the list. A
    // radical whose stroke count Unihan does not give keeps 0.
    for (UnicodeRadical& radical : radicals) {
        addForm(radical, radical.ideograph);
        const auto strokes = unihan->strokes.find(radical.ideograph);
        radical.strokes = strokes == unihan->strokes.end() ? 0 : strokes->second;
    }
    for (const auto& [radical, form] : simplified)
        addForm(radicals[radical - 1], form);
    for (const auto& [code, form] : equivalents) {
        int radical = 0;
        // The name decides first, and kRSUnicode is asked only when no Kangxi radical has that
        // name. "WATER ONE" becomes "WATER", finds 85 and adds its form at index 84. The [] lookup
        // inserts nothing, because the equivalents hold only codes from the supplement map.
        if (const auto named = radicalOfName.find(kangxiName(supplement[code]));
            named != radicalOfName.end())
            radical = named->second;
        else if (const auto found = unihan->radical.find(form); found != unihan->radical.end())
            radical = found->second;
        // A form whose radical neither source gives is left out; 0 would index before the array.
        if (radical)
            addForm(radicals[radical - 1], form);
    }
    return radicals;
}
