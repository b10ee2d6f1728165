/*
 * Keeps a drag's source as a QPointer in a dynamic property of its mime data, so that a source
 * destroyed before the drop reads as null instead of dangling.
 */
#include "gui/core/DragSource.h"

#include <QDropEvent>
#include <QMimeData>
#include <QPointer>

namespace {

constexpr const char* kSourceProperty = "yomiraDragSource";

} // namespace

void markDragSource(QMimeData& data, QObject* source)
{
    data.setProperty(kSourceProperty, QVariant::fromValue(QPointer<QObject>(source)));
}

QObject* dragSourceOf(const QDropEvent& event)
{
    if (QObject* source = event.source())
        return source;
    const QMimeData* data = event.mimeData();
    return data ? data->property(kSourceProperty).value<QPointer<QObject>>().data() : nullptr;
}
