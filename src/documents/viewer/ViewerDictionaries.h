#pragma once

// The dictionary service as the file viewer sees it: which dictionary stands behind a file
// (whose lines DictViewerLines reads) and what its line index needs to know of it. Besides the
// service's dictionaries the viewer offers the JLPT vocabulary, which the service does not
// list.
//
//   ViewerDictionaries dictionaries(&center);
//   block.calcOffsets(owner, &dictionaries);

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QString>

#include "engine/dict/CFileBlock.h"

class CZDict;
class DictCenter;

// Whether the viewer can show the dictionary: it has its index.
bool isDictIndexed(const CZDict* dict);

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

    // dictForPath kept alive for a worker that reads it, also once it leaves the set; null
    // for none.
    std::shared_ptr<CZDict> sharedDictForPath(const std::string& path) const;

    std::optional<LineIndexDict> dictAtPath(const std::string& path) const override;
    void setDictLineCount(const std::string& path, int64_t count) override;

private:
    DictCenter* mCenter;
    // Counts that dictd-form builds stored, by path.
    std::map<std::string, int64_t> mDictdCounts;
};
