#pragma once

// One page of the main window, which the window asks about what depends on the page showing:
// its name in the title, its menu items, what Save writes, printing, the toolbar's find, keys
// it takes wherever the focus is, and text dropped on it. A
// page that says nothing about something leaves it to the window. The pages are made in
// MainWindowPages.h; adding to a page's behaviour is a matter of its own class. Main thread only.
//
//   if (const std::optional<bool> enabled = page.validateUserInterfaceItem(*item))
//       return enabled;   // else the window's own answer

#include <functional>
#include <optional>

#include <QByteArray>
#include <QString>
#include <QStringList>

class QAction;
class QKeyEvent;
class QWidget;

class MainWindowPage {
public:
    using SaveDone = std::function<void(bool saved, const QString& error)>;

    virtual ~MainWindowPage() = default;

    // The window's title while the page shows.
    virtual QString name() const = 0;

    // The page's answer for a menu item, asked before the window's; none leaves it to the window.
    virtual std::optional<bool> validateUserInterfaceItem(QAction&) const { return std::nullopt; }
    // Asked last, for an item neither the page nor the window decided; none leaves the item as
    // it is.
    virtual std::optional<bool> validateUnclaimedItem(QAction&) const { return std::nullopt; }

    // What Save and Save As may write while the page shows: only a page with something to
    // save says yes, so that no page writes what it does not show.
    struct Saving {
        bool save = false;
        bool saveAs = false;
    };
    virtual Saving saving() const { return {}; }
    // The Save or Save As item (by its command) as saving() says.
    bool validateSave(const QAction& item) const;
    // Whether Print prints while the web view is hidden; none leaves it to the window (yes).
    virtual std::optional<bool> printable() const { return std::nullopt; }
    // The information file of the dictionary the page shows, which Get Info shows; none
    // without one.
    virtual std::optional<QString> informationFile() const { return std::nullopt; }
    // The name of the StarDict dictionary the text export converts; none without one.
    virtual std::optional<QString> starDictShown() const { return std::nullopt; }
    // The types Save As offers: the text page's four, unless the page writes others.
    virtual QStringList writableTypes() const;
    // What Save writes while the page shows, in the type; nothing for a type the page cannot
    // write or a page with nothing to save.
    virtual std::optional<QByteArray> dataOfType(const QString&) const { return std::nullopt; }
    // Asked before the window writes dataOfType: false when the user would rather not have the
    // page's text written in UTF-8 because the chosen encoding cannot hold it.
    virtual bool agreeOnEncodingToWrite(const QString&) { return true; }
    // True when Save saved what the page shows in its own place (the user dictionary its
    // file); false leaves Save to the window.
    virtual bool saveInPlace() { return false; }
    // True when the page writes a file of this type itself (and calls done with the outcome);
    // false leaves the writing to the window, which writes dataOfType.
    virtual bool save(const QString&, const QString&, const SaveDone&) { return false; }
    // Prints what the page shows: modally (the result is whether it printed) or beside the
    // window (true). False on a page with nothing to print.
    virtual bool print(bool /*modal*/) { return false; }

    // True when the page took text dropped on the window; false lets the window search it.
    virtual bool takeDroppedText(const QString&) { return false; }
    // What Find does on the page: look up the search field's word, find the toolbar field's
    // text in what the page shows, open the page's own find bar, or nothing.
    enum class Finding { Nothing, SearchesFieldWord, FindsFieldText, OwnFindBar };
    virtual Finding finding() const { return Finding::Nothing; }
    // True when the page found the toolbar field's text itself; false lets the window look it
    // up.
    virtual bool findText(const QString&) { return false; }
    // Find again with the field's text, on a page whose finding() is FindsFieldText.
    virtual void findNext() { }
    // Where the scrolling keys (arrows, page keys, Home, End) go while the page shows and the
    // focused widget does not move by the key itself: the view they scroll, and whether the
    // window hands it the key as well as the focus. No view leaves the key where it is.
    struct ScrollTarget {
        QWidget* view = nullptr;
        bool handsKey = true;
    };
    virtual ScrollTarget scrollTarget(const QWidget& /*focused*/, int /*key*/) const { return {}; }
    // True when the page took the key before the focused view could.
    virtual bool redirectKey(const QKeyEvent&) { return false; }
    // The page was selected (true) or another one was.
    virtual void selectionChanged(bool /*selected*/) { }
};
