/*
 * Prepares a private copy of the kanjidic file, has TKanjiDict convert and parse it, and then
 * answers queries by kanji number. load() is the only way to get an object, since the constructor
 * is private, and it returns one only after the tables are filled. kanjiOf() turns a code point
 * into the number that the other queries take. Readings are not stored: each query reads the
 * kanji's line again and sorts its words by their first kana.
 */
#include "KanjidicSource.h"

#include "japanese/EncodingConversion.h"
#include "japanese/EncodingTable.h"
#include "kanji/KanjiDict.h"
#include "kanji/KanjiTables.h"
#include "util/process/Progress.h"

#include <cstring>

#include <QFile>

namespace {

bool isHiragana(QChar c)
{
    return c >= QChar(0x3041) && c <= QChar(0x309F);
}

bool isKatakana(QChar c)
{
    return c >= QChar(0x30A1) && c <= QChar(0x30FF);
}

} // namespace

std::unique_ptr<KanjidicSource> KanjidicSource::load(const std::filesystem::path& eucKanjidic)
{
    std::unique_ptr<KanjidicSource> source(new KanjidicSource);
    if (!source->mFolder.isValid())
        return nullptr;
    // The conversion is given the path of this copy, so the caller's file is only read. The copy
    // lasts as long as the object, because mFolder removes its folder when destroyed.
    const QString copy = source->mFolder.filePath(QStringLiteral("kanjidic"));
    if (!QFile::copy(QString::fromStdString(eucKanjidic.string()), copy))
        return nullptr;
    const std::string path = copy.toStdString();
    source->mDict = std::make_unique<TKanjiDict>(path.c_str());
    CProgressT progress;
    if (!source->mDict->ConvertToShiftJIS(path.c_str(), &progress))
        return nullptr;
    source->mDict->LoadKanjidic();
    source->mDict->SortTables();
    source->mDict->CountRadicalMembers();
    // The map is built after loading and sorting, from the filled kUnicode table. emplace keeps
    // the lowest number if a character occurs twice.
    for (int32_t k = 0; k < source->kanjiCount(); ++k)
        source->mKanjiOfCharacter.emplace(kUnicode[k], k);
    return source->kanjiCount() > 0 ? std::move(source) : nullptr;
}

// Defined here because destroying the unique_ptr needs the complete TKanjiDict, which the header
// only declares. Members go in reverse order, so the dictionary is destroyed before its folder.
KanjidicSource::~KanjidicSource() = default;

int32_t KanjidicSource::kanjiCount() const
{
    return mDict->kanjiCount();
}

int32_t KanjidicSource::kanjiOf(char32_t character) const
{
    const auto found = mKanjiOfCharacter.find(character);
    return found == mKanjiOfCharacter.end() ? -1 : found->second;
}

KanjidicSource::Readings KanjidicSource::readings(int32_t kanji) const
{
    Readings found;
    char line[kKanjiLineBufferSize];
    if (mDict->ReadKanjiLine(kanji, line, sizeof line) <= 0)
        return found;
    const char* start = mDict->SkipIndexFields(line);
    if (!start)
        return found;
    const QString text = createCFStringFromBytes(
        start, static_cast<int64_t>(std::strlen(start)), Encoding::ShiftJISX0213)
                             .value_or(QString());
    for (const QString& word : text.split(u' ', Qt::SkipEmptyParts)) {
        // The readings end where the name readings or the meanings begin.
        if (word.startsWith(u'{') || word.startsWith(u'T'))
            break;
        // A suffix reading ("-つ.ぐ") is marked before its first kana.
        const qsizetype first = word.startsWith(u'-') ? 1 : 0;
        // A word that is only "-" has no character after the mark, and word[first] would read past
        // its end.
        if (first >= word.size())
            continue;
        if (isHiragana(word[first]))
            found.kun.append(word);
        else if (isKatakana(word[first]))
            found.on.append(word);
    }
    return found;
}

QString KanjidicSource::firstReading(int32_t kanji) const
{
    const Readings all = readings(kanji);
    // The on readings serve only when there is no kun reading at all.
    const QStringList& chosen = all.kun.isEmpty() ? all.on : all.kun;
    for (QString word : chosen) {
        word.remove(u'-');
        // The part before the dot is the stem: "-つ.ぐ" has become "つ.ぐ" and now becomes "つ".
        word = word.section(u'.', 0, 0);
        if (!word.isEmpty())
            return word;
    }
    return {};
}

int32_t KanjidicSource::fieldValue(int32_t kanji, uint16_t tag) const
{
    return mDict->FieldValue(kanji, nullptr, tag);
}
