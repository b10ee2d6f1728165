#pragma once

// StarDict entries in XDXF-style markup (<k>, <abr>, <ex>, <tr>, <c>, <co>, <kref>, <rref>, ...)
// as the HTML that the result view shows through QTextDocument.
//
//   formatStarDictArticle("<k>cat</k>\n<abr>n.</abr>", 90000, nullptr, true)
//   // -> " <font size=\"+1\"><b>cat</b> </font><br><font color=\"#007700\"><i>n.</i></font>"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "util/files/MediaExtensions.h"

// The HTML of an entry, at most limit - 50 bytes of it (a piece that would pass the limit ends
// the walk). dataPath (may be null) is the dictionary's data file: cross-references then link to
// "<data file name>&<word>" and resources resolve against its "res" folder; without it a
// cross-reference is shown as coloured text when links is on.
std::string formatStarDictArticle(
    std::string_view text, int64_t limit, const char* dataPath, bool links);

// The font tag of a "<c c=...>" tag at the text's start and the input bytes it takes; nothing
// when no ">" follows within 100 bytes. Unknown colours fall back to fixed ones.
std::optional<std::pair<std::string, int64_t>> starDictColorFont(std::string_view text);

// The HTML of a "<rref>name</rref>" at the text's start and the bytes it takes; nothing when no
// "</rref>" follows. Names that could leave the dictionary's folder ("..", "\", a leading "/",
// a scheme) stay text.
std::optional<std::pair<std::string, int64_t>> starDictResourceLink(
    std::string_view text, int64_t room, const char* dataPath);

// Drops every span from opening up to (not including) its closing text, nested openings
// counting, and a space after a space. The new length.
int64_t removeMarkedSpans(std::string& text, std::string_view opening, std::string_view closing);

// Drops a headword repeated right after the first "</k>" (ignoring case) with the separators
// after it: true when it was there.
bool dropRepeatedHeadword(std::string& text, std::string_view headword);

// The colour list "name #rrggbb" (names lower-cased) read from the resources once.
const std::string* starDictColorValue(const std::string& lowerCaseName);
