#include "browser/BulletinBoardTags.h"

namespace {

struct TagReplacement {
    QLatin1StringView find;
    QLatin1StringView replacement;
    bool counted;
};

// In this order: a later find must not meet the output of an earlier one.
constexpr TagReplacement kReplacements[] = {
    { QLatin1StringView("[url]"), QLatin1StringView("<a href=\""), true },
    { QLatin1StringView("[/url]"), QLatin1StringView("\">link</a>"), false },
    { QLatin1StringView("[B]"), QLatin1StringView("<b>"), false },
    { QLatin1StringView("[/B]"), QLatin1StringView("</B>"), false },
    { QLatin1StringView("[img]"), QLatin1StringView("<img src=\""), true },
    { QLatin1StringView("[/img]"), QLatin1StringView("\" alt=\"\" />"), false },
    { QLatin1StringView("[iframe]"), QLatin1StringView("<frame src=\""), true },
    { QLatin1StringView("[/iframe]"), QLatin1StringView("\"/>"), false },
};

} // namespace

std::optional<QString> convertBulletinBoardTags(const QString& source)
{
    constexpr Qt::CaseSensitivity kAnyCase = Qt::CaseInsensitive;
    if (!source.contains(QLatin1StringView("[url"), kAnyCase)
        && !source.contains(QLatin1StringView("[img]"), kAnyCase))
        return std::nullopt;

    QString text = source;
    int conversions = 0;
    // Links with an address; replaced from the back so that the earlier positions hold.
    qsizetype position = 0;
    while (position < text.size()) {
        const qsizetype open = text.indexOf(QLatin1StringView("[url="), position, kAnyCase);
        if (open < 0)
            break;
        const qsizetype close = text.indexOf(QLatin1Char(']'), open);
        if (close < 0)
            break;
        const qsizetype end = text.indexOf(QLatin1StringView("[/url]"), close, kAnyCase);
        if (end < 0)
            break;
        text.replace(end, 6, QLatin1StringView("</a><br>"));
        text.replace(close, 1, QLatin1StringView("\"> "));
        text.replace(open, 5, QLatin1StringView("<a href=\""));
        position = end + 6;
        ++conversions;
    }
    for (const TagReplacement& tag : kReplacements) {
        if (tag.counted)
            conversions += static_cast<int>(text.count(tag.find, kAnyCase));
        text.replace(tag.find, tag.replacement, kAnyCase);
    }
    if (conversions == 0)
        return std::nullopt;
    return text;
}
