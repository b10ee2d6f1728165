#pragma once

// The document controller serves the windows the delegate opens and asks about: the open
// documents (the clipboard's receivers), the question before quitting (each window with
// unsaved changes asks; a Cancel keeps the application running), the untitled text window,
// files handed over, and the File menu's New, Open, Save, Save As and Print.

class AppDelegate;
class DocumentController;

void connectDocuments(AppDelegate& delegate, DocumentController& documents);
