#pragma once

// What a run of e-book text leads to. Links travel through attributed text as URLs of the
// scheme "x-yomira-eb", which the views hand back unchanged:
//
//   x-yomira-eb:jump?book=3&page=12&offset=40          a reference to another place
//   x-yomira-eb:gaiji?book=3&kind=0&code=41249         the code shown after a gaiji
//   x-yomira-eb:movie?book=3&name=M0001                a movie
//   x-yomira-eb:sound?book=3&from=20.6&to=21.100       a sound from one position to another
//
//   const std::unique_ptr<EBookReference> link = EBookReference::fromUrl(url);
//   if (link && link->referenceType() == EBookReference::Jump) ...
//
// Graphics are no links: their references stay in the reading container's image list and
// mark their placeholder character (EBookImageReference::placeholderProperties).

#include <cstdint>
#include <memory>

#include <QString>
#include <QVariantMap>

#include "formats/epwing/EBLocation.h"
#include "util/text/TextRange.h"

class EBookReference {
public:
    enum Type : uint8_t {
        Jump = 0,
        GaijiCode = 1,
        Movie = 2,
        Sound = 3,
        ColorGraphic = 4,
        MonoGraphic = 5,
    };

    static const QString kScheme; // "x-yomira-eb"

    explicit EBookReference(uint8_t type);
    virtual ~EBookReference();

    uint8_t referenceType() const { return mReferenceType; }

    // The link URL; empty for graphics, which are no links.
    virtual QString url() const = 0;

    // The reference a URL of this scheme describes; nullptr for any other URL or a malformed
    // one.
    static std::unique_ptr<EBookReference> fromUrl(const QString& url);

private:
    uint8_t mReferenceType;
};

// A jump (type 0) to the location, or a gaiji code (type 1): location {book, 0 narrow or
// 1 wide, code}.
class EBookAnchorReference : public EBookReference {
public:
    EBookAnchorReference(uint8_t type, EBLocation anchor);
    EBLocation anchor() const { return mLocation; }
    QString url() const override;

private:
    EBLocation mLocation;
};

// A sound (type 3): the data from one location to another.
class EBookDataReference : public EBookReference {
public:
    EBookDataReference(uint8_t type, EBLocation from, EBLocation to);
    EBLocation beginLocation() const { return mBeginLocation; }
    EBLocation endLocation() const { return mEndLocation; }
    QString url() const override;

private:
    EBLocation mBeginLocation;
    EBLocation mEndLocation;
};

// A movie (type 2): a file of the subbook's movie folder.
class EBookFileReference : public EBookReference {
public:
    EBookFileReference(uint8_t type, const QString& filename, int32_t ebookNumber);
    const QString& filename() const { return mFilename; }
    int32_t ebookNumber() const { return mEBookNumber; }
    QString url() const override;

private:
    QString mFilename;
    int32_t mEBookNumber;
};

// A colour (type 4) or monochrome (type 5) graphic: where its data lies, its size and the
// range of its placeholder in the container's text.
class EBookImageReference : public EBookReference {
public:
    EBookImageReference(uint8_t type, EBLocation anchor, SSize size, TextRange range);
    EBLocation anchor() const { return mLocation; }
    SSize size() const { return mSize; }
    TextRange range() const { return mRange; }
    QString url() const override;

    // The custom text attribute "ebImage" of the placeholder: book, page, offset, type,
    // width and height.
    QVariantMap placeholderProperties() const;

private:
    EBLocation mLocation;
    TextRange mRange;
    SSize mSize;
};
