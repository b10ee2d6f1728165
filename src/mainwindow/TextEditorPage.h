#pragma once

// The main window's text editor page: one editor whose text is the window's own file, which it
// reads, saves and prints. Main thread only.
//
//   TextEditorPage& text = window.textEditorPage();
//   text.textView()->setPlainText(u"my notes"_s);   // Save now writes these words

#include <QPointer>

#include "documents/TextPane.h"
#include "mainwindow/MainWindowPage.h"

class MyTextView;
class QFont;
class QWidget;
class YomiraDocument;

class TextEditorPage final : public MainWindowPage {
public:
    explicit TextEditorPage(YomiraDocument& document);

    // The text's file name, else "Untitled".
    QString name() const override;
    // Save and Save As while the editor holds text.
    Saving saving() const override;
    std::optional<QByteArray> dataOfType(const QString& type) const override;
    bool agreeOnEncodingToWrite(const QString& type) override;
    bool print(bool modal) override;
    ScrollTarget scrollTarget(const QWidget&, int) const override;

    // Fills the page's widget with the editor.
    void setUp(QWidget& page);
    // Null until the page is set up.
    MyTextView* textView() const { return mText.textView(); }
    TextPane& textPane() { return mText; }
    // The editor's text takes the font's face and size; its other traits stay.
    void changeTextFont(const QFont& font);

private:
    YomiraDocument& mDocument;
    TextPane mText;
};
