/*
 * Walks the caller's string by a byte offset that reading moves forward and a search resets to the
 * start. An empty line stops reading without moving the offset, so neither a read nor a search
 * gets to the lines behind it. Appending writes at the string's end and leaves the offset alone.
 */
#include "dictset/LineList.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

CLineList::CLineList(std::string* text)
    : mText(text)
{
}

void CLineList::Rewind()
{
    mPosition = 0;
}

const char* CLineList::ReadLine(char (&line)[kLineSize], long* number)
{
    if (!mText || mPosition >= mText->size() || (*mText)[mPosition] == '\n')
        return nullptr;
    const size_t end = std::min(mText->find('\n', mPosition), mText->size());
    // A longer line loses its tail, and with it a tab and number beyond the cut, yet the cursor
    // still passes the whole line.
    const size_t kept = std::min(end - mPosition, static_cast<size_t>(kLineSize - 1));
    mText->copy(line, kept, mPosition);
    line[kept] = '\0';
    mPosition = end < mText->size() ? end + 1 : end;

    if (char* tab = number ? std::strchr(line, '\t') : nullptr) {
        *tab = '\0';
        char* digitsEnd = nullptr;
        const long value = std::strtol(tab + 1, &digitsEnd, 10);
        if (digitsEnd != tab + 1)
            *number = value;
    }
    return line;
}

bool CLineList::FindLine(const char* key)
{
    if (!key)
        return false;
    const size_t saved = mPosition;
    const size_t keyLength = std::strlen(key);
    Rewind();
    char line[kLineSize];
    while (ReadLine(line, nullptr)) {
        // The whole name, not a prefix: "EDICT" must not find the line of "EDICT Names".
        if (std::strncmp(line, key, keyLength) == 0
            && (line[keyLength] == '\0' || line[keyLength] == '\t'))
            return true;
    }
    mPosition = saved;
    return false;
}

void CLineList::AppendLine(const char* key, std::optional<long> number, int64_t length)
{
    if (!mText || !key)
        return;
    const size_t keyLength = std::strlen(key);
    // Clamped to the key's own length, so a larger length cannot read past its NUL.
    mText->append(key, length > 0 ? std::min(static_cast<size_t>(length), keyLength) : keyLength);
    if (number)
        mText->append("\t").append(std::to_string(*number));
    mText->push_back('\n');
}
