/*
 * Turns the markings resource into an ordered list of lines and matches the start of a gloss
 * against it. Order carries meaning twice: the first matching line wins, and a line's index
 * relative to the "vz" line decides whether it is a part of speech or a usage note. Headings share
 * the list, so they count towards the indexes but have an empty code that matching skips. Loading
 * replaces the whole list; lookups only read it.
 */
#include "japanese/EdictMarkings.h"

#include "japanese/EdictEntries.h"
#include "util/files/FileManagerUtils.h"
#include "util/text/CStrings.h"
#include "util/text/CharClasses.h"

#include <QFile>
#include <QLoggingCategory>

#include <cstring>

namespace {

Q_LOGGING_CATEGORY(lcMarkings, "yomira.japanese.markings")

constexpr size_t kMaxLineLength = 255;
// Stands for "no vz line read yet": an index high enough that the lines of a short table all keep
// their part-of-speech codes.
constexpr int64_t kNoVerbEnd = 1000;
// The resource is a short list; anything far larger is not ours.
constexpr qint64 kMaxResourceSize = 1 << 20;

// Where char is signed, Shift-JIS bytes from 0x80 up are negative; the cast hands them on as 128
// to 255.
bool isSeparator(char byte)
{
    return isSeparatorChar(static_cast<uint8_t>(byte));
}

// The part-of-speech code of a marking line's code; fallback for other codes.
int posCodeOf(std::string_view code, int fallback)
{
    const auto at = [&code](size_t i) { return i < code.size() ? code[i] : '\0'; };
    int result = fallback;
    switch (at(0)) {
    case 'a':
        if (at(1) == 'd' && at(2) == 'j') {
            result = posCode('a', 'n');
            if (at(5) == 'n')
                result = posCode('a', 'j');
        }
        if (at(1) == 'd' && at(2) == 'v')
            result = posCode('a', 'v');
        break;
    case 'e':
        if (at(1) == 'x' && at(2) == 'p')
            result = posCode('e', 'x');
        break;
    case 'n':
        result = posCode('n', ' ');
        break;
    case 'v':
        result = posCode('v', ' ');
        if (at(1) == '1')
            result = posCode('v', '1');
        else if (at(1) == '5')
            result = posCode('v', '5');
        break;
    default:
        break;
    }
    return result;
}

} // namespace

EdictMarkings gEdictMarkings;

EdictMarkings::EdictMarkings(std::string_view resource)
{
    LoadText(resource);
}

void EdictMarkings::Load()
{
    // Cleared before the file is opened, so that a failed open leaves an empty table and not the
    // previous one. FindMark then still recognises notes holding ':'.
    mLines.clear();
    mVerbEnd = 0;
    QFile file(resourcesPath() + QString::fromLatin1(kResourceName));
    if (!file.open(QIODevice::ReadOnly)) {
        qCDebug(lcMarkings) << "no markings table at" << file.fileName();
        return;
    }
    // The temporary string lives until the call returns, which is enough because LoadText copies
    // what it keeps.
    LoadText(file.read(kMaxResourceSize).toStdString());
}

void EdictMarkings::LoadText(std::string_view resource)
{
    mLines.clear();
    mVerbEnd = kNoVerbEnd;
    while (!resource.empty()) {
        // The explicit length 3 makes the NUL one of the delimiters; without it the literal would
        // end before the NUL.
        const size_t end = resource.find_first_of(std::string_view("\r\n\0", 3));
        std::string_view line = resource.substr(0, end);
        if (line.empty())
            break;
        resource.remove_prefix(end == std::string_view::npos ? resource.size() : end + 1);
        // Cut only after the full line has been removed from resource, so the bytes beyond the
        // limit are dropped and not read as a further line.
        line = line.substr(0, kMaxLineLength);

        if (line.front() == '<') {
            mLines.push_back({ {}, std::string(line), 0 });
            continue;
        }
        const size_t tab = line.find('\t');
        const std::string_view code = line.substr(0, tab);
        const std::string_view description
            = tab == std::string_view::npos ? std::string_view() : line.substr(tab + 1);
        const auto index = static_cast<int64_t>(mLines.size());
        // Codes without a part-of-speech letter get their one-based position in the list, which
        // keeps them apart from the 0 of an empty Mark.
        int lineCode = posCodeOf(code, static_cast<int>(index + 1));
        if (index > mVerbEnd)
            lineCode = kNoteCode;
        // With "vz" at index 30, that line keeps its own verb code and the lines from index 31 on
        // get kNoteCode, whatever posCodeOf returned for them.
        if (code.starts_with("vz"))
            mVerbEnd = index;
        mLines.push_back({ std::string(code), std::string(description), lineCode });
    }
}

EdictMarkings::Mark EdictMarkings::FindMark(const char* text, int64_t length) const
{
    if (!text || length < 2 || text[0] != '(')
        return {};
    int64_t content = 1;
    while (content < length && isSeparator(text[content]))
        ++content;
    // A digit here means a sense number such as "(2)", which is not a marking.
    if (content >= length || isASCIIDigitChar(static_cast<uint8_t>(text[content])))
        return {};

    const char* close = static_cast<const char*>(
        std::memchr(text + content, ')', static_cast<size_t>(length - content)));
    if (!close)
        return {};
    const int64_t closeIndex = close - text;
    const int64_t markLength = closeIndex + 1;
    const int64_t contentLength = closeIndex - content;
    // Tested before the length limit, because a note such as "(See: foo)" may be longer than any
    // table code.
    if (std::memchr(text + content, ':', static_cast<size_t>(contentLength)))
        return { text, markLength, kNoteCode };
    if (contentLength > kMaxContentLength)
        return {};

    // As size is at most contentLength, the byte read behind the code is at the latest the ')'.
    // Requiring a separator there keeps the code "n" from matching "(num)". For "(n,vs) x",
    // content is 1 and the ',' at index 2 confirms "n".
    for (const Line& line : mLines) {
        const auto size = static_cast<int64_t>(line.code.size());
        if (size == 0 || size > contentLength
            || std::memcmp(text + content, line.code.data(), static_cast<size_t>(size)) != 0
            || !isSeparator(text[content + size]))
            continue;
        return { text, markLength, line.posCode };
    }
    return {};
}

QString EdictMarkings::HtmlTable() const
{
    QString html = QStringLiteral("<h1>EDICT Markings</h1><table>");
    for (const Line& line : mLines) {
        const QString text = QString::fromLatin1(line.text);
        if (line.code.empty()) {
            html += QStringLiteral("<tr><td>%1</td></tr>").arg(text);
        } else {
            // Codes and descriptions are plain text and get escaped, whereas a heading is already
            // HTML and goes in as it is. Passing both values in one arg call keeps a "%2" inside
            // the code from being replaced.
            html += QStringLiteral("<tr><td><font color=#008000>%1</font></td><td>%2</td></tr>")
                        .arg(QString::fromLatin1(line.code).toHtmlEscaped(), text.toHtmlEscaped());
        }
    }
    html += QStringLiteral("</table>");
    qCDebug(lcMarkings).noquote() << "Markings :: html" << html;
    return html;
}
