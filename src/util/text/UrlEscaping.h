#pragma once

// Percent-escaping of whole URLs.

#include <QString>

// Percent-escapes what a URL cannot hold (space, controls, non-ASCII as UTF-8, '"', '<', '>',
// '\', '^', '`', '{', '|', '}'); the reserved and unreserved characters and '%' stay:
// "http://a.jp/b c?q=é#x" gives "http://a.jp/b%20c?q=%C3%A9#x".
// For whole URLs only: '&', '=' and '#' stay too, so never use it to escape a query value.
QString percentEscapeURL(const QString& text);
