/*
 * Turns the Exec line of a desktop entry into an argument list that opens one address.
 * desktopEntryCommand() finds the line in the file and hands its value to execArguments(), which
 * splits it into words with splitExec() and then replaces the field codes. Splitting comes first,
 * so blanks or quotes in the address can't create further arguments. A failure at any stage comes
 * back as an empty optional.
 */
#include "browser/DesktopLaunch.h"

#include <utility>

#include <QFile>

namespace {

// Desktop entries are a few kilobytes; a huge file is not one.
constexpr qint64 kMaxEntrySize = 1 << 20;

// One word of an Exec value and whether any of it was quoted.
struct ExecWord {
    QString text;
    bool quoted = false;
};

// Quotes may begin inside a word: a"b c"d becomes the single word ab cd, marked as quoted
// throughout. An opening quote starts a word even when nothing follows, so "" gives an empty
// argument instead of vanishing.
std::optional<QList<ExecWord>> splitExec(const QString& exec)
{
    QList<ExecWord> words;
    std::optional<ExecWord> word;
    bool inQuotes = false;
    for (qsizetype at = 0; at < exec.size(); ++at) {
        const QChar c = exec.at(at);
        if (inQuotes) {
            if (c == u'"')
                inQuotes = false;
            else if (c == u'\\' && at + 1 < exec.size())
                word->text += exec.at(++at);
            else
                word->text += c;
        } else if (c == u' ' || c == u'\t') {
            if (word)
                words.append(*std::exchange(word, std::nullopt));
        } else {
            if (!word)
                word = ExecWord();
            if (c == u'"') {
                inQuotes = true;
                word->quoted = true;
            } else {
                word->text += c;
            }
        }
    }
    // A quote left open makes the whole value unusable, as the end of the word is unknown.
    if (inQuotes)
        return std::nullopt;
    if (word)
        words.append(*word);
    return words;
}

} // namespace

std::optional<QStringList> execArguments(const QString& exec, const QUrl& address)
{
    const std::optional<QList<ExecWord>> words = splitExec(exec);
    if (!words || words->isEmpty() || words->constFirst().text.isEmpty())
        return std::nullopt;
    const QString url = address.toString(QUrl::FullyEncoded);
    QStringList arguments;
    bool placed = false;
    for (const ExecWord& word : *words) {
        // One quoted piece is enough to keep the whole word as it is, percent signs included.
        if (word.quoted) {
            arguments.append(word.text);
            continue;
        }
        QString expanded;
        bool dropped = false;
        for (qsizetype at = 0; at < word.text.size(); ++at) {
            const QChar c = word.text.at(at);
            // A percent sign at the very end has no code after it and is kept.
            if (c != u'%' || at + 1 >= word.text.size()) {
                expanded += c;
                continue;
            }
            const QChar code = word.text.at(++at);
            if (code == u'%') {
                expanded += u'%';
            } else if (QStringLiteral("uUfF").contains(code)) {
                expanded += url;
                placed = true;
            } else {
                // A word that is nothing but the code disappears, while a longer one loses just
                // the code: %i yields no argument, --icon=%i yields --icon=.
                dropped = word.text.size() == 2;
            }
        }
        if (!dropped)
            arguments.append(expanded);
    }
    if (!placed)
        arguments.append(url);
    return arguments;
}

std::optional<QStringList> desktopEntryCommand(const QString& desktopFile, const QUrl& address)
{
    QFile file(desktopFile);
    if (file.size() > kMaxEntrySize || !file.open(QIODevice::ReadOnly | QIODevice::Text))
        return std::nullopt;
    bool inMainGroup = false;
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        // Each group header switches the flag, so Exec lines of other groups, such as those of
        // additional actions, are passed over. The first Exec line in the main group decides, even
        // if it yields no command.
        if (line.startsWith(u'['))
            inMainGroup = line == QLatin1String("[Desktop Entry]");
        else if (inMainGroup && line.startsWith(QLatin1String("Exec=")))
            return execArguments(line.mid(5).trimmed(), address);
    }
    return std::nullopt;
}
