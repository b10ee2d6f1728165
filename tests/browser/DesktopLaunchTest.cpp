/*
 * Checks how the Exec line of a desktop entry and a web address become an argument list, with the
 * address as one whole argument.
 */
#include <gtest/gtest.h>

#include "browser/DesktopLaunch.h"
#include "support/QStringPrinters.h"

using namespace Qt::StringLiterals;

namespace {

TEST(DesktopLaunchTest, TheAddressIsOneArgumentOfTheEntrysCommand)
{
    const QUrl address(u"https://a.jp/?q=1&r=$(id)"_s);
    const QString url = address.toString(QUrl::FullyEncoded);
    // Without a usable field code the address goes last; %i, %k and %F leave no argument of their
    // own, and %% becomes a single percent sign. An unclosed quote or a blank command gives no
    // list at all, so there is nothing to start.
    const struct {
        QString exec;
        std::optional<QStringList> arguments;
    } cases[] = {
        { u"firefox %u"_s, QStringList { u"firefox"_s, url } },
        { u"chromium --new-window %U"_s, QStringList { u"chromium"_s, u"--new-window"_s, url } },
        { u"\"/opt/My Web/web\""_s, QStringList { u"/opt/My Web/web"_s, url } },
        { u"web %i --class=x %k %F"_s, QStringList { u"web"_s, u"--class=x"_s, url } },
        { u"web --url=%u 100%%"_s, QStringList { u"web"_s, u"--url="_s + url, u"100%"_s } },
        // Inside quotes nothing is expanded: no shell ever sees the address.
        { u"sh -c \"web %u\""_s, QStringList { u"sh"_s, u"-c"_s, u"web %u"_s, url } },
        { u"\"a \\\"b\\\"\" %u"_s, QStringList { u"a \"b\""_s, url } },
        { u"\"open"_s, std::nullopt },
        { u"   "_s, std::nullopt },
    };
    for (const auto& [exec, arguments] : cases)
        EXPECT_EQ(execArguments(exec, address), arguments) << exec.toStdString();
}

} // namespace
