/*
 * Paints one cell of a kanji grid and offers its context menu. The cell's tag selects the kanji,
 * and kanji() is the one place that decodes it for drawing, text and menu alike. A title takes
 * precedence over an image, and an image over the kanji. The text styles are globals shared by all
 * cells, so a change to them shows in each cell at its next drawing.
 */
#include "kanji/gui/ButtonCell.h"

#include "engine/prefs/PreferenceGlobals.h"
#include "japanese/EncodingConversion.h"
#include "japanese/EncodingTable.h"
#include "kanji/KanjiLookups.h"
#include "kanji/KanjiTables.h"
#include "util/text/CharClasses.h"

#include <array>
#include <cmath>

#include <QAction>
#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionButton>
#include <QWidget>

TextStyleAttributes gKanjiAttributes;
TextStyleAttributes gDimKanjiAttributes;
TextStyleAttributes gStrokeCountAttributes;

namespace {

constexpr qsizetype kMaxJoinedClipboardLength = 20;
constexpr int64_t kJapaneseCheckBufferSize = 256;
constexpr QPointF kStrokeCountOffset { 3, 2 };

// Grades 1 to 6 are drawn in the normal style; any other value counts as rare and may be dimmed.
bool isCommonGrade(int16_t grade)
{
    return grade >= 1 && grade <= 6;
}

void drawStyledText(QPainter& painter, const TextStyleAttributes& style, const QRectF& rect,
    Qt::Alignment alignment, const QString& text)
{
    painter.setFont(style.character.font());
    painter.setPen(style.character.foreground().color());
    painter.drawText(rect, alignment, text);
}

// The clipboard's plain text, nothing when it holds none.
std::optional<QString> clipboardText()
{
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    if (!data || !data->hasText())
        return std::nullopt;
    return data->text();
}

// Short Japanese text, which the menu offers to join with the kanji.
bool isJoinableJapanese(const QString& text)
{
    if (text.size() > kMaxJoinedClipboardLength)
        return false;
    std::array<char, kJapaneseCheckBufferSize> bytes {};
    int64_t converted = 0;
    const int64_t length = fromUnicode(
        text, bytes.data(), kJapaneseCheckBufferSize, Encoding::MacJapanese, &converted);
    // Only the beginning is tested: text starting with a double-byte character passes even if
    // Latin letters follow, while text starting with a Latin letter fails.
    return length >= 2 && isDoubleByteLead(bytes.data());
}

// The handler captures the text by value, so it still works when the cell has been changed or
// reset while the menu is open. The text is also kept as the action's data, and the tag property
// marks it as a copy item.
void addCopyItem(QMenu& menu, const QString& title, const QString& copied)
{
    QAction* item = menu.addAction(title);
    item->setData(copied);
    item->setProperty("tag", kCopyCellItemTag);
    QObject::connect(
        item, &QAction::triggered, [copied] { QGuiApplication::clipboard()->setText(copied); });
}

} // namespace

void ButtonCell::reset()
{
    *this = ButtonCell();
}

// The tag is the kanji number plus one, so tag 5 means kanji 4. Tags that give no valid number
// yield -1, which callers must check before indexing a kanji table.
int32_t ButtonCell::kanji() const
{
    const int64_t k = static_cast<int64_t>(tag) - 1;
    return isValidKanjiIndex(k) ? static_cast<int32_t>(k) : -1;
}

QRectF ButtonCell::snappedFrame(const QRectF& frame)
{
    return { std::trunc(frame.x()), std::trunc(frame.y()), std::trunc(frame.width() + 0.6),
        std::trunc(frame.height() + 0.6) };
}

void ButtonCell::draw(
    QPainter& painter, const QRectF& frame, const QWidget& view, bool dimRare) const
{
    if (tag == kInvisibleCellTag)
        return;
    if (bordered) {
        QStyleOptionButton option;
        option.initFrom(&view);
        option.rect = frame.toAlignedRect();
        // This overwrites the state initFrom took from the view, so the bevel looks enabled
        // whatever the widget's state and shows only whether the cell is on.
        option.state = QStyle::State_Enabled
            | (on ? QStyle::State_On | QStyle::State_Sunken : QStyle::State_Raised);
        view.style()->drawControl(QStyle::CE_PushButtonBevel, &option, &painter, &view);
    }
    if (!title.isEmpty()) {
        painter.setFont(titleFont);
        painter.setPen(titleColor);
        painter.drawText(frame, Qt::AlignCenter, title);
        return;
    }
    if (!image.isNull()) {
        // A disabled cell with an image keeps its content blank; it does not fall through to the
        // kanji.
        if (enabled) {
            const QPointF corner = frame.center() - QPointF(image.width(), image.height()) / 2;
            painter.drawImage(corner, image);
        }
        return;
    }
    const int32_t k = kanji();
    const QString text = kanjiStringForIndex(k);
    // This must come before the kGrade and kStrokes lookups below, which would otherwise be
    // indexed with -1.
    if (k < 0 || text.isEmpty())
        return;
    const QRectF snapped = snappedFrame(frame);
    const bool dim = dimRare && !isCommonGrade(kGrade[k]);
    drawStyledText(
        painter, dim ? gDimKanjiAttributes : gKanjiAttributes, snapped, Qt::AlignCenter, text);
    if (gShowStrokeIndex) {
        // The same rectangle moved 3 right and 2 down keeps the number off the cell's top left
        // edge.
        drawStyledText(painter, gStrokeCountAttributes, snapped.translated(kStrokeCountOffset),
            Qt::AlignLeft | Qt::AlignTop, QString::number(kStrokes[k]));
    }
}

QString ButtonCell::representedText() const
{
    if (!title.isEmpty())
        return title;
    const QString text = kanjiStringForIndex(kanji());
    return text.isEmpty() ? QStringLiteral("?") : text;
}

// A cell without a kanji gives no menu, so the caller has to expect null. The caller owns the menu
// although it also gets a Qt parent, and must release it before that parent is deleted. An empty
// search function just leaves out the dictionary item.
std::unique_ptr<QMenu> ButtonCell::contextMenu(
    QWidget* parent, const std::function<void(const QString&)>& search) const
{
    const QString character = kanjiStringForIndex(kanji());
    if (kanji() < 0 || character.isEmpty())
        return nullptr;
    // The clipboard is read once, so all items offered rest on the same text even if the clipboard
    // changes while the menu is open.
    const std::optional<QString> clipboard = clipboardText();
    auto menu = std::make_unique<QMenu>(parent);
    if (search) {
        QAction* item = menu->addAction(QStringLiteral("Search in dictionary %1").arg(character));
        item->setData(character);
        QObject::connect(item, &QAction::triggered, [search, character] { search(character); });
    }
    // Clearing is an ordinary copy item whose text is empty, offered only if there is something to
    // clear.
    if (clipboard && !clipboard->isEmpty())
        addCopyItem(*menu, QCoreApplication::translate("ButtonCell", "Clear clipboard"), QString());
    addCopyItem(*menu, QStringLiteral("Copy %1").arg(character), character);
    if (clipboard && isJoinableJapanese(*clipboard)) {
        // With 日 on the clipboard and 本 in the cell, the items offer 日本 and 本日.
        for (const QString& joined : { *clipboard + character, character + *clipboard })
            addCopyItem(*menu, QStringLiteral("Copy %1").arg(joined), joined);
    }
    return menu;
}
