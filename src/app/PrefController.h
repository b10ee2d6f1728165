#pragma once

// The application's preferences: the thirty settings bound to engine globals (loaded when the
// controller is made, written back by saveGlobals at termination), the defaults of the
// settings the preferences window owns, and the small helpers the windows use to show
// settings in their controls. Main thread only.
//
//   PrefController& prefs = PrefController::sharedController();   // globals loaded
//   prefs.applyStoredDefaults();    // missing defaults written, mirrored globals set
//   ...
//   prefs.saveGlobals();            // at termination
//
// A window that changes a bound global calls savePrefs right away, so that a crash does not
// lose the change.

#include <QFont>
#include <QString>
#include <QVariant>

#include "app/DefaultsController.h"
#include "gui/core/PreferenceButtons.h"
#include "gui/core/StyleAttributes.h"

class DictCenter;

class PrefController : public DefaultsController {
public:
    // Binds the thirty settings to their globals and loads them. The application uses the one
    // of sharedController; tests make their own.
    PrefController();

    // The application's controller, made on first use; it saves the globals when the process
    // ends.
    static PrefController& sharedController();

    // What filling the preferences window does without the window, run once at start-up and
    // before the window fills its controls: writes every setting of the window that the
    // preferences lack with its default, sets the globals that mirror settings (colours,
    // language filter, kana spelling, page style, entry limit, web selection, headword mode),
    // keeps gRomaji within 0 to 2 (else 0) and gSpeechPart and gWordShown at least 1, takes
    // gKanjiSize and gTextSize from the kanji and text fonts.
    void applyStoredDefaults();
    // The dictionary set's search-till-success flag from "search:sSearchDisabled".
    void applySearchSettings(DictCenter& center) const;

    // Writes the bound globals and the preferences window's tab back and synchronizes.
    void saveGlobals();
    // The tab the preferences window shows, written by saveGlobals.
    void setSelectedTab(int index) { mSelectedTab = index; }

    // The stored value; an invalid QVariant when absent.
    QVariant prefForKey(const QString& key) const;
    static QVariant objForKey(const QString& key);
    // Stores the value; an empty key logs "setPref: NULL inKey", an invalid value "setPref:
    // NULL inObj", and neither is stored.
    void setPref(const QVariant& object, const QString& key);
    static void setObj(const QVariant& object, const QString& key);

    // The shared fonts of TextFonts.h.
    static QFont kanjiFont();
    static QFont textFont();

private:
    void initGlobals();

    int mSelectedTab = -1; // none while the window was not made
};

// The attributes of plain captions (style 4 of the default style table) in the font.
TextStyleAttributes defaultTextAttributes(const QFont& font);
