#pragma once

// The links an EPWING book writes into its articles, read for a window that follows them
// through the dictionary interface (EntryAtLocation, SoundBetween of the book whose number
// the link carries).
//
//   isBookLinkScheme(url.scheme())
//   readBookLink("x-yomira-eb:jump?book=3&page=12&offset=40")
//   // -> Jump, book 3, from page 12 offset 40

#include <cstdint>
#include <optional>

#include <QString>

struct BookLink {
    enum class Kind { Jump, Sound };
    Kind kind = Kind::Jump;
    int32_t book = 0;
    // A jump's target; a sound's first place.
    int32_t fromPage = 0;
    int32_t fromOffset = 0;
    // A sound's end.
    int32_t toPage = 0;
    int32_t toOffset = 0;
};

// The scheme (lower case) of the links books write.
bool isBookLinkScheme(const QString& scheme);
// A jump or sound link; nothing for other references and malformed links.
std::optional<BookLink> readBookLink(const QString& link);
