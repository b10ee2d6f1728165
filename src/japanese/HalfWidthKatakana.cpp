/*
 * Walks the text once, testing each half-width character against the two before it, and adds up
 * lengths by run, so a single misplaced character moves its whole run to the other count.
 */
#include "japanese/HalfWidthKatakana.h"

#include <QChar>

namespace {

bool isHalfWidth(char16_t unit)
{
    return unit >= u'｡' && unit <= u'ﾟ';
}

bool isSign(char16_t unit)
{
    // The range includes the corner brackets ｢ and ｣, so ｡ directly after ｣ counts as out of
    // place.
    return unit >= u'｡' && unit <= u'･';
}

bool isKanaLetter(char16_t unit)
{
    // ｦ, the small kana and ｰ lie below ｱ and are left out, so ｧ after ｬ fails.
    return unit >= u'ｱ' && unit <= u'ﾝ';
}

bool isSoundMark(char16_t unit)
{
    return unit == u'ﾞ' || unit == u'ﾟ';
}

bool takesVoicedMark(char16_t unit)
{
    return unit == u'ｳ' || (unit >= u'ｶ' && unit <= u'ﾄ') || (unit >= u'ﾊ' && unit <= u'ﾎ');
}

bool takesSemiVoicedMark(char16_t unit)
{
    return unit >= u'ﾊ' && unit <= u'ﾎ';
}

// The kana small ャ, ュ and ョ follow: the i row's, and ﾃ, ﾌ and ｳ of loanwords (テュ, フュ, ヴュ).
bool takesSmallYa(char16_t unit)
{
    return QStringView(u"ｷｼﾁﾆﾋﾐﾘﾃﾌｳ").contains(QChar(unit));
}

// Whether the character stands where Japanese words have it, after the two before it (0 for
// none).
bool inPlace(char16_t unit, char16_t before, char16_t twoBefore)
{
    // Looks past one sound mark to the kana it modifies: in ｼﾞｬ, ｬ is tested against ｼ.
    const char16_t base = isSoundMark(before) ? twoBefore : before;
    const bool afterKana = isKanaLetter(before) || isSoundMark(before);
    switch (unit) {
    case u'ﾞ':
        return takesVoicedMark(before);
    case u'ﾟ':
        return takesSemiVoicedMark(before);
    case u'ｬ':
    case u'ｭ':
    case u'ｮ':
        return takesSmallYa(base);
    case u'ｧ':
    case u'ｨ':
    case u'ｩ':
    case u'ｪ':
    case u'ｫ':
        return afterKana;
    case u'ｯ':
    case u'ｰ':
        return isHalfWidth(before) && !isSign(before) && before != u'ｯ';
    case u'｡':
    case u'､':
    case u'･':
        // At the start of the text before is 0, so a leading sign fails too.
        return before >= 0x80 && !isSign(before);
    default:
        return true;
    }
}

} // namespace

HalfWidthKatakanaCount countHalfWidthKatakana(QStringView text)
{
    HalfWidthKatakanaCount count;
    qsizetype runStart = -1;
    bool runInPlace = true;
    const auto endRun = [&](qsizetype end) {
        if (runStart < 0)
            return;
        (runInPlace ? count.inPlace : count.outOfPlace) += end - runStart;
        runStart = -1;
        runInPlace = true;
    };
    for (qsizetype at = 0; at < text.size(); ++at) {
        const char16_t unit = text[at].unicode();
        if (!isHalfWidth(unit)) {
            endRun(at);
            continue;
        }
        if (runStart < 0)
            runStart = at;
        // Neighbours come from the text, not the run, so ｡ opening a run after a kanji is in
        // place.
        const char16_t before = at > 0 ? text[at - 1].unicode() : 0;
        const char16_t twoBefore = at > 1 ? text[at - 2].unicode() : 0;
        runInPlace = runInPlace && inPlace(unit, before, twoBefore);
    }
    // A run reaching the end of the text has no later character to close it.
    endRun(text.size());
    return count;
}
