#pragma once

// A dictionary that is only what the dictionary set looks at: a path (no file behind it), a
// display name, a language pair, a kind and the active and indexed flags.
//
//   auto dict = makeFakeDict("/dicts/edict", "EDICT", DictLanguage::Japanese);

#include <algorithm>
#include <memory>
#include <string>

#include "engine/ZDict.h"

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
