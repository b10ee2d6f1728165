/*
 * Finds the nearest scroll area by walking up from the view through its parents, then adjusts that
 * area or the kinetic scroller on its viewport. The two elasticity functions differ only in the
 * metric they hand to turnOffOvershoot.
 */
#include "gui/core/ScrollViews.h"

#include <QAbstractScrollArea>
#include <QScroller>
#include <QScrollerProperties>

namespace {

QAbstractScrollArea* enclosingScrollArea(QWidget* view)
{
    for (QWidget* widget = view; widget; widget = widget->parentWidget()) {
        if (auto* area = qobject_cast<QAbstractScrollArea*>(widget))
            return area;
    }
    return nullptr;
}

void turnOffOvershoot(QWidget* view, QScrollerProperties::ScrollMetric metric)
{
    QAbstractScrollArea* area = enclosingScrollArea(view);
    // Asked first because QScroller::scroller creates a scroller where none exists.
    if (!area || !QScroller::hasScroller(area->viewport()))
        return;
    QScroller* scroller = QScroller::scroller(area->viewport());
    QScrollerProperties properties = scroller->scrollerProperties();
    properties.setScrollMetric(
        metric, QVariant::fromValue(QScrollerProperties::OvershootAlwaysOff));
    scroller->setScrollerProperties(properties);
}

} // namespace

void fitViewToScrollView(QWidget* view)
{
    QAbstractScrollArea* area = enclosingScrollArea(view);
    if (!area)
        return;
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // A scroll area passed in as the view keeps its size; for other views only the width changes.
    if (view != area)
        view->resize(area->viewport()->width(), view->height());
}

void disableHorizontalElasticity(QWidget* view)
{
    turnOffOvershoot(view, QScrollerProperties::HorizontalOvershootPolicy);
}

void disableVerticalElasticity(QWidget* view)
{
    turnOffOvershoot(view, QScrollerProperties::VerticalOvershootPolicy);
}
