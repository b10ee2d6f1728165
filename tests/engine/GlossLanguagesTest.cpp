/*
 * Checks which gloss languages are shown, from defaults stored under JMDict keys, where the
 * all-active setting overrides the choices for single languages.
 */
#include "engine/names/GlossLanguages.h"

#include "util/LogTestEnvironment.h"
#include "util/process/Defaults.h"

#include <gtest/gtest.h>

TEST(GlossLanguages, AbsentSettingsShowEveryLanguage)
{
    LogTestEnvironment environment(false);
    for (const char* language : { "eng", "ger", "rus", "epo" })
        EXPECT_TRUE(isValidLang(language)) << language;
}

TEST(GlossLanguages, ChoicesApplyWhileAllActiveIsOff)
{
    LogTestEnvironment environment(false);
    // Has to be stored as off: when absent it counts as on, and the choices below would change
    // nothing.
    defaultsSetObjectForKey(false, "JMDict-All active");
    defaultsSetObjectForKey(false, "JMDict-ger");
    defaultsSetObjectForKey(true, "JMDict-rus");
    const struct {
        const char* language;
        bool shown;
    } cases[] = {
        { "eng", true }, // always
        { "ger", false },
        { "rus", true },
        { "fre", true }, // absent: on
        { "epo", false }, // not in the chooser's list
        { "", false },
    };
    for (const auto& c : cases)
        EXPECT_EQ(isValidLang(c.language), c.shown) << c.language;

    // ger is still stored as off and epo is still unlisted, so this switch alone makes both shown.
    defaultsSetObjectForKey(true, "JMDict-All active");
    EXPECT_TRUE(isValidLang("ger"));
    EXPECT_TRUE(isValidLang("epo"));
}
