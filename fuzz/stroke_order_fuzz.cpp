// Feeds arbitrary bytes to the stroke-order readers: as the stroke-order text (sections,
// records, the marks of the kanji it holds), as a file of KanjiVG data lines (index and
// lookups) and as one stroke's path data (tokens). Nothing may read past the bytes, and
// letters handed out must fit the caller's buffer.

#include "MemoryFile.h"

#include "kanji/KanjiTables.h"
#include "kanji/KvgData.h"
#include "kanji/KvgPath.h"
#include "kanji/StrokeInfo.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static MemoryFile file("stroke_order");
    if (!file.write(data, size))
        return 0;
    // Kanji 0 takes the code the input begins with, so records of it can be found.
    kSjisCode[0] = size >= 2 ? static_cast<uint16_t>(data[0] << 8 | data[1]) : 0;
    kStrokes[0] = static_cast<int16_t>(size > 2 ? data[2] % 30 : 1);
    StrokeInfo info(file.path());
    info.MarkKanji();
    char letters[kStrokeLettersSize];
    for (int16_t section = 0; section <= kStrokeSections + 1; ++section) {
        if (info.FindStrokes(0, section, letters) && std::strlen(letters) >= sizeof letters)
            std::abort();
    }
    if (info.GetStrokes(0, letters) && std::strlen(letters) >= sizeof letters)
        std::abort();

    // One index for the run, emptied per input as when its file changes: a fresh one
    // reserves room for every kanji of the real file.
    static KvgLineIndex index;
    index.clear();
    static const auto line = std::make_unique<char[]>(kKvgLineBufferSize);
    for (const uint16_t code : { uint16_t(0x4E00), uint16_t(0x98DF), kSjisCode[0] }) {
        if (index.find(file.path(), code, line.get())
            && std::strlen(line.get()) >= static_cast<size_t>(kKvgLineBufferSize))
            std::abort();
    }

    std::string path(reinterpret_cast<const char*>(data), size);
    path = path.c_str(); // up to the first NUL, as the drawing hands it over
    for (const std::string& token : tokenizeKvgPath(path.data())) {
        if (token.size() > size)
            std::abort();
    }
    return 0;
}
