/*
 * Turns Japanese text into glossed word rows and lays those rows out as a document. The lookups go
 * through one shared translation memory first and ask the dictionary source on a miss, storing a
 * non-empty answer for later calls. TranslationRowsBuilder keeps two cursors, one over lines and
 * one over tokens; each step() moves one of them, and no token is looked up until the last line
 * has been cut. The finished rows then go to interlinearTranslationText, which pads words and
 * glosses with blanks so that they line up.
 */
#include "documents/pdf/PdfLookup.h"

#include <cmath>

#include <QFontMetricsF>
#include <QTextCursor>
#include <QTextDocument>

#include "documents/pdf/TranslationMemory.h"
#include "japanese/ScriptClasses.h"
#include "japanese/Transliteration.h"
#include "gui/core/Pasteboard.h"
#include "util/text/TextCleanups.h"
#include "util/text/UniChars.h"

namespace {

TranslationMemory& loadedMemory()
{
    // The file is read again on each call for as long as the memory holds nothing; a single entry
    // is enough to stop that.
    TranslationMemory& memory = TranslationMemory::shared();
    if (memory.isEmpty())
        memory.load(TranslationMemory::filePath());
    return memory;
}

// The first part of the word's value in the memory; else the dictionary's answer for the word
// without its edge delimiters (ask), its "gloss\treading" parts remembered under that word.
template <typename Ask> std::optional<QString> rememberedLookup(const QString& word, Ask ask)
{
    TranslationMemory& memory = loadedMemory();
    // A known word with an empty value list yields an empty string rather than nothing, and step()
    // shows that as "N/A". Only the first value is returned, so a remembered word comes back
    // without its reading.
    if (const std::optional<QStringList> known = memory.lookup(word))
        return known->value(0);
    const std::shared_ptr<const EdictGlossSource> source = EdictGlossSource::current();
    if (!source->isAvailable())
        return std::nullopt;
    // A word made only of delimiters strips to nothing and is not sent to the dictionary.
    const QString stripped = stripDelimiterChars(word).value_or(QString());
    if (stripped.isEmpty())
        return std::nullopt;
    std::optional<QString> answer = ask(*source, stripped);
    // The answer is cut at its first tab: "study\tbenkyou" is stored as "study" and "benkyou", and
    // an answer without a tab gets an empty second part. Failed or empty answers are not stored,
    // so the dictionary is asked again next time.
    if (answer && !answer->isEmpty())
        memory.add(stripped, answer->section(QLatin1Char('\t'), 0, 0),
            answer->section(QLatin1Char('\t'), 1));
    return answer;
}

} // namespace

std::optional<QString> quickGlossForWord(const QString& word)
{
    return rememberedLookup(word, [](const EdictGlossSource& source, const QString& stripped) {
        return source.firstGloss(stripped);
    });
}

std::optional<QString> translateWord(const QString& word)
{
    return rememberedLookup(word, [](const EdictGlossSource& source, const QString& stripped) {
        return source.commonEntry(stripped);
    });
}

QStringList japaneseWordTokens(const QString& text)
{
    QStringList words;
    for (const QString& surface : japaneseWordSurfaces(text)) {
        if (std::optional<QString> word = lookupWordFromText(surface); word && !word->isEmpty())
            words << *word;
    }
    return words;
}

TranslationRowsBuilder::TranslationRowsBuilder(const QString& text)
    : mLines(text.split(QLatin1Char('\n')))
{
}

TranslationRowsBuilder TranslationRowsBuilder::ofTokens(QStringList tokens)
{
    TranslationRowsBuilder builder { QString() };
    // Splitting an empty string gives one empty line, not none. Clearing it lets the first step()
    // start on the tokens.
    builder.mLines.clear();
    builder.addTokens(std::move(tokens));
    return builder;
}

void TranslationRowsBuilder::addTokens(QStringList tokens)
{
    for (QString& token : tokens) {
        if (!token.isEmpty() && containsKanji(token)) {
            // A "j" glued to a kanji word by the text layer is dropped.
            if (token.front().toLower() == QLatin1Char('j'))
                token.remove(0, 1);
            // A kanji token that gives no look-up word becomes empty but keeps its place. step()
            // makes no row for it, and its neighbours are not joined across it.
            token = lookupWordFromText(token).value_or(QString());
        }
        mTokens.append(std::move(token));
    }
}

// The call that makes the last row still returns false; the next one returns true. One line with
// three unpaired words therefore takes five calls: one cut, three rows and the final check.
bool TranslationRowsBuilder::step()
{
    if (mNextLine < mLines.size()) {
        addTokens(japaneseWordTokens(mLines[mNextLine++]));
        return false;
    }
    if (mNextToken >= mTokens.size())
        return true;
    const auto splitEntry = [](const QString& word, const QString& entry) {
        return TranslationRow { word, entry.section(QLatin1Char('\t'), 0, 0),
            entry.section(QLatin1Char('\t'), 1) };
    };
    const qsizetype i = mNextToken++;
    const QString& token = mTokens[i];
    if (token.isEmpty())
        return false;
    if (!containsKanji(token)) {
        mRows.append({ token, token, QString() });
        return false;
    }
    // The pair is tried before the single word, so a longer dictionary entry wins. When it is
    // found, the second token is consumed too: with tokens A and B at 4 and 5, the next step
    // starts at 6.
    if (i + 1 < mTokens.size() && !mTokens[i + 1].isEmpty()
        && isJapaneseChar(mTokens[i + 1].front().unicode())) {
        const QString pair = token + mTokens[i + 1];
        if (const std::optional<QString> entry = translateWord(pair); entry && !entry->isEmpty()) {
            mRows.append(splitEntry(pair, *entry));
            ++mNextToken;
            return false;
        }
    }
    const std::optional<QString> entry = translateWord(token);
    mRows.append(splitEntry(token, entry && !entry->isEmpty() ? *entry : QStringLiteral("N/A")));
    return false;
}

// With 2 of 4 lines cut the share is 0.25; with all lines cut and 5 of 10 words done it is 0.75.
// The checks for empty lists prevent a division by zero.
double TranslationRowsBuilder::doneShare() const
{
    // The lines first, then the words: each half of the way.
    const double lines = mLines.isEmpty() ? 1.0 : double(mNextLine) / double(mLines.size());
    const double words = mTokens.isEmpty() ? 1.0 : double(mNextToken) / double(mTokens.size());
    return mNextLine < mLines.size() ? lines / 2 : 0.5 + words / 2;
}

QList<TranslationRow> translationRows(QStringList tokens)
{
    TranslationRowsBuilder builder = TranslationRowsBuilder::ofTokens(std::move(tokens));
    while (!builder.step()) { }
    return builder.rows();
}

std::unique_ptr<QTextDocument> interlinearTranslationText(
    const QList<TranslationRow>& rows, const QFont& font)
{
    QFont wordFont(font);
    wordFont.setPointSizeF(14);
    QFont glossFont(font);
    glossFont.setPointSizeF(12);
    QTextCharFormat wordFormat;
    wordFormat.setFont(wordFont);
    QTextCharFormat glossFormat;
    glossFormat.setFont(glossFont);
    glossFormat.setForeground(QColor(0, 0, 255));
    const QFontMetricsF wordMetrics(wordFont);
    const QFontMetricsF glossMetrics(glossFont);
    // At least 1, because the padding below divides by these widths.
    const double wordBlank = std::max(1.0, wordMetrics.horizontalAdvance(QLatin1Char(' ')));
    const double glossBlank = std::max(1.0, glossMetrics.horizontalAdvance(QLatin1Char(' ')));

    auto document = std::make_unique<QTextDocument>();
    QTextCursor cursor(document.get());
    // A new document already holds one empty block, so the first line goes into it without
    // inserting another.
    bool firstLine = true;
    QString wordLine;
    QString glossLine;
    const auto appendLine = [&](const QString& text, const QTextCharFormat& format) {
        if (!firstLine)
            cursor.insertBlock();
        firstLine = false;
        cursor.insertText(text, format);
    };
    const auto closeLines = [&] {
        appendLine(wordLine, wordFormat);
        appendLine(glossLine, glossFormat);
        wordLine.clear();
        glossLine.clear();
    };
    double x = 0;
    for (const TranslationRow& row : rows) {
        QString word = row.word;
        word.remove(QLatin1Char('\r'));
        QString gloss = row.translation;
        gloss.remove(QLatin1Char('\r'));
        const double wordWidth = wordMetrics.horizontalAdvance(word);
        const double glossWidth = glossMetrics.horizontalAdvance(gloss);
        const double column = std::max(wordWidth, glossWidth) + wordBlank;
        if (x + column > kInterlinearLineWidth) {
            closeLines();
            x = 0;
        }
        // Rounds the padding up to whole blanks. With a blank of 4, a word 28 wide over a gloss 50
        // wide has a column of 54: (54 - 28) / 4 + 0.5 is 7 blanks. The gloss line is padded with
        // its own blank width, since its font is smaller.
        wordLine += word
            + QString(int(std::ceil((column - wordWidth) / wordBlank + 0.5)), QLatin1Char(' '));
        glossLine += gloss
            + QString(int(std::ceil((column - glossWidth) / glossBlank + 0.5)), QLatin1Char(' '));
        x += column;
    }
    // Writes the last pair of lines, which the loop leaves open.
    closeLines();
    appendLine(QString(), glossFormat);
    return document;
}
