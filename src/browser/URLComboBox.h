#pragma once

// The address field of a browser window: an editable combo box of the recent addresses with
// the page's favicon at its left end. Typed text completes inline from the field's items,
// then from its long history ("web:longHistory": every address the field has shown, newest
// first, at most 500), or from a completion data source when one is set. Dragging the favicon
// carries the page's address. Main thread only.
//
//   long history "http://www.jisho.org/search": typing "jis" shows "http://www.jisho.org/search"
//   with "ho.org/search" selected, so the next key replaces the completed tail.

#include <memory>
#include <optional>

#include <QAction>
#include <QComboBox>
#include <QIcon>
#include <QPoint>
#include <QPointer>
#include <QStringList>

class QMimeData;
class QToolButton;
class URLAutoCompleteDataSource;

class URLComboBox : public QComboBox {
    Q_OBJECT

public:
    static constexpr int kLongHistoryLimit = 500;
    static inline const QString kLongHistoryKey = QStringLiteral("web:longHistory");

    explicit URLComboBox(QWidget* parent = nullptr);
    ~URLComboBox() override;

    // The favicon; a null icon shows the default icon.
    void setImage(const QIcon& image);
    QIcon image() const { return mFavicon->icon(); }
    // The favicon's place at the field's left end.
    QAction* faviconAction() const { return mFavicon.get(); }

    const QStringList& longHistory() const { return mLongStory; }

    // A completion: the text the field takes, and where its selected tail starts.
    struct Completion {
        QString text;
        qsizetype selectionStart = 0;
        bool operator==(const Completion&) const = default;
    };
    // The first entry that begins with the typed text, ignoring case; unless the text itself
    // begins with "http://", an entry is compared without its "http://www." or "http://"
    // (likewise https), and the selection starts after that prefix and the typed text.
    static std::optional<Completion> completedStringFromList(
        const QString& typed, const QStringList& list);
    // From the data source when one is set, else from the items, then the long history.
    std::optional<Completion> completedString(const QString& typed) const;

    // Completion from the web history instead of the items; null for none. Not owned.
    void setCompleteDataSource(URLAutoCompleteDataSource* source) { mDataSource = source; }
    // The address of a completed text, by the data source; nothing without one.
    std::optional<QString> absoluteURLStringOfCompletedString(const QString& text) const;

    // What dragging the favicon carries: the address is the field's text and, when that is
    // not the page's address, also the title; else the page's title, else the address.
    // Nothing for an empty field.
    struct FaviconDrag {
        QString address;
        QString title;
        bool operator==(const FaviconDrag&) const = default;
    };
    static std::optional<FaviconDrag> faviconDragContent(
        const QString& fieldText, const QString& pageAddress, const QString& pageTitle);
    // The drag's data: the page as a bookmark of the title and address, the address as a link
    // and as text, and a link titled by the title.
    static std::unique_ptr<QMimeData> faviconDragData(const FaviconDrag& drag);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // An address the field shows joins the long history.
    void textShown(const QString& text);
    void textEdited(const QString& text);
    void startFaviconDrag();

    std::unique_ptr<QAction> mFavicon;
    QPointer<QToolButton> mFaviconButton; // the line edit's, showing the favicon
    QStringList mLongStory;
    URLAutoCompleteDataSource* mDataSource = nullptr;
    QString mTyped; // the text as typed, before its completion
    std::optional<QString> mEditedText; // an edit not yet announced as a change
    bool mSettingText = false;
    bool mMouseDownOnFavicon = false;
    QPoint mPressPoint;
};
