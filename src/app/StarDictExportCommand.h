#pragma once

// The main window's text export of a StarDict dictionary, chosen by its short name: every
// entry as a line "headword: text" into the data folder's MDICT_files. The file is written
// beside and renamed, so a failed export leaves nothing behind; the user hears where the
// lines went, or which folder could not take them. Main thread only (the dictionary's reads
// are not shared with the searches).
//
//   exportStarDictAsText(u"Japanese-English FreeDict Dictionary ver. 0.1"_s);

#include <cstdint>

class QString;

// The records exported; 0 when the name names no StarDict dictionary or nothing was written.
int32_t exportStarDictAsText(const QString& shortName);
