#pragma once

// The PDF viewer's dictionary services: a quick gloss for a selected word, the gloss and
// reading of a word or word pair, the words of a text, and the interlinear word-by-word
// translation (each word above its gloss, columns wrapped before 1000 points). Glosses come
// from the dictionary with the short name "edict" and go into the translation memory, so
// each word is looked up once. Main thread only.
//
//   quickGlossForWord(u"勉強"_s);                   // -> "study" with an EDICT installed
//   translationRows(japaneseWordTokens(text));      // rows for interlinearTranslationText

#include <memory>
#include <optional>

#include <QFont>
#include <QList>
#include <QString>
#include <QStringList>

#include "util/process/Service.h"

class QTextDocument;

// Where the glosses come from: by default the installed "edict" dictionary.
class EdictGlossSource : public Service<EdictGlossSource> {
public:
    ~EdictGlossSource() override;
    // Whether a dictionary answers at all.
    virtual bool isAvailable() const;
    // The first gloss of the word's entry.
    virtual std::optional<QString> firstGloss(const QString& word) const;
    // "gloss\treading" of the word's common entry, else of its first.
    virtual std::optional<QString> commonEntry(const QString& word) const;
};

// The gloss for the context menu: from the memory (loaded from its file when empty), else the
// dictionary's first gloss of the word without its edge delimiters, then remembered.
std::optional<QString> quickGlossForWord(const QString& word);
// "gloss\treading" of the word from the dictionary (remembered), or the gloss alone from the
// memory; nothing when neither knows it.
std::optional<QString> translateWord(const QString& word);

// The words of a text as MeCab cuts them, each made a look-up word (lower-cased, punctuation
// trimmed); separators and line breaks give none.
QStringList japaneseWordTokens(const QString& text);

struct TranslationRow {
    QString word;
    QString translation;
    QString reading; // carried, not shown
    bool operator==(const TranslationRow&) const = default;
};

// The rows of the tokens: a kanji token joined with a following Japanese token when the pair
// has a translation, else alone ("N/A" when none); any other token stands for itself.
QList<TranslationRow> translationRows(QStringList tokens);

// translationRows(japaneseWordTokens(text)) a step at a time, for a text too long to translate
// within one turn of the event loop: a step cuts one line into words, or, once every line is
// cut, makes the row of the next word (looking it up).
//
//   TranslationRowsBuilder builder(text);
//   while (!builder.step()) { }        // or a few steps per turn
//   interlinearTranslationText(builder.rows(), font);
class TranslationRowsBuilder {
public:
    explicit TranslationRowsBuilder(const QString& text);
    static TranslationRowsBuilder ofTokens(QStringList tokens);

    // One step; true once there was nothing left to do.
    bool step();
    // How much is done, from 0 to 1.
    double doneShare() const;
    const QList<TranslationRow>& rows() const { return mRows; }

private:
    void addTokens(QStringList tokens);

    QStringList mLines;
    qsizetype mNextLine = 0;
    QStringList mTokens;
    qsizetype mNextToken = 0;
    QList<TranslationRow> mRows;
};

// The line limit of the interlinear text, in points.
inline constexpr double kInterlinearLineWidth = 1000.0;
// The rows laid out: a word line in the font at 14 points, a blue gloss line at 12 points
// under it, each column as wide as the wider of the two plus a blank.
std::unique_ptr<QTextDocument> interlinearTranslationText(
    const QList<TranslationRow>& rows, const QFont& font);
