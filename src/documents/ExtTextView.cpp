/*
 * Keeps a text view's font and line spacing in step with the stored defaults and paints marked
 * words around Qt's own text drawing. The font is read through defaultFont and cached, while the
 * spacing is read from the defaults at each use. Changes from the font panel, the size steps and
 * the spacing steps store the new value first, then apply it and let subclasses redraw through
 * refreshCurrentText. The view activated last and its font are kept in variables shared by all
 * views.
 */
#include "documents/ExtTextView.h"

#include <cmath>

#include <QContextMenuEvent>
#include <QMenu>
#include <QPainter>
#include <QPointer>
#include <QTextBlock>

#include "documents/FontPanel.h"
#include "documents/Speech.h"
#include "engine/prefs/EngineGlobals.h"
#include "gui/core/AttributedTextDocument.h"
#include "gui/core/DefaultsColorsFonts.h"
#include "util/process/Defaults.h"

namespace {

// The view made active last: it may be gone by the time someone asks.
QPointer<ExtTextView> gCurrentTextView;
std::optional<QFont> gLastFont;

const QString kSharedTextFontKey = QStringLiteral("word:textFont");

} // namespace

ExtTextView::ExtTextView(QWidget* parent)
    : QTextEdit(parent)
    , mLayoutManager(*this)
{
}

ExtTextView::~ExtTextView() = default;

ExtTextView* ExtTextView::currentTextView()
{
    return gCurrentTextView.data();
}

std::optional<QFont> ExtTextView::lastFont()
{
    return gLastFont;
}

// The font is a copy taken now: a later font change shows in lastFont only after the next
// activation.
void ExtTextView::setActive()
{
    gCurrentTextView = this;
    gLastFont = defaultFont();
}

void ExtTextView::setLang(int lang1, int lang2)
{
    mLang1 = lang1;
    mLang2 = lang2;
}

// The same tag again keeps the cached font, including one given by setShownFont.
void ExtTextView::setViewTag(int tag)
{
    if (tag == mTag)
        return;
    mTag = tag;
    mFontRead = false; // another key
    mFont.reset();
}

QString ExtTextView::fontKey() const
{
    // Widened before abs, so that the smallest int, whose positive value does not fit an int, also
    // gives a proper key.
    return QStringLiteral("text_font_%1").arg(std::abs(static_cast<int64_t>(mTag)));
}

QString ExtTextView::lineSpacingKey() const
{
    return QStringLiteral("%1_lineSpacing").arg(QLatin1String(metaObject()->className()));
}

std::optional<QFont> ExtTextView::defaultFont() const
{
    // The flag is apart from the font so that finding none is remembered too and the defaults are
    // not asked again.
    if (!mFontRead) {
        mFont = defaultsFontForKey(fontKey());
        if (!mFont)
            mFont = defaultsFontForKey(kSharedTextFontKey);
        mFontRead = true;
    }
    return mFont;
}

void ExtTextView::setDefaultFont(const QFont& font)
{
    setShownFont(font);
    defaultsSetFontForKey(font, fontKey());
}

void ExtTextView::setShownFont(const QFont& font)
{
    mFont = font;
    mFontRead = true;
}

double ExtTextView::defaultLineSpacing() const
{
    return defaultsObjectForKey(lineSpacingKey()).toDouble();
}

double ExtTextView::lineSpacing() const
{
    const double spacing = defaultLineSpacing();
    return mHasFurigana ? std::max(spacing, kFuriganaLineSpacing) : spacing;
}

void ExtTextView::setDefaultLineSpacing(double spacing)
{
    defaultsSetObjectForKey(spacing, lineSpacingKey());
}

double ExtTextView::smallestLineSpacing() const
{
    return -static_cast<double>(static_cast<int>(currentFont().pointSizeF()) / 2);
}

QFont ExtTextView::currentFont() const
{
    return defaultFont().value_or(font());
}

void ExtTextView::applyLineSpacing(double spacing)
{
    Strings::setLineSpacing(*document(), spacing);
    refreshCurrentText();
    viewport()->update();
}

void ExtTextView::decreaseLineSpacing()
{
    const double spacing = defaultLineSpacing() - 1;
    // For 13 points the limit is -6: a stored -5 steps to -6, and -6 stays.
    if (smallestLineSpacing() > spacing)
        return;
    setDefaultLineSpacing(spacing);
    applyLineSpacing(spacing);
}

void ExtTextView::increaseLineSpacing()
{
    const double spacing = defaultLineSpacing() + 1;
    if (spacing > kLargestLineSpacing)
        return;
    setDefaultLineSpacing(spacing);
    applyLineSpacing(spacing);
}

void ExtTextView::spacingDidChange(double spacing)
{
    setDefaultLineSpacing(spacing);
    // The edited value is stored as it is, but applied with the furigana minimum: 5 is stored and
    // 15 applied while the view has furigana.
    applyLineSpacing(lineSpacing());
}

void ExtTextView::stepFontSize(double step)
{
    QFont font = currentFont();
    font.setPointSizeF(font.pointSizeF() + step);
    setDefaultFont(font);
    setFont(font);
    // Asked after setDefaultFont because the limit follows the new size: from 14 points with
    // spacing -7, a step down to 13 moves the limit to -6 and the spacing is raised to -6.
    const double smallest = smallestLineSpacing();
    const double spacing = std::max(defaultLineSpacing(), smallest);
    setDefaultLineSpacing(spacing);
    gTextSize = static_cast<int16_t>(font.pointSizeF());
    applyLineSpacing(spacing);
}

void ExtTextView::makeSmaller()
{
    if (currentFont().pointSizeF() > kSmallestFontSize)
        stepFontSize(-1);
}

void ExtTextView::makeBigger()
{
    if (currentFont().pointSizeF() < kLargestFontSize)
        stepFontSize(1);
}

void ExtTextView::doChangeFont()
{
    setActive();
    FontPanel::sharedPanel().showForView(this);
}

void ExtTextView::changeFont(const QFont& font)
{
    // Stored first, so that an override of refreshCurrentText that asks defaultFont gets the new
    // font.
    setDefaultFont(font);
    refreshCurrentText();
    setFont(font);
}

std::unique_ptr<QMenu> ExtTextView::menuForEvent(const QPoint& position)
{
    std::unique_ptr<QMenu> menu(createStandardContextMenu(position));
    if (!menu)
        menu = std::make_unique<QMenu>();
    if (mTag >= 0) {
        // Null for an empty menu; inserting before null appends.
        QAction* first = menu->actions().value(0);
        auto* changeFont = new QAction(tr("Change Font"), menu.get());
        connect(changeFont, &QAction::triggered, this, &ExtTextView::doChangeFont);
        menu->insertAction(first, changeFont);
        menu->insertSeparator(first);
    }
    return menu;
}

void ExtTextView::contextMenuEvent(QContextMenuEvent* event)
{
    const std::unique_ptr<QMenu> menu = menuForEvent(event->pos());
    menu->exec(event->globalPos());
}

void ExtTextView::setLineWrap(bool wrap)
{
    if (wrap) {
        setLineWrapMode(QTextEdit::WidgetWidth);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    } else {
        setLineWrapMode(QTextEdit::NoWrap);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    }
}

QString ExtTextView::textSelection() const
{
    QString text = textCursor().selectedText();
    // Qt marks paragraph ends in a selection with U+2029 rather than a newline.
    text.replace(QChar::ParagraphSeparator, u'\n');
    return text;
}

std::optional<QString> ExtTextView::getSelectedLine() const
{
    if (document()->isEmpty())
        return std::nullopt;
    const QTextCursor selection = textCursor();
    QTextCursor paragraphs(document());
    paragraphs.setPosition(document()->findBlock(selection.selectionStart()).position());
    const QTextBlock last = document()->findBlock(selection.selectionEnd());
    // A block's length counts its separator: a last paragraph at position 10 with length 6 is
    // selected up to 15, without its end mark.
    paragraphs.setPosition(last.position() + last.length() - 1, QTextCursor::KeepAnchor);
    QString text = paragraphs.selectedText();
    text.replace(QChar::ParagraphSeparator, u'\n');
    return text;
}

void ExtTextView::sayIt(const QString& text)
{
    QString spoken = textSelection();
    if (spoken.isEmpty())
        spoken = text;
    if (spoken.isEmpty())
        return;
    speakTextWithLanguageVoices(speakableText(spoken), std::pair(mLang1, mLang2));
}

void ExtTextView::mousePressEvent(QMouseEvent* event)
{
    QTextEdit::mousePressEvent(event);
    setActive();
}

void ExtTextView::paintEvent(QPaintEvent* event)
{
    {
        // This painter has to end before QTextEdit opens its own on the viewport, hence the inner
        // scope.
        QPainter painter(viewport());
        mLayoutManager.drawHighlights(painter, event->rect());
    }
    QTextEdit::paintEvent(event);
    QPainter painter(viewport());
    mLayoutManager.drawNotes(painter, event->rect());
}
