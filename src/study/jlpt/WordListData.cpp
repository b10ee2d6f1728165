/*
 * Keeps one table in a function-local static slot that starts out null; sharedWordListData() fills
 * the slot when it is empty, while existingWordListData() only looks and so creates no table.
 */
#include "study/jlpt/WordListData.h"

#include <memory>

namespace {

std::unique_ptr<WordListData>& wordListDataSlot()
{
    static std::unique_ptr<WordListData> table;
    return table;
}

} // namespace

WordListData::WordListData()
    : LVariableArray(nullptr, false)
{
}

WordListData::~WordListData() = default;

WordListData& sharedWordListData()
{
    std::unique_ptr<WordListData>& table = wordListDataSlot();
    if (!table)
        table = std::make_unique<WordListData>();
    return *table;
}

WordListData* existingWordListData()
{
    return wordListDataSlot().get();
}
