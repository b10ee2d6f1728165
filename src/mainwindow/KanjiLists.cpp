/*
 * Turns the title of a kanji list into either the matching kanji indices or a tag that stands for
 * a list not built here. Two chains of title tests run one after the other: the first filters by
 * readings or grade, the second by JLPT level or picks a tag, and a match in the second overrides
 * the first. Within a chain the first match wins, so the order of the tests matters. A title that
 * matches nothing gives the default choice.
 */
#include "mainwindow/KanjiLists.h"

#include <functional>
#include <optional>

#include "kanji/KanjiTables.h"
#include "mainwindow/KanjiReadingInfo.h"

namespace {

constexpr int kNamesTag = 1419;
constexpr int kGeneralUseTag = 1418;
constexpr int kMostUsedTag = 1403;

bool has(const QString& title, const char* part)
{
    return title.contains(QLatin1String(part), Qt::CaseInsensitive);
}

// The number after the part, as "%d" reads it (blanks first, a sign); none without digits.
std::optional<int> numberAfter(const QString& title, const char* part)
{
    const qsizetype at = title.indexOf(QLatin1String(part), 0, Qt::CaseInsensitive);
    if (at < 0)
        return std::nullopt;
    // The part is Latin-1, so its byte length is also its length in characters.
    qsizetype i = at + static_cast<qsizetype>(qstrlen(part));
    while (i < title.size() && title[i].isSpace())
        ++i;
    const qsizetype start = i;
    if (i < title.size() && (title[i] == u'-' || title[i] == u'+'))
        ++i;
    const qsizetype digits = i;
    while (i < title.size() && title[i] >= u'0' && title[i] <= u'9')
        ++i;
    // A sign without digits counts as no number. For "grade- +4x" the blank is skipped, "+4" is
    // read and the result is 4.
    if (i == digits)
        return std::nullopt;
    bool ok = false;
    // Digits too large for an int make the conversion fail, which also gives no number.
    const int number = title.mid(start, i - start).toInt(&ok);
    return ok ? std::optional(number) : std::nullopt;
}

// Indices come out ascending and without duplicates. Callers use them on kGrade and kJlptLevel
// too, so those tables need at least kKanjiReadingInfoCount entries.
std::vector<int32_t> kanjiWhere(const std::function<bool(int32_t)>& keep)
{
    std::vector<int32_t> kanji;
    for (int32_t k = 0; k < kKanjiReadingInfoCount; ++k) {
        if (keep(k))
            kanji.push_back(k);
    }
    return kanji;
}

std::vector<int32_t> kanjiByReadings(const std::function<bool(const KanjiReadingInfo&)>& keep)
{
    return kanjiWhere([&keep](int32_t k) { return keep(gKanjiReadingInfo[k]); });
}

} // namespace

KanjiListChoice kanjiListForTitle(const QString& title)
{
    KanjiListChoice choice;
    if (has(title, "kun-only")) {
        // A kanji with neither kind of reading passes this test, and the on-only one as well.
        choice.kanji = kanjiByReadings([](const KanjiReadingInfo& r) { return r.onCount() == 0; });
    } else if (has(title, "One Reading")) {
        choice.kanji = kanjiByReadings(
            [](const KanjiReadingInfo& r) { return r.onCount() + r.kunCount() == 1; });
    } else if (has(title, "on-only")) {
        choice.kanji
            = kanjiByReadings([](const KanjiReadingInfo& r) { return r.kunCount() == 0; });
    } else if (has(title, "all ka")) {
        choice.kanji = kanjiWhere([](int32_t) { return true; });
    } else if (has(title, "1-ON &")) {
        choice.kanji = kanjiByReadings(
            [](const KanjiReadingInfo& r) { return r.onCount() == 1 && r.kunCount() == 1; });
    } else if (has(title, "jouy")) {
        choice.kanji = kanjiByReadings([](const KanjiReadingInfo& r) { return r.isJouyou(); });
    } else if (has(title, "grade-")) {
        // Without a number the list stays empty.
        if (const std::optional<int> grade = numberAfter(title, "grade-"))
            choice.kanji = kanjiWhere([grade](int32_t k) { return kGrade[k] == *grade; });
    }
    // Unlike the other tests this one is case-sensitive. A title with "JLPT-" but no number after
    // it empties the list, whatever the first chain found.
    if (title.contains(QLatin1String("JLPT-"))) {
        const std::optional<int> level = numberAfter(title, "jlpt-");
        choice.kanji = level
            ? kanjiWhere([level](int32_t k) { return kJlptLevel[k] == *level; })
            : std::vector<int32_t> {};
    } else if (has(title, "name")) {
        // Replaces the whole choice, so kanji gathered above are dropped: "grade-2 names" ends
        // with no kanji and this tag.
        choice = { {}, kNamesTag };
    } else if (has(title, "general")) {
        choice = { {}, kGeneralUseTag };
    } else if (has(title, "most")) {
        choice = { {}, kMostUsedTag };
    }
    return choice;
}
