#pragma once

// The texts a headword search leaves in the word-search page: the info field's line and the
// recent searches of the search field (newest first).
//
//   searchInfoText(2, 0.25)                 // "2 words, 0.25 s "
//   updateRecents({"a", "b"}, "b")          // {"a", "b"}, item 1 checked, back disabled

#include <cstdint>
#include <optional>

#include <QString>
#include <QStringList>

// "%ld %@, %s ": the count, "word" for exactly one else "words", and the time with two
// decimals under a second, else one.
QString searchInfoText(int64_t entries, double seconds);

struct RecentsUpdate {
    QStringList recents;
    int wordItem = 0; // where the word stands
    bool checked = false; // the word's item carries the check mark: it is not the first
    bool backEnabled = false; // an older search exists after the word's item
};

// The recents after a search of the word: empty items and items of nothing but ASCII
// controls, blanks and punctuation go; of equal items only the last stays, where it is; a new
// word goes first. None (nothing changes) for an empty word or one without a UTF-8 form.
std::optional<RecentsUpdate> updateRecents(const QStringList& recents, const QString& word);
