#include "formats/epwing/EBookContainer.h"

#include "formats/epwing/EBookAttributes.h"
#include "formats/epwing/EBookLogging.h"

#include <algorithm>

std::atomic<bool> gEBPlainText = false;
std::atomic<bool> gEBNoLinks = false;
std::atomic<bool> gGaijiAsText = true;

namespace {

const QString kImageDataKey = QStringLiteral("imageData");
constexpr char16_t kObjectReplacement = u'\uFFFC';

bool isInside(TextRange range, qsizetype length)
{
    return range.location >= 0 && range.length >= 0 && range.end() <= length;
}

// Inside and not empty: an edit of no characters changes nothing, so it is not prepared.
bool coversCharacters(TextRange range, qsizetype length)
{
    return range.length > 0 && isInside(range, length);
}

// The fields the addition sets override; the rest stay.
void mergeAttributes(TextAttributes& into, const TextAttributes& added)
{
    if (!added.fontFamily.isEmpty())
        into.fontFamily = added.fontFamily;
    if (added.pointSize > 0)
        into.pointSize = added.pointSize;
    into.bold = into.bold || added.bold;
    into.italic = into.italic || added.italic;
    into.superscript = into.superscript || added.superscript;
    if (added.color)
        into.color = added.color;
    if (added.background)
        into.background = added.background;
    if (!added.link.isEmpty())
        into.link = added.link;
    // A run without keys of its own takes the added ones as they are (shared), not key by key.
    if (into.custom.isEmpty()) {
        into.custom = added.custom;
        return;
    }
    for (auto it = added.custom.constBegin(); it != added.custom.constEnd(); ++it)
        into.custom.insert(it.key(), it.value());
}

// Appends the part of the text from one position to another (inside the text) with its
// runs, as into.append(text.mid(...)) would without making the part as a text of its own:
// replacing graphics copies the text around them.
void appendPart(AttributedText& into, const AttributedText& text, qsizetype from, qsizetype to)
{
    const QList<AttributedText::Run>& runs = text.runs();
    auto run = std::upper_bound(runs.cbegin(), runs.cend(), from,
        [](qsizetype position, const AttributedText::Run& next) { return position < next.start; });
    if (run != runs.cbegin())
        --run;
    const QStringView characters(text.text());
    for (; run != runs.cend() && run->start < to; ++run) {
        const qsizetype begin = std::max(run->start, from);
        const qsizetype end = std::min(run->start + run->length, to);
        if (begin < end)
            into.append(characters.sliced(begin, end - begin), run->attributes);
    }
}

} // namespace

AttributedText editedRange(
    const AttributedText& text, TextRange range, const std::function<void(TextAttributes&)>& edit)
{
    AttributedText result = text;
    result.editAttributes(range.location, range.length, edit);
    return result;
}

EBookReadMode EBookReadMode::fromSwitches()
{
    return { gEBPlainText.load(), gEBNoLinks.load(), gGaijiAsText.load() };
}

EBookContainer::EBookContainer(
    int32_t ebookNumber, const FontAttributes* attributes, bool showCode, EBookReadMode mode)
    : mEBookNumber(ebookNumber)
    , mAttributes(attributes)
    , mShowCode(showCode)
    , mMode(mode)
    , mTextAttributes(mode.plainText || !attributes
              ? TextAttributes {}
              : attributes->attributeForKey(QStringLiteral("eb:text")).value_or(TextAttributes {}))
{
}

EBookContainer::~EBookContainer()
{
    logUndecodable();
}

void EBookContainer::logUndecodable()
{
    if (mUndecodable > 0)
        qCWarning(lcEPWING,
            "%lld undecodable character code(s) in the text read; the first: %02X %02X",
            static_cast<long long>(mUndecodable), (mFirstUndecodable >> 8) & 0xFF,
            mFirstUndecodable & 0xFF);
    mUndecodable = 0;
}

void EBookContainer::noteUndecodable(unsigned int code)
{
    if (mUndecodable++ == 0)
        mFirstUndecodable = code;
}

void EBookContainer::reset()
{
    logUndecodable();
    mString = {};
    mPendingText.resize(0); // keeps its room for the next read
    mImageReferences.clear();
}

void EBookContainer::reserveText(qsizetype characters)
{
    mPendingText.reserve(characters);
}

// Markers count the characters still pending too: they need no flush, so the text before a
// span and the span's own join the runs in one append when the span ends.
void EBookContainer::setMarkerForKey(int key)
{
    if (key >= 0 && key < kMarkerCount)
        mMarker[size_t(key)] = length();
}

TextRange EBookContainer::markeredRangeForKey(int key) const
{
    if (key < 0 || key >= kMarkerCount)
        return { 0, 0 };
    // A marker beyond the text (set before a reset) gives the empty range at the end.
    const int64_t start = std::min<int64_t>(mMarker[size_t(key)], length());
    return { start, length() - start };
}

void EBookContainer::setArgStock(int32_t first, int32_t second, int key)
{
    if (key < 0 || key >= kStockCount)
        return;
    mArgStock[0][size_t(key)] = first;
    mArgStock[1][size_t(key)] = second;
}

int32_t EBookContainer::arg1ForKey(int key) const
{
    return key >= 0 && key < kStockCount ? mArgStock[0][size_t(key)] : 0;
}

int32_t EBookContainer::arg2ForKey(int key) const
{
    return key >= 0 && key < kStockCount ? mArgStock[1][size_t(key)] : 0;
}

void EBookContainer::appendString(const std::optional<QString>& string)
{
    if (!string) {
        qCWarning(lcEPWING, "appendString NULL string");
        return;
    }
    appendText(*string);
}

void EBookContainer::appendText(QStringView text)
{
    // Most calls bring one unit (a line break, an indent): stored as it is, not copied as a
    // range (which the memory checker checks as one).
    if (text.size() == 1)
        mPendingText.append(text.front());
    else
        mPendingText.append(text);
}

void EBookContainer::flushText() const
{
    if (mPendingText.isEmpty())
        return;
    mString.append(mPendingText, mTextAttributes);
    mPendingText.resize(0); // keeps its room for the next characters
}

const AttributedText& EBookContainer::attributedString() const
{
    flushText();
    return mString;
}

void EBookContainer::appendAttributedString(const AttributedText& text)
{
    flushText();
    mString.append(text);
}

void EBookContainer::appendText(QStringView text, const TextAttributes& attributes)
{
    flushText();
    mString.append(text, attributes);
}

void EBookContainer::addAttributes(const QString& key, TextRange range)
{
    flushText();
    if (mMode.plainText || !mAttributes || !coversCharacters(range, mString.length()))
        return;
    // Attributes that set nothing (a keyword's while no keyword colour is chosen) leave every
    // run as it is.
    const std::optional<TextAttributes> added = mAttributes->attributeForKey(key);
    if (!added || *added == TextAttributes {})
        return;
    mString.editAttributes(range.location, range.length,
        [&](TextAttributes& attributes) { mergeAttributes(attributes, *added); });
}

void EBookContainer::addReference(const EBookReference& reference, TextRange range)
{
    flushText();
    if (mMode.plainText || !coversCharacters(range, mString.length()))
        return;
    const QString url = reference.url();
    mString.editAttributes(range.location, range.length, [&](TextAttributes& attributes) {
        if (attributes.link.isEmpty())
            attributes.link = url;
    });
}

void EBookContainer::setAttributes(TextRange range, const TextAttributes& attributes)
{
    flushText();
    if (mMode.plainText || !isInside(range, mString.length()))
        return;
    mString.editAttributes(
        range.location, range.length, [&](TextAttributes& into) { into = attributes; });
}

void EBookContainer::addImageReference(const EBookImageReference& reference)
{
    if (!mMode.plainText)
        mImageReferences.push_back(reference);
}

void EBookContainer::appendImage(AttributedText& into, qsizetype at, const QByteArray& data) const
{
    TextAttributes attributes = mString.attributesAt(at);
    attributes.custom.insert(kImageDataKey, data);
    into.append(QStringView(&kObjectReplacement, 1), attributes);
}

void EBookContainer::replaceInlineImage(const QByteArray& data, TextRange range)
{
    flushText();
    if (mMode.plainText || data.isEmpty() || !isInside(range, mString.length()))
        return;
    AttributedText image;
    appendImage(image, range.location, data);
    mString.replace(range.location, range.length, image);
}

void EBookContainer::replaceImages(
    const std::function<QByteArray(const EBookImageReference&)>& imageFor)
{
    flushText();
    // Graphics in text order whose ranges do not overlap are replaced in one pass that builds
    // the text once: replacing one from the last changes nothing before it, so each reads the
    // attributes and bounds it would have read. Others go one at a time.
    const auto overlap = [](const EBookImageReference& a, const EBookImageReference& b) {
        return b.range().location < a.range().end();
    };
    if (std::adjacent_find(mImageReferences.begin(), mImageReferences.end(), overlap)
        != mImageReferences.end()) {
        for (auto it = mImageReferences.rbegin(); it != mImageReferences.rend(); ++it)
            replaceInlineImage(imageFor(*it), it->range());
        return;
    }
    std::vector<QByteArray> images(mImageReferences.size());
    for (size_t i = images.size(); i-- > 0;)
        images[i] = imageFor(mImageReferences[i]);
    AttributedText replaced;
    qsizetype copied = 0;
    bool changed = false;
    for (size_t i = 0; i < images.size(); ++i) {
        const TextRange range = mImageReferences[i].range();
        if (mMode.plainText || images[i].isEmpty() || !isInside(range, mString.length()))
            continue;
        appendPart(replaced, mString, copied, range.location);
        appendImage(replaced, range.location, images[i]);
        copied = range.end();
        changed = true;
    }
    if (!changed)
        return;
    appendPart(replaced, mString, copied, mString.length());
    mString = replaced;
}
