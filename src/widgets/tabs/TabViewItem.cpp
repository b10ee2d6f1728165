/*
 * Ties one followed view to its page's tab: the view's loading signals arrive here and go to the
 * bar under the page's current index.
 */
#include "widgets/tabs/TabViewItem.h"

#include "widgets/tabs/TabBarView.h"
#include "widgets/tabs/TabView.h"

TabViewItem::TabViewItem(const QString& label, TabView* container)
    : mLabel(label)
    , mContainer(container)
{
}

TabViewItem::~TabViewItem()
{
    // A page that goes stops loading first.
    if (mLoadingView)
        mStopLoading();
}

void TabViewItem::follow(QWidget* view, std::function<void()> stop, std::function<void()> reload)
{
    // Dropping the old connections first means that following the same view twice does not report
    // twice.
    if (mLoadingView)
        disconnect(mLoadingView, nullptr, this, nullptr);
    mLoadingView = view;
    mStopLoading = std::move(stop);
    mReloadPage = std::move(reload);
}

void TabViewItem::reloadLoadingView()
{
    // The stored functions hold a raw pointer to the view, so they may run only while this guarded
    // pointer is set.
    if (mLoadingView)
        mReloadPage();
}

void TabViewItem::report(const std::function<void(TabBarView&, int)>& toBar)
{
    if (!mContainer)
        return;
    // Looked up for each report, because pages move; an item already taken out of the container
    // gets -1 and reports nothing.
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
