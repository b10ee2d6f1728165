// The JMdict gloss-language chooser over the reader's settings: the model's answers, the boxes
// and what they write, and the window as the "jmdict" article link shows it again.

#include "dictmanager/gui/JMDictPrefs.h"

#include <QApplication>
#include <QCheckBox>
#include <QThread>

#include <gtest/gtest.h>

#include "documents/MyTextView.h"
#include "engine/names/GlossLanguages.h"
#include "gui/core/GuiTestSupport.h"
#include "gui/core/WindowGrab.h"
#include "support/EngineTestSupport.h"
#include "support/QStringPrinters.h"
#include "util/process/Defaults.h"

using namespace Qt::StringLiterals;

namespace {

// An unset "All active" counts as on, so any code passes, even "ge". Once it is off, the
// language's own setting decides, and unset languages differ: eng and fre answer true, por false.
// Codes must match whole: with rus on, "ru", "russ" and the empty code still answer false.
TEST(JMDictPrefs, IsValidLangAnswersFromTheSettings)
{
    struct Case {
        const char* what;
        std::vector<std::pair<QString, bool>> settings;
        std::vector<std::pair<std::string_view, bool>> answers;
    };
    const Case cases[] = {
        { "no settings", {},
            { { "eng", true }, { "ger", true }, { "por", true }, { "ge", true } } },
        { "All active off, ger off",
            { { u"JMDict-All active"_s, false }, { u"JMDict-ger"_s, false } },
            { { "ger", false }, { "eng", true }, { "por", false }, { "fre", true },
                { "ge", false }, { "germ", false } } },
        { "All active on overrides a language",
            { { u"JMDict-All active"_s, true }, { u"JMDict-rus"_s, false } },
            { { "rus", true }, { "por", true } } },
        { "All active off, rus on", { { u"JMDict-All active"_s, false }, { u"JMDict-rus"_s, true } },
            { { "rus", true }, { "ru", false }, { "russ", false }, { "", false } } },
    };
    for (const Case& c : cases) {
        // Built inside the loop so that the keys one case writes do not reach the next; the last
        // two cases store opposite values for rus.
        const PrivateSettings settings;
        // The pairs hold the key first, while the setter takes the value first.
        for (const auto& [key, value] : c.settings)
            defaultsSetBoolForKey(value, key);
        for (const auto& [code, expected] : c.answers)
            EXPECT_EQ(JMDictPrefs::isValidLang(code), expected) << c.what << ": " << code;
    }
}

TEST(JMDictPrefs, AWorkerThreadMakesNoWindow)
{
    const PrivateSettings settings;
    const auto windowsBefore = QApplication::topLevelWidgets().size();
    // A non-null marker that is never dereferenced: finding nullptr afterwards proves that the
    // worker stored it. The answer likewise starts as false, the opposite of what is expected.
    JMDictPrefs* fromWorker = reinterpret_cast<JMDictPrefs*>(1);
    bool answer = false;
    std::unique_ptr<QThread> worker(QThread::create([&] {
        fromWorker = JMDictPrefs::sharedInstance();
        answer = JMDictPrefs::isValidLang("ger");
    }));
    worker->start();
    // The lambda writes to locals by reference, so they are read only after the thread has ended.
    // The wait is bounded at 10 s.
    ASSERT_TRUE(worker->wait(10000));
    EXPECT_EQ(fromWorker, nullptr);
    EXPECT_TRUE(answer);
    EXPECT_EQ(QApplication::topLevelWidgets().size(), windowsBefore);
}

TEST(JMDictPrefs, BoxesWriteTheSettingsAndAllActiveKeepsTheirStates)
{
    const PrivateSettings settings;
    // Stored before the chooser is built, because the boxes take their first state from the
    // settings. Index 2 is ger, hence the one unchecked box; "All active" is unset, so its button
    // starts on and disables them all.
    defaultsSetBoolForKey(false, u"JMDict-ger"_s);
    JMDictPrefs chooser;
    EXPECT_EQ(chooser.windowTitle(), u"JMDict Langiage Selector"_s);
    EXPECT_EQ(JMDictPrefs::languageTitle(2), u"ger (113933 entries)"_s);
    EXPECT_EQ(chooser.languageBox(8)->text(), u"swe (14613 entries)"_s);
    ASSERT_TRUE(chooser.allButton()->isChecked());
    for (int index = 0; index < JMDictPrefs::kLanguageCount; ++index) {
        EXPECT_FALSE(chooser.languageBox(index)->isEnabled()) << index;
        EXPECT_EQ(chooser.languageBox(index)->isChecked(), index != 2) << index;
    }

    int changes = 0;
    QObject::connect(&chooser, &JMDictPrefs::languagesChanged, [&changes] { ++changes; });
    chooser.allButton()->click();
    // Comparing the stored object checks that a bool was really written, where a bool getter could
    // hide a missing key behind a default.
    EXPECT_EQ(defaultsObjectForKey(u"JMDict-All active"_s), QVariant(false));
    for (int index = 0; index < JMDictPrefs::kLanguageCount; ++index) {
        EXPECT_TRUE(chooser.languageBox(index)->isEnabled()) << index;
        EXPECT_EQ(chooser.languageBox(index)->isChecked(), index != 2) << index;
    }
    EXPECT_FALSE(isValidLang("ger"));
    chooser.languageBox(2)->click();
    EXPECT_EQ(defaultsObjectForKey(u"JMDict-ger"_s), QVariant(true));
    EXPECT_TRUE(isValidLang("ger"));
    // Index 5 is rus, checked so far by default, so this click turns it off. It is the third
    // change after "All active" and ger, which gives the count of 3 below.
    chooser.languageBox(5)->click();
    EXPECT_FALSE(isValidLang("rus"));
    EXPECT_EQ(changes, 3);

    // On again: the boxes are disabled with their states kept.
    chooser.allButton()->click();
    // The rus box is still unchecked, yet the language is valid again: "All active" overrides the
    // single settings without rewriting them.
    EXPECT_TRUE(isValidLang("rus"));
    EXPECT_FALSE(chooser.languageBox(5)->isEnabled());
    EXPECT_FALSE(chooser.languageBox(5)->isChecked());
    EXPECT_TRUE(chooser.languageBox(2)->isChecked());
}

TEST(JMDictPrefs, TheJmdictLinkShowsTheSameStatesAfterClosing)
{
    const PrivateSettings settings;
    // The hook is static and outlives the view, so it is reset below, once the second link click
    // has used it.
    MyTextView::setJMdictChooser([] { JMDictPrefs::setup(); });
    MyTextView view;
    view.clickedOnLink(u"x-dict:/jmdict"_s, 0);
    JMDictPrefs* chooser = JMDictPrefs::sharedInstance();
    ASSERT_NE(chooser, nullptr);
    ASSERT_TRUE(waitUntil([chooser] { return chooser->isVisible(); }));
    // Switching off "All active" and two boxes gives a mixed state, so a window that came back
    // with default states would fail the comparison.
    chooser->allButton()->setChecked(false);
    chooser->languageBox(0)->setChecked(false);
    chooser->languageBox(7)->setChecked(false);
    grabWhenAsked(*chooser, u"jmdict-chooser"_s);
    std::vector<bool> before;
    for (int index = 0; index < JMDictPrefs::kLanguageCount; ++index)
        before.push_back(chooser->languageBox(index)->isChecked());

    ASSERT_TRUE(chooser->close());
    EXPECT_FALSE(chooser->isVisible());
    view.clickedOnLink(u"x-dict:/jmdict"_s, 0);
    MyTextView::setJMdictChooser({});
    // Closing only hides the chooser: the second click must bring back the same object, which also
    // keeps the pointer taken earlier usable.
    EXPECT_EQ(JMDictPrefs::sharedInstance(), chooser);
    ASSERT_TRUE(waitUntil([chooser] { return chooser->isVisible(); }));
    EXPECT_FALSE(chooser->allButton()->isChecked());
    for (int index = 0; index < JMDictPrefs::kLanguageCount; ++index) {
        EXPECT_EQ(chooser->languageBox(index)->isChecked(), before[index]) << index;
        EXPECT_TRUE(chooser->languageBox(index)->isEnabled()) << index;
    }
    chooser->close();
}

} // namespace
