#pragma once

// The plain text of a dictionary article written in HTML or markup, made in the article's own
// buffer: tags dropped or turned into line breaks, tabs and list numbers, entities and
// four-digit hex units decoded, runs of blanks shrunk to one.
//
//   char text[] = "a<br>b";
//   htmlToPlainText(text, "\t");   // -> 3, text "a\tb"
//   htmlToPlainText(text, "rt");   // run together: "a b"
//   htmlToPlainText(text, nullptr) // the line break CR: "a\rb"

#include <cstdint>

// Converts the NUL-terminated text in place and returns its new length. brText is what each
// br tag writes (null: the line break CR; "rt": every break becomes a blank). Unknown entities
// are dropped and noted in the log file. The result never grows past the text's own length:
// list numbers from 10 on write more than their tag, and what would not fit is cut.
int64_t htmlToPlainText(char* text, const char* brText);
