#pragma once

// The meanings of listed words in an EDICT file (EUC-JP, one entry a line:
// "食べる [たべる] /(v1,vt) (1) to eat/(v1,vt) (2) to live on/(P)/"): the glosses of the first
// entry with the word's headword and reading, without their marks and "(P)", joined by ';'
// ("to eat;to live on"). A word written in kana may be listed under a kanji headword: the first
// entry with that reading marked "usually written in kana" (uk), else common (P), stands in.

#include <optional>
#include <string>

#include <QHash>
#include <QSet>
#include <QString>

class EdictMeanings {
public:
    // The entries of the file whose headword or reading is one of the words; nothing when the
    // file cannot be read.
    static std::optional<EdictMeanings> read(const std::string& path, const QSet<QString>& words);

    // The meaning of the first entry that has the word and the reading; empty when none has.
    QString meaningOf(const QString& word, const QString& reading) const;
    // The meaning of the first entry read as the kana and marked (uk), else marked (P); empty
    // when none is.
    QString kanaMeaningOf(const QString& kana) const;

private:
    QHash<QString, QString> mMeanings; // "headword TAB reading" -> meaning
    QHash<QString, QString> mUsuallyKana; // reading -> meaning
    QHash<QString, QString> mCommon; // reading -> meaning
};
