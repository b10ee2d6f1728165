#pragma once

// Names of dictionaries taken from their paths and first lines, and the plain text of an entry
// written in HTML.

#include <cstdint>

// The display name of a dictionary file in at most size - 1 bytes, NUL-terminated: the last
// path component (the folder's name for a path ending in '/'), a name cut to size - 1 bytes
// shortened back to a separator byte, then up to two extensions of at most 5 bytes ('.'
// included) removed. "/d/freedict-jpn-eng.dict.dz" gives "freedict-jpn-eng". The length.
int64_t nameFromPath(const char* path, char* text, int64_t size);

// The title of a dictionary from its first line: only when the line holds two full-width
// question marks in a row (Shift-JIS or UTF-8), the first field between two '/' that contains
// "file" or "ictionar", cut to 127 bytes (and back to a separator byte), at most size - 1 bytes,
// NUL-terminated. "？？ /EDICT Dictionary File/x/" gives "EDICT Dictionary File". The length;
// 0 (title untouched) when there is none.
int64_t dictNameFromPath(const char* text, char* title, int64_t size);

// Turns the NUL-terminated HTML in place into plain text: tags dropped, <br> and the end of a
// paragraph become lineBreak, &amp; &lt; &gt; &quot; &nbsp; decoded. "a<br>b &amp; c</p>"
// with "\r" gives "a\rb & c\r". The new length.
int64_t htmlToPlainText(char* text, const char* lineBreak);
