/*
 * Gathers strings from a QVariant into a caller's list. addStrings sorts by variant type and
 * leaves each string to addString, whose 0 or 1 it sums.
 */
#include "util/text/LiteralStrings.h"

#include <algorithm>

namespace {

constexpr QStringView kBlockedHost = u"news.example.com";

} // namespace

namespace literalString {

bool isLiteralString(const QString& text)
{
    // '?' is 0x3F, so "12-34?" fails and "7a" passes; an empty text gives false.
    return std::any_of(text.begin(), text.end(), [](QChar unit) { return unit.unicode() > u'?'; });
}

} // namespace literalString

namespace addStrings {

int addString(QStringList& list, const QVariant& object)
{
    if (object.typeId() != QMetaType::QString)
        return 0;
    const QString text = object.toString();
    if (text.isEmpty() || !literalString::isLiteralString(text)
        || text.contains(kBlockedHost, Qt::CaseInsensitive) || list.contains(text))
        return 0;
    list.append(text);
    return 1;
}

int addStrings(QStringList& list, const QVariant& object)
{
    if (object.typeId() == QMetaType::QString)
        return addString(list, object);
    if (object.typeId() != QMetaType::QVariantList && object.typeId() != QMetaType::QStringList)
        return 0;
    int added = 0;
    // Elements go to addString, so a list nested in the list adds 0.
    for (const QVariant& element : object.toList())
        added += addString(list, element);
    return added;
}

} // namespace addStrings
