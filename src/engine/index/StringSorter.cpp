/*
 * Supplies LVariableArray with a StringComparator, which gives the list its order.
 */
#include "engine/index/StringSorter.h"

#include "engine/index/IndexSorters.h"

CStringSorter::CStringSorter()
    : LVariableArray(std::make_unique<StringComparator>(), true)
{
}

CStringSorter::~CStringSorter() = default;
