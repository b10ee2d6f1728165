// The first 2,000 lines of Debian's edict opened as a text window, in UTF-8 through the
// document controller, and in Shift-JIS under a name that says so.

#include <QDir>
#include <QFontDatabase>

#include <gtest/gtest.h>

#include "DocumentTestFakes.h"
#include "DocumentsTestSupport.h"
#include "documents/DocumentTypes.h"
#include "documents/DocumentWindow.h"
#include "documents/MyTextView.h"
#include "documents/TextDocument.h"
#include "japanese/TextConverter.h"

using namespace yomira::test;
using namespace Qt::StringLiterals;

namespace {

TEST(TextDocumentRealData, EdictInUtf8OpensAsATextWindow)
{
    YOMIRA_REQUIRE_REAL_DATA(edict, "edict");
    const TextViewTestEnvironment environment;
    const ControllerFixture fixture({});
    const ScopedGlobal<CFStringEncoding> encoding(gDocumentEncoding, Encoding::Undetermined);
    const TempDir dir;
    // The filter picks no further lines, so the slice is just the first 2,000.
    const std::string slice = edictSlice(edict, 2000, [](const QString&) { return false; });
    // Nothing comes back if any byte fails to decode, so the assertion has to stand before the
    // first use of the text.
    const std::optional<QString> text
        = decodeCompletely(slice.data(), int64_t(slice.size()), Encoding::ShiftJISX0213);
    ASSERT_TRUE(text);
    writeFile(dir.file("edict2000.txt"), text->toUtf8().toStdString());

    DocumentController::shared().openFile(
        QString::fromStdString(dir.file("edict2000.txt").string()), Encoding::DetectAutomatically);
    ASSERT_EQ(DocumentController::shared().documents().size(), 1);
    auto* document = dynamic_cast<TextDocument*>(DocumentController::shared().documents()[0]);
    // The cast gives null for a document of another kind, which is caught here before the view is
    // used.
    ASSERT_TRUE(document && document->textView());
    const QString shown = document->textView()->toPlainText();
    EXPECT_EQ(shown.left(2000), text->left(2000));
    // Index 1999 is the last of the 2,000 lines; finding it shows that the end of the file arrived
    // too, not only the 2,000 characters compared above.
    EXPECT_TRUE(shown.contains(text->split(u'\n').value(1999)));
    EXPECT_GE(document->textView()->document()->blockCount(), 1990);
    EXPECT_EQ(document->window()->title(), u"edict2000.txt"_s);
    // Filling the view on opening must not count as an edit.
    EXPECT_FALSE(document->isDocumentEdited());
    document->window()->resize(720, 480);
    keepGrab(document->window()->grab().toImage(), u"text-document-edict.png"_s);

    // The same lines in Shift-JIS under a name saying so: read as Mac Japanese first.
    const QString sjisPath = QString::fromStdString(dir.file("novel.sjis.txt").string());
    writeFile(dir.file("novel.sjis.txt"), slice);
    TextDocument sjisDocument(DocumentTypes::kUtf8);
    // The path is set before reading because the encoding is inferred from the file's name.
    sjisDocument.setFilePath(sjisPath);
    QString error;
    ASSERT_TRUE(sjisDocument.readFromFile(sjisPath, DocumentTypes::kUtf8, &error))
        << error.toStdString();
    // No window is made for this document, so its text is read from fileContents. If the bytes
    // were not valid Mac Japanese, the substitute string could not match and the test would fail.
    EXPECT_EQ(sjisDocument.fileContents()->toPlainText(),
        decodeCompletely(slice.data(), int64_t(slice.size()), Encoding::MacJapanese)
            .value_or(u"(not Mac Japanese)"_s));
}

} // namespace
