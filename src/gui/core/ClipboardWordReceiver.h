#pragma once

// What the clipboard monitor hands a copied word to: the documents that take copied words
// (the main window) implement it, so a receiver that stops answering fails to compile instead
// of being skipped. Main thread only.

class QString;

class ClipboardWordReceiver {
public:
    virtual ~ClipboardWordReceiver() = default;

    // A new word of 1 to 63 characters was copied, in this program or another.
    virtual void clipboardDidChanged(const QString& word) = 0;
};
