/*
 * Stores one search result, moving its heading and raw bytes into place.
 */
#include "formats/epwing/DictionaryElement.h"

#include <utility>

DictionaryElement::DictionaryElement(AttributedText heading, EBLocation anchor, QByteArray data)
    : mHeading(std::move(heading))
    , mLocation(anchor)
    , mRawData(std::move(data))
{
}
