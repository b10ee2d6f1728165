#pragma once

// The application's data folder: word lists, recordings and sub-lists live below it.
//
//   joinedPath(gDataFolder, "list/edict")   // "/home/me/.local/share/Yomira/list/edict"

#include <string>
#include <string_view>

#include <QString>

// The application's data folder (word lists, recordings, sub-lists), ending with "/": by
// default $XDG_DATA_HOME/Yomira/ ($HOME/.local/share/Yomira/ when that is unset), taken from
// the environment at load time so that it holds before any application object exists. Empty
// when neither variable is set. The application and tests may replace it.
extern std::string gDataFolder;

// The dictionaries folders, each ending with "/", empty until the application sets them: the
// user's Dicts folder, a second folder of the user's choice (at first the same), the StarDict
// folder below Dicts, the Dicts folder among the program's resources, and the resources.
extern std::string gDictsFolder;
extern std::string gExtraDictsFolder;
extern std::string gStarDictFolder;
extern std::string gBundledDictsFolder;
extern std::string gResourceFolder;

// gDataFolder read as UTF-8; empty until a folder is known.
QString dataFolderPath();
// A file or folder in the data folder, joined with one slash: dataFolderPath("dev/a.db") is
// "/home/me/.local/share/Yomira/dev/a.db". Empty while no folder is known, never a path
// relative to the working folder.
std::string dataFolderPath(std::string_view name);
