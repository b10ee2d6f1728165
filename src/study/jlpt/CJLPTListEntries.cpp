// The study lists' entries: reading list files, the display text of the entry on show, the
// table's rows and translations from EDICT.

#include "study/jlpt/CJLPTList.h"

#include <algorithm>
#include <array>
#include <cstring>

#include <QFile>

#include "dictset/DictCenter.h"
#include "dictset/StyledPlainText.h"
#include "engine/dict/SearchSettings.h"
#include "engine/dict/ZDict.h"
#include "engine/styled/StyleTextHandler.h"
#include "japanese/EdictFormat.h"
#include "japanese/EncodingConversion.h"
#include "japanese/EncodingDetection.h"
#include "japanese/ScriptClasses.h"
#include "japanese/TextConverter.h"
#include "study/UserDictModel.h"
#include "study/jlpt/JLPTLogging.h"
#include "util/process/Defaults.h"
#include "util/text/CStrings.h"
#include "util/text/PascalStrings.h"
#include "util/text/UniChars.h"

namespace {

constexpr int64_t kWordBytes = 255;
constexpr int64_t kGlossBytes = 2048;
constexpr int64_t kTranslationBytes = 4086;
constexpr int64_t kTranslationRuns = 10000;
constexpr char kIdeographicSpace[] = "\xE3\x80\x80";
constexpr char kSjisOpeningParenthesis[] = "\x81\x69"; // '（'

bool isUTF8(CFStringEncoding encoding)
{
    return encoding == CJLPTList::kUTF8;
}

// At most limit bytes of the text, cut where a character ends: in UTF-8 before a continuation
// byte, elsewhere at the longest prefix that decodes (a byte cut when none of the last few
// does, as in a line that does not decode at all).
QByteArray cutAtCharacter(const QByteArray& text, int64_t limit, CFStringEncoding encoding)
{
    if (text.size() <= limit)
        return text;
    auto end = static_cast<qsizetype>(limit);
    if (isUTF8(encoding)) {
        while (end > 0 && (static_cast<uint8_t>(text[end]) & 0xC0) == 0x80)
            --end;
        return text.left(end);
    }
    for (qsizetype tried = end; tried > end - 4 && tried > 0; --tried)
        if (createCFStringFromBytes(text.constData(), tried, encoding))
            return text.left(tried);
    return text.left(end);
}

// The entry's word in the text format: after leading TABs, up to the first TAB, else the first
// ideographic space, else the first blank; the whole rest when none.
QByteArray textListWord(const QByteArray& line)
{
    qsizetype start = 0;
    while (start < line.size() && line[start] == '\t')
        ++start;
    const QByteArray rest = line.mid(start);
    for (const QByteArrayView end : { QByteArrayView("\t"), QByteArrayView(kIdeographicSpace),
             QByteArrayView(" ") }) {
        const qsizetype found = rest.indexOf(end);
        if (found >= 0)
            return rest.left(found);
    }
    return rest;
}

// The text up to its first blank, a ':' right before that blank left out, at most 255 bytes.
QByteArray wordBeforeBlank(const QByteArray& text, CFStringEncoding encoding)
{
    qsizetype blank = text.indexOf(' ');
    if (blank < 0)
        blank = text.size();
    if (blank > 0 && text[blank - 1] == ':')
        --blank;
    return cutAtCharacter(text.left(blank), kWordBytes, encoding);
}

// The four comma-separated fields of a "list" line, a ';' of the fourth shown as ", ".
std::array<QByteArray, 4> listFields(const QByteArray& line)
{
    std::array<QByteArray, 4> fields;
    qsizetype start = 0;
    for (QByteArray& field : fields) {
        if (start > line.size())
            break;
        qsizetype end = line.indexOf(',', start);
        if (end < 0)
            end = line.size();
        field = line.mid(start, end - start);
        start = end + 1;
    }
    fields[3].replace(";", ", ");
    return fields;
}

} // namespace

bool isSingleScriptText(const char* bytes, int64_t length, CFStringEncoding encoding)
{
    enum class Script { None, Latin, ExtendedLatin, Cyrillic, Japanese, Compatibility };
    const std::optional<QString> text = createCFStringFromBytes(bytes, length, encoding);
    if (!text)
        return true;
    Script current = Script::None;
    for (const QChar character : *text) {
        const char16_t unit = character.unicode();
        Script script = Script::None;
        if ((unit >= u'A' && unit <= u'Z') || (unit >= u'a' && unit <= u'z'))
            script = Script::Latin;
        else if (isCyrillicExtChar(unit))
            script = Script::Cyrillic;
        else if (isJapaneseChar(unit))
            script = Script::Japanese;
        else if (isCJKCompatibilityChar(unit))
            script = Script::Compatibility;
        else if (unit >= 0x100 && unit <= 0x220)
            script = Script::ExtendedLatin;
        if (script == Script::None)
            continue;
        const bool latinSide = current == Script::Latin || current == Script::ExtendedLatin;
        if (script == Script::ExtendedLatin) {
            if (!latinSide)
                return false;
            current = Script::ExtendedLatin;
        } else if (script == Script::Latin && latinSide) {
            // Plain letters go on within a word that had an accented one ("Dvořák").
        } else if (current == Script::None || current == script) {
            current = script;
        } else {
            return false;
        }
    }
    return true;
}

void CJLPTList::ReadListFile(const std::string& path)
{
    mListPath = path;
    QFile file(QFile::decodeName(QByteArray::fromStdString(path)));
    if (!file.open(QIODevice::ReadOnly)) {
        qCWarning(lcJLPT, "The study list %s cannot be read", path.c_str());
        return;
    }
    const QByteArray content = file.readAll();
    const CFStringEncoding encoding = detectFileEncoding(path.c_str());
    if (content.isEmpty() || encoding == Encoding::Undetermined) {
        qCWarning(lcJLPT, "The study list %s holds no text", path.c_str());
        return;
    }
    mListEncoding = encoding;
    qsizetype start = 0;
    while (start < content.size() && static_cast<int64_t>(mLines.size()) < kMaxLines) {
        qsizetype end = start;
        while (end < content.size() && content[end] != '\r' && content[end] != '\n'
            && content[end] != '\0')
            ++end;
        // A line the 4096-byte line buffer does not hold loses its end.
        const QByteArray line
            = cutAtCharacter(content.mid(start, end - start), kLineBytes - 1, encoding);
        start = end + 1;
        if (line.isEmpty() || line.toLower().contains("lesson_")
            || isSingleScriptText(line.constData(), line.size(), encoding))
            continue;
        mLines.push_back(line);
    }
    mLineCount = static_cast<int64_t>(mLines.size());
    if (mLineCount == 0)
        qCWarning(lcJLPT, "The study list %s has no entries", path.c_str());
}

int CJLPTList::FormatEntry(QByteArray& word, QByteArray& text)
{
    word.clear();
    text.clear();
    if (mLineCount <= 0)
        return 0;
    const int64_t line = mOrder[static_cast<size_t>(CurrentPosition())];
    if (!IsFileList())
        return getJLPTWord(mListNumber - 1, static_cast<int32_t>(line), word, text);

    const bool kana = defaultsIntegerForKey(QStringLiteral("jlpt:kana")) == 1;
    const QString name = QString::fromStdString(ListFileName(mListNumber - 1).value_or(""));
    if (name.startsWith(QLatin1String("userdict"), Qt::CaseInsensitive)) {
        const std::shared_ptr<UserDictModel> userDict = UserDictModel::sharedInstance();
        const int row = static_cast<int>(line);
        text = userDict->getLineAtIndex(row);
        QString shown = userDict->getEntryComponentAtIndex(row, kana ? 1 : 0);
        if (shown.isEmpty())
            shown = userDict->getEntryComponentAtIndex(row, kana ? 0 : 1);
        word = shown.section(u':', 0, 0).toUtf8();
        return static_cast<int>(kUTF8);
    }
    const QByteArray bytes = LineText(line);
    if (name.isEmpty()) {
        // The table shrank under the list on show: its lines are taken as EDICT lines.
        FormatEdictLine(bytes, kana, word, text);
        return static_cast<int>(mListEncoding);
    }
    FormatFileLine(bytes, word, text);
    // The file's own encoding: a list in any encoding shows as it was written.
    return static_cast<int>(mListEncoding);
}

void CJLPTList::FormatFileLine(const QByteArray& line, QByteArray& word, QByteArray& text) const
{
    const QString name = QString::fromStdString(ListFileName(mListNumber - 1).value_or(""));
    if (!name.startsWith(QLatin1String("list"), Qt::CaseInsensitive)) {
        word = textListWord(line);
        text = line;
        return;
    }
    auto [f0, f1, f2, f3] = listFields(line);
    if (f2 == f1)
        f2.clear();
    if (!f2.isEmpty() && !f1.isEmpty())
        text = f2 + " [" + f1 + ": " + f0 + "] " + f3;
    else if (!f1.isEmpty())
        text = f1 + ": " + f0 + ' ' + f3;
    else if (!f2.isEmpty())
        text = f2 + " [" + f0 + "] " + f3;
    word = wordBeforeBlank(text, mListEncoding);
}

void CJLPTList::FormatEdictLine(
    const QByteArray& line, bool kana, QByteArray& word, QByteArray& text)
{
    if (kana) {
        qsizetype open = line.indexOf('[');
        const qsizetype second = open >= 0 ? line.indexOf('[', open + 1) : -1;
        if (second >= 0)
            open = second;
        if (open >= 0 && !line.mid(open + 1).startsWith(kSjisOpeningParenthesis)) {
            qsizetype end = open + 1;
            bool leading = true;
            while (end < line.size() && line[end] != ':' && line[end] != ']'
                && !line.mid(end).startsWith(kSjisOpeningParenthesis)) {
                const auto byte = static_cast<uint8_t>(line[end]);
                if (byte < 0x80 && isSeparatorChar(byte) && !leading)
                    break;
                leading = leading && byte < 0x80 && isSeparatorChar(byte);
                end += byte >= 0x80 && end + 1 < line.size() ? 2 : 1;
            }
            word = line.mid(open + 1, end - open - 1);
        }
    }
    if (word.isEmpty())
        word = wordBeforeBlank(line, mListEncoding);

    qsizetype glosses = line.indexOf(']');
    if (glosses < 0)
        glosses = line.indexOf(' ');
    int64_t plain = 0;
    for (qsizetype at = glosses + 1; glosses >= 0 && at < line.size(); ++at) {
        const auto byte = static_cast<uint8_t>(line[at]);
        plain += byte < 0x80 && !isSeparatorChar(byte);
    }
    if (plain >= 2) {
        // The glosses lose their "(P)" marks there.
        std::vector<char> output(static_cast<size_t>(kGlossBytes), '\0');
        const int64_t length = formatEdictGlosses(
            line.constData(), line.size(), output.data(), kGlossBytes, false, nullptr);
        text = QByteArray(output.data(), std::max<int64_t>(length, 0));
        return;
    }
    const char* translation = TranslationOf(line.constData());
    text = translation ? QByteArray(translation) : line;
}

int CJLPTList::GetWord(int64_t row, QByteArray& word, QByteArray& rest)
{
    if (mLineCount <= 0)
        return -1;
    if (row < 0)
        row = mLineCount - 1;
    else if (row >= mLineCount)
        row = 0;
    // A row shows the entry at that position, so the row the player selects is the entry it
    // plays, shuffled or not.
    const int64_t line = mOrder[static_cast<size_t>(row)];
    return getJLPTWord(mListNumber - 1, static_cast<int32_t>(line), word, rest);
}

const char* CJLPTList::TranslationOf(const char* word)
{
    mTranslation.clear();
    CZDict* edict = word ? DictCenter::sharedInstance().getDictByName("edict") : nullptr;
    if (!edict)
        return nullptr;
    std::optional<QString> key = createCFStringFromBytes(
        word, static_cast<int64_t>(std::strlen(word)), mListEncoding);
    if (!key)
        return nullptr;
    // The wave dash of "〜的" is no part of the word; decoders give either of its two forms.
    if (key->startsWith(u'〜') || key->startsWith(u'～'))
        key->remove(0, 1);
    const std::optional<QByteArray> bytes = encodeCompletely(*key, edict->GetEncoding());
    if (!bytes || bytes->isEmpty())
        return nullptr;
    std::array<unsigned char, kPascalBufferSize> query {};
    cToPascalString(cutAtCharacter(*bytes, kPascalMaxLength, edict->GetEncoding()).constData(),
        query.data());

    SearchSettings settings = currentSearchSettings();
    settings.mode = SearchMode::WholeWord;
    CStyleTextHandler output(kTranslationBytes, kTranslationRuns);
    int16_t fit = 2;
    int64_t total = 0;
    edict->Search(query.data(), output, nullptr, &fit, &total, settings);
    // The runs come in the encodings of their fonts (a common word's mark in UTF-8): read as
    // plain text, then answered in the list's encoding, as the word was given.
    const QString found = QString::fromStdString(styledPlainText(output));
    if (total < 1 || found.size() < 2)
        return nullptr;
    int64_t length = 0;
    cfStringToBytes(found, nullptr, 0, mListEncoding, &length);
    mTranslation = QByteArray(static_cast<qsizetype>(length) + 1, '\0');
    cfStringToBytes(found, mTranslation.data(), length + 1, mListEncoding, &length);
    mTranslation.truncate(static_cast<qsizetype>(length));
    return mTranslation.constData();
}

std::optional<QString> CJLPTList::CurrentAudioFile()
{
    if (IsFileList() || mPosition < 0 || mPosition >= mLineCount)
        return std::nullopt;
    return AudioFileName(mListNumber - 1, static_cast<int32_t>(CurrentWord()));
}
