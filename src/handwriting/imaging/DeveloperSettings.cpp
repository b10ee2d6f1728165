/*
 * Brings stored preferences into fixed ranges, and keeps the font table and the segment database
 * as function-local statics, built on the first call and shared by every caller.
 */
#include "handwriting/imaging/DeveloperSettings.h"

#include "util/process/Defaults.h"

#include <algorithm>
#include <array>

DeveloperViewSettings gDeveloperSettings;
DeveloperOutputs gDeveloperOutputs;

const DeveloperFont& developerFont(int fontNumber)
{
    static const std::array<DeveloperFont, 4> fonts = { {
        { QStringLiteral("Noto Sans CJK JP"), 400, "Kaku GP" },
        { QStringLiteral("Noto Sans CJK JP"), 400, "Kaku GS" },
        { QStringLiteral("Noto Sans CJK JP"), 500, "Maru" },
        { QStringLiteral("Noto Serif CJK JP"), 400, "Mincho" },
    } };
    // A C++ remainder keeps the sign of the number, so -1 gives -1, then 3 and the Mincho entry.
    return fonts[static_cast<size_t>(((fontNumber % 4) + 4) % 4)];
}

void loadDeveloperViewSettings()
{
    gDeveloperSettings.hwDraw = defaultsBoolForKey(QStringLiteral("HWDraw"));
    gDeveloperSettings.showEndings = defaultsBoolForKey(QStringLiteral("ShowEndings"));
    gDeveloperSettings.zhangSuen = defaultsBoolForKey(QStringLiteral("Zhangsuen"));
    gDeveloperSettings.fontNumber
        = static_cast<int>(((defaultsIntegerForKey(QStringLiteral("FontNum")) % 4) + 4) % 4);
    // Limited while still 64 bits wide, so an oversized value ends at 100 instead of being
    // narrowed first; a 0 becomes 10.
    gDeveloperSettings.kvgMargin = static_cast<int>(
        std::clamp<int64_t>(defaultsIntegerForKey(QStringLiteral("kvgMargin")), 10, 100));
}

KDL& kanjiSegmentDB()
{
    static KDL db = [] {
        KDL empty;
        empty.count = kSegmentDbKanjiCount;
        empty.sets.resize(kSegmentDbKanjiCount);
        return empty;
    }();
    return db;
}

void writeDeveloperOutput(const std::function<void(const QString&)>& output, const QString& text)
{
    // Calling an empty std::function would throw.
    if (output)
        output(text);
}
