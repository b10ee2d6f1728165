#pragma once

// One result of an e-book search: the heading of the hit and where its text lies. The first
// element of a result list is the title element, which names the book (page -1).

#include <QByteArray>

#include "formats/epwing/EBLocation.h"
#include "util/text/AttributedText.h"

class DictionaryElement {
public:
    DictionaryElement(AttributedText heading, EBLocation anchor, QByteArray data = {});

    const AttributedText& stringHeading() const { return mHeading; }
    EBLocation anchor() const { return mLocation; }
    // Raw bytes of a multi-search candidate; empty for other elements.
    const QByteArray& dataForEntry() const { return mRawData; }
    // False for the title element.
    bool isHeading() const { return mLocation.page >= 0; }

private:
    AttributedText mHeading;
    EBLocation mLocation;
    QByteArray mRawData;
};
