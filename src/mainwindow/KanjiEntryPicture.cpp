/*
 * Puts the picture of a kanji's components, with a small label, into the rich text of its entry.
 * Both placing functions search the document for a spot, falling back to its start, and hand a
 * cursor there to one helper, which registers the image and inserts label, picture and line breaks
 * in the order asked. A null picture leaves the entry untouched, so the result of the lookup at
 * the end can be passed on unchecked.
 */
#include "mainwindow/KanjiEntryPicture.h"

#include <QTextCursor>
#include <QTextDocument>
#include <QTextImageFormat>
#include <QUrl>

#include "kanji/KanjiTables.h"
#include "kanji/RadTable.h"
#include "kanji/gui/ComponentPictures.h"
#include "kanji/gui/KanjiTextAttributes.h"
#include "util/text/YomiraText.h"

namespace {

constexpr qreal kLabelPointSize = 12;

enum class Piece { Picture, Label, LineBreak };

QTextCharFormat labelFormat()
{
    // Works on a copy, so the size set here reaches the label alone.
    QTextCharFormat format = kanjiInfoTextAttributes().character;
    format.setFontPointSize(kLabelPointSize);
    return format;
}

// Inserts the pieces at the cursor, the label with or without its leading blank.
void insertPieces(QTextCursor& cursor, const QImage& picture, bool leadingBlank,
    std::initializer_list<Piece> pieces)
{
    QTextDocument& entry = *cursor.document();
    const QUrl name(QStringLiteral("yomira-components:%1").arg(picture.cacheKey()));
    // The image format below refers to the picture by this URL, so both must use the same name;
    // the cache key keeps different pictures apart within one document.
    entry.addResource(QTextDocument::ImageResource, name, picture);
    const QString label = (leadingBlank ? QStringLiteral(" ") : QString())
        + yomiraText(QT_TRANSLATE_NOOP("Yomira", "components:")) + QStringLiteral("  ");
    // Each insertion moves the cursor past what it added, so the pieces appear in list order.
    for (const Piece piece : pieces) {
        switch (piece) {
        case Piece::Picture: {
            QTextImageFormat image;
            image.setName(name.toString());
            image.setWidth(picture.width());
            image.setHeight(picture.height());
            cursor.insertImage(image);
            break;
        }
        case Piece::Label:
            cursor.insertText(label, labelFormat());
            break;
        case Piece::LineBreak:
            cursor.insertBlock();
            break;
        }
    }
}

} // namespace

void placeComponentsPicture(QTextDocument& entry, const QImage& picture)
{
    if (picture.isNull())
        return;
    QTextCursor tab = entry.find(QStringLiteral("\t"));
    if (!tab.isNull()) {
        // The search leaves the TAB selected; removing it keeps the cursor at that spot. Later
        // TABs stay.
        tab.removeSelectedText();
        insertPieces(tab, picture, true, { Piece::Label, Piece::Picture });
        return;
    }
    QTextCursor start(&entry);
    insertPieces(start, picture, true, { Piece::Picture, Piece::Label });
}

void insertComponentsLine(QTextDocument& entry, const QImage& picture)
{
    if (picture.isNull())
        return;
    QTextCursor strokes = entry.find(QStringLiteral("strokes"));
    if (!strokes.isNull()) {
        // Drops the selection and goes to its start, as inserting over a selection would replace
        // the word "strokes".
        strokes.setPosition(strokes.selectionStart());
        insertPieces(strokes, picture, false, { Piece::Label, Piece::Picture, Piece::LineBreak });
        return;
    }
    QTextCursor start(&entry);
    insertPieces(start, picture, false,
        { Piece::Picture, Piece::Label, Piece::LineBreak, Piece::LineBreak });
}

QImage componentsPictureOf(int32_t kanji)
{
    // A single component says nothing the kanji does not.
    if (!isValidKanjiIndex(kanji) || static_cast<size_t>(kanji) >= descriptorList.size()
        || descriptorList[static_cast<size_t>(kanji)].count <= 1)
        return {};
    return componentsImageForKanji(kanji);
}
