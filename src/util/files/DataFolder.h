#pragma once

// The folders the whole program keeps and looks for its data in, filled once at start-up by
// setUpDataFolders before any window or dictionary exists, and read by name afterwards.
//
//   setUpDataFolders();                     // gDictsFolder = ".../.local/share/Yomira/Dicts/"
//   joinedPath(gDataFolder, "list/edict")   // "/home/me/.local/share/Yomira/list/edict"

#include <string>
#include <string_view>

#include <QString>

// The application's data folder (word lists, recordings, sub-lists), ending with "/": by
// default $XDG_DATA_HOME/Yomira/ ($HOME/.local/share/Yomira/ when that is unset), taken from
// the environment at load time so that it holds before any application object exists. Empty
// when neither variable is set. The application and tests may replace it.
extern std::string gDataFolder;

// The other folders, each an absolute UTF-8 path ending with "/", empty until
// setUpDataFolders runs. gUserDictFolder starts as a copy of gDictsFolder; each may be changed
// without touching the others.
extern std::string gDictsFolder; // installed dictionaries: the data folder's Dicts/
extern std::string gStarDictFolder; // StarDict dictionaries: gDictsFolder + "stardict/"
extern std::string gUserDictFolder; // the user dictionary's files
extern std::string gResourceFolder; // the program's resources (resourcesPath())
extern std::string gBundledDictsFolder; // dictionaries shipped with the program: Dicts/ there

// The folder the user chose for further dictionaries (gDictsFolder until then); the dictionary
// set also scans it when it differs from gDictsFolder. Worker threads read it while the main
// window may change it, so it is kept behind a lock and handed out as a copy.
std::string extraDictsFolder();
void setExtraDictsFolder(std::string folder);

// The user's data root, ending with "/": $XDG_DATA_HOME/ when that is an absolute path, else
// $HOME/.local/share/; empty when neither is known. The data folder is Yomira/ inside it.
std::string libraryFolder();

// Fills the folder globals from the library folder and the resource folder (each ending with
// "/" or empty), and creates the data folder's Dicts/ (with the data folder) when nothing is
// there yet. A failure to create it is not reported: readers find the folder missing. The
// stardict folder is not created. With an empty library folder the data folders stay empty.
void setUpDataFolders(const std::string& library, const std::string& resources);
// The same with libraryFolder() and resourcesPath().
void setUpDataFolders();

// gDataFolder read as UTF-8; empty until a folder is known.
QString dataFolderPath();
// A file or folder in the data folder, joined with one slash: dataFolderPath("dev/a.db") is
// "/home/me/.local/share/Yomira/dev/a.db". Empty while no folder is known, never a path
// relative to the working folder.
std::string dataFolderPath(std::string_view name);
