/*
 * Decodes an EDICT file and keeps the entries that concern the wanted words in three tables: one
 * by headword and reading together, and two by reading alone for entries marked (uk) or (P).
 * Lookups then only consult these tables and give an empty string for a missing key.
 */
#include "EdictMeanings.h"

#include <QFile>
#include <QStringList>

#include "japanese/EdictSenseParts.h"
#include "japanese/EncodingTable.h"
#include "japanese/TextDecoding.h"

namespace {

QString keyOf(const QString& headword, const QString& reading)
{
    return headword + u'\t' + reading;
}

// The first entry of a key is the one a word gets.
void keepFirst(QHash<QString, QString>& meanings, const QString& key, const QString& meaning)
{
    // QHash::insert would replace the earlier value, hence the test.
    if (!meanings.contains(key))
        meanings.insert(key, meaning);
}

// The glosses between the slashes, each without the marks that lead it; "(P)" dropped.
QString meaningOfGlosses(const QString& glosses)
{
    QStringList meanings;
    for (QString gloss : glosses.split(u'/', Qt::SkipEmptyParts)) {
        gloss = gloss.trimmed();
        if (gloss == u"(P)")
            continue;
        if (const qsizetype end = parenPrefixEnd(gloss, 0); end > 0)
            gloss = gloss.mid(end).trimmed();
        // A gloss that held nothing but marks is dropped here, so the joined text has no empty
        // parts.
        if (!gloss.isEmpty())
            meanings.append(gloss);
    }
    return meanings.join(u';');
}

} // namespace

std::optional<EdictMeanings> EdictMeanings::read(
    const std::string& path, const QSet<QString>& words)
{
    QFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray bytes = file.readAll();
    const QString text = decodedWithReplacements(bytes.constData(), bytes.size(), Encoding::EUCJP);
    EdictMeanings meanings;
    for (const QStringView line : QStringView(text).split(u'\n')) {
        const qsizetype space = line.indexOf(u' ');
        if (space < 1)
            continue;
        const QString headword = line.left(space).toString();
        QStringView rest = line.mid(space + 1);
        QString reading = headword;
        if (rest.startsWith(u'[')) {
            const qsizetype close = rest.indexOf(u']');
            if (close < 0)
                continue;
            reading = rest.mid(1, close - 1).toString();
            rest = rest.mid(close + 1).trimmed();
        }
        // Matching on the reading as well lets a kana word find entries listed under a kanji
        // headword.
        if (!rest.startsWith(u'/') || !(words.contains(headword) || words.contains(reading)))
            continue;
        const QString meaning = meaningOfGlosses(rest.toString());
        keepFirst(meanings.mMeanings, keyOf(headword, reading), meaning);
        if (rest.contains(u"(uk)"))
            keepFirst(meanings.mUsuallyKana, reading, meaning);
        // The slashes matter: only a (P) standing as a part of its own marks the entry, not one at
        // the end of a gloss.
        if (rest.contains(u"/(P)/"))
            keepFirst(meanings.mCommon, reading, meaning);
    }
    return meanings;
}

QString EdictMeanings::meaningOf(const QString& word, const QString& reading) const
{
    return mMeanings.value(keyOf(word, reading));
}

QString EdictMeanings::kanaMeaningOf(const QString& kana) const
{
    // The (P) meaning is only the default value, so a (uk) entry wins wherever both exist.
    return mUsuallyKana.value(kana, mCommon.value(kana));
}
