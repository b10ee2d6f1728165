#pragma once

// The dictionary service as the file viewer sees it: which dictionary stands behind a file,
// what its line index needs to know of it, and the dictionaries that read a whole page of
// their entries at once (StarDict, catalogued text dictionaries, EPWING subbooks, the JLPT
// vocabulary by its word lines). Besides the service's dictionaries the viewer offers the
// JLPT vocabulary, which the service does not list.
//
//   ViewerDictionaries dictionaries(&center);
//   block.calcOffsets(owner, &dictionaries);

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <QByteArray>
#include <QString>

#include "engine/dict/CFileBlock.h"

class CZDict;
class DictCenter;

// Whether the viewer can show the dictionary: it has its index.
bool isDictIndexed(const CZDict* dict);

// Kinds whose entries are read a page at a time through the dictionary.
bool readsViewerRanges(const CZDict& dict);

class ViewerDictionaries : public LineIndexDictionaries {
public:
    // Null: no dictionaries; every file is an ordinary file.
    explicit ViewerDictionaries(DictCenter* center);
    ~ViewerDictionaries() override;

    DictCenter* center() const { return mCenter; }
    // The dictionary whose data file is the path, or null.
    CZDict* dictForPath(const std::string& path) const;
    // The dictionary of the short name as the service finds it, else the JLPT vocabulary for
    // "JLPT" (ignoring case); null for none.
    CZDict* dictByShortName(const QString& name) const;
    // The indexed dictionaries the viewer can show, in the service's order, the JLPT
    // vocabulary last.
    std::vector<CZDict*> viewableDicts() const;

    std::optional<LineIndexDict> dictAtPath(const std::string& path) const override;
    void setDictLineCount(const std::string& path, int64_t count) override;

    // The entries first .. first + count - 1 as text lines ended by CR, in the encoding that
    // textEncoding tells; nothing for kinds that do not read ranges. formatted: as the
    // dictionary shows its entries (mode 1) rather than as stored.
    std::optional<QByteArray> readRange(
        CZDict& dict, const CFileBlock& block, int64_t first, int64_t count, bool formatted);
    // The encoding of what readRange gives.
    static CFStringEncoding rangeEncoding(const CZDict& dict);

private:
    DictCenter* mCenter;
    // Counts that dictd-form builds stored, by path.
    std::map<std::string, int64_t> mDictdCounts;
};
