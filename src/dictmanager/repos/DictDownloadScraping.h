#pragma once

// The rules that take the download links of dictionary archives out of repository listing
// pages. They work on the page's raw bytes with bounded copies (rows 2047 bytes, links and
// titles 1023, cells 255 or 499) and tolerate any markup: a row that does not scrape is
// skipped. A link comes back as its absolute http(s) address with the annotation
// "#<source>=<target>=<size>" (engine language numbers, -1 for none; the listing's size text
// without blanks), which the listing page reads back.
//
//   ListingRules rules { .edictHosts = { "ftp.edrdg.org" } };
//   scrapeArchiveLinks(page, QUrl("https://ftp.edrdg.org/pub/Nihongo/00INDEX.html"),
//       { "tar.bz2" }, rules)
//   // -> { "https://ftp.edrdg.org/pub/Nihongo/edict.gz#1=0=1234567", ... }

#include <cstdint>
#include <optional>
#include <utility>

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>

// One line of the language table: a dictionary name and its last two fields, the
// abbreviations of its languages (fewer than three fields leave them empty).
struct XdxfLanguageLine {
    QByteArray name;
    QList<QByteArray> fields;
};
using XdxfLanguageTable = QList<XdxfLanguageLine>;

// What decides how a page is read: the hosts of the EDICT archive (its index rules), the
// address of the mirror's release listing (pages below it have their own size cells), and the
// language table.
struct ListingRules {
    QStringList edictHosts;
    QString releaseListing;
    XdxfLanguageTable languages;
};

// The position of the mark at or after from, ignoring ASCII case; -1 when missing.
qsizetype findIgnoringCase(QByteArrayView text, QByteArrayView mark, qsizetype from = 0);

// The text between the start mark (at or after from) and the end mark after it, ignoring case,
// cut to maxBytes; with the position of the end mark. None when either mark is missing.
struct TextBetween {
    QByteArray text;
    qsizetype endMark = -1;
};
std::optional<TextBetween> textBetween(QByteArrayView text, QByteArrayView startMark,
    QByteArrayView endMark, qsizetype maxBytes, qsizetype from = 0);

// Two dictionary file names name the same dictionary: each reduced to its last path component
// without collection prefixes and version or archive suffix, they agree over the length of the
// shorter one, ASCII delimiters counting as equal. A missing name matches anything.
// ("stardict-freedict-eng-rus-2.4.2.tar.bz2", "freedict-eng-rus-2.4.1.tar.bz2") -> true
bool dictLinkNamesMatch(QByteArrayView first, QByteArrayView second);
bool linkListContainsName(const QStringList& links, const QString& name);

// The number read from "(N bytes)" within 50 bytes after from; 0 when there is none.
int64_t sizeInParentheses(QByteArrayView text, qsizetype from);

// The language pair of an EDICT archive file name: warodai Japanese-Russian, wadoku
// Japanese-German, handedict and cedict Chinese-German, eiji English-Japanese, waei and the
// other EDICT-family names Japanese-English; none for any other name.
std::optional<std::pair<int, int>> edictArchiveLanguages(const QString& name);

// The language table from its text: lines ended by CR (LF tolerated), fields split at '#'
// or '='.
XdxfLanguageTable parseXdxfLanguageTable(QByteArrayView text);
// The table of the program's resource "xdxf.txt"; empty when it is missing.
XdxfLanguageTable loadXdxfLanguageTable();

// The kept links of the EDICT archive's index page: ".gz" files of the EDICT family.
QStringList scrapeEdictIndexLinks(QByteArrayView page, const QUrl& pageUrl);
// The links of the page's table rows whose file names end with one of the endings; a page
// from an EDICT archive host goes to scrapeEdictIndexLinks.
QStringList scrapeArchiveLinks(QByteArrayView page, const QUrl& pageUrl, const QStringList& endings,
    const ListingRules& rules);
