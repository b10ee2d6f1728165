#pragma once

// The process's shared study data made afresh for a test and dropped again after it: the
// study list (its list table, place and recordings) and the user dictionary model (its file's
// path). Made on first use, they would keep what the first test's folders and settings gave
// them, and the place a test moved the list to. Declare it first in a fixture: it goes after
// the windows, and the list it drops saves its place into the process's own settings, not the
// test's. Where windows lent the list to a dictionary set, the set must let go of it first:
// the guard is handed what does that.
//
//   const FreshStudyData study;                     // first
//   const TemporaryDataFolder data;
//   const PrivateSettings settings;
//
//   const FreshStudyData study { takeStudyListOutOfTheProcessSet };   // with windows

#include <functional>
#include <memory>
#include <utility>

#include "study/UserDictModel.h"
#include "study/jlpt/CJLPTList.h"

namespace yomira::test {

class FreshStudyData {
public:
    using ListRelease = std::function<void(const CJLPTList&)>;

    explicit FreshStudyData(ListRelease beforeTheListGoes = {})
        : mBeforeTheListGoes(std::move(beforeTheListGoes))
    {
        discard();
    }
    ~FreshStudyData() { discard(); }
    FreshStudyData(const FreshStudyData&) = delete;
    FreshStudyData& operator=(const FreshStudyData&) = delete;

private:
    void discard() const
    {
        if (const std::unique_ptr<CJLPTList> list = takeSharedJLPTList(); list && mBeforeTheListGoes)
            mBeforeTheListGoes(*list);
        UserDictModel::discardSharedInstance();
    }

    ListRelease mBeforeTheListGoes;
};

} // namespace yomira::test
