#pragma once

// The fonts and paragraph format of result text, as the preferences window, the main window
// and the browser will provide them. Main thread only, or a worker that pinned a snapshot of
// them taken on the main thread (PinnedTextFonts).

#include <array>

#include <QFont>
#include <QTextBlockFormat>

#include "gui/core/TextPlace.h"

// The shared text font: the font stored under "word:textFont" at its own size; when none is
// stored, the system font at gTextSize points, which is then stored there. In the drawer, the
// same face at "search:drawerTextSize" points (when that holds a size).
QFont textFont(TextPlace place = TextPlace::Article);

// The shared kanji font: first keeps gKanjiSize within 20 to 96 (a stored 200 becomes 96, 5
// becomes 20); then the font stored under "kanji:kanjiFont" at its own size or, when none is
// stored, the system font at gKanjiSize points, which is then stored there.
QFont kanjiFont();

// The default text font of the whole program: the font of the main window's article view
// when a main window is open and its view has one; else textFont of the place when its family
// is installed; else the system font at 12 points (the source: ArticleFontSource.h). Never fails.
QFont defaultTextFont(TextPlace place = TextPlace::Article);

// A block format whose lines are at least as high as a line of defaultTextFont, so lines of
// result text in smaller or mixed fonts all get the same height; a line in a bigger font
// (the 24- and 72-point heading styles) grows instead of being clipped.
QTextBlockFormat fixedLineParagraphStyle(TextPlace place = TextPlace::Article);

// Family names of the classic fonts as they are named on this system: "Osaka" gives
// "Noto Sans CJK JP"; any other name comes back unchanged.
QString substituteFontFamily(const QString& family);

// textFont and defaultTextFont of each place as they are now. Main thread only.
struct TextFontsSnapshot {
    static TextFontsSnapshot take();
    std::array<QFont, 2> text;
    std::array<QFont, 2> byDefault;
};

// While it lives, textFont and defaultTextFont on the calling thread give the snapshot's fonts:
// a worker building text for a window reads neither the preferences nor the window, which the
// main thread may be changing meanwhile.
//
//   order.fonts = TextFontsSnapshot::take();        // on the main thread
//   const PinnedTextFonts pinned(order.fonts);      // on the worker, around the build
class PinnedTextFonts {
public:
    explicit PinnedTextFonts(const TextFontsSnapshot& fonts);
    ~PinnedTextFonts();
    PinnedTextFonts(const PinnedTextFonts&) = delete;
    PinnedTextFonts& operator=(const PinnedTextFonts&) = delete;

private:
    const TextFontsSnapshot* mOuter;
};
