/*
 * Chooses a text encoding from a bare language number; a number without its own case falls back to
 * Mac Roman.
 */
#include "japanese/LanguageEncoding.h"

CFStringEncoding encodingOfLanguage(int32_t language)
{
    switch (language) {
    case 1:
        return Encoding::MacJapanese;
    case 7:
    case 103:
        return Encoding::MacCyrillic;
    case 101:
    case 102:
        return Encoding::ISOLatin1;
    default:
        return Encoding::MacRoman;
    }
}
