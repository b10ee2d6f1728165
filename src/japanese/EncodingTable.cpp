/*
 * Maps encoding numbers to converter names, IANA names and display names, from one constant table
 * sorted by number. findEncoding is the binary search behind the lookups by number: availability,
 * IANA name, display name and the ISO 8859 range of code pages. Lookup by IANA name has to scan
 * the rows instead, because they are not in name order. Windows code pages have a small table of
 * their own. Nothing here changes after start-up, so calls need no order. An unknown number gives
 * null, false or a null string, and an unknown name or code page gives Encoding::Undetermined.
 */
#include "japanese/EncodingTable.h"

#include <algorithm>
#include <array>

#include <QCoreApplication>

namespace {

using K = ConverterKind;

// Plain Unicode is UTF-16 in host order (every host we build for is little-endian); a leading
// byte-order mark is honoured by the decoder. The JIS character-set numbers name files that carry
// ISO-2022 escapes (the classifier reports them for ESC $ B and ESC $ @), so they read as
// ISO-2022-JP. Mac Korean has no converter of its own on Linux; CP949 holds the same repertoire.
constexpr std::array kEncodings {
    EncodingInfo {
        0x0, K::Iconv, "MACINTOSH", "macintosh", QT_TRANSLATE_NOOP("Encodings", "Mac Roman") },
    EncodingInfo {
        0x1, K::Iconv, "CP932", "x-mac-japanese", QT_TRANSLATE_NOOP("Encodings", "Mac Japanese") },
    EncodingInfo {
        0x3, K::Iconv, "CP949", "x-mac-korean", QT_TRANSLATE_NOOP("Encodings", "Mac Korean") },
    EncodingInfo { 0x7, K::Iconv, "MAC-CYRILLIC", "x-mac-cyrillic",
        QT_TRANSLATE_NOOP("Encodings", "Mac Cyrillic") },
    EncodingInfo { 0x1D, K::Iconv, "MAC-CENTRALEUROPE", "x-mac-ce",
        QT_TRANSLATE_NOOP("Encodings", "Mac Central European") },
    EncodingInfo { 0x98, K::Iconv, "MACUKRAINIAN", "x-mac-ukrainian",
        QT_TRANSLATE_NOOP("Encodings", "Mac Ukrainian") },
    EncodingInfo {
        0x100, K::Iconv, "UTF-16LE", "UTF-16", QT_TRANSLATE_NOOP("Encodings", "Unicode (UTF-16)") },
    EncodingInfo { 0x201, K::Iconv, "ISO-8859-1", "ISO-8859-1",
        QT_TRANSLATE_NOOP("Encodings", "ISO Latin 1") },
    EncodingInfo { 0x202, K::Iconv, "ISO-8859-2", "ISO-8859-2",
        QT_TRANSLATE_NOOP("Encodings", "ISO Latin 2") },
    EncodingInfo { 0x203, K::Iconv, "ISO-8859-3", "ISO-8859-3",
        QT_TRANSLATE_NOOP("Encodings", "ISO Latin 3") },
    EncodingInfo { 0x204, K::Iconv, "ISO-8859-4", "ISO-8859-4",
        QT_TRANSLATE_NOOP("Encodings", "ISO Latin 4") },
    EncodingInfo { 0x205, K::Iconv, "ISO-8859-5", "ISO-8859-5",
        QT_TRANSLATE_NOOP("Encodings", "ISO Latin Cyrillic") },
    EncodingInfo {
        0x206, K::Iconv, "ISO-8859-6", "ISO-8859-6", QT_TRANSLATE_NOOP("Encodings", "ISO Arabic") },
    EncodingInfo {
        0x207, K::Iconv, "ISO-8859-7", "ISO-8859-7", QT_TRANSLATE_NOOP("Encodings", "ISO Greek") },
    EncodingInfo {
        0x208, K::Iconv, "ISO-8859-8", "ISO-8859-8", QT_TRANSLATE_NOOP("Encodings", "ISO Hebrew") },
    EncodingInfo { 0x209, K::Iconv, "ISO-8859-9", "ISO-8859-9",
        QT_TRANSLATE_NOOP("Encodings", "ISO Latin 5") },
    EncodingInfo { 0x20A, K::Iconv, "ISO-8859-10", "ISO-8859-10",
        QT_TRANSLATE_NOOP("Encodings", "ISO Latin 6") },
    EncodingInfo {
        0x20B, K::Iconv, "ISO-8859-11", "ISO-8859-11", QT_TRANSLATE_NOOP("Encodings", "ISO Thai") },
    EncodingInfo { 0x20D, K::Iconv, "ISO-8859-13", "ISO-8859-13",
        QT_TRANSLATE_NOOP("Encodings", "ISO Latin 7") },
    EncodingInfo { 0x20E, K::Iconv, "ISO-8859-14", "ISO-8859-14",
        QT_TRANSLATE_NOOP("Encodings", "ISO Latin 8") },
    EncodingInfo { 0x20F, K::Iconv, "ISO-8859-15", "ISO-8859-15",
        QT_TRANSLATE_NOOP("Encodings", "ISO Latin 9") },
    EncodingInfo {
        0x419, K::Iconv, "CP864", "IBM864", QT_TRANSLATE_NOOP("Encodings", "DOS Arabic") },
    EncodingInfo {
        0x41D, K::Iconv, "CP874", "windows-874", QT_TRANSLATE_NOOP("Encodings", "DOS Thai") },
    EncodingInfo {
        0x420, K::Iconv, "CP932", "windows-31j", QT_TRANSLATE_NOOP("Encodings", "DOS Japanese") },
    EncodingInfo {
        0x422, K::Iconv, "CP949", "windows-949", QT_TRANSLATE_NOOP("Encodings", "DOS Korean") },
    EncodingInfo { 0x423, K::Iconv, "CP950", "windows-950",
        QT_TRANSLATE_NOOP("Encodings", "DOS Traditional Chinese") },
    EncodingInfo { 0x500, K::Iconv, "CP1252", "windows-1252",
        QT_TRANSLATE_NOOP("Encodings", "Windows Latin 1") },
    EncodingInfo { 0x501, K::Iconv, "CP1250", "windows-1250",
        QT_TRANSLATE_NOOP("Encodings", "Windows Latin 2") },
    EncodingInfo { 0x502, K::Iconv, "CP1251", "windows-1251",
        QT_TRANSLATE_NOOP("Encodings", "Windows Cyrillic") },
    EncodingInfo { 0x503, K::Iconv, "CP1253", "windows-1253",
        QT_TRANSLATE_NOOP("Encodings", "Windows Greek") },
    EncodingInfo { 0x504, K::Iconv, "CP1254", "windows-1254",
        QT_TRANSLATE_NOOP("Encodings", "Windows Latin 5") },
    EncodingInfo { 0x505, K::Iconv, "CP1255", "windows-1255",
        QT_TRANSLATE_NOOP("Encodings", "Windows Hebrew") },
    EncodingInfo { 0x506, K::Iconv, "CP1256", "windows-1256",
        QT_TRANSLATE_NOOP("Encodings", "Windows Arabic") },
    EncodingInfo { 0x507, K::Iconv, "CP1257", "windows-1257",
        QT_TRANSLATE_NOOP("Encodings", "Windows Baltic") },
    EncodingInfo { 0x508, K::Iconv, "CP1258", "windows-1258",
        QT_TRANSLATE_NOOP("Encodings", "Windows Vietnamese") },
    EncodingInfo { 0x621, K::Iconv, "ISO-2022-JP", "JIS_C6226-1983",
        QT_TRANSLATE_NOOP("Encodings", "JIS X0208-1983") },
    EncodingInfo { 0x622, K::Iconv, "ISO-2022-JP", "x-JIS_X0208-1990",
        QT_TRANSLATE_NOOP("Encodings", "JIS X0208-1990") },
    EncodingInfo { 0x623, K::Iconv, "ISO-2022-JP-2", "JIS_X0212-1990",
        QT_TRANSLATE_NOOP("Encodings", "JIS X0212-1990") },
    EncodingInfo { 0x624, K::Iconv, "ISO-2022-JP", "JIS_C6226-1978",
        QT_TRANSLATE_NOOP("Encodings", "JIS C6226-1978") },
    EncodingInfo { 0x628, K::Iconv, "SHIFT_JISX0213", "Shift_JISX0213",
        QT_TRANSLATE_NOOP("Encodings", "Shift_JIS X0213") },
    EncodingInfo {
        0x630, K::Iconv, "EUC-CN", "GB_2312-80", QT_TRANSLATE_NOOP("Encodings", "GB 2312-80") },
    EncodingInfo {
        0x632, K::Iconv, "GB18030", "GB18030", QT_TRANSLATE_NOOP("Encodings", "GB 18030") },
    EncodingInfo { 0x820, K::Iconv, "ISO-2022-JP", "ISO-2022-JP",
        QT_TRANSLATE_NOOP("Encodings", "ISO-2022-JP") },
    EncodingInfo { 0x840, K::Iconv, "ISO-2022-KR", "ISO-2022-KR",
        QT_TRANSLATE_NOOP("Encodings", "ISO-2022-KR") },
    EncodingInfo { 0x920, K::Iconv, "EUC-JP", "EUC-JP", QT_TRANSLATE_NOOP("Encodings", "EUC-JP") },
    EncodingInfo {
        0xA01, K::Iconv, "SHIFT_JIS", "Shift_JIS", QT_TRANSLATE_NOOP("Encodings", "Shift_JIS") },
    EncodingInfo { 0xA02, K::Iconv, "KOI8-R", "KOI8-R", QT_TRANSLATE_NOOP("Encodings", "KOI8-R") },
    EncodingInfo { 0xA03, K::Iconv, "BIG5", "Big5", QT_TRANSLATE_NOOP("Encodings", "Big5") },
    EncodingInfo {
        0xA05, K::Icu, "HZ", "HZ-GB-2312", QT_TRANSLATE_NOOP("Encodings", "HZ-GB-2312") },
    EncodingInfo {
        0xA06, K::Iconv, "BIG5-HKSCS", "Big5-HKSCS", QT_TRANSLATE_NOOP("Encodings", "Big5-HKSCS") },
    EncodingInfo {
        0xB01, K::None, nullptr, "x-nextstep", QT_TRANSLATE_NOOP("Encodings", "NextStep Latin") },
    EncodingInfo {
        0x08000100, K::Iconv, "UTF-8", "UTF-8", QT_TRANSLATE_NOOP("Encodings", "UTF-8") },
    EncodingInfo { 0x10000100, K::Iconv, "UTF-16BE", "UTF-16BE",
        QT_TRANSLATE_NOOP("Encodings", "UTF-16 big-endian") },
    EncodingInfo { 0x14000100, K::Iconv, "UTF-16LE", "UTF-16LE",
        QT_TRANSLATE_NOOP("Encodings", "UTF-16 little-endian") },
};

// findEncoding's binary search relies on this order, so a row added in the wrong place stops the
// build instead of making lookups miss. Equal neighbours still pass the check; with two rows of
// one value the search would return the first and the second would be unreachable by number.
static_assert(std::is_sorted(kEncodings.begin(), kEncodings.end(),
    [](const EncodingInfo& a, const EncodingInfo& b) { return a.value < b.value; }));

} // namespace

// The rows in ascending order of value, as a view of static data that stays valid for the whole
// run. Rows without a converter, such as 0xB01, are included, so a caller that offers encodings
// for conversion has to filter with isEncodingAvailable.
std::span<const EncodingInfo> encodingTable()
{
    return kEncodings;
}

// The row for the number, or null when the table has none. The pointer leads into the static
// table, so the caller may keep it and must not free it.
const EncodingInfo* findEncoding(CFStringEncoding encoding)
{
    // Finds the first row whose value is not below the one sought. That may be a neighbour: 0x2
    // has no row and lands on 0x3, which the equality test below turns into null.
    const auto it = std::lower_bound(kEncodings.begin(), kEncodings.end(), encoding,
        [](const EncodingInfo& row, CFStringEncoding value) { return row.value < value; });
    // The end test has to come first: a number above 0x14000100, the last row, leaves it at the
    // end, where there is nothing to dereference.
    return it != kEncodings.end() && it->value == encoding ? &*it : nullptr;
}

// Having a row is not enough, since 0xB01 has names but no converter. The answer comes from the
// table alone; no converter is opened to check that the system has it.
bool isEncodingAvailable(CFStringEncoding encoding)
{
    const EncodingInfo* info = findEncoding(encoding);
    return info && info->kind != ConverterKind::None;
}

// Gives the public name, which can differ from the name the converter is opened with: 0x1 gives
// "x-mac-japanese" although its converter is CP932. The IANA names in the table are distinct, so
// encodingOfIANAName leads back to the same number; converter names would not, as 0x1 and 0x420
// share CP932.
QString ianaNameOfEncoding(CFStringEncoding encoding)
{
    const EncodingInfo* info = findEncoding(encoding);
    return info ? QString::fromLatin1(info->ianaName) : QString();
}

// Ignores case but knows no aliases: "shift_jis" gives 0xA01, while "cp932" and an empty name give
// Undetermined. A name found here may still lack a converter, as "x-nextstep" does.
CFStringEncoding encodingOfIANAName(const QString& name)
{
    for (const EncodingInfo& row : kEncodings) {
        if (name.compare(QLatin1String(row.ianaName), Qt::CaseInsensitive) == 0)
            return row.value;
    }
    return Encoding::Undetermined;
}

// The ISO 8859 pages are computed and the rest are looked up. 28605 is part 15 and gives 0x20F.
// 28602 would be part 12, but 0x20C has no row in the encoding table, so it falls through to the
// list below and ends as Undetermined.
CFStringEncoding encodingOfWindowsCodePage(int codePage)
{
    // ISO 8859 part n is code page 28590 + n and encoding 0x200 + n.
    if (codePage > 28590 && codePage <= 28605 && findEncoding(0x200 + (codePage - 28590)))
        return 0x200 + (codePage - 28590);
    struct Row {
        int codePage;
        CFStringEncoding encoding;
    };
    // Several pages may share an encoding (20932 and 51932 are both EUC-JP), so the mapping cannot
    // be reversed. 932 is DOS Japanese and not Mac Japanese, though both use the CP932 converter.
    // 936 goes to 0x632, GB 18030, which extends that code page. 1200 names the explicit
    // little-endian form rather than plain Unicode, 0x100.
    static constexpr Row kCodePages[] = { { 874, 0x41D }, { 932, Encoding::DOSJapanese },
        { 936, 0x632 }, { 949, 0x422 }, { 950, 0x423 }, { 1200, Encoding::UTF16LE },
        { 1201, Encoding::UTF16BE }, { 1250, 0x501 }, { 1251, Encoding::WindowsCyrillic },
        { 1252, Encoding::WindowsLatin1 }, { 1253, 0x503 }, { 1254, 0x504 }, { 1255, 0x505 },
        { 1256, 0x506 }, { 1257, 0x507 }, { 1258, 0x508 }, { 10000, Encoding::MacRoman },
        { 10001, Encoding::MacJapanese }, { 10007, Encoding::MacCyrillic },
        { 10017, Encoding::MacUkrainian }, { 10029, Encoding::MacCentralEuropean },
        { 20866, Encoding::KOI8R }, { 20932, Encoding::EUCJP }, { 50220, Encoding::ISO2022JP },
        { 51932, Encoding::EUCJP }, { 65001, Encoding::UTF8 } };
    // A plain scan, so rows may be added in whatever order; if a page were listed twice, the first
    // row would win.
    for (const Row& row : kCodePages) {
        if (row.codePage == codePage)
            return row.encoding;
    }
    return Encoding::Undetermined;
}

// The name in the user's language, for showing and not for storing: it changes with the installed
// translation, while the IANA name does not.
QString displayNameOfEncoding(CFStringEncoding encoding)
{
    const EncodingInfo* info = findEncoding(encoding);
    // The context "Encodings" has to match the one in the table's QT_TRANSLATE_NOOP marks, which
    // leave the English text in the row; with another context the lookup would miss and the
    // English name would show. Translating at each call rather than once lets a translator
    // installed later take effect.
    return info ? QCoreApplication::translate("Encodings", info->displayName) : QString();
}
