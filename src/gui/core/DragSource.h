#pragma once

// The widget a drag started from. Qt knows it only while a drag of this process runs, so the
// views that start text drags also name themselves in the drag's data; the tab and text views
// use it to refuse text dropped back onto its own view. Main thread only.

class QDropEvent;
class QMimeData;
class QObject;

// Names the source in the data of a drag it is about to start.
void markDragSource(QMimeData& data, QObject* source);

// The source of the dragged data: Qt's drag source, else the one named in the data; null for
// data from another process.
QObject* dragSourceOf(const QDropEvent& event);
