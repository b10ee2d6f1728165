/*
 * Searches and prunes trees of lists, testing a list's own elements before any nested list is
 * entered. visitNestedLists does the descent and ends it as soon as the visitor answers true, so
 * one call finds or changes a single list. QVariant hands out lists and maps as copies, so a
 * change made deep down is stored back one level at a time on the way out.
 */
#include "util/containers/NestedLists.h"

#include <QVariantMap>

namespace {

bool isMapValue(const QVariant& value)
{
    return value.typeId() == QMetaType::QVariantMap;
}

bool isNestedList(const QVariant& value)
{
    return value.typeId() == QMetaType::QVariantList;
}

// Calls visit on every nested list of the element until it answers true; a changed list is
// stored back into the element. Returns whether visit answered true.
template <typename Visit> bool visitNestedLists(QVariant& element, Visit visit)
{
    if (isNestedList(element)) {
        QVariantList nested = element.toList();
        if (!visit(nested))
            return false;
        element = nested;
        return true;
    }
    if (isMapValue(element)) {
        QVariantMap map = element.toMap();
        for (QVariant& value : map) {
            // Only the list values of a map are entered; a map directly inside a map is passed
            // over.
            if (isNestedList(value) && visitNestedLists(value, visit)) {
                element = map;
                return true;
            }
        }
    }
    return false;
}

qsizetype indexRecursively(const QVariantList& list, const QVariant& object)
{
    const qsizetype own = list.indexOf(object);
    if (own >= 0)
        return own;
    // Copied because visitNestedLists stores a visited list back into its element, and the
    // caller's list is const.
    for (QVariant element : list) {
        qsizetype found = -1;
        visitNestedLists(element, [&](const QVariantList& nested) {
            found = indexRecursively(nested, object);
            return found >= 0;
        });
        if (found >= 0)
            return found;
    }
    return -1;
}

bool removeRecursively(QVariantList& list, const QVariant& object)
{
    // Removal here ends the call, so [a, [a], a] becomes [[a]] and the nested a stays.
    if (list.removeAll(object) > 0)
        return true;
    for (QVariant& element : list) {
        if (visitNestedLists(
                element, [&](QVariantList& nested) { return removeRecursively(nested, object); }))
            return true;
    }
    return false;
}

} // namespace

namespace Recursively {

qsizetype indexOfObjectRecursively(const QVariantList& list, const QVariant& object)
{
    return indexRecursively(list, object);
}

void removeObjectRecursively(QVariantList& list, const QVariant& object)
{
    removeRecursively(list, object);
}

void removeObjectsFromArrayRecursively(QVariantList& list, const QVariantList& objects)
{
    // Each object starts again from the top: removing a and a from [a, [a]] leaves [[]].
    for (const QVariant& object : objects)
        removeRecursively(list, object);
}

} // namespace Recursively
