/*
 * Tests how the choice between starting with and without GL is made from the stored preference and
 * the variable QT_XCB_GL_INTEGRATION. The first test hands both values straight to
 * chooseWebGraphicsStart, the second stores them and lets webGraphicsStartForThisProcess read
 * them. The last one plays through a start: the switch is set in the environment and
 * restoreWebGraphicsEnvironment takes it back.
 */
#include "app/WebGraphics.h"

#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "gui/core/GuiTestSupport.h"
#include "support/TestSupport.h"
#include "util/process/Defaults.h"

namespace {

struct StartCase {
    const char* what;
    bool useGraphicsCard;
    const char* xcbGlIntegration; // null: unset
    bool withGl;
    // True only when the program has to set the switch itself. If the user already set it to
    // "none", GL is off as well, but this stays false.
    bool turnOffXcbGl;
};

const StartCase kStartCases[] = {
    { "on, nothing in the environment: as always", true, nullptr, true, false },
    { "on, the user turned GL off: the user's switch wins, no GL", true, "none", false, false },
    { "on, the user chose GLX", true, "xcb_glx", true, false },
    { "off, nothing in the environment: no GL", false, nullptr, false, true },
    { "off, an empty variable counts as unset", false, "", false, true },
    { "off, the user already turned GL off", false, "none", false, false },
    { "off, the user chose EGL: the user's choice wins", false, "xcb_egl", true, false },
};

TEST(WebGraphics, TheStartFollowsThePreferenceUnlessTheUserSetTheSwitch)
{
    for (const StartCase& c : kStartCases) {
        SCOPED_TRACE(c.what);
        // A null pointer becomes an empty QByteArray, so an unset variable and an empty one both
        // arrive as empty and lead to the same start.
        const WebGraphicsStart start = chooseWebGraphicsStart(
            c.useGraphicsCard, c.xcbGlIntegration ? QByteArray(c.xcbGlIntegration) : QByteArray());
        EXPECT_EQ(start.withGl, c.withGl);
        EXPECT_EQ(start.turnOffXcbGl, c.turnOffXcbGl);
    }
}

// The stored preference and the process's environment are what the start reads; a fresh
// settings file starts without GL.
TEST(WebGraphics, TheProcessReadsTheStoredPreferenceAndTheEnvironment)
{
    const PrivateSettings settings;
    const struct {
        // Without a value nothing is stored, which is not the same as a stored false, although
        // both start without GL.
        std::optional<bool> stored;
        std::optional<std::string> environment;
        bool turnOffXcbGl;
        bool withGl;
    } cases[] = {
        { std::nullopt, std::nullopt, true, false },
        { false, std::nullopt, true, false },
        { true, std::nullopt, false, true },
        { std::nullopt, "xcb_glx", false, true },
        { true, "none", false, false },
    };
    const QString key = QString::fromLatin1(kUseGraphicsCardKey);
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "stored " << (c.stored ? int(*c.stored) : -1)
                                        << ", environment " << c.environment.value_or("unset"));
        // An invalid QVariant stands for no stored value. It has to be written too, because the
        // fourth case would otherwise still see the true stored by the third.
        ASSERT_TRUE(storeDefault(key, c.stored ? QVariant(*c.stored) : QVariant(), true));
        const yomira::test::ScopedEnvironmentVariable variable(
            "QT_XCB_GL_INTEGRATION", c.environment);
        const WebGraphicsStart start = webGraphicsStartForThisProcess();
        EXPECT_EQ(start.turnOffXcbGl, c.turnOffXcbGl);
        EXPECT_EQ(start.withGl, c.withGl);
    }
}

// The switch is the platform's alone: programs started later see the user's environment.
TEST(WebGraphics, TheSwitchSetForTheStartIsTakenBackAfterIt)
{
    const yomira::test::ScopedEnvironmentVariable variable("QT_XCB_GL_INTEGRATION", std::nullopt);
    const WebGraphicsStart start = chooseWebGraphicsStart(false, qgetenv("QT_XCB_GL_INTEGRATION"));
    ASSERT_TRUE(start.turnOffXcbGl);
    // Does by hand what a start with turnOffXcbGl set calls for.
    qputenv("QT_XCB_GL_INTEGRATION", "none");
    restoreWebGraphicsEnvironment(start);
    EXPECT_FALSE(qEnvironmentVariableIsSet("QT_XCB_GL_INTEGRATION"));

    // Here the value is the user's own. The start leaves turnOffXcbGl false, so the restore must
    // not touch the variable.
    qputenv("QT_XCB_GL_INTEGRATION", "xcb_egl");
    restoreWebGraphicsEnvironment(chooseWebGraphicsStart(false, "xcb_egl"));
    EXPECT_EQ(qgetenv("QT_XCB_GL_INTEGRATION"), "xcb_egl");
}

} // namespace
