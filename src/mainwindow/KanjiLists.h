#pragma once

// The named kanji lists of the kanji page's list pop-up, built from the reading information
// table (KanjiReadingInfo.h) and the loaded kanji tables' grades and JLPT levels. A title
// names its list by a part of it, compared without case: "KUN-only Kanji" the kanji without
// an ON reading, "JLPT-3 Kanji" the kanji of level 3, "GRADE-2 Kanji" those of grade 2.
// Main thread only.
//
//   kanjiListForTitle(u"JLPT-3 Kanji"_s).kanji     // 181 kanji with the Debian kanjidic
//   kanjiListForTitle(u"Most Used Kanji"_s).menuTag   // 1403: a menu command builds it

#include <array>
#include <cstdint>
#include <vector>

#include <QString>

// The pop-up's titles, item 0 first, shown translated; an empty title stands for a separator.
inline constexpr std::array<const char*, 24> kKanjiListTitles = {
    QT_TRANSLATE_NOOP("Yomira", "Select Kanji List..."),
    QT_TRANSLATE_NOOP("Yomira", "All Kanji"),
    QT_TRANSLATE_NOOP("Yomira", "Most Used Kanji"),
    "",
    QT_TRANSLATE_NOOP("Yomira", "One Reading Kanji"),
    QT_TRANSLATE_NOOP("Yomira", "KUN-only Kanji"),
    QT_TRANSLATE_NOOP("Yomira", "ON-only Kanji"),
    QT_TRANSLATE_NOOP("Yomira", "1-ON & 1-KUN Kanji"),
    QT_TRANSLATE_NOOP("Yomira", "JOUYOU Kanji"),
    QT_TRANSLATE_NOOP("Yomira", "General Use Non-Kyouiku Kanjii"),
    QT_TRANSLATE_NOOP("Yomira", "Kanji Used in Name"),
    "",
    QT_TRANSLATE_NOOP("Yomira", "JLPT-1 Kanji"),
    QT_TRANSLATE_NOOP("Yomira", "JLPT-2 Kanji"),
    QT_TRANSLATE_NOOP("Yomira", "JLPT-3 Kanji"),
    QT_TRANSLATE_NOOP("Yomira", "JLPT-4 Kanji"),
    QT_TRANSLATE_NOOP("Yomira", "JLPT-5 Kanji"),
    "",
    QT_TRANSLATE_NOOP("Yomira", "GRADE-1 Kanji"),
    QT_TRANSLATE_NOOP("Yomira", "GRADE-2 Kanji"),
    QT_TRANSLATE_NOOP("Yomira", "GRADE-3 Kanji"),
    QT_TRANSLATE_NOOP("Yomira", "GRADE-4 Kanji"),
    QT_TRANSLATE_NOOP("Yomira", "GRADE-5 Kanji"),
    QT_TRANSLATE_NOOP("Yomira", "GRADE-6 Kanji"),
};

struct KanjiListChoice {
    // In kanji-number order; empty for a title that names no list or a list without kanji.
    std::vector<int32_t> kanji;
    // The menu command (displayMenuActions) that builds the list instead, else 0.
    int menuTag = 0;
};

// The list the title names; the reading table must be loaded for the lists by readings.
KanjiListChoice kanjiListForTitle(const QString& title);
