#pragma once

// Texts of a user's own files, from one word to many lines: Japanese with a few bytes that read
// in no encoding, which must read in the Japanese encoding of the rest, each such byte a U+FFFD,
// half-width katakana among it or not;
// and Russian in the Cyrillic code pages, lower case, capitalised and in capitals, which must
// read as its own letters, though its bytes read in a Japanese encoding too. One table for every
// reader of such files (documents, word lists, user-dictionary imports) and for the rule beneath
// them.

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
    // a Cyrillic code page that reads its letters (lower-case Windows and Mac Cyrillic are the
    // same bytes but for я and ё).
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
    const auto euc = [](const QString& text) { return in(Encoding::EUCJP, text); };
    static const QByteArray halfWidthLines = cp932(QStringLiteral("日本語の文章です。\r\n"
                                                                  "ﾊﾝｶｸｶﾀｶﾅﾃﾞｽ\r\n悪い"))
        + "\x81\x7F" + cp932(QStringLiteral("文字です。\r\n最後の行です。\r\n"));
    static const QString halfWidthMany = repeatedLines(
        { QStringLiteral("ﾃﾞｰﾀﾍﾞｰｽの設定"), QStringLiteral("本文は全角で書きます。"),
            QStringLiteral("ﾈｺ\t猫\tcat"), QStringLiteral("ｱｲｳｴｵ ｶｷｸｹｺ") },
        40);
    static const QString russian
        = repeatedLines({ QStringLiteral("Я люблю читать книги по вечерам."),
                            QStringLiteral("Съешь же ещё этих мягких французских булок."),
                            QStringLiteral("собака\tdog") },
            40);
    // Lower case alone: KOI8-R's small letters are Shift-JIS's half-width katakana.
    static const QString russianLowerCase
        = repeatedLines({ QStringLiteral("съешь же ещё этих мягких французских булок, да выпей чаю."),
                            QStringLiteral("в чащах юга жил бы цитрус? да, но фальшивый экземпляр!"),
                            QStringLiteral("кошка\tcat") },
            40);
    const auto russianIn = [](CFStringEncoding encoding, const char* name, const QString& text) {
        return UserTextCase { name, in(encoding, text), encoding, false,
            text.split(u'\n', Qt::SkipEmptyParts) };
    };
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
        // Half-width katakana among everyday Japanese, in lines and words of their own, with a
        // bad pair and without: Cyrillic read as Shift-JIS is half-width katakana too.
        { "halfwidth-lines.txt", halfWidthLines, Encoding::DOSJapanese, true,
            { QStringLiteral("日本語の文章です。"), QStringLiteral("ﾊﾝｶｸｶﾀｶﾅﾃﾞｽ"),
                QStringLiteral("悪い\uFFFD\x7F文字です。"), QStringLiteral("最後の行です。") } },
        { "halfwidth-lines-read-whole.txt", QByteArray(halfWidthLines).replace("\x81\x7F", ""),
            Encoding::DOSJapanese, true,
            { QStringLiteral("日本語の文章です。"), QStringLiteral("ﾊﾝｶｸｶﾀｶﾅﾃﾞｽ"),
                QStringLiteral("悪い文字です。"), QStringLiteral("最後の行です。") } },
        { "halfwidth-one-line.txt", "\x81\x7F" + cp932(QStringLiteral("ﾃﾞｰﾀを保存しました。")),
            Encoding::DOSJapanese, true, { QStringLiteral("\uFFFD\x7Fﾃﾞｰﾀを保存しました。") } },
        { "halfwidth-list.txt",
            cp932(QStringLiteral("猫\tﾈｺ\n犬\tｲﾇ\n")) + "\x82\xFF"
                + cp932(QStringLiteral("鳥\tﾄﾘ\n")),
            Encoding::DOSJapanese, true,
            { QStringLiteral("猫\tﾈｺ"), QStringLiteral("犬\tｲﾇ"),
                QStringLiteral("\uFFFD\uFFFD鳥\tﾄﾘ") } },
        { "halfwidth-many-lines.txt",
            cp932(halfWidthMany.first(300)) + "\x81\x7F" + cp932(halfWidthMany.sliced(300)),
            Encoding::DOSJapanese, true,
            (halfWidthMany.first(300) + QStringLiteral("\uFFFD\x7F") + halfWidthMany.sliced(300))
                .split(u'\n', Qt::SkipEmptyParts) },
        // Kanji alone in EUC-JP with a bad pair, which Shift-JIS reads whole as half-width
        // katakana and signs in no word's order (ﾇｭ, ｸ､｡).
        { "euc-jp-kanji-list.txt",
            euc(QStringLiteral("猫\tcat\n犬")) + "\xA1 " + euc(QStringLiteral("\tdog\n")),
            Encoding::EUCJP, true,
            { QStringLiteral("猫\tcat"), QStringLiteral("犬\uFFFD \tdog") } },
        { "euc-jp-halfwidth-list.txt",
            euc(QStringLiteral("猫\tﾈｺ\n")) + "\xFF" + euc(QStringLiteral("犬\tｲﾇ\n")),
            Encoding::EUCJP, true, { QStringLiteral("猫\tﾈｺ"), QStringLiteral("\uFFFD犬\tｲﾇ") } },
        { "euc-jp-halfwidth-many-lines.txt", euc(halfWidthMany), Encoding::EUCJP, true,
            halfWidthMany.split(u'\n', Qt::SkipEmptyParts) },
        russianIn(Encoding::WindowsCyrillic, "cp1251-one-line.txt",
            QStringLiteral("Съешь же ещё этих мягких булок.")),
        russianIn(Encoding::WindowsCyrillic, "cp1251-list.txt",
            QStringLiteral("собака\tdog\nкошка\tcat\nптица\tbird\n")),
        russianIn(Encoding::WindowsCyrillic, "cp1251-many.txt", russian),
        russianIn(Encoding::MacCyrillic, "mac-cyrillic-two-lines.txt",
            QStringLiteral("Я люблю читать книги.\nМосква — столица России.\n")),
        russianIn(Encoding::MacCyrillic, "mac-cyrillic-many.txt", russian),
        russianIn(Encoding::KOI8R, "koi8-r-one-line.txt", QStringLiteral("Я люблю читать книги.")),
        russianIn(Encoding::KOI8R, "koi8-r-many.txt", russian),
        // A word that reads as three kanji in EUC-JP, and capitals that read as half-width
        // katakana in Shift-JIS.
        russianIn(Encoding::WindowsCyrillic, "cp1251-word.txt", QStringLiteral("Москва")),
        russianIn(Encoding::WindowsCyrillic, "cp1251-capitals.txt",
            QStringLiteral("ПРИВЕТ, МИР!\nДОБРЫЙ ДЕНЬ.\n")),
        russianIn(Encoding::MacCyrillic, "mac-cyrillic-word.txt", QStringLiteral("Москва")),
        russianIn(Encoding::MacCyrillic, "mac-cyrillic-capitals.txt",
            QStringLiteral("МОСКВА — СТОЛИЦА РОССИИ.\n")),
        russianIn(Encoding::KOI8R, "koi8-r-word.txt", QStringLiteral("привет")),
        russianIn(Encoding::KOI8R, "koi8-r-line.txt", QStringLiteral("привет мир")),
        russianIn(Encoding::KOI8R, "koi8-r-lower-case-many.txt", russianLowerCase),
        russianIn(Encoding::KOI8R, "koi8-r-capitals.txt",
            QStringLiteral("ПРИВЕТ, МИР!\nДОБРЫЙ ДЕНЬ.\n")),
        russianIn(Encoding::KOI8R, "koi8-r-capitalised-word.txt", QStringLiteral("Москва")),
    };
    return cases;
}

} // namespace yomira::test
