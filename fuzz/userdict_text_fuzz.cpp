// Feeds arbitrary bytes to the user dictionary's readers of foreign text: the field extractor
// (the last three bytes as part starts), the free-text parser, the file line reader and the two
// word-list line readers. They must read only the bytes given, and every row they make must
// hold no TAB or line end, so that it stays one row in the file.

#include "study/UserDictModel.h"
#include "study/UserDictTextParsers.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

void checkInside(const TextRange& range, int64_t length)
{
    if (range.found() && (range.length < 0 || range.end() > length))
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Exactly as large as the input, so that a read past it is a sanitizer report.
    const std::vector<char> exact(data, data + size);
    const EdictLineFields fields
        = splitEdictLineFields(exact.data(), static_cast<int64_t>(exact.size()));
    const auto textLength = static_cast<int64_t>(size) - 3;
    for (const TextRange& range :
        { fields.word, fields.reading, fields.translation, fields.comment })
        checkInside(range, textLength);
    if (fields.partOfSpeech.size() > 255)
        std::abort();

    const std::string bytes(exact.begin(), exact.end());
    UserDictModel model;
    model.addLine(bytes);
    model.addString(QString::fromUtf8(bytes));
    model.addString(QString::fromLatin1(bytes));
    model.addWordListLine(bytes.c_str());
    model.addLineWL(bytes.c_str());
    for (const UserDictRow& row : model.wordArray()) {
        for (const QString& field : row) {
            if (field.contains(u'\t') || field.contains(u'\r') || field.contains(u'\n'))
                std::abort();
        }
    }
    if (model.UTF8Data().count('\n') != model.count())
        std::abort();
    return 0;
}
