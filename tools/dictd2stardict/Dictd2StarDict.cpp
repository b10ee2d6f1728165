// Converts one dictd dictionary into a StarDict dictionary folder:
//   yomira-dictd2stardict INDEX DICT_DZ FOLDER
// writes FOLDER/<name>/ (<name> from INDEX without ".index"). Exit status 0, or 2 with one
// line on standard error.

#include <cstdio>

#include "formats/stardict/DictdToStarDict.h"

int main(int argc, char** argv)
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: yomira-dictd2stardict INDEX DICT_DZ FOLDER\n");
        return 2;
    }
    const DictdConversion conversion = convertDictdToStarDict(argv[1], argv[2], argv[3]);
    if (!conversion.ok) {
        std::fprintf(stderr, "yomira-dictd2stardict: %s\n", conversion.error.c_str());
        return 2;
    }
    std::printf("%s: %lld entries (skipped: %lld meta, %lld empty, %lld repeated, %lld past the "
                "data, %lld unparsable)\n",
        conversion.folder.c_str(), static_cast<long long>(conversion.wordCount),
        static_cast<long long>(conversion.metaEntries),
        static_cast<long long>(conversion.emptyHeadwords),
        static_cast<long long>(conversion.repeats), static_cast<long long>(conversion.pastData),
        static_cast<long long>(conversion.unparsable));
    return 0;
}
