#pragma once

// The EDICT word lists of the data folder: the list of a part-of-speech mark
// ("<data folder>/list/edict/<mark>"), built from the installed EDICT dictionary and shown in
// the word-list window through the word-list services.
//
//   showEdictWordList(u"vs"_s);   // builds list/edict/vs when missing, then shows it
//   showEdictList(u"list"_s);     // the kanji sub-lists made afresh, the first one shown

#include <cstdint>
#include <span>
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

// The marks whose lists the menus offer, each followed by what it stands for ("v1 Ichidan
// verb"); a list is named by the title's first word.
std::span<const char* const> edictWordListTitles();
// The menu title that stands for the kanji sub-lists rather than a mark.
inline constexpr char kEdictSubListsTitle[] = "list";

// The menu's EDICT list command for an item's title: a mark's list through showEdictWordList;
// for "list" the installed EDICT reports its unique and duplicate headwords into the kanji
// sub-lists, and the first of them ("list/edict-kanji1.list") is shown when it exists. False
// when nothing could be shown.
bool showEdictList(const QString& title);
