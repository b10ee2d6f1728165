/*
 * Checks percentEscapeURL against a table of texts and their escaped forms.
 */
#include "util/text/UrlEscaping.h"

#include "support/QStringPrinters.h"

#include <utility>

#include <QString>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

TEST(UrlEscaping, PercentEscapeKeepsWhatAURLMayHold)
{
    // Characters beyond ASCII are escaped byte by byte from their UTF-8 form, so é becomes %C3%A9.
    // Because '%' is kept, text that is already escaped is not escaped twice.
    const std::pair<QString, QString> cases[] = {
        { u"http://a.jp/b c?q=1&r=2#top"_s, u"http://a.jp/b%20c?q=1&r=2#top"_s },
        { u"http://a.jp/漢字"_s, u"http://a.jp/%E6%BC%A2%E5%AD%97"_s },
        { u"é"_s, u"%C3%A9"_s },
        { u"a\"<>\\^`{|}b"_s, u"a%22%3C%3E%5C%5E%60%7B%7C%7Db"_s },
        { u"tab\there"_s, u"tab%09here"_s },
        { u"100%[x]@y!$'()*+,;=-._~"_s, u"100%[x]@y!$'()*+,;=-._~"_s },
        { u"a%20b%"_s, u"a%20b%"_s }, // '%' stays, escaped or not
        { u"50%25 off"_s, u"50%25%20off"_s },
        { u""_s, u""_s },
    };
    for (const auto& [text, escaped] : cases)
        EXPECT_EQ(percentEscapeURL(text), escaped);
}
