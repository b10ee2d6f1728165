#pragma once

// Texts of a user's own files, from one line to many: Japanese with a few bytes that read in no
// encoding, which must read in the Japanese encoding of the rest, each such byte a U+FFFD; and
// Russian in the Cyrillic code pages, which must read as Cyrillic. One table for every reader of
// such files (documents, word lists) and for the rule beneath them.

#include <vector>

#include <QByteArray>
#include <QString>
#include <QStringList>

#include "japanese/TextConverter.h"
#include "japanese/UserTextEncoding.h"

namespace yomira::test {

struct UserTextCase {
    const char* name;
    QByteArray bytes;
    // The encoding the bytes were written in. Japanese text must read in it; Cyrillic text in
    // a Cyrillic code page, which Auto detect may tell apart from the others or not.
    CFStringEncoding encoding;
    bool japanese;
    // Its lines as read in that encoding: a U+FFFD for each bad byte.
    QStringList lines;
};

// Whether the encoding is a Cyrillic code page.
inline bool isCyrillicCodePage(CFStringEncoding encoding)
{
    return encoding == Encoding::WindowsCyrillic || encoding == Encoding::MacCyrillic
        || encoding == Encoding::KOI8R;
}

namespace userText {

inline QByteArray in(CFStringEncoding encoding, const QString& text)
{
    return encodeUserText(text, encoding).value_or("(cannot be written)");
}

inline QString repeatedLines(const QStringList& lines, int count)
{
    QString text;
    for (int i = 0; i < count; ++i)
        text += lines[i % lines.size()] + u'\n';
    return text;
}

} // namespace userText

inline const std::vector<UserTextCase>& userTextCases()
{
    using namespace userText;
    const auto cp932 = [](const QString& text) { return in(Encoding::DOSJapanese, text); };
    static const QString many = repeatedLines(
        { QStringLiteral("日本語の文書です。漢字とカタカナ。"),
            QStringLiteral("髙橋さんと山﨑さんが来た。"), QStringLiteral("猫\tねこ\tcat") },
        40);
    static const QString russian
        = repeatedLines({ QStringLiteral("Я люблю читать книги по вечерам."),
                            QStringLiteral("Съешь же ещё этих мягких французских булок."),
                            QStringLiteral("собака\tdog") },
            40);
    static const std::vector<UserTextCase> cases {
        { "one-line.txt", "\x82\xFF" + cp932(QStringLiteral("壊れた行です。")),
            Encoding::DOSJapanese, true, { QStringLiteral("\uFFFD\uFFFD壊れた行です。") } },
        { "two-lines.txt",
            cp932(QStringLiteral("子供が遊んでいる。\r\n")) + "\x82\xFF"
                + cp932(QStringLiteral("壊れた行です。\r\n")),
            Encoding::DOSJapanese, true,
            { QStringLiteral("子供が遊んでいる。"),
                QStringLiteral("\uFFFD\uFFFD壊れた行です。") } },
        { "three-lines.txt",
            cp932(QStringLiteral("子供が遊んでいる。\r\n")) + "\x82\xFF"
                + cp932(QStringLiteral("壊れた行です。\r\n最後の行。\r\n")),
            Encoding::DOSJapanese, true,
            { QStringLiteral("子供が遊んでいる。"), QStringLiteral("\uFFFD\uFFFD壊れた行です。"),
                QStringLiteral("最後の行。") } },
        { "list-two-lines.txt",
            cp932(QStringLiteral("髙橋\tたかはし\n")) + "\x82\xFF"
                + cp932(QStringLiteral("山﨑\tやまさき\n")),
            Encoding::DOSJapanese, true,
            { QStringLiteral("髙橋\tたかはし"), QStringLiteral("\uFFFD\uFFFD山﨑\tやまさき") } },
        { "list-three-lines.txt",
            cp932(QStringLiteral("猫\tねこ\n")) + "\x82\xFF\tbad\n"
                + cp932(QStringLiteral("犬\tいぬ\n")),
            Encoding::DOSJapanese, true,
            { QStringLiteral("猫\tねこ"), QStringLiteral("\uFFFD\uFFFD\tbad"),
                QStringLiteral("犬\tいぬ") } },
        // A character cut off before a line end, and a bad pair, among many lines.
        { "many-lines.txt",
            cp932(many.first(200)) + "\x82\n" + cp932(many.sliced(200, 300)) + "\x82\xFF"
                + cp932(many.sliced(500)),
            Encoding::DOSJapanese, true,
            (many.first(200) + QStringLiteral("\uFFFD\n") + many.sliced(200, 300)
                + QStringLiteral("\uFFFD\uFFFD") + many.sliced(500))
                .split(u'\n', Qt::SkipEmptyParts) },
        { "euc-jp.txt",
            in(Encoding::EUCJP, QStringLiteral("日本語の文です。\n")) + "\xFF"
                + in(Encoding::EUCJP, QStringLiteral("もう一行。\n")),
            Encoding::EUCJP, true,
            { QStringLiteral("日本語の文です。"), QStringLiteral("\uFFFDもう一行。") } },
        { "utf-8.txt", QByteArray("日本語の文です。\n\xE6\x97もう一行。\n"), Encoding::UTF8, true,
            { QStringLiteral("日本語の文です。"), QStringLiteral("\uFFFD\uFFFDもう一行。") } },
        { "cp1251-one-line.txt",
            in(Encoding::WindowsCyrillic, QStringLiteral("Съешь же ещё этих мягких булок.")),
            Encoding::WindowsCyrillic, false,
            { QStringLiteral("Съешь же ещё этих мягких булок.") } },
        { "cp1251-list.txt",
            in(Encoding::WindowsCyrillic, QStringLiteral("собака\tdog\nкошка\tcat\nптица\tbird\n")),
            Encoding::WindowsCyrillic, false,
            { QStringLiteral("собака\tdog"), QStringLiteral("кошка\tcat"),
                QStringLiteral("птица\tbird") } },
        { "cp1251-many.txt", in(Encoding::WindowsCyrillic, russian), Encoding::WindowsCyrillic,
            false, russian.split(u'\n', Qt::SkipEmptyParts) },
        { "mac-cyrillic-two-lines.txt",
            in(Encoding::MacCyrillic,
                QStringLiteral("Я люблю читать книги.\nМосква — столица России.\n")),
            Encoding::MacCyrillic, false,
            { QStringLiteral("Я люблю читать книги."),
                QStringLiteral("Москва — столица России.") } },
        { "mac-cyrillic-many.txt", in(Encoding::MacCyrillic, russian), Encoding::MacCyrillic, false,
            russian.split(u'\n', Qt::SkipEmptyParts) },
        { "koi8-r-one-line.txt", in(Encoding::KOI8R, QStringLiteral("Я люблю читать книги.")),
            Encoding::KOI8R, false, { QStringLiteral("Я люблю читать книги.") } },
        { "koi8-r-many.txt", in(Encoding::KOI8R, russian), Encoding::KOI8R, false,
            russian.split(u'\n', Qt::SkipEmptyParts) },
    };
    return cases;
}

} // namespace yomira::test
