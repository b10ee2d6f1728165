// The header and name rules of the universal text dictionary (UDict::ReadHeader).

#include "formats/udict/UDict.h"

#include "engine/names/DictNames.h"
#include "engine/prefs/EngineGlobals.h"
#include "formats/udict/UDictNames.h"
#include "japanese/EncodingConversion.h"
#include "japanese/TextDecoding.h"
#include "util/text/CStrings.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

namespace {

// Bytes read from the file's start for the XDXF and SDIC headers. A key that begins past them is
// not found.
constexpr int64_t kHeaderSampleSize = 1024;
// A DSL header.
constexpr int64_t kDslSampleSize = 2048;
constexpr size_t kXdxfTitleSize = 127;
// Counted in bytes without the NUL, so the title buffers are declared one byte larger.
constexpr size_t kTitleSize = 255;
constexpr int kUserHeaderLines = 10;
constexpr int64_t kUserHeaderLineSize = 1024;
constexpr int64_t kFirstLineSize = 256; // 255 bytes and a NUL

constexpr int64_t kHeaderLineBuffer = 4096;
constexpr std::string_view kUserTitleKey = ";;title=";
constexpr const char* kUserLanguageKey = ";;language=";

// One row of the name table. Both languages and the layout flag are assigned whenever the row
// fits, so a false edictLayout clears the flag instead of leaving it alone.
struct NameRule {
    const char* text;
    bool prefix; // else a substring
    int16_t source;
    int16_t target;
    bool edictLayout;
    const char* keySeparator; // null keeps it
};

// The first rule that the name fits applies.
constexpr std::array<NameRule, 7> kNameRules { {
    { "kedic", true, 126, 0, true, nullptr },
    { "cedic", true, 110, 0, true, nullptr },
    { "jr-edict", true, 1, 7, true, nullptr },
    { "handedict", true, 110, 102, true, nullptr },
    { "edictM-ru", true, 1, 7, true, nullptr },
    { "russkogo", false, 7, 7, false, "." },
    { "tolkov", false, 7, 7, false, nullptr },
} };

// Names of dictionaries whose XML records keep their headword in the text.
constexpr std::array<const char*, 4> kKeepHeadwordNames { "rus_eng_full", "eng_rus_full",
    "eng_rus_bus", "rus_big_jurid" };

// Stops at the NUL, so the text must be terminated; a text of separators alone yields an empty
// string. The cast keeps bytes above 0x7F from turning negative.
const char* skipSeparators(const char* text)
{
    while (*text != '\0' && isSeparatorChar(static_cast<uint8_t>(*text)))
        ++text;
    return text;
}

// The text from the position to the next CR, LF or the end, at most `limit` bytes.
std::string_view toLineEnd(std::string_view text, size_t limit)
{
    // Without a line end the search gives npos, the largest size_t, which min turns into the
    // text's size.
    const size_t end = std::min(text.find_first_of("\r\n"), text.size());
    return text.substr(0, std::min(end, limit));
}

// The name of a DSL header: the text between the quotes of its "#NAME" line (a blank or a TAB
// after the keyword), or the rest of that line without quotes.
std::optional<std::string> dslTitle(std::string_view head)
{
    constexpr std::string_view kKeyword = "#NAME";
    constexpr const char* kBlanks = " \t";
    // A UTF-8 byte order mark would keep a "#NAME" on the first line from matching at the line's
    // start.
    if (head.starts_with("\xEF\xBB\xBF"))
        head.remove_prefix(3);
    while (!head.empty()) {
        const std::string_view line = toLineEnd(head, head.size());
        // Steps over the line and one line-end byte; min covers a last line without one. After CR
        // LF the LF leaves an empty line, which fails the keyword test below.
        head.remove_prefix(std::min(line.size() + 1, head.size()));
        // A blank must follow the keyword, so a longer word such as "#NAMES" does not count. The
        // size test comes first because it guards the index.
        if (!line.starts_with(kKeyword) || line.size() == kKeyword.size()
            || !std::strchr(kBlanks, line[kKeyword.size()]))
            continue;
        std::string_view value = line.substr(kKeyword.size());
        value.remove_prefix(std::min(value.find_first_not_of(kBlanks), value.size()));
        // For a value of 6 bytes with one trailing blank, the last other byte is at 4, so 6 - 5 =
        // 1 byte goes. If nothing but blanks was there, npos + 1 wraps to 0 and the value stays
        // empty.
        value.remove_suffix(
            value.size() - std::min(value.find_last_not_of(kBlanks) + 1, value.size()));
        // The size test keeps a single quote from counting as both the opening and the closing
        // one.
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
            value = value.substr(1, value.size() - 2);
        return std::string(value.substr(0, kTitleSize));
    }
    return std::nullopt;
}

// A value that is not found reaches the name lookup as null, so the caller's language is still
// assigned. Callers that want to keep the old language test for the key first.
int16_t languageOfValueAfter(const char* text, const char* key)
{
    const std::optional<std::string> value = headerValueAfter(text, key);
    return languageCodeFromName(value ? value->c_str() : nullptr);
}

} // namespace

// Nothing is returned only when the file cannot be opened. A failed read gives an empty string,
// and a file shorter than the count gives what it holds.
std::optional<std::string> UDict::ReadFileStart(int64_t count)
{
    if (OpenRead(count) < 0)
        return std::nullopt;
    std::string text(static_cast<size_t>(count), '\0');
    const int64_t got = std::max<int64_t>(ReadBlock(text.data(), count), 0);
    Close();
    text.resize(static_cast<size_t>(got));
    // The text is read as a C string: it ends at its first NUL.
    text.resize(std::strlen(text.c_str()));
    return text;
}

// The order of steps decides which source wins, as later ones overwrite earlier ones: XDXF or SDIC
// header, settings of the kind, rules on the name, then the header of a DSL or user text file. The
// guesses from the file name and the first lines fill in only what is still unset or empty.
void UDict::ReadHeader()
{
    const DictKindCode kind = GetKind();
    if (kind == DictKind::Xdxf)
        ReadXdxfHeader();
    if (kind == DictKind::Sdic)
        ReadSdicHeader();
    if (GetEncoding() != Encoding::UTF8 && (kind == DictKind::Eiji || kind == DictKind::Waei)) {
        if (kind == DictKind::Eiji)
            SetLanguages(DictLanguage::English, DictLanguage::Japanese);
        else
            SetLanguages(DictLanguage::Japanese, DictLanguage::English);
        mEijiroText = true;
    }
    ApplyKindSettings();
    ApplyNameRules();
    // One unset language is enough to ask the file name. The kind found there goes into scratch
    // and is dropped, so the dictionary keeps its own.
    if (mSourceLanguage == DictLanguage::Unset || mTargetLanguage == DictLanguage::Unset) {
        DictKindCode scratch = 0;
        dictKindFromName(mFileName.c_str(), &mSourceLanguage, &mTargetLanguage, &scratch);
    }
    // The languages a DSL file names itself outweigh its file name's.
    if (kind == DictKind::Dsl8)
        ReadDslHeader();
    if (kind == DictKind::Universal || kind == DictKind::UTF8List)
        ReadUserTextHeader();
    if (GetTitle()[0] == '\0')
        TitleFromFirstLines();
}

// Looks for plain substrings in the sample and does not parse XML. If the file cannot be opened,
// all settings stay as they were.
void UDict::ReadXdxfHeader()
{
    const std::optional<std::string> head = ReadFileStart(kHeaderSampleSize);
    if (!head)
        return;
    // Can turn the flag off but not on: it survives only if "database" occurs in the sample.
    if (mExtractHeadword)
        mExtractHeadword = head->find("database") != std::string::npos;
    // The target language is looked for only when a source language key is present.
    if (head->find("lang_from") != std::string::npos) {
        mSourceLanguage = languageOfValueAfter(head->c_str(), "lang_from");
        if (head->find("lang_to") != std::string::npos)
            mTargetLanguage = languageOfValueAfter(head->c_str(), "lang_to");
    }
    constexpr std::string_view kTitleTag = "<full_name>";
    if (const size_t tag = head->find(kTitleTag); tag != std::string::npos) {
        const size_t start = tag + kTitleTag.size();
        // The title needs a '<' after it within the sample; a name that runs past the sample's end
        // is ignored.
        if (const size_t end = head->find('<', start); end != std::string::npos)
            SetTitle(head->substr(start, std::min(end - start, kXdxfTitleSize)).c_str());
    }
}

void UDict::ReadDslHeader()
{
    const std::optional<std::string> head = ReadFileStart(kDslSampleSize);
    if (!head)
        return;
    // The pairs hold pointers to the members, so the loop writes straight into the two languages.
    for (const auto& [key, language] : { std::pair { "#INDEX_LANGUAGE", &mSourceLanguage },
             std::pair { "#CONTENTS_LANGUAGE", &mTargetLanguage } }) {
        // Without this test a header lacking the key would overwrite a language already set by the
        // kind or the name.
        if (head->find(key) != std::string::npos)
            *language = languageOfValueAfter(head->c_str(), key);
    }
    if (const std::optional<std::string> title = dslTitle(*head))
        SetTitle(title->c_str());
}

void UDict::ReadSdicHeader()
{
    const std::optional<std::string> head = ReadFileStart(kHeaderSampleSize);
    if (!head)
        return;
    // Set only after the file could be read. The languages below are assigned without testing for
    // their keys, unlike in the DSL header.
    mSdicLayout = true;
    mHtmlText = true;
    mSourceLanguage = languageOfValueAfter(head->c_str(), "w_lang");
    mTargetLanguage = languageOfValueAfter(head->c_str(), "a_lang");
    // Both spellings have at least 6 bytes, so the step of 6 below stays inside the text. In
    // "title = X" it lands on the '=', in "title=X" on the X.
    size_t key = head->find("title =");
    if (key == std::string::npos)
        key = head->find("title=");
    if (key == std::string::npos)
        return;
    // "title" and the byte after it, then the separators before the title.
    const char* value = skipSeparators(head->c_str() + key + 6);
    SetTitle(std::string(toLineEnd(value, kTitleSize)).c_str());
}

// Depends on the kind alone and runs before the name rules, which may replace the languages,
// layout and key separator chosen here. Kinds not listed keep their settings, and a listed kind
// changes only what its case assigns.
void UDict::ApplyKindSettings()
{
    using namespace DictKind;
    switch (GetKind()) {
    case JMdict:
        mHtmlText = true;
        mEdictLayout = false;
        break;
    case Buddhist:
    case Enamdic:
        SetLanguages(DictLanguage::Japanese, DictLanguage::English);
        mEdictLayout = true;
        break;
    case Examples:
        SetLanguages(DictLanguage::Japanese, DictLanguage::English);
        mEdictLayout = false;
        break;
    case Amer:
        SetLanguages(DictLanguage::English, DictLanguage::English);
        mHtmlText = true;
        SetEncoding(Encoding::ISOLatin1);
        break;
    case Kanjd212:
        SetLanguages(DictLanguage::Japanese, DictLanguage::English);
        break;
    case RussianExplanatory:
        SetLanguages(DictLanguage::Russian, DictLanguage::Russian);
        SetEncoding(Encoding::MacCyrillic);
        break;
    case MacCyrillic:
        SetEncoding(Encoding::MacCyrillic);
        break;
    case WindowsCyrillic:
        SetLanguages(DictLanguage::Russian, DictLanguage::Russian);
        SetEncoding(Encoding::WindowsCyrillic);
        SetKeySeparator(",");
        SetSeparator(",");
        break;
    default:
        break;
    }
}

// Three independent steps: at most one row of the table, then the headword exceptions, then the
// key separator for one more name. A file can be touched by all three.
void UDict::ApplyNameRules()
{
    for (const NameRule& rule : kNameRules) {
        if (!(rule.prefix ? NameStartsWith(rule.text) : NameContains(rule.text)))
            continue;
        SetLanguages(rule.source, rule.target);
        mEdictLayout = rule.edictLayout;
        if (rule.keySeparator)
            SetKeySeparator(rule.keySeparator);
        // Later rows are not tried, so the order of the table matters when a name fits two of
        // them.
        break;
    }
    const auto keepsHeadword
        = [this](const std::string& fragment) { return NameContains(fragment.c_str()); };
    // A match in either the fixed list or the global one turns extraction off; no match leaves the
    // flag unchanged.
    if (std::any_of(kKeepHeadwordNames.begin(), kKeepHeadwordNames.end(),
            [this](const char* fragment) { return NameContains(fragment); })
        || std::any_of(
            gKeepHeadwordNameFragments.begin(), gKeepHeadwordNameFragments.end(), keepsHeadword))
        mExtractHeadword = false;
    // Comes after the table, so ':' replaces a separator that a row has set.
    if (NameContains("multitran"))
        SetKeySeparator(":");
}

// Goes through at most the first 10 lines, and a later title or language line overrides an earlier
// one.
void UDict::ReadUserTextHeader()
{
    if (OpenRead(kHeaderLineBuffer) < 0)
        return;
    std::vector<char> line(static_cast<size_t>(kUserHeaderLineSize));
    for (int lineNumber = 0; lineNumber < kUserHeaderLines; ++lineNumber) {
        const int64_t length = ReadLine(line.data(), kUserHeaderLineSize);
        // A negative length ends the loop early but still passes through the Close below.
        if (length < 0)
            break;
        const std::string_view text(line.data(), static_cast<size_t>(length));
        if (const size_t key = text.find(kUserTitleKey); key != std::string_view::npos) {
            const char* value = skipSeparators(line.data() + key + kUserTitleKey.size());
            SetTitle(std::string(toLineEnd(value, kTitleSize)).c_str());
        }
        // The first line may itself yield a dictionary name. That name replaces a title key on the
        // same line, while a title key on a later line replaces the name.
        if (lineNumber == 0) {
            char title[kTitleSize + 1];
            if (dictNameFromPath(line.data(), title, sizeof title) > 0)
                SetTitle(title);
        }
        const std::optional<std::string> source = headerValueAfter(line.data(), kUserLanguageKey);
        if (!source)
            continue;
        mSourceLanguage = languageCodeFromName(source->c_str());
        // The target follows the source value, after a '-' or else a '_'.
        const size_t restStart
            = std::min(std::strlen(kUserLanguageKey) + source->size(), static_cast<size_t>(length));
        // The offset counts from the start of the line: the key's 11 bytes plus a 7-byte source
        // value give 18. It is capped at the line's length, so rest is at worst empty.
        const char* rest = line.data() + restStart;
        const std::optional<std::string> target
            = headerValueAfter(rest, std::strchr(rest, '-') ? "-" : "_");
        // A language line that gives a source but no target still assigns the target, from a null
        // name.
        mTargetLanguage = languageCodeFromName(target ? target->c_str() : nullptr);
    }
    Close();
}

// A guess for dictionaries without a title: the first line counts as one if it is marked as a
// comment or breaks the sort order. Otherwise the title stays empty.
void UDict::TitleFromFirstLines()
{
    if (OpenRead(kHeaderLineBuffer) < 0)
        return;
    char first[kFirstLineSize];
    const int64_t firstLength = ReadLine(first, sizeof first);
    if (firstLength < 0) {
        Close();
        return;
    }
    const char* candidate = nullptr;
    if (first[0] == '#' || first[0] == ' ')
        candidate = first + 1;
    else if (const char* marks = std::strstr(first, "????"))
        candidate = marks + 4;
    else {
        char second[kFirstLineSize];
        // In a sorted list the second line should not start lower than the first. "Words" (0x57)
        // before "Apple" (0x41) makes the first line a title; "Apple" before "Words" does not. The
        // bytes compare unsigned, so non-ASCII text ranks above ASCII.
        if (ReadLine(second, sizeof second) > 0
            && static_cast<uint8_t>(second[0]) < static_cast<uint8_t>(first[0]))
            candidate = first;
    }
    // The candidate points into the local array, not into the reader, so it stays valid after
    // closing.
    Close();
    if (!candidate)
        return;
    // Skips blanks, control bytes and punctuation below '0': "## 2nd list" becomes "2nd list".
    // Bytes above 0x7F are kept, thanks to the unsigned comparison.
    while (*candidate != '\0' && static_cast<uint8_t>(*candidate) < '0')
        ++candidate;
    if (*candidate == '\0')
        return;
    // Titles are handed to SetTitle as UTF-8, so text already in it needs no conversion.
    if (GetEncoding() == Encoding::UTF8) {
        SetTitle(candidate);
        return;
    }
    const std::optional<QString> title
        = stringFromBytes(candidate, static_cast<int64_t>(std::strlen(candidate)), GetEncoding());
    // A line that does not decode in the dictionary's encoding leaves the title empty.
    if (!title)
        return;
    char converted[kTitleSize + 1];
    cfStringToUTF8(*title, converted, sizeof converted);
    SetTitle(converted);
}
