#pragma once

// The browser's "kvg" page: a table of the KanjiVG drawings in the data folder's "kvgkanji"
// folder, 200 a page in rows of 10, each cell the drawing, its position in the whole list and
// its character (from the file name: 04e00.svg shows &#x4e00; and 0x4e00).

#include <QString>

// Builds page `page` (0-based; out of range gives page 0), writes it to "KVG.html" in the
// folder and returns it; "" and nothing written when the folder does not exist. The file
// list is read at the first call that finds the folder and kept for the process.
QString makeKvgIndexPage(int page);

// The folder the page lists: "<data folder>/kvgkanji".
QString kvgIndexFolder();
