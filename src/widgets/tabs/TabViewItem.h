#pragma once

// A page of a TabView: its label with a picture before it, its view and whether a view it
// follows is loading. The
// followed view (a web view) reports its loading to the tab bar, which shows the indicators on
// the page's tab.

#include <functional>

#include <QObject>
#include <QPixmap>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <QWidget>

class TabBarView;
class TabView;

class TabViewItem : public QObject {
    Q_OBJECT

public:
    TabViewItem(const QString& label, TabView* container);
    ~TabViewItem() override;

    const QString& label() const { return mLabel; }
    void setLabel(const QString& label) { mLabel = label; }
    // Drawn before the label, at the label's height when taller; none by default.
    const QPixmap& image() const { return mImage; }
    void setImage(const QPixmap& image) { mImage = image; }
    QWidget* view() const { return mView; }
    void setView(QWidget* view) { mView = view; }
    // Follows the loading of a view with the web view's loadStarted(), loadProgress(int) and
    // loadFinished(bool) signals and its stop() and reload(): the page itself or a view inside
    // it. A double click on the tab reloads it; it stops loading when the page goes. Null
    // follows nothing.
    template <typename View>
    void followLoadingOf(View* view)
    {
        if (!view) {
            follow(nullptr, {}, {});
            return;
        }
        follow(view, [view] { view->stop(); }, [view] { view->reload(); });
        connect(view, &View::loadStarted, this, &TabViewItem::loadStarted);
        connect(view, &View::loadProgress, this, &TabViewItem::loadProgress);
        connect(view, &View::loadFinished, this, &TabViewItem::loadFinished);
    }
    QWidget* loadingView() const { return mLoadingView; }
    // The followed view loads its page again; nothing when none is followed.
    void reloadLoadingView();
    bool isLoading() const { return mIsLoading; }
    void setIsLoading(bool loading) { mIsLoading = loading; }
    const QVariant& userInfo() const { return mUserInfo; }
    void setUserInfo(const QVariant& info) { mUserInfo = info; }
    // Text drops on the page's tab (TabDrop's flags; 0 takes none).
    int acceptDrag() const { return mAcceptDrag; }
    void setAcceptDrag(int flags) { mAcceptDrag = flags; }

private:
    // Stops following the view followed until now, then follows this one.
    void follow(QWidget* view, std::function<void()> stop, std::function<void()> reload);
    void loadStarted();
    void loadProgress(int percent);
    void loadFinished(bool ok);
    void report(const std::function<void(TabBarView&, int index)>& toBar);

    QString mLabel;
    QPixmap mImage;
    QPointer<QWidget> mView;
    QPointer<QWidget> mLoadingView;
    std::function<void()> mStopLoading;
    std::function<void()> mReloadPage;
    QPointer<TabView> mContainer;
    QVariant mUserInfo;
    bool mIsLoading = false;
    int mAcceptDrag = 0;
};
