#pragma once

// What the JLPT player reads of the current study list: its entries for the table, the
// position it walks and the recording of the entry at the position. The program's is the
// shared study list; the tests give lists of their own.

#include <cstdint>
#include <optional>

#include <QByteArray>
#include <QString>

class JLPTPlayerList {
public:
    virtual ~JLPTPlayerList() = default;

    virtual int64_t lineCount() const = 0;
    // The line's word and the rest (reading, TAB, meaning): the encoding of both bytes, or -1
    // when the list has no text for it (a file list, an unreadable vocabulary).
    virtual int getWord(int64_t line, QByteArray& word, QByteArray& rest) = 0;
    // Moves the position by the step (learned entries skipped while hidden): the position.
    virtual int64_t move(int64_t step) = 0;
    // The position, wrapped into the list.
    virtual int64_t currentPosition() = 0;
    // The recording of the entry at the position; nothing without one.
    virtual std::optional<QString> currentAudioFile() = 0;
    // The number of the list on show (1-4 the JLPT levels).
    virtual int currentListNumber() = 0;
    // Shows list number n.
    virtual void selectList(int number) = 0;
};
