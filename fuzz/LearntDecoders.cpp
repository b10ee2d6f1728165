#include "LearntDecoders.h"

#include "japanese/TextConverter.h"

void learnEveryFirstByte(CFStringEncoding encoding)
{
    TextDecoder* decoder = TextDecoder::forThisThread(encoding);
    for (int first = 0x80; decoder && first <= 0xFF; ++first) {
        // One code at a time: the decoder stops at a code it has no character for. 0xA1
        // follows a first byte in both encodings.
        const char code[] = { char(first), '\xA1' };
        char16_t units[4];
        decoder->decode(code, 2, units, 4);
    }
}
