#pragma once

// The decoders of the Japanese double-byte encodings learn the characters of a first byte when
// the byte first shows up, and keep them for the process. In the fuzzer each input that showed
// a new one looked as if it leaked: libFuzzer ran it again and scanned the heap. A target calls
// this before its first input (libFuzzer's first call is an empty input, which it neither
// checks for leaks nor keeps):
//
//   static const bool learnt = (learnEveryFirstByte(Encoding::EUCJP), true);

#include "japanese/EncodingTable.h"

void learnEveryFirstByte(CFStringEncoding encoding);
