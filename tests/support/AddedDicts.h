#pragma once

// The dictionaries a test adds to a dictionary set, deleted from it when the guard goes, also
// when an assertion ends the test early: the process's shared set reaches the next test as it
// came. A dictionary the test took out itself is passed over.
//
//   AddedDicts added(DictCenter::sharedInstance());
//   HeldIndexDict& held = added.add(std::make_unique<HeldIndexDict>(description));

#include <memory>
#include <vector>

#include "dictset/DictCenter.h"
#include "dictset/DictOwner.h"

namespace yomira::test {

class AddedDicts {
public:
    explicit AddedDicts(DictCenter& center)
        : mCenter(center)
    {
    }
    ~AddedDicts()
    {
        for (const CZDict* dict : mAdded)
            mCenter.deleteDict(dict);
    }
    AddedDicts(const AddedDicts&) = delete;
    AddedDicts& operator=(const AddedDicts&) = delete;

    template <typename Dict> Dict& add(std::unique_ptr<Dict> dict)
    {
        Dict& added = *dict;
        mCenter.owner().AddDict(std::move(dict));
        mAdded.push_back(&added);
        return added;
    }

private:
    DictCenter& mCenter;
    std::vector<const CZDict*> mAdded;
};

} // namespace yomira::test
