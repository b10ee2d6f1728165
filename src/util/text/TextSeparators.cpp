/*
 * Guesses both separators from one counting pass. The line separator is chosen first, because its
 * count is the number of lines that a field separator has to reach.
 */
#include "util/text/TextSeparators.h"

QString detectTextSeparators(const char* bytes, int64_t length, uint32_t* fieldSeparator)
{
    int64_t tabs = 0, lineFeeds = 0, crLfPairs = 0, loneCRs = 0, spaces = 0, commas = 0;
    for (int64_t i = 0; bytes && i < length && bytes[i] != '\0'; ++i) {
        switch (bytes[i]) {
        case '\t':
            ++tabs;
            break;
        case '\n':
            ++lineFeeds;
            break;
        case '\r':
            if (i + 1 < length && bytes[i + 1] == '\n') {
                ++crLfPairs;
                // Steps over the LF of the pair, which would otherwise be counted as a line feed
                // as well.
                ++i;
            } else {
                ++loneCRs;
            }
            break;
        case ' ':
            ++spaces;
            break;
        case ',':
            ++commas;
            break;
        default:
            break;
        }
    }
    QString lineSeparator = QStringLiteral("\n");
    int64_t lines = lineFeeds;
    if (crLfPairs > loneCRs && crLfPairs > lineFeeds) {
        lineSeparator = QStringLiteral("\r\n");
        lines = crLfPairs;
    } else if (loneCRs > lineFeeds) {
        lineSeparator = QStringLiteral("\r");
        lines = loneCRs;
    }
    // Text without a line break has lines == 0, which 0 tabs already reach, so "a,b" alone gives
    // tab and not comma.
    if (fieldSeparator) {
        *fieldSeparator = tabs >= lines ? '\t'
            : commas >= lines           ? ','
            : spaces >= lines           ? ' '
                                        : '\t';
    }
    return lineSeparator;
}
