#include "gui/core/TextFonts.h"

#include <thread>

#include <QFontDatabase>

#include <gtest/gtest.h>

#include "FakeMainWindowDocument.h"
#include "documents/ExtTextView.h"
#include "gui/core/GuiTestSupport.h"

namespace {

// A main window whose article view has a font of its own.
class WindowWithArticle : public FakeMainWindowDocument {
public:
    ExtTextView* wordTextView() override { return view; }
    ExtTextView* view = nullptr;
};

TEST(DefaultTextFont, TheMainWindowsArticleFontComesFirst)
{
    PrivateSettings settings;
    const QFont preferred = textFont();
    EXPECT_EQ(defaultTextFont().family(), preferred.family()) << "no main window";

    WindowWithArticle window;
    const MainWindowDocument::Registration registration([&] { return &window; });
    EXPECT_EQ(defaultTextFont().family(), preferred.family()) << "a window without its view";

    ExtTextView view;
    window.view = &view;
    QFont article = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    article.setPointSize(23);
    view.setDefaultFont(article);
    EXPECT_EQ(defaultTextFont().pointSize(), 23);
    EXPECT_EQ(defaultTextFont().family(), article.family());
}

// A worker that pinned a snapshot reads the fonts of when it was taken, whatever the main thread
// changed since; the main thread reads the new ones.
TEST(DefaultTextFont, APinnedSnapshotAnswersOnItsThreadOnly)
{
    PrivateSettings settings;
    WindowWithArticle window;
    const MainWindowDocument::Registration registration([&] { return &window; });
    ExtTextView view;
    window.view = &view;
    QFont article = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    article.setPointSize(23);
    view.setDefaultFont(article);
    const TextFontsSnapshot fonts = TextFontsSnapshot::take();
    const QFont preferred = textFont();

    article.setPointSize(31);
    view.setDefaultFont(article);
    QFont pinnedDefault;
    QFont pinnedText;
    std::thread([&] {
        const PinnedTextFonts pinned(fonts);
        pinnedDefault = defaultTextFont();
        pinnedText = textFont();
    }).join();
    EXPECT_EQ(pinnedDefault.pointSize(), 23);
    EXPECT_EQ(pinnedText, preferred);
    EXPECT_EQ(defaultTextFont().pointSize(), 31);
}

} // namespace
