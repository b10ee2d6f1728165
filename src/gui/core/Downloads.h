#pragma once

// The download list's folder and texts: where downloads go, and the texts of sizes and
// remaining time. Main thread only.

#include <cstdint>

#include <QString>

// The folder that receives downloads: the system's download folder, else the home folder,
// else "Desktop" in it. The first answer is kept while it stays writable.
QString downloadsFolder();

// "1023 B", "1.0 KB" (1024 up to 1048575, shown in KB: 1048575 gives "1024.0 KB"),
// "1.00 MB" from 1048576, "1.50 GB" from 2^30.
QString byteSizeString(int64_t bytes);

// "" below 1 s; otherwise whole seconds, minutes (from 60 s), hours (from 3600 s) or days
// (from 86400 s): "1 second left", "59 seconds left", "1 minute left", "11 minutes left".
QString timeLeftText(double seconds);
