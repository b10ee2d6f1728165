#pragma once

// Bulletin-board tags in a page's source turned into HTML, so that forum pages that only show
// the tags become clickable. Tags are found ignoring case. Links with an address and plain
// links, images and frames count as conversions; bold tags are converted along with them.
// Only web, mail and relative addresses are converted, escaped for the attribute ("&amp;" in
// the source stays one '&'); a tag with any other address stays as written. Nothing
// (std::nullopt) when the source holds neither "[url" nor "[img]", or when nothing counted
// was converted.
//
//   "[url=http://a]A[/url]" -> "<a href=\"http://a\"> A</a><br>"
//   "[img]x.png[/img]"      -> "<img src=\"x.png\" alt=\"\" />"

#include <optional>

#include <QString>

std::optional<QString> convertBulletinBoardTags(const QString& source);
