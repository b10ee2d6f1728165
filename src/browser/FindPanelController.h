#pragma once

// The find bar of a browser window, below the page: the text to find, previous and next, and
// a "Not found" label. Searches ignore case and wrap at the end of the page; a failed search
// shows the label and beeps. The keyboard focus stays where it was. Main thread only.
//
//   panel.setStringValue("辞書");
//   panel.findNextAction();          // the next match, or the label

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QWidget>

class QWebEngineView;

class FindPanelController : public QWidget {
    Q_OBJECT

public:
    explicit FindPanelController(QWidget* parent = nullptr);

    // The page searched; none: the commands do nothing.
    void setWebView(QWebEngineView* view) { mWebView = view; }

    // Shows the bar with its text selected for typing over.
    void showWindow();
    // Searches forward or backward; closes the bar after a match when asked. Nothing for an
    // empty text.
    void findOnDirection(bool forward, bool closeWindow);
    void findNextAction() { findOnDirection(true, false); }
    void findPreviousAction() { findOnDirection(false, false); }

    void setStringValue(const QString& text) { mFindTextField->setText(text); }
    QString stringValue() const { return mFindTextField->text(); }

    QLineEdit* findTextField() const { return mFindTextField; }
    QLabel* notFoundTextField() const { return mNotFoundTextField; }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    // Hides the bar and its marks; the page takes the focus.
    void hidePanel();

    QPointer<QWebEngineView> mWebView;
    QLineEdit* mFindTextField; // owned by the bar, as are the bar's other widgets
    QLabel* mNotFoundTextField;
};
