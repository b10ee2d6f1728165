/*
 * Compares dates, variants and words, keeping no state between calls. Variants are turned into
 * text first and ordered by that. Text distance works in layers: both texts are split into words,
 * each pair is trimmed and lower-cased, and the edit distance runs on the result.
 */
#include "util/text/Comparisons.h"

#include <algorithm>
#include <vector>

#include <QDebug>
#include <QStringList>

namespace {

QString describe(const QVariant& value)
{
    if (value.canConvert<QString>())
        return value.toString();
    QString text;
    // The temporary QDebug is destroyed at the end of this statement, which flushes its output
    // into text before the return.
    QDebug(&text).nospace() << value;
    return text;
}

int sign(int value)
{
    return (value > 0) - (value < 0);
}

int editDistance(const QString& a, const QString& b)
{
    // Two rows suffice: previous[j] is the distance from the first i - 1 characters of a to the
    // first j of b.
    std::vector<int> previous(static_cast<size_t>(b.size()) + 1);
    std::vector<int> current(previous.size());
    for (size_t j = 0; j < previous.size(); ++j)
        previous[j] = static_cast<int>(j);
    for (qsizetype i = 1; i <= a.size(); ++i) {
        current[0] = static_cast<int>(i);
        for (qsizetype j = 1; j <= b.size(); ++j) {
            const int substitution = previous[j - 1] + (a.at(i - 1) == b.at(j - 1) ? 0 : 1);
            current[j] = std::min({ previous[j] + 1, current[j - 1] + 1, substitution });
        }
        std::swap(previous, current);
    }
    // The last swap left the finished row here; with an empty a it is still the initial row,
    // giving b's length.
    return previous.back();
}

} // namespace

namespace ReverseComparison {

int reverseCompare(const QDateTime& date, const QDateTime& other)
{
    return (date > other) - (date < other);
}

} // namespace ReverseComparison

namespace objectCompare {

int objectCompare(const QVariant& object, const QVariant& other)
{
    return sign(describe(object).compare(describe(other)));
}

} // namespace objectCompare

namespace Levenshtein {

float compareWithWord(const QString& word, const QString& other)
{
    const QString a = word.trimmed().toLower();
    const QString b = other.trimmed().toLower();
    if (a.isEmpty() || b.isEmpty())
        return 0;
    return static_cast<float>(editDistance(a, b));
}

float compareWithString(const QString& text, const QString& other)
{
    const QStringList words = QString(text).replace(u'\n', u' ').split(u' ');
    const QStringList otherWords = QString(other).replace(u'\n', u' ').split(u' ');
    float sum = 0;
    for (const QString& word : words) {
        float best = 1e8f;
        for (const QString& otherWord : otherWords)
            best = std::min(best, compareWithWord(word, otherWord));
        sum += best;
    }
    // split yields at least one piece even for empty text, so the divisor is never 0. "cat dog"
    // against "cut" gives (1 + 3) / 2 = 2.
    return sum / static_cast<float>(words.size());
}

} // namespace Levenshtein
