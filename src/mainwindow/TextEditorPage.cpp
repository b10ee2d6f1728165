/*
 * A page around one text editor. setUp creates the editor and hands it to the TextPane, to which
 * encoding, data and printing are then passed on. Before that textView() is null, so nothing can
 * be saved and a font change does nothing. The document is held by reference and must outlive the
 * page.
 */
#include "mainwindow/TextEditorPage.h"

#include <QFileInfo>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QVBoxLayout>

#include "documents/MyTextView.h"
#include "mainwindow/PageControls.h"
#include "mainwindow/YomiraDocument.h"
#include "util/text/YomiraText.h"

TextEditorPage::TextEditorPage(YomiraDocument& document)
    : mDocument(document)
    , mText(document)
{
}

QString TextEditorPage::name() const
{
    const QString name = QFileInfo(mDocument.filePath()).fileName();
    // A document without a path has an empty file name.
    return name.isEmpty() ? yomiraText(QT_TRANSLATE_NOOP("Yomira", "Untitled")) : name;
}

MainWindowPage::Saving TextEditorPage::saving() const
{
    const MyTextView* editor = textView();
    const bool hasText = editor && !editor->document()->isEmpty();
    return { hasText, hasText };
}

std::optional<QByteArray> TextEditorPage::dataOfType(const QString& type) const
{
    return mText.dataOfType(type);
}

bool TextEditorPage::agreeOnEncodingToWrite(const QString& type)
{
    return mText.agreeOnEncodingToWrite(type);
}

bool TextEditorPage::print(bool modal)
{
    return mText.print(modal);
}

MainWindowPage::ScrollTarget TextEditorPage::scrollTarget(const QWidget&, int) const
{
    return { textView() };
}

void TextEditorPage::setUp(QWidget& page)
{
    auto* layout = new QVBoxLayout(&page);
    layout->setContentsMargins(0, 0, 0, 0);
    MyTextView* editor = makeTextView(page, 1, false);
    layout->addWidget(editor);
    mText.setTextView(editor);
}

void TextEditorPage::changeTextFont(const QFont& font)
{
    MyTextView* editor = textView();
    if (!editor)
        return;
    // Done before the empty check, so an empty editor takes the new font too.
    editor->setDefaultFont(font);
    if (editor->document()->isEmpty())
        return;
    QTextCursor whole(editor->document());
    whole.select(QTextCursor::Document);
    // Merging overwrites only the properties set here, so bold, italics and colours in the text
    // survive.
    QTextCharFormat face;
    face.setFontFamilies(font.families());
    face.setFontPointSize(font.pointSizeF());
    whole.mergeCharFormat(face);
}
