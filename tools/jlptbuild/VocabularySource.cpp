/*
 * Turns a tab-separated word list into records, or stops at the first bad line and returns its
 * number, the reason and its text. readVocabulary decodes the whole file before it splits it, then
 * tests each line for its fields, level, control characters and encoding in that order, so a list
 * yields one error at a time. Records keep their alternatives and notes as written; formsOf takes
 * them apart when wordForms or readingForms is called.
 */
#include "VocabularySource.h"

#include <algorithm>

#include <QFile>
#include <QRegularExpression>

#include "japanese/EncodingTable.h"
#include "japanese/TextConverter.h"

namespace {

// A leading or trailing mark of a prefix or suffix: "～円".
bool isAffixMark(QChar c)
{
    return c == u'～' || c == u'〜';
}

// 4 for "N5" .. 1 for "N1"; 0 for anything else.
int jlptLevelOf(const QString& level)
{
    static const QStringList kLevels { u"N1"_qs, u"N2"_qs, u"N3"_qs, u"N4"_qs, u"N5"_qs };
    // Runs parallel to kLevels, so both need the same order and length: "N3" is found at index 2
    // and gives 2, as does "N2" at index 1.
    static constexpr int kJlptLevels[] = { 1, 2, 2, 3, 4 };
    const qsizetype at = kLevels.indexOf(level);
    return at < 0 ? 0 : kJlptLevels[at];
}

// Each alternative as it stands; without its notes in parentheses ("けっこん (する)") and its
// affix marks; a verb with する also without it ("コピーする").
QStringList formsOf(const QString& text)
{
    static const QRegularExpression kNote(QStringLiteral("\\([^)]*\\)"));
    static const QString kSuru = QStringLiteral("する");
    QStringList forms;
    const auto add = [&forms](const QString& form) {
        if (!form.isEmpty() && !forms.contains(form))
            forms.append(form);
    };
    for (const QString& alternative : text.split(QStringLiteral("; "), Qt::SkipEmptyParts)) {
        add(alternative);
        // "けっこん (する)" is added as it stands, then loses its note and the space before it and is
        // added as "けっこん". "コピーする" has nothing to strip, so add drops the duplicate and only the
        // form without する is new.
        QString bare = QString(alternative).remove(kNote).trimmed();
        while (!bare.isEmpty() && isAffixMark(bare.front()))
            bare.remove(0, 1);
        while (!bare.isEmpty() && isAffixMark(bare.back()))
            bare.chop(1);
        add(bare);
        if (bare.size() > kSuru.size() && bare.endsWith(kSuru))
            add(bare.chopped(kSuru.size()));
    }
    return forms;
}

} // namespace

QStringList VocabularyWord::wordForms() const
{
    return formsOf(word);
}

QStringList VocabularyWord::readingForms() const
{
    return formsOf(reading);
}

bool VocabularyWord::writtenInKana() const
{
    // The space and the semicolon are let through so that alternatives joined by "; " can pass;
    // one kanji in any of them makes the result false.
    return std::all_of(word.begin(), word.end(), [](QChar c) {
        return (c >= u'\u3041' && c <= u'\u30FF') || isAffixMark(c) || c == u' ' || c == u';';
    });
}

std::variant<std::vector<VocabularyWord>, VocabularyError> readVocabulary(const std::string& path)
{
    QFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::ReadOnly))
        return VocabularyError { 0, file.errorString(), {} };
    const QByteArray bytes = file.readAll();
    const std::optional<QString> text
        = decodeCompletely(bytes.constData(), bytes.size(), Encoding::UTF8);
    if (!text)
        return VocabularyError { 0, QStringLiteral("not UTF-8 text"), {} };
    std::vector<VocabularyWord> words;
    const QStringList lines = text->split(u'\n');
    for (qsizetype at = 0; at < lines.size(); ++at) {
        QString line = lines[at];
        if (line.endsWith(u'\r'))
            line.chop(1);
        const int number = static_cast<int>(at) + 1;
        // Skipped lines still advance the index, so the line numbers in records and errors match
        // the file. A heading is accepted on the first line only.
        if (line.trimmed().isEmpty() || (at == 0 && line.startsWith(QStringLiteral("level\t"))))
            continue;
        const QStringList fields = line.split(u'\t');
        // An empty reading still needs its tab: "N5", a tab, the word and a final tab split into
        // three fields, without the final tab into two, which is an error.
        if (fields.size() != 3 || fields[1].trimmed().isEmpty())
            return VocabularyError { number,
                QStringLiteral("not three fields (level, word, reading)"), line };
        VocabularyWord word { number, jlptLevelOf(fields[0]), fields[0], fields[1].trimmed(),
            fields[2].trimmed() };
        // A word written in kana may leave its reading out.
        if (word.reading.isEmpty())
            word.reading = word.word;
        if (word.jlptLevel == 0)
            return VocabularyError { number,
                QStringLiteral("unknown level \"%1\" (N5 .. N1)").arg(fields[0]), line };
        const auto isControl = [](QChar c) { return c.unicode() < 0x20; };
        if (std::any_of(word.word.begin(), word.word.end(), isControl)
            || std::any_of(word.reading.begin(), word.reading.end(), isControl))
            return VocabularyError { number, QStringLiteral("a control character"), line };
        if (!encodeCompletely(word.word + word.reading, Encoding::ShiftJISX0213))
            return VocabularyError { number, QStringLiteral("not in Shift_JIS X0213"), line };
        words.push_back(std::move(word));
    }
    return words;
}
