#include "widgets/tabs/TabViewItem.h"

#include <QMetaMethod>

#include "widgets/tabs/TabBarView.h"
#include "widgets/tabs/TabView.h"

namespace {

// Connects the view's signal to the item's slot when the view has that signal.
void connectIfPresent(QWidget* view, const char* signal, TabViewItem* item, const char* slot)
{
    const QMetaObject* meta = view->metaObject();
    const int signalIndex = meta->indexOfSignal(QMetaObject::normalizedSignature(signal));
    if (signalIndex < 0)
        return;
    const int slotIndex
        = item->metaObject()->indexOfSlot(QMetaObject::normalizedSignature(slot).constData());
    QObject::connect(view, meta->method(signalIndex), item, item->metaObject()->method(slotIndex));
}

} // namespace

TabViewItem::TabViewItem(const QString& label, TabView* container)
    : mLabel(label)
    , mContainer(container)
{
}

TabViewItem::~TabViewItem()
{
    // A page that goes stops loading first.
    if (mLoadingView && mLoadingView->metaObject()->indexOfSlot("stop()") >= 0)
        QMetaObject::invokeMethod(mLoadingView, "stop");
}

void TabViewItem::setView(QWidget* view)
{
    mView = view;
    followLoadingOf(view);
}

void TabViewItem::followLoadingOf(QWidget* view)
{
    if (mLoadingView)
        disconnect(mLoadingView, nullptr, this, nullptr);
    mLoadingView = view;
    if (!view)
        return;
    connectIfPresent(view, "loadStarted()", this, "loadStarted()");
    connectIfPresent(view, "loadProgress(int)", this, "loadProgress(int)");
    connectIfPresent(view, "loadFinished(bool)", this, "loadFinished(bool)");
}

void TabViewItem::report(const std::function<void(TabBarView&, int)>& toBar)
{
    if (!mContainer)
        return;
    const int index = mContainer->indexOfItem(this);
    if (index >= 0)
        toBar(mContainer->tabBarView(), index);
}

void TabViewItem::loadStarted()
{
    mIsLoading = true;
    report([](TabBarView& bar, int index) { bar.tabViewItemStartedLoading(index); });
}

void TabViewItem::loadProgress(int percent)
{
    report([percent](TabBarView& bar, int index) {
        bar.tabViewItemEstimateChanged(index, percent / 100.0);
    });
}

void TabViewItem::loadFinished(bool)
{
    mIsLoading = false;
    report([](TabBarView& bar, int index) { bar.tabViewItemFinishedLoading(index); });
}
