#pragma once

// Main windows lend the shared study list to the dictionary set as they are made; tests over
// fake dictionaries of their own take it out again, so that only what they put in is found.

#include "dictset/BorrowedDict.h"
#include "dictset/DictCenter.h"
#include "study/jlpt/CJLPTList.h"

// The windows hear of it as of any change of the set.
inline void takeStudyListOutOfSet(DictCenter& center, const CJLPTList& list = sharedJLPTList())
{
    CDictOwner& owner = center.owner();
    if (owner.DeleteDict(indexOfLent(owner, list)))
        emit center.dictListIsModified(nullptr);
}

// The same for the process's own set, which outlives the windows: before the list goes
// (FreshStudyData).
inline void takeStudyListOutOfTheProcessSet(const CJLPTList& list)
{
    takeStudyListOutOfSet(DictCenter::sharedInstance(), list);
}
