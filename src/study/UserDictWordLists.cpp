// Rows from comma-separated Shift-JIS word lists and from space-separated word lines.

#include "study/UserDictModel.h"

#include <cstring>
#include <string>
#include <vector>

#include <QFile>

#include "japanese/EncodingConversion.h"
#include "japanese/EncodingTable.h"
#include "util/files/CZFile.h"
#include "util/files/DataFolder.h"
#include "util/text/CharClasses.h"

namespace {

constexpr int64_t kFileBufferSize = 16000;
constexpr size_t kLineBufferSize = 2048;

// A caller's line, copied: the parsers below edit their own text only.
std::string privateCopy(const char* line)
{
    return line ? std::string(line, strnlen(line, kLineBufferSize - 1)) : std::string();
}

QString fromShiftJIS(const std::string& bytes)
{
    return createCFStringFromBytes(
        bytes.data(), static_cast<int64_t>(bytes.size()), Encoding::MacJapanese)
        .value_or(QString());
}

// Capitals for the ASCII letters, never for the second byte of a double-byte character.
void upcaseShiftJIS(std::string& text)
{
    for (size_t at = 0; at < text.size();) {
        if (isDoubleByteLead(text.c_str() + at)) {
            at += 2;
            continue;
        }
        if (text[at] >= 'a' && text[at] <= 'z')
            text[at] = static_cast<char>(text[at] - 'a' + 'A');
        ++at;
    }
}

void replaceAll(std::string& text, std::string_view from, std::string_view to)
{
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

// Moves a "/自" or "/他" of the word to the part of speech: "読み/他" gives "読み", "他  ".
std::string takeVerbKind(std::string& word)
{
    for (const std::string_view mark : { "/\x8E\xA9", "/\x91\xBC" }) {
        if (const size_t at = word.find(mark); at != std::string::npos) {
            std::string kind = word.substr(at + 1, 2) + "  ";
            word.erase(at, mark.size());
            return kind;
        }
    }
    return {};
}

// Rewrites the gloss's "(vt.)" markings as " (vt)" and appends their names to the part of
// speech; a single marking is then dropped from the gloss.
void takeMarkings(std::string& gloss, std::string& partOfSpeech)
{
    struct Marking {
        std::string_view written, rewritten, name;
    };
    static constexpr Marking kMarkings[] = {
        { "(n.)", " (n)", "n" },
        { "(a.)", " (a)", "a" },
        { "(v.)", " (v)", "v" },
        { "(vt.)", " (vt)", "vt" },
        { "(vi.)", " (vi)", "vi" },
    };
    int occurrences = 0;
    bool firstName = true;
    size_t lastAt = 0;
    size_t lastLength = 0;
    for (const Marking& marking : kMarkings) {
        size_t at = gloss.find(marking.written);
        if (at == std::string::npos)
            continue;
        partOfSpeech += firstName ? "" : ", ";
        partOfSpeech += marking.name;
        firstName = false;
        for (; at != std::string::npos; at = gloss.find(marking.written, at + 1)) {
            gloss.replace(at, marking.written.size(), marking.rewritten);
            ++occurrences;
            lastAt = at;
            lastLength = marking.rewritten.size();
        }
    }
    if (occurrences == 1)
        gloss.erase(lastAt, lastLength);
}

// After a line that ended in the CR of a CR LF pair, steps over its LF: the pair ends one line
// and leaves no empty line, which would end the list.
void stepOverLineFeedOfPair(CZFile& file)
{
    const int64_t after = file.position();
    if (after < 1 || file.GetCharAt(after - 1) != '\r' || file.GetCharAt(after) == '\n')
        return; // GetCharAt leaves the position after the byte it read
    file.Seek(after);
}

} // namespace

int UserDictModel::loadWordList(const QString& fileName)
{
    const std::string path = dataFolderPath(QFile::encodeName(fileName).toStdString());
    CZFile file(path.c_str());
    if (path.empty() || file.OpenRead(kFileBufferSize) < 0)
        return -43;
    const RowsChange change(*this);
    mRows.clear();
    setDefaultOrder();
    char line[kLineBufferSize];
    // An empty line ends the list.
    while (file.ReadLine(line, sizeof line) > 0) {
        stepOverLineFeedOfPair(file);
        if (addWordListLine(line) < 0)
            break;
    }
    file.Close();
    doSort(0, 1);
    mLastClickedColumn = -1;
    mDirty = false;
    return count();
}

int UserDictModel::addWordListLine(const char* line)
{
    const std::string text = privateCopy(line);
    std::vector<std::string> parts;
    size_t from = 0;
    for (size_t comma = text.find(','); comma != std::string::npos && parts.size() < 3;
         comma = text.find(',', from)) {
        parts.push_back(text.substr(from, comma - from));
        from = comma + 1;
    }
    if (parts.size() < 3)
        return 0;
    std::string& key = parts[0];
    std::string& word = parts[2];
    std::string gloss = text.substr(from);
    upcaseShiftJIS(key);
    std::string partOfSpeech = takeVerbKind(word);
    takeMarkings(gloss, partOfSpeech);
    replaceAll(gloss, ";", ", ");
    const UserDictRow row { fromShiftJIS(word), fromShiftJIS(parts[1]), fromShiftJIS(partOfSpeech),
        fromShiftJIS(gloss), fromShiftJIS(key) };
    return appendRow(row, false) ? 1 : -1;
}

int UserDictModel::addLineWL(const char* line)
{
    const std::string text = privateCopy(line);
    std::vector<std::string> parts;
    for (size_t from = 0;;) {
        const size_t space = text.find(' ', from);
        parts.push_back(text.substr(from, space == std::string::npos ? space : space - from));
        if (space == std::string::npos)
            break;
        from = space + 1;
    }
    if (parts.size() <= 2)
        return 0;
    std::string word;
    for (size_t part = 2; part < parts.size(); ++part) {
        if (!parts[part].empty() && isASCIIDigitChar(static_cast<uint8_t>(parts[part][0])))
            break;
        word += parts[part];
    }
    if (!word.empty() && isASCIIDigitChar(static_cast<uint8_t>(word.back())))
        word.pop_back();
    if (word.empty())
        return 0;
    return appendRow({ fromShiftJIS(word), {}, {}, fromShiftJIS(parts[1]), {} }, false) ? 1 : -1;
}
