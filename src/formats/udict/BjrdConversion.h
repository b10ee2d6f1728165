#pragma once

// Converting a BJRD Japanese-Russian dictionary (DSL-style text, UTF-16 or UTF-8, records
// separated by blank lines) into the MJRD line file that the 'mjrd' kind reads: one line per
// "[m1][c navy]" block of each record (refineBJRDLine), UTF-8.

#include <cstdint>

namespace BjrdConversion {
inline constexpr int kOK = 0;
inline constexpr int kCannotOpen = -1; // the source, its UTF-8 copy or the output
} // namespace BjrdConversion

// Writes the MJRD lines of the source into the output path. A UTF-16 source (more than 300
// of its first 1024 bytes are 0) is first converted to UTF-8 into a temporary of a unique name
// beside the output, removed again on every outcome. The output appears only when the whole
// conversion succeeded; a failure leaves an existing output as it was. 0; kCannotOpen; or the
// status of the UTF-16 conversion (convertTextFile) when it failed.
int convertBjrdFile(const char* sourcePath, const char* outputPath);
