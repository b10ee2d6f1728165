/*
 * Searches a dictionary and turns the styled output into one text document. buildArticle first
 * tries the kanji path when the order asks for it, and falls back to the row path when that gives
 * nothing. The row path appends in a fixed order at the end of the article: header, title line,
 * converted entries, then the colouring for the dictionary's kind, which works on text already in
 * place. The search writes into a CStyleTextHandler, and StyleConverter makes the document
 * fragment from it.
 */
#include "mainwindow/ArticleBuild.h"

#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>

#include "engine/prefs/KanjiIndexService.h"
#include "engine/styled/StyleTextHandler.h"
#include "engine/dict/ZDict.h"
#include "kanji/KanjiDict.h"
#include "kanji/KanjiTables.h"
#include "mainwindow/ArticleFormat.h"
#include "mainwindow/EijiroFormat.h"
#include "gui/core/AttributedTextDocument.h"
#include "gui/core/StyleAttributes.h"
#include "util/text/UniChars.h"

namespace {

constexpr int kKanjiPoints = 32;

} // namespace

// Each kanji is written into a handler of its own and joins the whole document only once its entry
// was found. A kanji that occurs twice in the text gets its entry twice.
std::unique_ptr<QTextDocument> kanjiEntriesDocument(
    TKanjiDict& kanjiDict, const QString& text, const StyleConverter::Context& conversion)
{
    auto whole = std::make_unique<QTextDocument>();
    QTextCursor end(whole.get());
    bool shown = false;
    for (const QChar character : text) {
        if (!containsKanji(QString(character)))
            continue;
        const int32_t kanji = kanjiIndexOfString(QString(character));
        CStyleTextHandler entry(kWholeEntryBytes, kArticleStyleRuns);
        TextStyle large = entry.GetStyle(2);
        large.size = kKanjiPoints;
        // The heading is UTF-8: read with the style's own Shift-JIS font, 水 came out as "豌ｴ".
        large.font = kFontCodeUTF8;
        const QByteArray heading = (QString(character) + u'\r').toUtf8();
        entry.AddText(heading.constData(), heading.size(), large);
        // A negative result discards the handler together with the heading already in it, so no
        // heading stands without an entry.
        if (kanjiDict.AppendFullEntry(kanji, entry) < 0)
            continue;
        const std::unique_ptr<QTextDocument> converted
            = StyleConverter::convertScrap(conversion, entry);
        end.movePosition(QTextCursor::End);
        end.insertFragment(QTextDocumentFragment(converted.get()));
        end.movePosition(QTextCursor::End);
        end.insertText(QStringLiteral("\n\n"));
        shown = true;
    }
    return shown ? std::move(whole) : nullptr;
}

RowEntries searchRowEntries(
    CZDict& dict, const QString& found, const Result& record, CStyleTextHandler& output)
{
    // The key depends on the dictionary's encoding, so the same string can have a key for one
    // dictionary and none for another.
    const std::optional<ArticleFormat::SearchKey> key
        = ArticleFormat::searchKey(found, dict.GetEncoding());
    return key ? searchRowEntries(dict, key->data(), record, output) : RowEntries {};
}

BuiltArticle buildArticle(const ArticleOrder& order)
{
    // A named object, so the pin lasts until the function returns and covers both conversions and
    // the title's style.
    const PinnedTextFonts pinned(order.fonts);
    CZDict& dict = *order.dict;
    // The row's dictionary is the kanji dictionary, held while its entries are written.
    if (auto* kanjiDict = order.kanjiEntries ? dynamic_cast<TKanjiDict*>(&dict) : nullptr) {
        // Without the lock, or when no kanji has an entry, control goes on to the row search
        // below. The lock ends with this block, before that search starts. On success the count is
        // reported as 1 however many kanji were written.
        const auto held = dict.HoldForSearchUnlessWithdrawn();
        if (std::unique_ptr<QTextDocument> kanji = held.owns_lock()
                ? kanjiEntriesDocument(*kanjiDict, order.found, order.conversion)
                : nullptr)
            return { std::move(kanji), 1, false };
    }
    BuiltArticle built { std::make_unique<QTextDocument>(), 0, false };
    QTextDocument& article = *built.text;
    QTextCursor end(&article);
    // Inserted before the search, so an article without entries still returns with its header.
    if (!order.header.isEmpty()) {
        QTextCharFormat headerFormat;
        headerFormat.setFont(order.font);
        headerFormat.setForeground(ArticleFormat::kHeaderColor);
        ArticleFormat::insertText(end, order.header, headerFormat);
    }
    CStyleTextHandler output(kArticleBytes, kArticleStyleRuns);
    const RowEntries found = searchRowEntries(dict, order.found, order.record, output);
    built.entries = found.entries;
    if (built.entries < 1)
        return built;

    // A StarDict dictionary carries its kind only in the format's code.
    const DictKindCode kind
        = dict.GetKindCode() == DictKind::StarDict ? DictKind::StarDict : dict.GetKind();
    if (kind != DictKind::KanaIndex) {
        end.movePosition(QTextCursor::End);
        ArticleFormat::insertText(end, ArticleFormat::titleLine(dict, built.entries, found.total),
            drawerAttributesForStyle(4).character);
    }
    end.movePosition(QTextCursor::End);
    // Taken after the title line, so that colourHits starts at the entries and leaves a query word
    // in the header or in the dictionary's name uncoloured.
    const int entriesStart = end.position();
    const std::unique_ptr<QTextDocument> converted
        = StyleConverter::convertScrap(order.conversion, output);
    end.insertFragment(QTextDocumentFragment(converted.get()));
    // Only the StarDict colouring is limited to the entries; the EDICT marks are sought from the
    // article's first character, header and title included.
    if (kind == DictKind::Edict)
        ArticleFormat::colourEdictMarks(article, order.font);
    else if (kind == DictKind::StarDict)
        ArticleFormat::colourHits(article, entriesStart, order.found, order.hitColor);
    else if (kind == DictKind::Eiji || kind == DictKind::Waei)
        EijiroFormat::colourArticle(article, order.font, order.furigana);
    Strings::setLineSpacing(article, order.lineSpacing);
    built.wordWrap = true;
    return built;
}
