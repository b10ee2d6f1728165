#pragma once

// The window that shows a reporter's progress, for the installers that close the download
// status window once its install is over.

class CProgressT;
class QWidget;

// The window of the bar a CProgressBar drives; null for any other reporter, a reporter with no
// bar, and null. Main thread only.
QWidget* progressBarWindow(CProgressT* progress);
