#pragma once

// The process's memory of word glosses for the PDF viewer's translations: sorted UTF-16 items
// "word value", the value "translation\treading". It fills from an optional file of "%s\r"
// lines (UTF-8) and from every dictionary hit, so a word is looked up only once while the
// application runs. Any thread: the PDF view's glosses read it on the main thread while a
// translation fills it on the pool; each call holds the memory's lock.
//
//   TranslationMemory& memory = TranslationMemory::shared();
//   memory.add(u"勉強"_s, u"study"_s, u"べんきょう"_s);
//   memory.lookup(u"勉強"_s);   // -> {"study", "べんきょう"}

#include <mutex>
#include <optional>

#include <QString>
#include <QStringList>

#include "util/containers/KeyedStrings.h"

class TranslationMemory {
public:
    static TranslationMemory& shared();
    // "TranslationMemory.txt" and "TranslationMemoryExport.txt" in the data folder.
    static QString filePath();
    static QString exportPath();

    bool isEmpty() const;
    int count() const;
    // The value after the word and its blank, or nothing.
    std::optional<QString> value(const QString& word) const;
    // The value split at tabs, or nothing.
    std::optional<QStringList> lookup(const QString& word) const;
    // Stores "translation\treading" under the word: -1 for an empty word, 0 when the word is
    // already there (nothing changes), else 1.
    int add(const QString& word, const QString& translation, const QString& reading);
    // Every item in order.
    QStringList items() const;
    void clear();

    // Adds each non-empty line's word and value (split at the first blank): -1 when the file
    // is missing, else 0. Remembers the path when the memory then holds items.
    int load(const QString& path);
    // Replaces the file atomically with every item as a "%s\r" line: -1 when it cannot.
    int save(const QString& path) const;
    // As save, only when the memory was loaded from a file that still exists and the path is
    // another: else -1.
    int exportTo(const QString& path) const;
    QString loadedPath() const;

private:
    // With the lock held.
    int countLocked() const;
    void addItem(const QString& item);

    mutable std::mutex mLock;
    JETranslationDict mItems;
    QString mLoadedPath;
};
