// The developer views' shared settings as the recogniser window reads them.

#include "handwriting/imaging/DeveloperSettings.h"
#include "util/process/Defaults.h"

#include <gtest/gtest.h>

namespace {

// A test that stores another key has to add it here, or its value outlives the test in the user's
// settings.
const QStringList kKeys = { "HWDraw", "ShowEndings", "Zhangsuen", "FontNum", "kvgMargin" };

// Stored settings and gDeveloperSettings both outlive a test. Keys are cleared before each test as
// well as after, so values left by an earlier run cannot decide a result.
class DeveloperSettingsTest : public ::testing::Test {
protected:
    void SetUp() override { clearKeys(); }
    void TearDown() override
    {
        clearKeys();
        gDeveloperSettings = DeveloperViewSettings();
    }
    static void clearKeys()
    {
        QSettings settings = userSettings();
        for (const QString& key : kKeys)
            settings.remove(key);
    }
    static void store(const QString& key, const QVariant& value)
    {
        // The settings object is local, so it is destroyed, and its change handed on, before a
        // test loads the values through another one.
        QSettings settings = userSettings();
        settings.setValue(key, value);
    }
};

TEST_F(DeveloperSettingsTest, InitialValuesServeViewsWithoutTheRecogniserWindow)
{
    const DeveloperViewSettings initial;
    EXPECT_TRUE(initial.hwDraw);
    EXPECT_FALSE(initial.showEndings);
    EXPECT_FALSE(initial.zhangSuen);
    EXPECT_EQ(initial.fontNumber, 0);
    EXPECT_EQ(initial.kvgMargin, 60);
}

TEST_F(DeveloperSettingsTest, UnsetKeysTurnHwDrawOffAndTheMarginToItsLowerBound)
{
    // Loading does not fall back to the initial values above: with no key stored, hwDraw turns
    // from true to false and the margin goes to 10, not 60.
    loadDeveloperViewSettings();
    EXPECT_FALSE(gDeveloperSettings.hwDraw);
    EXPECT_EQ(gDeveloperSettings.kvgMargin, 10);
    EXPECT_EQ(gDeveloperSettings.fontNumber, 0);
}

TEST_F(DeveloperSettingsTest, StoredValuesAreLimited)
{
    const struct {
        int margin;
        int font;
        int expectedMargin;
        int expectedFont;
    } cases[] = { { 200, 6, 100, 2 }, { 5, 3, 10, 3 }, { 45, -1, 45, 3 } };
    for (const auto& c : cases) {
        store("kvgMargin", c.margin);
        store("FontNum", c.font);
        store("HWDraw", true);
        loadDeveloperViewSettings();
        EXPECT_EQ(gDeveloperSettings.kvgMargin, c.expectedMargin) << c.margin;
        EXPECT_EQ(gDeveloperSettings.fontNumber, c.expectedFont) << c.font;
        EXPECT_TRUE(gDeveloperSettings.hwDraw);
    }
}

TEST_F(DeveloperSettingsTest, FontNumbersWrapToFourFontsWithTheirDatabaseSuffixes)
{
    // The lookup wraps its argument itself, so callers may pass any number: 6 picks font 2 and 7
    // picks font 3.
    EXPECT_STREQ(developerFont(0).databaseSuffix, "Kaku GP");
    EXPECT_STREQ(developerFont(6).databaseSuffix, "Maru");
    EXPECT_EQ(developerFont(6).weight, 500);
    EXPECT_EQ(developerFont(7).family, QStringLiteral("Noto Serif CJK JP"));
}

TEST_F(DeveloperSettingsTest, SegmentDatabaseHoldsAnEmptySetPerKanjiAndUnsetOutputsDropWrites)
{
    EXPECT_EQ(kanjiSegmentDB().count, kSegmentDbKanjiCount);
    EXPECT_EQ(kanjiSegmentDB().sets.size(), size_t(kSegmentDbKanjiCount));
    // No receiver is set yet, and calling an empty std::function directly would throw; the helper
    // has to skip it.
    writeDeveloperOutput(gDeveloperOutputs.info, QStringLiteral("nobody listens"));
    QString seen;
    gDeveloperOutputs.info = [&](const QString& text) { seen = text; };
    writeDeveloperOutput(gDeveloperOutputs.info, QStringLiteral("log"));
    // The receiver refers to the local variable seen and the outputs are global, so it must be
    // removed before the test ends. TearDown does not reset it.
    gDeveloperOutputs.info = nullptr;
    EXPECT_EQ(seen, QStringLiteral("log"));
}

} // namespace
