#pragma once

// Binds the document types of the browser and the main window to their classes: "YomiraType"
// (the default) to the main window, "HTML document" and "Web archive" to the browser window.

class DocumentController;

void registerMainWindowTypes(DocumentController& controller);
