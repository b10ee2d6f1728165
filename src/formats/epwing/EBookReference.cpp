/*
 * Turns references to places, gaiji, sounds and movies into link URLs and parses such URLs back
 * into reference objects. Each linkable class writes its own URL through one shared joiner, and
 * fromUrl picks the class to build from the URL's path. Writer and parser have to agree on action
 * names and keys, so a change to one needs the same change in the other. Image references take no
 * part in this: they describe their placeholder with a property map instead.
 */
#include "formats/epwing/EBookReference.h"

#include <charconv>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>

#include <QUrl>
#include <QUrlQuery>

const QString EBookReference::kScheme = QStringLiteral("x-yomira-eb");

namespace {

// What the query of a URL keeps as it is besides letters, digits and "-._~" (as QUrl writes
// a query value); the rest is percent-encoded.
constexpr const char kQueryValueKeeps[] = "!$'()*+,/:;?@[]";

// The longest value, -2147483648, takes 11 characters, so the conversion cannot run out of room
// and its error code needs no test.
std::string decimal(int32_t number)
{
    char digits[16];
    const auto end = std::to_chars(std::begin(digits), std::end(digits), number).ptr;
    return std::string(digits, end);
}

// "<page>.<offset>"
std::string positionText(EBLocation location)
{
    return decimal(location.page) + '.' + decimal(location.offset);
}

// "x-yomira-eb:<action>?<key>=<value>&...", the values already encoded. Every link of every
// text read gets one, so it is joined in one string: QUrlQuery and QUrl allocated and
// encoded each item again.
QString makeUrl(std::string_view action,
    std::initializer_list<std::pair<std::string_view, std::string_view>> items)
{
    // Widens the bytes one by one without decoding. That suits the keys, numbers and
    // percent-encoded names passed in, which are all ASCII.
    const auto latin1 = [](std::string_view text) {
        return QLatin1StringView(text.data(), qsizetype(text.size()));
    };
    QString url;
    url.reserve(64);
    url.append(EBookReference::kScheme).append(u':').append(latin1(action));
    // The first item follows a question mark and the later ones an ampersand.
    QChar separator = u'?';
    for (const auto& [key, value] : items) {
        url.append(separator).append(latin1(key)).append(u'=').append(latin1(value));
        separator = u'&';
    }
    return url;
}

// Gives nullopt for a missing key, an empty value, text such as "12a" and a number beyond 32 bits,
// so a malformed link is refused rather than read as 0.
std::optional<int32_t> integerItem(const QUrlQuery& query, const QString& key)
{
    if (!query.hasQueryItem(key))
        return std::nullopt;
    bool ok = false;
    const int32_t value = query.queryItemValue(key).toInt(&ok);
    return ok ? std::optional(value) : std::nullopt;
}

// Reads "20.6" as page 20, offset 6, in the given book, since the text itself names no book. "20"
// and "20.6.1" fail the count of parts; a missing key does too, because an empty value splits into
// one part.
std::optional<EBLocation> positionItem(const QUrlQuery& query, const QString& key, int32_t book)
{
    const QStringList parts = query.queryItemValue(key).split(u'.');
    if (parts.size() != 2)
        return std::nullopt;
    bool pageOk = false;
    bool offsetOk = false;
    const EBLocation location { book, parts[0].toInt(&pageOk), parts[1].toInt(&offsetOk) };
    return pageOk && offsetOk ? std::optional(location) : std::nullopt;
}

} // namespace

EBookReference::EBookReference(uint8_t type)
    : mReferenceType(type)
{
}

EBookReference::~EBookReference() = default;

// The book number is read first because every action needs it. A known action with a missing or
// unreadable item falls through to the final nullptr, just like an unknown one.
std::unique_ptr<EBookReference> EBookReference::fromUrl(const QString& text)
{
    const QUrl url(text);
    // QUrl lower-cases the scheme it parses, so kScheme has to stay lower case for this comparison
    // to hold.
    if (!url.isValid() || url.scheme() != kScheme)
        return nullptr;
    const QUrlQuery query(url);
    const std::optional<int32_t> book = integerItem(query, QStringLiteral("book"));
    if (!book)
        return nullptr;
    // The URL has no slashes after the scheme, so the action is the whole path: "jump" in
    // "x-yomira-eb:jump?book=3".
    const QString action = url.path();
    if (action == u"jump") {
        const auto page = integerItem(query, QStringLiteral("page"));
        const auto offset = integerItem(query, QStringLiteral("offset"));
        if (page && offset)
            return std::make_unique<EBookAnchorReference>(
                Jump, EBLocation { *book, *page, *offset });
    } else if (action == u"gaiji") {
        // The location's page slot carries the kind and its offset slot the code, matching what
        // EBookAnchorReference::url writes.
        const auto kind = integerItem(query, QStringLiteral("kind"));
        const auto code = integerItem(query, QStringLiteral("code"));
        if (kind && code)
            return std::make_unique<EBookAnchorReference>(
                GaijiCode, EBLocation { *book, *kind, *code });
    } else if (action == u"sound") {
        // Both ends get the same book number, because the URL holds just one.
        const auto from = positionItem(query, QStringLiteral("from"), *book);
        const auto to = positionItem(query, QStringLiteral("to"), *book);
        if (from && to)
            return std::make_unique<EBookDataReference>(Sound, *from, *to);
    } else if (action == u"movie" && query.hasQueryItem(QStringLiteral("name"))) {
        // Full decoding undoes the percent-encoding of EBookFileReference::url, so "A%26B" gives
        // back "A&B".
        return std::make_unique<EBookFileReference>(
            Movie, query.queryItemValue(QStringLiteral("name"), QUrl::FullyDecoded), *book);
    }
    return nullptr;
}

EBookAnchorReference::EBookAnchorReference(uint8_t type, EBLocation anchor)
    : EBookReference(type)
    , mLocation(anchor)
{
}

// GaijiCode decides the form; any other type given to this class is written as a jump.
QString EBookAnchorReference::url() const
{
    const std::string book = decimal(mLocation.ebook);
    const std::string page = decimal(mLocation.page);
    const std::string offset = decimal(mLocation.offset);
    if (referenceType() == GaijiCode)
        return makeUrl("gaiji", { { "book", book }, { "kind", page }, { "code", offset } });
    return makeUrl("jump", { { "book", book }, { "page", page }, { "offset", offset } });
}

EBookDataReference::EBookDataReference(uint8_t type, EBLocation from, EBLocation to)
    : EBookReference(type)
    , mBeginLocation(from)
    , mEndLocation(to)
{
}

// Writes the book of the beginning alone, so a range across two books would not survive the way
// through fromUrl.
QString EBookDataReference::url() const
{
    // The items are views of temporary strings, which live until this full expression ends.
    // Keeping the list in a variable for later use would leave the views dangling.
    return makeUrl("sound",
        { { "book", decimal(mBeginLocation.ebook) }, { "from", positionText(mBeginLocation) },
            { "to", positionText(mEndLocation) } });
}

EBookFileReference::EBookFileReference(uint8_t type, const QString& filename, int32_t ebookNumber)
    : EBookReference(type)
    , mFilename(filename)
    , mEBookNumber(ebookNumber)
{
}

QString EBookFileReference::url() const
{
    // Encodes '&', '=', '#' and '%', which would otherwise split the item, end the query or be
    // taken for an escape. The bytes have to stay in this variable while the view below points at
    // them.
    const QByteArray name = QUrl::toPercentEncoding(mFilename, kQueryValueKeeps);
    return makeUrl("movie",
        { { "book", decimal(mEBookNumber) },
            { "name", std::string_view(name.constData(), size_t(name.size())) } });
}

EBookImageReference::EBookImageReference(
    uint8_t type, EBLocation anchor, SSize size, TextRange range)
    : EBookReference(type)
    , mLocation(anchor)
    , mRange(range)
    , mSize(size)
{
}

QString EBookImageReference::url() const
{
    return {};
}

// Holds the location and size needed to fetch the picture later. The range is left out, so it has
// to be asked of the reference itself.
QVariantMap EBookImageReference::placeholderProperties() const
{
    return {
        { QStringLiteral("book"), mLocation.ebook },
        { QStringLiteral("page"), mLocation.page },
        { QStringLiteral("offset"), mLocation.offset },
        { QStringLiteral("type"), int(referenceType()) },
        { QStringLiteral("width"), mSize.width },
        { QStringLiteral("height"), mSize.height },
    };
}
