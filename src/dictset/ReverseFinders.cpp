#include "dictset/ReverseFinders.h"

#include <cstring>

#include "dictset/DictCenter.h"
#include "dictset/TranslationText.h"
#include "japanese/EncodingConversion.h"
#include "kanji/KanjiResources.h"
#include "util/files/DataFolder.h"
#include "util/files/FilePaths.h"
#include "util/text/CharClasses.h"
#include "util/text/UniChars.h"

namespace {

constexpr int64_t kKeyCapacity = 1024;
constexpr int64_t kNameLineCapacity = 256;
constexpr int kMaxNameKanji = 10;
// "Main.r" holds the common words: edict.r is asked only for what it leaves short.
constexpr int16_t kMainFitEnough = 8;
// Two kanji, in bytes.
constexpr int16_t kNameFitMinimum = 4;

// The files are written in the engine's Shift-JIS, so keys and lines convert with it too.
constexpr CFStringEncoding kReverseEncoding = Encoding::ShiftJISX0213;

std::string reversePath(const char* name)
{
    return gDataFolder.empty() ? std::string() : joinedPath(gDataFolder, name);
}

// The characters that count bytes of the key make; -1 when they do not convert.
int charactersOfKeyBytes(const char* key, int64_t count)
{
    const std::optional<QString> text = createCFStringFromBytes(key, count, kReverseEncoding);
    return text && !text->isEmpty() ? static_cast<int>(text->size()) : -1;
}

// The leading kanji of the key tried as a name: the tabbed line and the characters it covers.
std::optional<QString> translateAsName(
    const DictCenter& names, const char* key, int64_t keyLength, int* fitLength)
{
    char run[2 * kMaxNameKanji + 1];
    int64_t runLength = 0;
    while (
        runLength / 2 < kMaxNameKanji && runLength + 1 < keyLength && isSJISKanji(key + runLength))
        runLength += 2;
    if (runLength < 4)
        return std::nullopt;
    std::memcpy(run, key, static_cast<size_t>(runLength));
    run[runLength] = '\0';
    char line[kNameLineCapacity];
    int16_t nameFit = 2;
    if (names.tryTranslateAsName(run, &nameFit, line, sizeof line) <= 0
        || nameFit < kNameFitMinimum)
        return std::nullopt;
    std::optional<QString> tabbed = edictLineToTabbedText(line);
    const int characters = charactersOfKeyBytes(key, nameFit);
    if (!tabbed || tabbed->isEmpty() || characters < 1)
        return std::nullopt;
    *fitLength = characters;
    return tabbed;
}

// The word's own EDICT entry as a reverse line, "word TAB reading TAB gloss" (a blank reading
// for a kana word, as the files write it); nothing when the dictionary has none.
std::optional<QString> ownEntryLine(const DictCenter& center, const QString& word)
{
    const std::optional<QString> entry = center.edictOwnEntry(word);
    if (!entry)
        return std::nullopt;
    QString reading = entry->section(u'\t', 1);
    if (reading.isEmpty() || reading == word)
        reading = QStringLiteral(" ");
    return word + u'\t' + reading + u'\t' + entry->section(u'\t', 0, 0).trimmed();
}

} // namespace

std::string mainReversePath()
{
    return reversePath("Main.r");
}

std::string edictReversePath()
{
    return reversePath("edict.r");
}

bool openReverseFiles(ReverseFinders& finders)
{
    if (finders.main.GetPath().empty()) {
        finders.main.SetPath(mainReversePath());
        finders.main.SetSource(kanjiSamplesFilePath);
    }
    if (finders.edict.GetPath().empty()) {
        finders.edict.SetPath(edictReversePath());
        finders.edict.SetSource([center = finders.center] {
            const CZDict* edict = center ? center->getDictByShortName("edict") : nullptr;
            return edict && edict->GetPath() ? std::string(edict->GetPath()) : std::string();
        });
    }
    const bool mainUsable = finders.main.Prepare();
    const bool edictUsable = finders.edict.Prepare();
    return mainUsable || edictUsable;
}

std::optional<QString> translateWordByReverseFiles(
    ReverseFinders& finders, const QString& word, int* fitLength)
{
    int fit = 0;
    int* const fitOut = fitLength ? fitLength : &fit;
    *fitOut = 0;
    if (!finders.enabled)
        return std::nullopt;
    if (!openReverseFiles(finders)) {
        finders.enabled = false;
        return std::nullopt;
    }
    char key[kKeyCapacity];
    int64_t keyLength = 0;
    cfStringToBytes(word, key, sizeof key - 1, kReverseEncoding, &keyLength);
    if (keyLength < 2)
        return std::nullopt;
    key[keyLength] = '\0';

    char line[WordFinder::kLineCapacity];
    int16_t matched = 0;
    int64_t copied = finders.main.FindLine(key, &matched, line, sizeof line);
    if (matched < keyLength && matched < kMainFitEnough) {
        char edictLine[WordFinder::kLineCapacity];
        int16_t edictMatched = 0;
        finders.edict.FindLine(key, &edictMatched, edictLine, sizeof edictLine);
        if (edictMatched > matched) {
            matched = edictMatched;
            copied = copyWholeChars(line, edictLine, sizeof line);
        }
    }
    if (finders.center && matched < kNameFitMinimum && matched < keyLength && word.size() >= 2
        && isKanjiChar(word[0].unicode()) && isKanjiChar(word[1].unicode())) {
        if (std::optional<QString> name = translateAsName(*finders.center, key, keyLength, fitOut))
            return name;
    }
    if (copied < 2)
        return std::nullopt;
    std::optional<QString> text = createCFStringFromBytes(line, copied, kReverseEncoding);
    const int characters = charactersOfKeyBytes(key, matched);
    if (!text || characters < 1)
        return std::nullopt;
    *fitOut = characters;
    // A longer headword cut at a delimiter matched (コーヒー of コーヒー・カップ): the word's own
    // entry glosses it when EDICT has one, as a word written in kana (珈琲 [コーヒー]) has.
    if (finders.center && line[matched] != '\t') {
        if (std::optional<QString> own = ownEntryLine(*finders.center, word.left(characters)))
            return own;
    }
    return text;
}

void closeEdictReverseFile(ReverseFinders& finders)
{
    finders.edict.Close();
}
