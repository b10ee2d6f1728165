#pragma once

// The window of yomira-lookup's results: a frameless popup with the title "Search in Yomira:
// <word>" over a text browser. It sits beside the pointer on X11 and in the middle of the screen
// elsewhere; Escape or a click outside closes it. The results are the application's HTML: the
// browser loads nothing they refer to and follows no link itself, links go out through
// linkActivated.

#include <QTextBrowser>
#include <QTextDocument>
#include <QUrl>
#include <QWidget>

class QLabel;

// A text browser that never fetches what a text refers to (images, style sheets). Its document
// says so itself: a plain document reads local files on its own when the browser gives nothing.
class ResultsBrowser : public QTextBrowser {
    Q_OBJECT

public:
    explicit ResultsBrowser(QWidget* parent = nullptr);
};

class ResultsPopup : public QWidget {
    Q_OBJECT

public:
    explicit ResultsPopup(QWidget* parent = nullptr);

    // Shows the results of the word, replacing what the popup shows when it is open already.
    void showResults(const QString& word, const QString& html);
    // Shows a plain message instead of results.
    void showMessage(const QString& word, const QString& message);

    QString title() const;
    ResultsBrowser& browser() { return *mBrowser; }

signals:
    void linkActivated(const QUrl& url);
    void closed();

protected:
    void hideEvent(QHideEvent* event) override;

private:
    void present(const QString& word);
    void place();

    QLabel* mTitle;
    ResultsBrowser* mBrowser;
};
