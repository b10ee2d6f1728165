/*
 * Sets up a text dictionary from its path and kind, settling how its records are separated and
 * decoded and which languages it has. The constructor's order matters: the file name comes first,
 * because SetupForKind and later rules test it, then encoding and record layout, the path with its
 * index, the header, and last the languages still missing. SetFormat is where the kinds other than
 * HTML set the converter, dictionary and matcher encodings together with the separators and the
 * markup flag; DetectHtmlLayout makes its own settings.
 */
#include "formats/udict/UDict.h"

#include "engine/dict/ArticlePlainText.h"
#include "engine/names/DictNames.h"
#include "formats/udict/UDictKinds.h"
#include "formats/udict/UDictNames.h"
#include "japanese/ScriptClasses.h"
#include "japanese/TextDecoding.h"
#include "util/files/FileConverters.h"
#include "util/text/CStrings.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string_view>
#include <vector>

namespace {

// The vertical bar that separates the parts of the records of the "Albion" dictionaries.
constexpr const char* kAlbionSeparator = "|";

// Line-break separators in the order they are preferred when the given one does not occur.
constexpr std::array<std::string_view, 8> kLineBreakSeparators { "\r\n\r\n", "\n\r\n\r", "\n\n",
    "\r\r", "\r\n", "\n\r", "\r", "\n" };

constexpr int64_t kSeparatorSampleSize = 8096;
constexpr int64_t kHtmlSampleSize = 32000;
constexpr int64_t kHtmlMinimumSample = 100;
constexpr int kHtmlMinimumArticles = 40;
constexpr const char* kHtmlArticleStart = "<p><b>";

constexpr int64_t kLanguageSampleBuffer = 2048;
constexpr int64_t kLanguageSampleSize = 2024;
constexpr int64_t kLanguageSampleMinimum = 1000;

constexpr std::array<DictKindCode, 5> kKindsWithWholeKeys { DictKind::JMdict, DictKind::Examples,
    DictKind::Bjrd, DictKind::Waro, DictKind::Mjrd };

// Occurrences of the needle, each search resuming one byte after the end of the last one.
int countOccurrences(std::string_view text, std::string_view needle)
{
    int count = 0;
    for (size_t at = text.find(needle); at != std::string_view::npos;
         at = text.find(needle, at + needle.size() + 1))
        ++count;
    return count;
}

// The lines of a DSL text that begin a card: its headwords ("#" header lines and the indented
// article lines left out).
QString dslHeadwordLines(const QString& text)
{
    QString headwords;
    for (const QString& line : text.split(u'\n')) {
        // A byte order mark can stand before the first header line; left there, it would hide the
        // '#' and turn that line into a headword.
        const QString word = line.startsWith(QChar(0xFEFF)) ? line.mid(1) : line;
        if (!word.isEmpty() && word[0] != u'#' && word[0] != u'\t' && word[0] != u' ')
            headwords += word + u'\n';
    }
    return headwords;
}

} // namespace

UDict::UDict(const char* path, DictKindCode kind)
    : CZDict(path)
{
    // Only a kind taken from the name is checked and falls back to Universal; a kind given by the
    // caller is used as it is.
    if (kind == DictKind::Unknown && path) {
        kind = dictKindFromFileName(path);
        if (!isUDictKind(kind))
            kind = DictKind::Universal;
    }
    mExtractHeadword = true;
    SetKind(kind);
    if (!path)
        return;
    RememberFileName(path);
    SetEncoding(defaultEncodingForKind(kind));
    SetupForKind(kind);
    // This resets the indexed flag, so whatever DetectHtmlLayout set during SetupForKind gives way
    // to the presence of an index file.
    SetPath(path);
    ReadHeader();

    // A source language set by the kind or the header takes precedence over these name parts. When
    // a name holds both, the second test wins.
    if (mSourceLanguage == DictLanguage::Unset) {
        if (NameContains("_jr") || NameContains("-jr"))
            SetLanguages(DictLanguage::Japanese, DictLanguage::Russian);
        if (NameContains("_rj") || NameContains("-rj"))
            SetLanguages(DictLanguage::Russian, DictLanguage::Japanese);
    }
    // A name with one language code leaves the other side to these steps.
    const auto incomplete = [this] {
        return mSourceLanguage == DictLanguage::Unset || mTargetLanguage == DictLanguage::Unset;
    };
    // The name is tried before the text, so the sample is read only when a side is still missing
    // afterwards.
    if (incomplete()) {
        const LanguagePair pair = languagesFromName(mFileName.c_str());
        CompleteLanguages(pair.source, pair.target);
    }
    if (incomplete())
        DetectLanguagesFromText();
    mSlovnLayout = mFileName.find("slovn") != std::string::npos;
    mMagusLayout = mFileName.find("magus") != std::string::npos;
}

UDict::~UDict() = default;

void UDict::SetPath(const char* path)
{
    SetIndexed(false);
    // Searches find nothing until MakeIndex has loaded the index of the new file.
    mIndexImage.unmap();
    CZDict::SetPath(path);
    RememberFileName(path);
    const std::string indexPath = IndexPath();
    mIndexFile.SetPath(indexPath.empty() ? nullptr : indexPath.c_str());
    mIndexLength = indexPath.empty() ? 0 : static_cast<int32_t>(mIndexFile.GetSize());
    // A non-empty file is enough here; whether it was built from the present data file is for
    // LoadIndex to check.
    if (mIndexLength > 0)
        SetIndexed(true);
}

void UDict::SetKeySeparator(const char* separator)
{
    copyStringN(mKeySeparator, separator, sizeof mKeySeparator - 1);
}

void UDict::SetEncoding(CFStringEncoding encoding)
{
    SetTextEncoding(encoding);
}

void UDict::SetTextEncoding(CFStringEncoding encoding)
{
    // The qualified call bypasses the virtual UDict::SetEncoding, which calls this method and
    // would recurse without end. The matcher base has its own mEncoding, so both are set.
    CZDict::SetEncoding(encoding);
    UMatchSettings::mEncoding = encoding;
}

std::string UDict::IndexPath() const
{
    const char* path = GetPath();
    if (!path || *path == '\0')
        return {};
    return std::string(path) + ".idxn";
}

char* UDict::GetIndexFile(char* text, int64_t size)
{
    if (!text)
        return nullptr;
    if (size < 1)
        return text;
    // The size must exceed the path's length to leave room for the NUL: a path of 9 bytes fits in
    // 10 but not in 9. One that does not fit gives an empty text, since a cut path would name
    // another file.
    const std::string path = IndexPath();
    copyStringN(text, static_cast<int64_t>(path.size()) < size ? path.c_str() : "",
        static_cast<size_t>(size - 1));
    return text;
}

void UDict::SetRecordSeparator(const char* separator)
{
    copyStringN(mRecordSeparator, separator ? separator : "", sizeof mRecordSeparator - 1);
}

int UDict::SetFormat(CFStringEncoding encoding, const char* delimiters, const char* recordSeparator,
    const char* keySeparator, bool markup)
{
    mConverter.SetEncoding(encoding);
    if (delimiters)
        copyStringN(mDelimiters, delimiters, sizeof mDelimiters - 1);
    // Empty means that records are lines. A single "\r" is too short for the check below and is
    // taken as given, as is a tag, whose '<' has the value 60.
    std::string separator = recordSeparator ? recordSeparator : "";
    // Only separators of line breaks are checked against the file; tags are taken as given.
    if (separator.size() >= 2 && static_cast<int8_t>(separator[0]) < 21
        && static_cast<int8_t>(separator[1]) < 21)
        separator = DetectRecordSeparator(recordSeparator);
    if (keySeparator) {
        SetKeySeparator(keySeparator);
        if (!GetSeparator())
            SetSeparator(mKeySeparator);
    }
    mMarkup = markup;
    SetEncoding(encoding);
    SetRecordSeparator(recordSeparator ? separator.c_str() : nullptr);
    return 0;
}

std::string UDict::DetectRecordSeparator(const char* given) const
{
    std::vector<char> head(static_cast<size_t>(kSeparatorSampleSize));
    const int64_t got = readFileHead(GetPath(), head.data(), kSeparatorSampleSize);
    if (got < 1)
        return given;
    const std::string_view text(head.data(), static_cast<size_t>(got));
    if (text.find(given) != std::string_view::npos)
        return given;
    // Longer patterns come before the single breaks they contain, or a file with blank lines
    // between records would be cut at each line. With "\n\n" given and "a\r\n\r\nb" in the file,
    // "\r\n\r\n" is taken.
    for (const std::string_view candidate : kLineBreakSeparators) {
        if (text.find(candidate) != std::string_view::npos)
            return std::string(candidate);
    }
    return given;
}

void UDict::SetupForKind(DictKindCode kind)
{
    using namespace DictKind;
    SetSeparator(kind == Xdxf || kind == Sdic ? ":" : " ");
    // Stays null for other names, which SetFormat reads as keeping the key separator or, in the
    // default case, as taking lines for records.
    const char* albion = nullptr;
    if (NameContains("Albion")) {
        SetSeparator(":");
        albion = kAlbionSeparator;
    }
    // The name words are tested in turn, so the last one that fits decides the kind. Kind and
    // encoding are set again after these tests to suit the result.
    if (NameContains("warod"))
        kind = Waro;
    if (NameContains("bjrd")) {
        kind = Bjrd;
        SetSeparator("[");
    }
    if (NameContains("mjrd"))
        kind = Mjrd;
    if (NameContains("multitr"))
        kind = Multi;
    SetKind(kind);
    SetEncoding(defaultEncodingForKind(kind));

    // Read after SetEncoding, so it is the default of the final kind; SetFormat then passes it to
    // the converter as well.
    const CFStringEncoding current = GetEncoding();
    switch (kind) {
    case Bjrd:
    case Waro:
        SetFormat(Encoding::UTF8, "", "\n\n", albion, false);
        SetLanguages(DictLanguage::Japanese, DictLanguage::Russian);
        break;
    case Dsl8:
        SetFormat(Encoding::UTF8, "", "\r\r", albion, false);
        break;
    case Eiji:
    case Waei:
        SetFormat(eijiroEncoding(GetPath()), "", nullptr, " : ", false);
        SetSeparator(":");
        if (kind == Eiji)
            SetLanguages(DictLanguage::English, DictLanguage::Japanese);
        else
            SetLanguages(DictLanguage::Japanese, DictLanguage::English);
        break;
    case Html:
        DetectHtmlLayout();
        break;
    case JMdict:
        SetFormat(Encoding::UTF8, "", "<entry>", nullptr, true);
        SetLanguages(DictLanguage::Japanese, DictLanguage::English);
        break;
    case Mdic:
        SetFormat(current, "", nullptr, albion, true);
        // SetFormat has just set mMarkup from its last argument, so these two lines have to follow
        // it.
        mHtmlText = true;
        mMarkup = false;
        break;
    case Mjrd:
        SetFormat(Encoding::UTF8, "", "\r", "\x04", false);
        SetLanguages(DictLanguage::Japanese, DictLanguage::Russian);
        break;
    case Multi:
        SetFormat(current, "", nullptr, ":", false);
        break;
    case Universal:
        SetFormat(current, "", nullptr, albion, false);
        break;
    case Xdxf:
        SetFormat(current, "", "<ar>", "<k>", true);
        // The text before the first article tag, where XDXF keeps its header, would otherwise
        // count as a record.
        mSkipFirstRecord = true;
        break;
    default:
        SetFormat(current, "", albion, " ", false);
        if (NameContains("rj"))
            SetLanguages(DictLanguage::Russian, DictLanguage::Japanese);
        break;
    }
    // Comes after the switch so that it overrides the separators set there and above.
    if (NameContains("yakus"))
        SetSeparator("] ");
}

int UDict::DetectHtmlLayout()
{
    // These four settings remain when the method returns -1: the text is then taken as unindexed
    // UTF-8 HTML, with record separator and languages left as they were.
    mHtmlText = true;
    mMarkup = false;
    SetIndexed(false);
    SetEncoding(Encoding::UTF8);
    std::vector<char> head(static_cast<size_t>(kHtmlSampleSize));
    const int64_t got = readFileHead(GetPath(), head.data(), kHtmlSampleSize);
    if (got < kHtmlMinimumSample)
        return -1;
    const std::string_view text(head.data(), static_cast<size_t>(got));
    if (countOccurrences(text, kHtmlArticleStart) < kHtmlMinimumArticles)
        return -1;
    SetRecordSeparator(kHtmlArticleStart);
    SetLanguages(DictLanguage::English, DictLanguage::Russian);
    SetIndexed(true);
    return 0;
}

bool UDict::CutsKeyAtSeparator(int64_t kilobytes) const
{
    // The order of the tests matters: this name cuts keys at any size, even where a later rule
    // would keep them whole. For other names 15000 kilobytes gives false, while 15001 goes on to
    // the kind, name and layout rules. mEdictLayout must be settled before the call.
    if (NameContains("russkogo"))
        return true;
    if (kilobytes < kCutKeysFromKilobytes)
        return false;
    if (std::find(kKindsWithWholeKeys.begin(), kKindsWithWholeKeys.end(), GetKind())
        != kKindsWithWholeKeys.end())
        return false;
    if (NameStartsWith("yaku") || NameStartsWith("yaru") || NameStartsWith("jap-eng"))
        return false;
    return !mEdictLayout && !NameContains("edict");
}

void UDict::RememberFileName(const char* path)
{
    char name[CDict::kNameSize - 1];
    nameFromPath(path, name, sizeof name);
    mFileName = path ? name : "";
}

bool UDict::NameContains(const char* fragment) const
{
    return strcasestrWrapper(mFileName.c_str(), fragment) != nullptr;
}

bool UDict::NameStartsWith(const char* prefix) const
{
    return startsWithNoCase(mFileName.c_str(), prefix);
}

void UDict::DetectLanguagesFromText()
{
    std::vector<char> sample(static_cast<size_t>(kLanguageSampleBuffer));
    if (OpenRead(kLanguageSampleBuffer) < 0)
        return;
    // A negative result counts as an empty sample.
    int64_t length = std::max<int64_t>(ReadBlock(sample.data(), kLanguageSampleSize), 0);
    Close();
    // Back to the last space or control byte, so that no character is cut.
    while (length > kLanguageSampleMinimum && static_cast<uint8_t>(sample[length - 1]) > 0x20)
        --length;
    // With 2024 bytes read and the last blank at index 1999, length is now 2000. A sample with no
    // such byte after its first 1000 ends at 1000.
    const std::optional<QString> text = stringFromBytes(sample.data(), length, GetEncoding());
    if (!text)
        return;
    if (GetKind() == DictKind::Dsl8 && mSourceLanguage == DictLanguage::Unset) {
        // The headwords' own script: over the whole text the articles' letters outnumber
        // Japanese headwords, and a Japanese query would pass the dictionary by.
        if (const int script = dominantScriptOfString(dslHeadwordLines(*text)); script >= 0)
            mSourceLanguage = static_cast<int16_t>(script);
    }
    // The headwords may already have given a DSL dictionary its source language; the whole sample,
    // articles included, then serves for what is still unset.
    const DetectedLanguages languages = detectLanguagesOfString(*text);
    CompleteLanguages(languages.first, languages.second);
}
