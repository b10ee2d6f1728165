#pragma once

// Reading the lines of a user dictionary file, or of a file imported into it, whole up to one
// byte more than a row's line may hold (UserDictModel::kMaxLineBytes): a longer line shows by
// its length, never by a silent cut.
//
//   std::vector<char> buffer;
//   while (const std::optional<UserDictFileLine> line = readUserDictFileLine(file, buffer)) ...

#include <optional>
#include <string_view>
#include <vector>

class CZFile;

struct UserDictFileLine {
    // The line without its end; it points into the buffer and lasts until the next read.
    std::string_view text;
    // NUL bytes were replaced by blanks: a NUL would end the row for other readers.
    bool hadNul = false;
};

// The next line of the open file, read into the buffer, which grows (from a few kilobytes) while
// a line fills it; nothing at the end of the file.
std::optional<UserDictFileLine> readUserDictFileLine(CZFile& file, std::vector<char>& buffer);
