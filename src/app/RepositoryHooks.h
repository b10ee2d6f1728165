#pragma once

// The application's joins of the downloadable-dictionary pages: Help > Download Dictionaries
// shows the StarDict-form listing in the main window's web page (opening a main window when
// none is open), "yomira" links of our pages show the other listings, and each list is shown
// in the main window's web page.
//
//   connectRepositories(delegate, DocumentController::shared());   // once, at launch

class AppDelegate;
class DictDownloadController;
class DocumentController;

// The joins over the given controller (the shared one at launch).
void connectRepositories(
    AppDelegate& delegate, DocumentController& documents, DictDownloadController& downloads);
void connectRepositories(AppDelegate& delegate, DocumentController& documents);
