/*
 * Supplies the default lookup, which ignores both arguments and reports zero readings.
 */
#include "formats/udict/KanaReadingLookup.h"

KanaReadingLookup::~KanaReadingLookup() = default;

int KanaReadingLookup::LookupWord(const QString&, CStyleTextHandler&) const
{
    return 0;
}
