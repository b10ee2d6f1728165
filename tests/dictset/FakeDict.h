#pragma once

// A dictionary that is only what the dictionary set looks at: a path (no file behind it), a
// display name, a language pair, a kind and the active and indexed flags.
//
//   auto dict = makeFakeDict("/dicts/edict", "EDICT", DictLanguage::Japanese);

#include <algorithm>
#include <memory>
#include <string>
#include <utility>

#include "engine/dict/Results.h"
#include "engine/styled/StyleTextHandler.h"
#include "engine/dict/ZDict.h"

class FakeDict : public CZDict {
public:
    struct Description {
        std::string path;
        std::string name; // bytes, at most 64
        int16_t source = DictLanguage::Japanese;
        int16_t target = DictLanguage::English;
        DictKindCode kind = DictKind::Edict;
        bool active = true;
        bool indexed = true;
    };

    explicit FakeDict(const Description& description)
    {
        // The file's own SetPath: the dictionary's would look for a custom name in the
        // preferences.
        CZFile::SetPath(description.path.c_str());
        description.name.copy(mName, kNameSize - 1);
        mName[std::min(description.name.size(), static_cast<size_t>(kNameSize - 1))] = '\0';
        SetLanguages(description.source, description.target);
        SetKind(description.kind);
        SetActive(description.active);
        SetIndexed(description.indexed);
    }

    int MakeIndex(CProgressT*) override
    {
        SetIndexed(true);
        return 1;
    }
};

inline std::unique_ptr<CZDict> makeFakeDict(const std::string& path, const std::string& name,
    int16_t source = DictLanguage::Japanese, int16_t target = DictLanguage::English)
{
    return std::make_unique<FakeDict>(FakeDict::Description { path, name, source, target });
}

// A headword search's answer of one root row of that headword and fit.
inline SearchResult oneRowResult(const QString& headword, int16_t fit)
{
    SearchResult found = SearchResult::emptyList();
    Result row {};
    row.fitLen = static_cast<int8_t>(fit);
    row.items = 1;
    row.root = true;
    row.setUHeadword(headword);
    found.rows->SetLevel(fit);
    found.rows->AddRow(row);
    found.fit = fit;
    return found;
}

// A fake dictionary that finds something: every search reports the fit (0: nothing found) and
// writes its entry text; a headword search gives one root row of that fit. With raisesWholeMatch
// the search reports a match of the whole key.
class RankedDict : public FakeDict {
public:
    RankedDict(const Description& description, int16_t fit, std::string entry,
        bool raisesWholeMatch = false)
        : FakeDict(description)
        , mFit(fit)
        , mEntry(std::move(entry))
        , mRaisesWholeMatch(raisesWholeMatch)
    {
        SetEncoding(Encoding::UTF8); // takes any query
    }

    int32_t Search(const unsigned char*, CStyleTextHandler& output, CProgressT*, int16_t* fit,
        int64_t* total, const SearchSettings& = currentSearchSettings(),
        bool* wholeMatch = nullptr) override
    {
        ++searches;
        if (mFit == 0)
            return 0;
        *fit = mFit;
        if (total)
            *total = 1;
        output.AddText(mEntry.c_str(), -1, output.GetStyle(1));
        if (wholeMatch)
            *wholeMatch = mRaisesWholeMatch;
        return 1;
    }

    SearchResult FindEntries(const QString&, CProgressT*, int16_t* matched,
        const SearchSettings& = currentSearchSettings()) override
    {
        ++searches;
        if (mFit == 0)
            return {};
        SearchResult found = oneRowResult(QString::fromStdString(mEntry), mFit);
        found.wholeMatch = mRaisesWholeMatch;
        *matched = mFit;
        return found;
    }

    int searches = 0;

private:
    int16_t mFit;
    std::string mEntry;
    bool mRaisesWholeMatch;
};
