#pragma once

// The application's joins of the dictionary windows: the EDICT update of the dictionaries
// table's rows, File > Export Dictionaries... and the JMdict language chooser of the "jmdict"
// article link.
//
//   connectDictionaryWindows(delegate);   // once, with the other menu joins

#include <memory>

#include <QString>

class AppDelegate;
class DictCenter;
class SimpleDownloader;
class UpdateStatusWindow;

// The download status window, as an update shows its progress.
std::unique_ptr<UpdateStatusWindow> makeUpdateStatusWindow();

// Downloads the EDICT-family dictionary of that name anew and installs it into the centre.
SimpleDownloader* startEdictUpdate(DictCenter& dictionaries, const QString& dictionaryName);

void connectDictionaryWindows(AppDelegate& delegate);
