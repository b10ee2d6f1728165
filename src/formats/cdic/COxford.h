#pragma once

// A sort-key XML dictionary: a bundle's "Contents/dict_body" holds one entry per line in the
// o:ent vocabulary with a sortkey attribute; the whole file is article data. Instead of a
// catalog it keeps an index of its own in the dictionaries folder ("Oxford.idx", or
// "Thesaurus.idx" for a path holding "hesaurus"): a 100-byte header line
//
//   Words= 2 maxEntryLen= 120 fileLength = 245          (blanks up to byte 99, then LF)
//
// and one sample per 32 KB of lines: ESC '0', the sort key, ESC 'n', the line's offset, a blank
// and its number among the non-empty lines. Searches and rendering are the catalogued
// dictionary's with the sort key as the text matched.

#include <string>

#include "formats/cdic/CDictionary.h"

class COxford : public CDictionary {
public:
    // Opens at once only with open; otherwise MakeIndex makes it valid.
    COxford(const char* path, bool open);

    // Reads the samples of a current index; false when there is none.
    bool Open(const char* path) override;
    // A current index is read; a missing or stale one is built first, but only with a
    // progress. Non-zero when valid.
    int MakeIndex(CProgressT* progress) override;
    // The entry at the offset rendered and reduced to plain text, TABs for line breaks.
    int64_t GetEntryTextAt(int64_t offset, char* buffer, int64_t capacity) override;

    // True when the index exists and was made from a dict_body of the present size; its word
    // count becomes the entry count.
    bool CheckIndex();
    // Writes the index afresh (beside its place first, renamed when complete): 0, -1 on failure.
    int BuildIndex();
    const std::string& IndexPath() const { return mIndexPath; }

protected:
    bool ReadCatalog() override;
    bool ReadSamples(int64_t offset) override;
    // The buffer search matches sort keys without language rules and writes each entry as
    // HTML followed by "<br>".
    int16_t BufferKeyLanguage() const override;
    const char* BufferMatchText(const char* line, char* scratch, int64_t size) const override;
    std::string BufferEntry(const char* line, int64_t length, int64_t from, int64_t matched,
        bool asIs, const ResultFormat& format) const override;

private:
    // The name, kind, languages, encoding and ignored characters of every sort-key dictionary.
    void ApplySettings(const char* path);

    std::string mIndexPath;
};
