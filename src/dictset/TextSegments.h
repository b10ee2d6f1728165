#pragma once

// Running Japanese text cut into segments, the pieces a reader takes one after another: a
// segment ends at a delimiter (ASCII punctuation or blank, Japanese punctuation, a line break;
// the delimiter belongs to neither segment), before a kanji that starts a run of kanji after
// another class of character, and before お followed by a kanji (the honorific starts the word).
// Any thread.
//
//   forEachTextSegment(u"日本語を勉強する。"_s, [](const TextSegment& segment) { ...; return true;
//   });
//   // -> 日本語を (start 0, length 4), then 勉強する (start 4, length 4, cut 。)

#include <functional>

#include <QChar>
#include <QString>

struct TextSegment {
    qsizetype start = 0;
    qsizetype length = 0;
    // The delimiter that ended the segment; null when none did.
    QChar cut;
    // The characters read up to the segment's end, its delimiter included.
    qsizetype scanned = 0;
};

// Gives the text's segments in order, empty ones between two delimiters included, while
// segmentFound answers true.
void forEachTextSegment(
    const QString& text, const std::function<bool(const TextSegment&)>& segmentFound);
