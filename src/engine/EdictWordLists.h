#pragma once

// The EDICT word lists of the data folder: the list of a part-of-speech mark
// ("<data folder>/list/edict/<mark>"), built from the installed EDICT dictionary and shown in
// the word-list window through the word-list services.
//
//   showEdictWordList(u"vs"_s);   // builds list/edict/vs when missing, then shows it

#include <cstdint>
#include <string>

#include <QString>

// The path of an EDICT word list in the data folder ("<data folder>/list/edict/<name>"),
// creating its folder (0775) when missing. Empty when the name is not a plain file name (empty,
// holding '/', starting with '.', longer than 255 bytes) or the folder cannot be made.
std::string makeEdictListPath(const char* name);

// Shows the word list of the part-of-speech mark (its text up to the first space) in the
// word-list window: the file "list/edict/<mark>" of the data folder, built from the EDICT
// dictionary first when missing. False when the mark is empty, the list neither exists nor
// can be built, or the window cannot show it.
bool showEdictWordList(const QString& mark);

// Builds the mark's word-list file from the installed EDICT dictionary (found by the short
// name "edict"): the lines written, 0 without a mark or an EDICT dictionary, -2 when the list
// cannot be created, -3 when the dictionary cannot be opened.
int32_t exportEdictWordList(const char* mark);
