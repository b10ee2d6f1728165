#pragma once

// A gloss source with fixed entries that counts its look-ups, a memory that starts empty in a
// data folder of its own, and a dictionary answering to the short name "edict".

#include <QHash>
#include <QString>

#include "documents/pdf/PdfLookup.h"
#include "documents/pdf/TranslationMemory.h"
#include "engine/prefs/WordListServices.h"
#include "support/EngineTestSupport.h"
#include "support/TestSupport.h"
#include "util/files/DataFolder.h"

class CountingGlosses : public EdictGlossSource {
public:
    // Entries "gloss\treading" by word.
    explicit CountingGlosses(QHash<QString, QString> entries)
        : mEntries(std::move(entries))
    {
    }
    bool isAvailable() const override { return true; }
    std::optional<QString> firstGloss(const QString& word) const override
    {
        const std::optional<QString> entry = commonEntry(word);
        return entry ? std::optional(entry->section(QLatin1Char('\t'), 0, 0)) : std::nullopt;
    }
    std::optional<QString> commonEntry(const QString& word) const override
    {
        ++lookups[word];
        const auto found = mEntries.constFind(word);
        return found == mEntries.constEnd() ? std::nullopt : std::optional(*found);
    }
    mutable QHash<QString, int> lookups;

private:
    QHash<QString, QString> mEntries;
};

struct EmptyMemory {
    yomira::test::TempDir dir;
    yomira::test::ScopedGlobal<std::string> dataFolder { gDataFolder, dir.path().string() + "/" };
    EmptyMemory() { TranslationMemory::shared().clear(); }
    ~EmptyMemory() { TranslationMemory::shared().clear(); }
};

// An indexed EDICT slice answering to the short name "edict".
class EdictSlice : public DictByShortNameFinder {
public:
    explicit EdictSlice(CDict* dictionary)
        : mDictionary(dictionary)
    {
    }
    CDict* find(const char* name) const override
    {
        return std::string(name) == "edict" ? mDictionary : nullptr;
    }

private:
    CDict* mDictionary;
};
