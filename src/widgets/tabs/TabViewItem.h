#pragma once

// A page of a TabView: its label, its view and whether that view is loading. A view with the
// web view's loadStarted(), loadProgress(int) and loadFinished(bool) signals reports its
// loading to the tab bar, which shows the indicators on the page's tab.

#include <functional>

#include <QObject>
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
    QWidget* view() const { return mView; }
    // Follows the view's loading when it has the web view's signals.
    void setView(QWidget* view);
    // Follows the loading of another view, a web view inside the page; a double click on the
    // tab reloads it.
    void followLoadingOf(QWidget* view);
    QWidget* loadingView() const { return mLoadingView; }
    bool isLoading() const { return mIsLoading; }
    void setIsLoading(bool loading) { mIsLoading = loading; }
    const QVariant& userInfo() const { return mUserInfo; }
    void setUserInfo(const QVariant& info) { mUserInfo = info; }
    // Text drops on the page's tab (TabDrop's flags; 0 takes none).
    int acceptDrag() const { return mAcceptDrag; }
    void setAcceptDrag(int flags) { mAcceptDrag = flags; }

private slots:
    void loadStarted();
    void loadProgress(int percent);
    void loadFinished(bool ok);

private:
    void report(const std::function<void(TabBarView&, int index)>& toBar);

    QString mLabel;
    QPointer<QWidget> mView;
    QPointer<QWidget> mLoadingView;
    QPointer<TabView> mContainer;
    QVariant mUserInfo;
    bool mIsLoading = false;
    int mAcceptDrag = 0;
};
