/*
 * Turns the text of a book's link into a plain BookLink: EBookReference parses it, and the type it
 * reports decides which fields are read.
 */
#include "dictset/BookLinks.h"

#include <memory>

#include "formats/epwing/EBookReference.h"

bool isBookLinkScheme(const QString& scheme)
{
    return scheme == EBookReference::kScheme;
}

std::optional<BookLink> readBookLink(const QString& link)
{
    const std::unique_ptr<EBookReference> reference = EBookReference::fromUrl(link);
    if (!reference)
        return std::nullopt;
    // The type is tested first because static_cast checks nothing at run time.
    if (reference->referenceType() == EBookReference::Jump) {
        const EBLocation anchor = static_cast<const EBookAnchorReference&>(*reference).anchor();
        return BookLink { BookLink::Kind::Jump, anchor.ebook, anchor.page, anchor.offset, 0, 0 };
    }
    if (reference->referenceType() == EBookReference::Sound) {
        const auto& data = static_cast<const EBookDataReference&>(*reference);
        const EBLocation from = data.beginLocation();
        const EBLocation to = data.endLocation();
        // The book number comes from the start alone; the end gives just page and offset.
        return BookLink { BookLink::Kind::Sound, from.ebook, from.page, from.offset, to.page,
            to.offset };
    }
    return std::nullopt;
}
