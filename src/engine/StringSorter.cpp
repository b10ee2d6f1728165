/*
 * Sets up the base variable array with a StringComparator as its comparator.
 */
#include "engine/StringSorter.h"

#include "engine/IndexSorters.h"

CStringSorter::CStringSorter()
    : LVariableArray(std::make_unique<StringComparator>(), true)
{
}

CStringSorter::~CStringSorter() = default;
