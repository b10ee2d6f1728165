// A translation from a text view runs on a worker: the window's thread stays free while a long
// text is translated word by word, the translation goes in at its place as one undo step, and
// Escape in the view's window, and in no other, cancels it and leaves the text as it was.

#include <chrono>

#include <QSignalSpy>
#include <QTest>
#include <QTextDocument>

#include <gtest/gtest.h>

#include "DocumentsTestSupport.h"
#include "documents/MyTextView.h"
#include "documents/TextTranslation.h"
#include "engine/gui/ProgressJob.h"
#include "support/GuiStallWatch.h"
#include "support/PoolThreadRecord.h"
#include "support/QStringPrinters.h"
#include "support/SlowTranslation.h"
#include "gui/core/FontMetricsMeasure.h"

using namespace Qt::StringLiterals;
using yomira::test::slowTranslation;

namespace {

const QString kBefore = u"前の行\n後の行"_s;

struct TranslatedView {
    TranslatedView()
    {
        view.setPlainText(kBefore);
        view.document()->clearUndoRedoStacks();
        view.resize(700, 500);
        view.show();
        view.grab(); // drawn once, its fonts loaded
    }
    // A place after the first line.
    QTextCursor place() const
    {
        QTextCursor cursor(view.document());
        cursor.setPosition(3);
        return cursor;
    }

    TextViewTestEnvironment environment;
    // Rows measured in the fonts they are drawn in, as in the program.
    const TextMeasure::Installed measure { std::make_shared<const FontMetricsMeasure>() };
    MyTextView view;
};

TEST(TextTranslation, ALongTranslationLeavesTheWindowFreeAndGoesInAsOneUndoStep)
{
    TranslatedView fixture;
    QString text;
    for (int sentence = 0; sentence < 120; ++sentence)
        text += u"日本語を勉強する。"_s;
    {
        // First-use costs (the fonts of the readings and glosses, the progress panel) are paid
        // once per program, not by each translation.
        TextTranslation first(fixture.view, u"勉強"_s, fixture.place(), slowTranslation());
        QSignalSpy ended(&first, &TextTranslation::finished);
        first.start();
        ASSERT_TRUE(ended.wait(60000));
        fixture.view.setPlainText(kBefore);
        fixture.view.document()->clearUndoRedoStacks();
    }
    const yomira::test::PoolThreadRecord lookUps;
    TextTranslation translation(fixture.view, text, fixture.place(), slowTranslation(&lookUps));
    QSignalSpy finished(&translation, &TextTranslation::finished);
    const yomira::test::GuiStallWatch watch;
    translation.start();
    ASSERT_TRUE(finished.wait(60000));
    EXPECT_TRUE(finished.first().first().toBool());
    EXPECT_GT(watch.answered(), 5) << "the translation ended too soon to show anything";
    EXPECT_TRUE(lookUps.allOnPool())
        << lookUps.callsOffPool() << " of " << lookUps.calls() << " look-ups off the shared pool";
    EXPECT_EQ(watch.stalls(), 0) << "longest wait " << watch.longestWaitMs() << " ms";

    const QString shown = fixture.view.toPlainText();
    EXPECT_TRUE(shown.startsWith(u"前の行\n"_s)) << shown.left(40).toStdString();
    EXPECT_TRUE(shown.contains(u"study"_s));
    EXPECT_TRUE(shown.contains(u"べんきょう"_s));
    EXPECT_TRUE(shown.endsWith(u"後の行"_s));
    keepGrab(fixture.view.grab().toImage(), u"text-view-translation.png"_s);
    fixture.view.document()->undo();
    EXPECT_EQ(fixture.view.toPlainText(), kBefore) << "one step";
}

TEST(TextTranslation, EscapeInTheViewsWindowAloneCancelsItAndTheTextStaysAsItWas)
{
    TranslatedView fixture;
    QWidget otherWindow;
    otherWindow.show();
    QString text;
    for (int sentence = 0; sentence < 2000; ++sentence)
        text += u"日本語を勉強する。"_s;
    TextTranslation translation(fixture.view, text, fixture.place(), slowTranslation());
    QSignalSpy finished(&translation, &TextTranslation::finished);
    translation.start();
    ASSERT_TRUE(waitUntil([&] { return translation.job().window() != nullptr; }));
    QTest::keyClick(&otherWindow, Qt::Key_Escape);
    QTest::qWait(100);
    EXPECT_TRUE(translation.isRunning()) << "another window's Escape";
    EXPECT_FALSE(translation.job().isCancelled());

    QTest::keyClick(&fixture.view, Qt::Key_Escape);
    // The whole text would take about 8 s of look-ups: the layout stops at its next word.
    ASSERT_TRUE(finished.wait(3000));
    EXPECT_FALSE(finished.first().first().toBool());
    EXPECT_EQ(fixture.view.toPlainText(), kBefore);
    EXPECT_FALSE(fixture.view.document()->isUndoAvailable());
}

// A long translation goes in a part per turn, the view taking no typing meanwhile; one that goes
// away before its last part leaves no half: the rest goes in at once, still in the one step.
TEST(TextTranslation, OneGoneWhileGoingInLeavesItWholeAsOneUndoStep)
{
    TranslatedView fixture;
    constexpr int kSentences = 120;
    QString text;
    for (int sentence = 0; sentence < kSentences; ++sentence)
        text += u"日本語を勉強する。"_s;
    auto translation = std::make_unique<TextTranslation>(
        fixture.view, text, fixture.place(), slowTranslation());
    bool changed = false;
    QObject::connect(fixture.view.document(), &QTextDocument::contentsChanged, &fixture.view,
        [&changed] { changed = true; });
    translation->start();
    ASSERT_TRUE(QTest::qWaitFor([&] { return changed; }, 60000));
    EXPECT_TRUE(translation->isRunning()) << "the first part alone is in";
    EXPECT_TRUE(fixture.view.isReadOnly());

    translation.reset();
    const QString shown = fixture.view.toPlainText();
    EXPECT_EQ(shown.count(u"べんきょう"_s), kSentences);
    EXPECT_TRUE(shown.endsWith(u"後の行"_s));
    EXPECT_FALSE(fixture.view.isReadOnly()) << "the view takes typing again";
    fixture.view.document()->undo();
    EXPECT_EQ(fixture.view.toPlainText(), kBefore) << "one step";
}

} // namespace
