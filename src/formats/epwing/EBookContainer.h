#pragma once

// The target of one e-book read: the hooks append text to it, mark runs by attribute key,
// set links over runs and record graphics. It builds AttributedText with the attributes of its
// provider (EBookAttributes.h).
//
//   EBookContainer container(book.ebookNumber(), &ContentAttributes::shared(), false,
//       EBookReadMode::fromSwitches());
//   container.setMarkerForKey(EBookContainer::kEmphasisMarker);
//   container.appendString(u"word"_s);
//   container.addAttributes(u"eb:emphasis"_s,
//       container.markeredRangeForKey(EBookContainer::kEmphasisMarker));
//
// How to read is a property of each read (EBookReadMode), not of the process: a plain-text
// read on one thread leaves the attributed reads of another as they are.

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include <QByteArray>
#include <QString>

#include "formats/epwing/EBookReference.h"
#include "util/text/AttributedText.h"
#include "util/text/TextRange.h"

class EBook;
class FontAttributes;

// Process-wide defaults of the read switches, for reads whose caller does not choose:
// text read as plain text (gEBPlainText), text read without links (gEBNoLinks) and gaiji
// without a string of their own shown from the built-in tables rather than as glyph images
// (gGaijiAsText, on at start; the text view's menu toggles it).
extern std::atomic<bool> gEBPlainText;
extern std::atomic<bool> gEBNoLinks;
extern std::atomic<bool> gGaijiAsText;

// The text with the runs inside the range changed by edit; the edited runs may merge with
// their neighbours.
AttributedText editedRange(
    const AttributedText& text, TextRange range, const std::function<void(TextAttributes&)>& edit);

struct EBookReadMode {
    // No attributes, links, graphics or markers of spans: only the characters.
    bool plainText = false;
    // No link values, no movie text and no gaiji code markers.
    bool noLinks = false;
    // Gaiji looked up in the built-in tables before their glyph images are taken.
    bool gaijiAsText = true;

    // The switches as the process-wide defaults set them now.
    static EBookReadMode fromSwitches();

    friend bool operator==(const EBookReadMode&, const EBookReadMode&) = default;
};

class EBookContainer {
public:
    // Marker keys: where a span began.
    static constexpr int kSuperscriptMarker = 0;
    static constexpr int kSubscriptMarker = 1;
    static constexpr int kEmphasisMarker = 2;
    static constexpr int kLinkMarker = 3; // reference, sound or movie
    static constexpr int kKeywordMarker = 4;
    static constexpr int kGraphicMarker = 5;
    static constexpr int kGaijiCodeMarker = 6;
    static constexpr int kMarkerCount = 7;
    // Stock keys: argument pairs a begin hook keeps for its end hook.
    static constexpr int kGraphicSizeStock = 0; // width, height
    static constexpr int kSoundStartStock = 1; // page, offset
    static constexpr int kSoundEndStock = 2; // page, offset
    static constexpr int kStockCount = 3;

    EBookContainer(
        int32_t ebookNumber, const FontAttributes* attributes, bool showCode, EBookReadMode mode);
    ~EBookContainer();
    EBookContainer(const EBookContainer&) = delete;
    EBookContainer& operator=(const EBookContainer&) = delete;

    // An entry longer than this has lost its end: a damaged book without stop codes would be
    // read on to the end of its text at every hit. No entry of a real book comes near it.
    static constexpr qsizetype kMaxCharacters = qsizetype(1) << 20;

    // Empties the text and the image list, ending a read; markers and stock keep their values.
    void reset();
    // Room for this many characters before the text is next read or edited, so that a read's
    // characters, appended one at a time, do not grow it step by step.
    void reserveText(qsizetype characters);

    int32_t ebookNumber() const { return mEBookNumber; }
    // The book whose gaiji strings and glyphs the read shows; none in reads of no book.
    EBook* book() const { return mBook; }
    void setBook(EBook* book) { mBook = book; }
    bool showCode() const { return mShowCode; }
    EBookReadMode mode() const { return mMode; }

    // Keys 0-6 remember the current text length; other keys are ignored.
    void setMarkerForKey(int key);
    // From the remembered position to the end of the text; the empty range at 0 for other
    // keys.
    TextRange markeredRangeForKey(int key) const;

    void setArgStock(int32_t first, int32_t second, int key);
    int32_t arg1ForKey(int key) const;
    int32_t arg2ForKey(int key) const;

    // Appends the string with the provider's "eb:text" attributes (none in plain text);
    // nothing, with a log line, for no string.
    void appendString(const std::optional<QString>& string);
    void appendText(QStringView text);
    // One character of one unit: inline, since a read appends nearly every character this way.
    void appendUnit(char16_t unit) { mPendingText.append(QChar(unit)); }
    // A character code the book's encoding has no character for: counted, and logged once
    // with the count when the read ends (reset or destruction), since a damaged text holds
    // thousands of them.
    void noteUndecodable(unsigned int code);
    void appendAttributedString(const AttributedText& text);
    // Appends the text in these attributes instead of the provider's.
    void appendText(QStringView text, const TextAttributes& attributes);
    // Merges the provider's attributes for the key into every run of the range; nothing when
    // the provider lacks the key or in plain text.
    void addAttributes(const QString& key, TextRange range);
    // Sets the reference's link on the parts of the range that have no link yet.
    void addReference(const EBookReference& reference, TextRange range);
    // Gives the range these attributes in place of its own; nothing in plain text.
    void setAttributes(TextRange range, const TextAttributes& attributes);
    void addImageReference(const EBookImageReference& reference);
    const std::vector<EBookImageReference>& imageReferences() const { return mImageReferences; }
    // Replaces the range by one object character carrying the image bytes under the custom
    // key "imageData"; nothing in plain text, for no data, or for a range beyond the text.
    void replaceInlineImage(const QByteArray& data, TextRange range);
    // Replaces every recorded graphic by the data imageFor answers, from the last graphic
    // to the first: a graphic longer than its placeholder shortens the text behind it only.
    void replaceImages(const std::function<QByteArray(const EBookImageReference&)>& imageFor);

    // The text has reached kMaxCharacters: the read stops there.
    bool isFull() const { return length() >= kMaxCharacters; }

    const AttributedText& attributedString() const;
    QString string() const { return attributedString().text(); }

private:
    void logUndecodable();
    // Appends one object character carrying the image bytes, with the attributes of the
    // text at that position.
    void appendImage(AttributedText& into, qsizetype at, const QByteArray& data) const;
    // Moves the text appended since the last read or edit into mString.
    void flushText() const;
    // The text's length, with the characters not yet moved.
    qsizetype length() const { return mString.length() + mPendingText.size(); }

    // A book's text comes a character at a time: appendUnit and appendText gather it in
    // mPendingText, which joins mString as one run when the text is next read or edited.
    mutable AttributedText mString;
    mutable QString mPendingText;
    std::vector<EBookImageReference> mImageReferences;
    int32_t mEBookNumber;
    EBook* mBook = nullptr;
    const FontAttributes* mAttributes;
    bool mShowCode;
    EBookReadMode mMode;
    // The provider's "eb:text" attributes, looked up once: a read appends text character by
    // character.
    TextAttributes mTextAttributes;
    std::array<int64_t, kMarkerCount> mMarker {};
    std::array<std::array<int32_t, kStockCount>, 2> mArgStock {};
    int64_t mUndecodable = 0;
    unsigned int mFirstUndecodable = 0;
};
