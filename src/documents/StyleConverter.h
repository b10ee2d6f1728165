#pragma once

// Styled result text (text bytes, 20-byte style runs and ready-made records) as rich text a
// view can show. Each run becomes a piece: decoded text in the run's font and colour, HTML
// laid out in the view's font, or a record of the handler. The view passed first decides the
// base font: an ExtTextView's own font, else the shared text font. What a conversion reads
// from the view and the windows is taken into a Context on the main thread; converting from a
// Context runs on any thread (an article built on a worker). The rest: main thread only.
//
//   std::unique_ptr<QTextDocument> text = StyleConverter::convertScrap(view, handler);
//   QTextCursor(view->document()).insertFragment(QTextDocumentFragment(text.get()));

#include <cstdint>
#include <memory>
#include <optional>

#include <QByteArray>
#include <QFont>
#include <QString>
#include <QTextDocumentFragment>
#include <QUrl>

#include "engine/styled/StyledText.h"
#include "japanese/EncodingTable.h"
#include "gui/core/TextPlace.h"

class CStyleTextHandler;
class QTextDocument;
class QTextEdit;

namespace StyleConverter {

// The drawer's text size: "search:drawerTextSize" when it lies within 9 to 16, else 11.
int drawerTextSize();

// What a conversion reads from the view and the window, taken on the main thread.
struct Context {
    // The view's own font; the shared text font of the place when none.
    std::optional<QFont> font;
    // The base of HTML runs: the folder of the dictionary whose result was shown last.
    std::optional<QUrl> htmlBase;
    // The base of HTML runs that name their own.
    QUrl ownBase;
    // Where "file:" links lead (linkedTextFolder()).
    std::optional<QString> linkFolder;
    int drawerSize = 11;
    TextPlace place = TextPlace::Article;
};
Context contextOf(const QTextEdit* view, TextPlace place = TextPlace::Article);

// The handler's text, runs and records, for the place; the records are let go afterwards, so a
// handler is converted once.
std::unique_ptr<QTextDocument> convertScrap(
    const QTextEdit* view, CStyleTextHandler& scrap, TextPlace place = TextPlace::Article);
// The same from a context; any thread.
std::unique_ptr<QTextDocument> convertScrap(const Context& context, CStyleTextHandler& scrap);

// The text of length bytes with its runs (none: one run in the default style at gTextSize);
// the records come from the scrap (none: record runs give nothing). In the drawer every run
// takes the drawer's size. The first "file:" link of each piece is made.
std::unique_ptr<QTextDocument> convertStyledText(const QTextEdit* view, const char* text,
    int64_t length, const StScrpRec* style, const CStyleTextHandler* scrap,
    TextPlace place = TextPlace::Article);
std::unique_ptr<QTextDocument> convertStyledText(const Context& context, const char* text,
    int64_t length, const StScrpRec* style, const CStyleTextHandler* scrap);

// The piece of one run; none for no bytes, bytes that do not decode, or a record that is not
// there.
std::optional<QTextDocumentFragment> makeString(const QTextEdit* view, const char* bytes,
    int64_t length, const ScrpSTElement& run, const CStyleTextHandler* scrap);

// The HTML laid out with the view's font family and whole point size as its standard font;
// relative links and images resolved against the base.
std::unique_ptr<QTextDocument> attributedStringWithHTML(const QTextEdit* view,
    const QByteArray& html, CFStringEncoding encoding, const std::optional<QUrl>& baseUrl,
    TextPlace place = TextPlace::Article);

// Spans between two U+0004 markers: both markers become blanks, and the opening blank with
// the span takes the bold italic green note format, or the italic blue one when the span holds
// a colon. An opening marker without a partner stays. The number of spans styled.
int updateSPP(const QTextEdit* view, QTextDocument& text);

} // namespace StyleConverter
