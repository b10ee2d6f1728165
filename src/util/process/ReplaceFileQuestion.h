#pragma once

// The question asked before a file the program writes under a name of its choosing takes the
// place of one already there: Replace or Cancel, Escape Cancel. Any thread (see runAlert).
//
//   if (QFileInfo::exists(path) && !userAgreesToReplaceFile(path))
//       return;

class QString;

// Names the file by its file name; a box ended unanswered answers Cancel.
bool userAgreesToReplaceFile(const QString& path);
