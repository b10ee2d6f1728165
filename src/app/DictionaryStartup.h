#pragma once

// The dictionary set's part of the application's start and quit, after the data folders and
// the preferences are set up:
//
//   const auto bridge = startDictionaryService(DictCenter::sharedInstance());
//   bridge->addMainWindow(window, [window](const WindowCall& call) { window->handle(call); });
//
// At start: the message-box bridge and the progress windows become the engine's and the saved
// dictionary set starts loading on a worker (the centre's watcher on the Dicts folder is
// already running), so the windows may show meanwhile; at the load's end the indexer starts
// on the dictionaries without an index. When the application is about to quit: a running load
// or index build is cancelled, the load is waited for, the centre's state is saved and its
// background work is waited for.

#include <memory>

class DictCenter;
class DocumentController;
class MessageBoxBridge;

// The bridge the main windows register with. stopDictionaryService runs when the application
// is about to quit.
std::shared_ptr<MessageBoxBridge> startDictionaryService(DictCenter& center);
// Cancels a running load or index build, waits for the load, saves the centre's state and
// waits for its background work.
void stopDictionaryService(DictCenter& center);
// Every main window of the controller hears each of the engine's window calls (indexing
// progress, dictionaries table, user dictionary) as its method of the same name, and the first
// main window's progress bar reports installs and conversions. Main thread only.
void connectMainWindows(MessageBoxBridge& bridge, DocumentController& documents);
