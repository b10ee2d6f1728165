#pragma once

// The separators of a small delimited text file, guessed from its bytes, for the table views
// that show such files (the text table, the word-list editor).
//
//   uint32_t field = 0;
//   detectTextSeparators("a,b\r\nc,d\r\n", 10, &field);   // "\r\n", field == ','

#include <cstdint>

#include <QString>

// The line separator of the bytes, and their field separator through fieldSeparator when it is
// given. Counts tabs, LFs, CR LF pairs, lone CRs, spaces and commas up to the length or the
// first NUL: "\r\n" when CR LF pairs outnumber both lone CRs and LFs, else "\r" when lone CRs
// outnumber LFs, else "\n". With the chosen separator's count as the line count, the field
// separator is tab when the tabs reach it, else comma when the commas do, else space when the
// spaces do, else tab.
QString detectTextSeparators(const char* bytes, int64_t length, uint32_t* fieldSeparator);
