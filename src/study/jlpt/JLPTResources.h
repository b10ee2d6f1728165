#pragma once

// Where the JLPT data files are read from: the data folder when it holds its own "jlpt_dtc"
// (one the user built with yomira-jlpt-build), else the program's resources. Both files of a
// pair come from the same folder.
//
//   jlptFilesFolder()   // "/home/me/.local/share/Yomira/" or "/usr/share/yomira/"

#include <string>

#include <QString>

inline constexpr char kJLPTDataFileName[] = "jlpt_dtc";
inline constexpr char kJLPTRecordingsFileName[] = "jlpt_je";
inline constexpr char kJLPTPlainDataFileName[] = "jlpt_dat";

// The folder, ending with '/'; empty when neither is known.
std::string jlptFilesFolder();
// The data folder's "jlpt" folder of audio recordings, without a trailing '/'; empty while no
// data folder is known.
std::string jlptAudioFolder();
// Where recordings come from, translated, for a window that has none to play, in two lines
// short enough for a status bar: the archive that fills the folders, and the folders under
// jlptAudioFolder.
QString jlptRecordingsNote();
