#pragma once

// What a dictionary's row offers wherever it shows (the word page's outline, the dictionaries
// table, File > Get Info): its information file's text in an alert, and the dictionary in a
// viewer window of its own. Main thread only.
//
//   DictRowCommands::getInfo(u"/dicts/freedict.ifo"_s);   // an alert named "freedict"
//   DictRowCommands::openInYomira(dictionaries, path);    // a new viewer window

#include <optional>

#include <QString>

class DictCenter;

namespace DictRowCommands {

// The information file's text: "<br>" as line ends (\r), HTML stripped, at most 1024
// characters cut at a natural break. Nothing when the file does not read as UTF-8.
std::optional<QString> ifoInfoText(const QString& ifoPath);
// An alert with that text, named after the file; none when it does not read.
void getInfo(const QString& ifoPath);
// A new viewer window with the indexed dictionary at the path; nothing for none.
void openInYomira(DictCenter& dictionaries, const QString& path);

} // namespace DictRowCommands
