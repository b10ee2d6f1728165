#include "formats/epwing/EBookReference.h"

#include <QUrl>
#include <QUrlQuery>

const QString EBookReference::kScheme = QStringLiteral("x-yomira-eb");

namespace {

QString makeUrl(const QString& action, const QList<std::pair<QString, QString>>& items)
{
    QUrlQuery query;
    query.setQueryItems(items);
    QUrl url;
    url.setScheme(EBookReference::kScheme);
    url.setPath(action);
    url.setQuery(query);
    return url.toString(QUrl::FullyEncoded);
}

QString positionText(EBLocation location)
{
    return QStringLiteral("%1.%2").arg(location.page).arg(location.offset);
}

std::optional<int32_t> integerItem(const QUrlQuery& query, const QString& key)
{
    if (!query.hasQueryItem(key))
        return std::nullopt;
    bool ok = false;
    const int32_t value = query.queryItemValue(key).toInt(&ok);
    return ok ? std::optional(value) : std::nullopt;
}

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

std::unique_ptr<EBookReference> EBookReference::fromUrl(const QString& text)
{
    const QUrl url(text);
    if (!url.isValid() || url.scheme() != kScheme)
        return nullptr;
    const QUrlQuery query(url);
    const std::optional<int32_t> book = integerItem(query, QStringLiteral("book"));
    if (!book)
        return nullptr;
    const QString action = url.path();
    if (action == u"jump") {
        const auto page = integerItem(query, QStringLiteral("page"));
        const auto offset = integerItem(query, QStringLiteral("offset"));
        if (page && offset)
            return std::make_unique<EBookAnchorReference>(
                Jump, EBLocation { *book, *page, *offset });
    } else if (action == u"gaiji") {
        const auto kind = integerItem(query, QStringLiteral("kind"));
        const auto code = integerItem(query, QStringLiteral("code"));
        if (kind && code)
            return std::make_unique<EBookAnchorReference>(
                GaijiCode, EBLocation { *book, *kind, *code });
    } else if (action == u"sound") {
        const auto from = positionItem(query, QStringLiteral("from"), *book);
        const auto to = positionItem(query, QStringLiteral("to"), *book);
        if (from && to)
            return std::make_unique<EBookDataReference>(Sound, *from, *to);
    } else if (action == u"movie" && query.hasQueryItem(QStringLiteral("name"))) {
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

QString EBookAnchorReference::url() const
{
    const QString book = QString::number(mLocation.ebook);
    if (referenceType() == GaijiCode) {
        return makeUrl(QStringLiteral("gaiji"),
            { { QStringLiteral("book"), book },
                { QStringLiteral("kind"), QString::number(mLocation.page) },
                { QStringLiteral("code"), QString::number(mLocation.offset) } });
    }
    return makeUrl(QStringLiteral("jump"),
        { { QStringLiteral("book"), book },
            { QStringLiteral("page"), QString::number(mLocation.page) },
            { QStringLiteral("offset"), QString::number(mLocation.offset) } });
}

EBookDataReference::EBookDataReference(uint8_t type, EBLocation from, EBLocation to)
    : EBookReference(type)
    , mBeginLocation(from)
    , mEndLocation(to)
{
}

QString EBookDataReference::url() const
{
    return makeUrl(QStringLiteral("sound"),
        { { QStringLiteral("book"), QString::number(mBeginLocation.ebook) },
            { QStringLiteral("from"), positionText(mBeginLocation) },
            { QStringLiteral("to"), positionText(mEndLocation) } });
}

EBookFileReference::EBookFileReference(uint8_t type, const QString& filename, int32_t ebookNumber)
    : EBookReference(type)
    , mFilename(filename)
    , mEBookNumber(ebookNumber)
{
}

QString EBookFileReference::url() const
{
    return makeUrl(QStringLiteral("movie"),
        { { QStringLiteral("book"), QString::number(mEBookNumber) },
            { QStringLiteral("name"), mFilename } });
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
