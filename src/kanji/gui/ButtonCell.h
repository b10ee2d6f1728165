#pragma once

// One cell of a kanji grid (DragMatrix): a push-on/push-off button that shows a kanji, a
// component picture or a stroke-count title, dims rare kanji when "kanji:dimRare" is on, adds
// the stroke count in its corner when "search:showStrokeIndex" is on, and offers a context
// menu to search for its kanji or copy it. The grid sets the cell up whenever it refreshes
// it. Main thread only.
//
// Tags: kanji number + 1 for a kanji cell, the component's own character + 1 for a component
// cell, -1 for a cell without a kanji, kInvisibleCellTag past the end of the grid's list.

#include <cstdint>
#include <functional>
#include <memory>

#include <QColor>
#include <QFont>
#include <QImage>
#include <QString>

#include "gui/core/StyleAttributes.h"

class QMenu;
class QPainter;
class QRectF;
class QWidget;

inline constexpr int32_t kInvisibleCellTag = -65535;
inline constexpr int32_t kNoKanjiCellTag = -1;
// The tag of the context menu's copy items.
inline constexpr int kCopyCellItemTag = 1991;

// The attributes the cells draw with; DragMatrix::apply rebuilds them for every grid.
extern TextStyleAttributes gKanjiAttributes; // common kanji
extern TextStyleAttributes gDimKanjiAttributes; // rare kanji, when "kanji:dimRare" is on
extern TextStyleAttributes gStrokeCountAttributes; // the stroke count in the corner

struct ButtonCell {
    int32_t tag = kNoKanjiCellTag;
    QImage image; // a component picture, shown alone
    QString title; // a stroke-count label
    QFont titleFont;
    QColor titleColor;
    bool enabled = true;
    bool on = false; // selected
    bool bordered = true;

    // Back to an empty bordered cell: off, tag -1, no image, no title.
    void reset();
    // The kanji number the tag carries, -1 for none or a number outside the kanji list (such
    // a cell draws no kanji and has no menu).
    int32_t kanji() const;

    // Draws the bezel, then the picture, the title or the kanji with its stroke count; with
    // dimRare ("kanji:dimRare") kanji outside grades 1..6 are drawn dimmed. A cell past the end
    // of the list draws nothing at all.
    void draw(QPainter& painter, const QRectF& frame, const QWidget& view, bool dimRare) const;
    // The title when there is one; else the kanji's character; else "?".
    QString representedText() const;

    // The context menu, null without a kanji: "Search in dictionary <kanji>" when a search is
    // given, "Clear clipboard" when the clipboard holds text, "Copy <kanji>", and, for a
    // Japanese clipboard text of at most 20 characters, the two joins of it and the kanji.
    std::unique_ptr<QMenu> contextMenu(
        QWidget* parent, const std::function<void(const QString&)>& search) const;

    // The snapped frame the kanji and its stroke count are placed in: integer origin, width
    // and height rounded up from 0.4.
    static QRectF snappedFrame(const QRectF& frame);
};
