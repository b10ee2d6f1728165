#pragma once

// The preference sets with which HTML becomes styled text outside the browser. A set names
// the standard font family, the default font size in whole points and the encoding of pages
// that declare none. Three sets live for the run: "TextWebPreferences" (the text font, used by
// the text documents' HTML import), "HelvWebPreferences" (Helvetica at the text font's size)
// and "TextWebPreferencesUTF8" (Helvetica at 95 % of it). Main thread only.
//
//   TextWebPreferences::update(font);   // a 13.5-point font: the text set gets 13 points
//   auto document = readHtmlWithOptions(bytes, TextWebPreferences::webOption());

#include <memory>
#include <optional>

#include <QByteArray>
#include <QFont>
#include <QString>
#include <QUrl>

#include "japanese/EncodingTable.h"
#include "gui/core/TextFonts.h"

class QTextDocument;

struct WebPreferenceSet {
    QString identifier;
    QString standardFontFamily;
    int defaultFontSize = 0; // 0: the font keeps its own size
    QString defaultTextEncodingName; // IANA name
};

// What one HTML import takes: a set, the base of relative links, and the encoding of bytes
// that declare none (the set's default when not given).
struct HtmlImportOptions {
    WebPreferenceSet preferences;
    std::optional<QUrl> baseUrl;
    std::optional<QString> textEncodingName;
};

class TextWebPreferences {
public:
    // The sets, each made and filled on first use.
    static const WebPreferenceSet& textWebPreferences();
    static const WebPreferenceSet& helveticaWebPreferences();
    static const WebPreferenceSet& utf8TextWebPreferences();

    // Fill the sets from the text font (sent again after it changed). The text set takes the
    // font's family and truncated size and UTF-8; the Helvetica sets take 14 points for a font
    // without a point size, and the UTF-8 set 0.95 of the size (13.5 gives 12).
    static void update(const QFont& font = textFont());
    static void updateHelv(const QFont& font = textFont());
    static void updateUTF8(const QFont& font = textFont());

    // The text documents' import: the text set.
    static HtmlImportOptions webOption();
    // The Helvetica set with the base (when any) and the encoding, which is always passed.
    static HtmlImportOptions webOptionWithEncoding(
        CFStringEncoding encoding, const std::optional<QUrl>& baseURL);

    // The encoding of the text set's default encoding name (0xF000 for "Auto detect").
    static CFStringEncoding encoding();
    // The text set's default encoding; a number without a name leaves it as it is.
    static void setEncoding(CFStringEncoding encoding);
    static void setUTF8Encoding();
};

// The HTML as a rich-text document: the encoding the bytes declare (byte-order mark or meta
// charset), else the options' encoding, read as UTF-8 when they do not convert; laid out in
// the set's font; images and links found against the base.
std::unique_ptr<QTextDocument> readHtmlWithOptions(
    const QByteArray& html, const HtmlImportOptions& options);
