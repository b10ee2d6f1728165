#pragma once

// The base of every text view that shows results or documents. Each view has a font of its
// own, remembered under its tag ("text_font_2" for tag 2 and for tag -2), and an extra line
// spacing remembered per view class ("ExtTextView_lineSpacing"; a subclass with Q_OBJECT keeps
// its own). It offers "Change Font" in its context menu (not with a negative tag), one-point
// font size steps, a line-wrap switch, and speaking of text with a voice per language. Marked
// words are drawn by its ExtLayoutManager. Main thread only.
//
//   ExtTextView view;
//   view.setViewTag(2);           // the kanji information view's font
//   view.increaseLineSpacing();   // stored under ExtTextView_lineSpacing for every such view

#include <memory>
#include <optional>

#include <QFont>
#include <QTextEdit>

#include "documents/ExtLayoutManager.h"

class QMenu;

class ExtTextView : public QTextEdit {
    Q_OBJECT

public:
    static constexpr double kLargestLineSpacing = 50;
    // The spacing lines need while they show furigana readings.
    static constexpr double kFuriganaLineSpacing = 15;
    static constexpr double kSmallestFontSize = 6;
    static constexpr double kLargestFontSize = 96;

    explicit ExtTextView(QWidget* parent = nullptr);
    ~ExtTextView() override;

    // The view that was made active last; null before any or once it is gone.
    static ExtTextView* currentTextView();
    // The font of that view when it was made active.
    static std::optional<QFont> lastFont();
    // Makes the view the current one (a click in it does).
    void setActive();

    // The language pair (engine language numbers) that chooses speech voices.
    void setLang(int lang1, int lang2);
    int lang1() const { return mLang1; }
    int lang2() const { return mLang2; }

    // The tag names the font key; a negative tag also leaves "Change Font" out of the menu.
    void setViewTag(int tag);
    int viewTag() const { return mTag; }

    void setHasFurigana(bool hasFurigana) { mHasFurigana = hasFurigana; }
    bool hasFurigana() const { return mHasFurigana; }

    QString fontKey() const;
    QString lineSpacingKey() const;

    // The font stored under fontKey, else under "word:textFont"; read once and kept. None when
    // neither is stored.
    std::optional<QFont> defaultFont() const;
    void setDefaultFont(const QFont& font);
    // Shows text in the font without storing it: a preview of a font kept elsewhere.
    void setShownFont(const QFont& font);

    // The stored spacing (0 when none); lineSpacing is at least kFuriganaLineSpacing while the
    // view shows furigana.
    double defaultLineSpacing() const;
    double lineSpacing() const;
    void setDefaultLineSpacing(double spacing);
    // -(s div 2) for a font of s points (13 gives -6).
    double smallestLineSpacing() const;

    // The standard menu with "Change Font" and a separator on top (tags of 0 or more).
    std::unique_ptr<QMenu> menuForEvent(const QPoint& position);

    void setLineWrap(bool wrap);

    QString textSelection() const;
    // The text of the paragraphs holding the selection; none for an empty text.
    std::optional<QString> getSelectedLine() const;

    ExtLayoutManager& layoutManager() { return mLayoutManager; }

public slots:
    // One point less or more of extra spacing, within -(s div 2) and 50.
    void decreaseLineSpacing();
    void increaseLineSpacing();
    // One point smaller or bigger, within 6 and 96 points.
    void makeSmaller();
    void makeBigger();
    // Shows the font panel for this view.
    void doChangeFont();
    // The font chosen in the font panel.
    void changeFont(const QFont& font);
    // The spacing edited in the font panel.
    void spacingDidChange(double spacing);
    // Speaks the selection, or the text given when nothing is selected.
    void sayIt(const QString& text = {});

protected:
    // Subclasses that draw their text themselves show it again after a font or spacing change.
    virtual void refreshCurrentText() { }

    void mousePressEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QFont currentFont() const;
    void storeFont(const QFont& font);
    void applyLineSpacing(double spacing);
    void stepFontSize(double step);

    int mLang1 = 0;
    int mLang2 = 0;
    int mTag = 0;
    bool mHasFurigana = false;
    mutable std::optional<QFont> mFont;
    mutable bool mFontRead = false;
    ExtLayoutManager mLayoutManager;
};
