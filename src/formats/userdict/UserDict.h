#pragma once

// The user dictionary taking part in every search like any other dictionary: it holds no text
// or index of its own and forwards to the study tools' model (UserDictList), which any number of
// searches may read at once. A headword search gives one row, items the matching rows; Search
// writes the rows.
//
//   CUserDict user;
//   CResults* rows = user.FindEntries(u"ねこ "_s, nullptr, nullptr);
//   // a row of fitLen 3 and items n when n rows match; the list's level 2 (the blank not counted)

#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "engine/dict/ZDict.h"

class CUserDict : public CZDict {
public:
    // UTF-8, kind 'user', languages 133 and 133, named "UserDict", indexed, with the model's row
    // count at construction (not refreshed later; searches always see the current rows).
    CUserDict();
    ~CUserDict() override;

    // The rows matching the UTF-8 query, written into output: their number; fit receives the
    // query's bytes, total the number.
    int32_t Search(const unsigned char* query, CStyleTextHandler& output, CProgressT* progress,
        int16_t* fit, int64_t* total, const SearchSettings& settings = currentSearchSettings(),
        bool* wholeMatch = nullptr) override;
    // One row (fitLen every query character, items the matching rows) when rows match; the
    // list's level (and the fit) counts the characters that are not separators. Never null.
    SearchResult FindEntries(const QString& query, CProgressT* progress, int16_t* matched,
        const SearchSettings& settings = currentSearchSettings()) override;
    // A row's word or reading is the word.
    bool HasWord(
        const QString& word, const SearchSettings& settings = currentSearchSettings()) override;
    // The model's file: its date, its size (0 without one), its path (null without one).
    const char* GetDataPath() const override;
    int64_t GetDataSize() override;
    // The model's file as last saved; nothing while it has none.
    std::vector<std::string> ExportFiles() override;
    // Nothing to index: always usable.
    int MakeIndex(CProgressT* progress) override;
    const char* GetKindName(char* text, int64_t size) const override
    {
        return CopyKindName(text, size, "UserDict");
    }
    // An empty text.
    const char* GetText(int64_t& length) override;
    bool SearchesAtOnce() const override { return true; }
    // Worked out again at each call while the model has no file; one caller at a time.
    int32_t GetStamp() override;
    // The text search finds nothing here: the rows come through Search.
    int32_t SearchUnicode(const QString& query, CProgressT* progress, CUniBuffer& output,
        int16_t* length, const SearchSettings& settings = currentSearchSettings()) override;

private:
    std::mutex mStampLock;
    // Every path the model has named, so that a path handed out stays valid when the model
    // names another.
    mutable std::mutex mModelPathsLock;
    mutable std::set<std::string> mModelPaths;
};
