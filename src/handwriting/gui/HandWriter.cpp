/*
 * Turns mouse and tablet events into pen points, feeds them to the drawing and runs the recogniser
 * on the result. Both event sources end in penDown, penDragged and penUp, which share the drawing,
 * the last point and the clock of the current stroke. A pen-up judges the stroke, updates the
 * shown count and then starts the timer; its expiry or the find button leads to search, which
 * calls recognize and passes on the candidates. Whatever changes the drawing must call
 * updateStrokeInfo too, because the timer and the empty-pad lettering go by the shown count, not
 * by the drawing.
 */
#include "handwriting/gui/HandWriter.h"

#include "documents/MainWindowDocument.h"
#include "engine/prefs/KanjiIndexService.h"
#include "handwriting/HandwritingLog.h"
#include "handwriting/KanjiMap.h"
#include "handwriting/PadCapture.h"
#include "handwriting/Recognition.h"
#include "handwriting/StrokeCapture.h"
#include "handwriting/gui/GMatrix.h"
#include "japanese/SjisConversions.h"
#include "kanji/KanjiLookups.h"
#include "util/process/Defaults.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>
#include <vector>

#include <QFrame>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTabletEvent>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

constexpr int kButtonSide = 16;
constexpr int kStripHeight = 20;
// A Shift-drag moves the locked pen only after a move longer than this (|dx| + |dy|).
constexpr int kAxisLockMove = 5;

// The desktop theme's icon comes first; the bundled picture serves where the theme has none of
// that name.
QIcon padIcon(const char* themeName, const char* fallback)
{
    return QIcon::fromTheme(QLatin1StringView(themeName),
        QIcon(QStringLiteral(":/icons/") + QLatin1StringView(fallback)));
}

} // namespace

HandWriter::HandWriter(QWidget* parent)
    : QWidget(parent)
{
    setUp();
}

HandWriter::~HandWriter() = default;

void HandWriter::setUp()
{
    mLastPoint = {};
    mHandDrawing = std::make_unique<StrokeContext>();
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::CrossCursor);
    setContextMenuPolicy(Qt::PreventContextMenu);

    mStrokeCountLabel = findChild<QLabel*>(kStrokeCountLabelName, Qt::FindDirectChildrenOnly);
    if (!mStrokeCountLabel) {
        mStrokeCountLabel = new QLabel(this);
        mStrokeCountLabel->setObjectName(kStrokeCountLabelName);
        mStrokeCountLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        QFont small = mStrokeCountLabel->font();
        small.setPointSizeF(small.pointSizeF() * 0.85);
        mStrokeCountLabel->setFont(small);
    }

    // The map is shared by all pads, so only a pad that finds it empty loads it.
    if (gKanjiMap.words.empty())
        loadKanjiMap(gKanjiMap);

    const QByteArray last = defaultsObjectForKey(kLastDrawingKey).toByteArray();
    if (!last.isEmpty())
        strokeContextFromText(*mHandDrawing, last.constData(), last.size());

    // Left to right: erase last stroke, recognise, erase all.
    mButtons[0] = addButton(0, padIcon("edit-undo", "hw_undo.png"), tr("erase last stroke"));
    mButtons[1] = addButton(1, padIcon("edit-find", "hw_find.png"), tr("recognize"));
    mButtons[2] = addButton(2, padIcon("edit-clear", "clean.png"), tr("erase all"));
    connect(mButtons[0], &QToolButton::clicked, this, &HandWriter::eraseLastStroke);
    connect(mButtons[1], &QToolButton::clicked, this, &HandWriter::search);
    connect(mButtons[2], &QToolButton::clicked, this, &HandWriter::clear);

    // The matrix gets no parent widget, so the unique_ptr alone owns it.
    mGraphMatrix = std::make_unique<GMatrix>(QRect(0, 0, 135, 127));
    connect(
        mGraphMatrix.get(), &QTableWidget::cellClicked, this, [this] { selectGraphemeAction(); });

    mTimer.setSingleShot(true);
    mTimer.setInterval(kRecognitionDelayMs);
    connect(&mTimer, &QTimer::timeout, this, &HandWriter::updateTimerExpired);

    // The order counts: placeChildren needs the buttons and the label to exist, and
    // updateStrokeInfo must copy the restored drawing's count before the timer's restart tests it.
    placeChildren();
    updateStrokeInfo();
    // A restored drawing gets its candidates as a drawn one does.
    restartRecognitionTimer();
    qCDebug(lcHandwriting) << "HandWriter Awake";
}

QToolButton* HandWriter::addButton(int slot, const QIcon& icon, const QString& toolTip)
{
    auto* button = new QToolButton(this);
    button->setIcon(icon);
    button->setIconSize(QSize(kButtonSide, kButtonSide));
    button->setAutoRaise(true);
    // Without focus of its own a clicked button leaves the keyboard with the pad, so Backspace and
    // the other erasing keys go on working.
    button->setFocusPolicy(Qt::NoFocus);
    button->setToolTip(toolTip);
    button->setObjectName(QStringLiteral("padButton%1").arg(slot));
    return button;
}

// The buttons share the bottom strip in thirds; the count sits in the top-right corner.
void HandWriter::placeChildren()
{
    const int w = width();
    const int h = height();
    // A pad 136 wide gives a step of (136 - 16) / 3 = 40 and a start of 20, so the buttons stand
    // at x = 20, 60 and 100.
    const int step = (w - kButtonSide) / 3;
    const int x0 = step / 2;
    for (int slot = 0; slot < 3; ++slot) {
        mButtons[static_cast<size_t>(slot)]->setGeometry(
            x0 + slot * step, h - 2 - kButtonSide, kButtonSide, kButtonSide);
    }
    mStrokeCountLabel->setGeometry(w - 30, 3, 24, 13);
}

void HandWriter::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    placeChildren();
}

QWidget* HandWriter::addDock()
{
    QWidget* parent = parentWidget();
    // Without a parent there is nothing to put the frame into, and a pad 200 or higher stays
    // unframed.
    if (!parent || height() >= 200)
        return nullptr;
    auto* frame = new QFrame(parent);
    frame->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    // The frame copies the pad's place and size policy while the pad still has them, before it is
    // moved into the frame's own layout.
    frame->setGeometry(geometry());
    frame->setSizePolicy(sizePolicy());
    // replaceWidget hands back the layout item that held the pad, and the caller must delete it;
    // the pad itself survives that. If the layout does not hold the pad the result is null, and
    // deleting null does nothing.
    if (QLayout* layout = parent->layout())
        delete layout->replaceWidget(this, frame);
    auto* inner = new QVBoxLayout(frame);
    inner->setContentsMargins(4, 4, 4, 4);
    // Adding the pad to this layout also makes the frame its parent.
    inner->addWidget(this);
    frame->show();
    return frame;
}

void HandWriter::setStandAlone(bool standAlone)
{
    // The constructor has restored the last drawing before this can be called, so the flag only
    // keeps recognize from storing new ones.
    mStandAlone = standAlone;
    closeGraphemeMatrix();
}

void HandWriter::setResultTextField(QLineEdit* field)
{
    // Held in a QPointer, the field reads as null once it is destroyed, which is why each use
    // tests it first. Passing null detaches the field.
    mResultTextField = field;
    if (!field)
        return;
    QFont font = field->font();
    font.setPixelSize(kCandidatePixelSize);
    field->setFont(font);
}

// --- State ---

int HandWriter::strokeNum() const
{
    return strokeContextStrokeCount(*mHandDrawing);
}

void HandWriter::updateStrokeInfo()
{
    const int count = strokeNum();
    // An unchanged count ends here, so the main window hears of changes only, and callers may call
    // this as often as they like.
    if (count == mStrokeCount)
        return;
    mStrokeCount = count;
    mStrokeCountLabel->setText(count ? QString::number(count) : QString());
    // Only the window the pad sits in shows its stroke count.
    if (MainWindowDocument* main = mainWindowFor(*this))
        main->updateHandwriter();
}

QRectF HandWriter::drawingRect() const
{
    return padDrawingArea(width(), height());
}

HwPoint HandWriter::penPoint(const QPointF& position) const
{
    // The y axis is turned over and fractions are dropped towards zero: on a pad 127 high, Qt's
    // (10.7, 27.25) becomes (10, 99), from 127 - 27.25 = 99.75.
    return { static_cast<int16_t>(std::trunc(position.x())),
        static_cast<int16_t>(std::trunc(height() - position.y())) };
}

// --- Actions ---

void HandWriter::clear()
{
    mTimer.stop();
    mCurrentKanji.clear();
    if (mResultTextField)
        mResultTextField->clear();
    // Only the drawing in memory is emptied; the one stored under kLastDrawingKey stays and is
    // what the next pad restores.
    strokeContextClear(*mHandDrawing);
    updateStrokeInfo();
    refresh();
}

void HandWriter::eraseLastStroke()
{
    // Neither the candidates nor a pending timer is touched, so the result field keeps its text
    // until the next search or clear.
    strokeContextEraseLastStroke(*mHandDrawing);
    updateStrokeInfo();
    refresh();
}

void HandWriter::addKanji()
{
    if (!mCurrentKanji.isEmpty() && mResultTextField)
        mResultTextField->setText(mResultTextField->text() + mCurrentKanji);
}

void HandWriter::loadHWForKanji(const QString& kanji)
{
    const QByteArray stored
        = defaultsObjectForKey(QStringLiteral("Strokes %1").arg(kanji)).toByteArray();
    // With fewer than two bytes stored, the present drawing stays. The timer is not started here
    // either, so a loaded drawing waits for the find button or the next pen-up.
    if (stored.size() >= 2)
        strokeContextFromText(*mHandDrawing, stored.constData(), stored.size());
    updateStrokeInfo();
    refresh();
}

// --- Recognition ---

void HandWriter::search()
{
    // A run asked for by hand replaces the pending automatic one, which would otherwise repeat it.
    mTimer.stop();
    std::array<int32_t, kSearchListSize> list {};
    const int count = recognize(list);
    // When nothing is found, the field, the current kanji and the main window's list keep what the
    // previous search gave them.
    if (count < 1)
        return;
    mCurrentKanji = stringFromSJISCode(static_cast<uint16_t>(list[0]));
    QString text;
    std::vector<int32_t> kanjiNumbers;
    for (int i = 0; i < count; ++i) {
        const auto code = static_cast<uint16_t>(list[static_cast<size_t>(i)]);
        text += stringFromSJISCode(code);
        // Codes outside the kanji table are shown but not listed: the list takes numbers.
        const int kanji = kanjiIndexOfSjisCode(code);
        if (kanji >= 0)
            kanjiNumbers.push_back(kanji);
    }
    if (mResultTextField)
        mResultTextField->setText(text);
    // If no candidate has a kanji number, the main window's list is left alone rather than
    // emptied.
    if (!kanjiNumbers.empty())
        handKanjiToMainWindow(kanjiNumbers);
}

void HandWriter::handKanjiToMainWindow(std::span<const int32_t> kanjiNumbers) const
{
    if (MainWindowDocument* main = mainWindow())
        main->initKanjiListNoSorting(kanjiNumbers);
}

void HandWriter::setMainWindowSource(std::function<MainWindowDocument*()> source)
{
    mMainWindowSource = std::move(source);
}

MainWindowDocument* HandWriter::mainWindow() const
{
    // The window around the pad wins over the source. The result can be null, so callers must test
    // it.
    if (MainWindowDocument* holding = mainWindowFor(*this))
        return holding;
    return mMainWindowSource ? mMainWindowSource() : nullptr;
}

int HandWriter::recognize(std::span<int32_t> list)
{
    if (list.empty() || strokeNum() == 0)
        return 0;
    // The recogniser is told the room in the caller's list, so the two-entry list of runRecognizer
    // asks for no more than two.
    int count = recognizeHandwriting(*mHandDrawing, width(), height(), list.data(),
        static_cast<int>(std::min<size_t>(list.size(), kMaxCandidates)));
    if (count < 1)
        return 0;
    count = std::min(count, kShownCandidates);
    const QString best = kanjiStringForIndex(kanjiIndexOfSjisCode(static_cast<uint16_t>(list[0])));
    HandwritingAnalyserView::current()->drawKanjiInRect(QRectF(), best);
    // A best candidate without a kanji string does not replace the stored drawing.
    if (!best.isEmpty() && !mStandAlone) {
        // A drawing whose text does not fit is refused, and the previous one stays stored.
        std::array<char, kStrokeTextCapacity> text {};
        const int length = strokeContextToText(*mHandDrawing, text.data(), text.size());
        if (length > 0)
            defaultsSetObjectForKey(QByteArray(text.data(), length), kLastDrawingKey);
    }
    return count;
}

void HandWriter::runRecognizer()
{
    // The codes are dropped, but recognize still tells the analyser view and stores the drawing
    // unless the pad stands alone.
    std::array<int32_t, 2> list {};
    recognize(list);
}

void HandWriter::updateTimerExpired()
{
    // Strokes can be erased while the timer runs, so the count is tested again: three strokes at
    // the pen-up may be two by now.
    if (mStrokeCount >= 3) {
        qCDebug(lcHandwriting) << "runRecognizer";
        search();
    }
}

// --- Capture ---

void HandWriter::penDown(const QPointF& position)
{
    const Rect bounds = boundsFromRect(drawingRect());
    const HwPoint point = penPoint(position);
    handlePenEvent(PenEvent::DownOrMoved, point, *mHandDrawing, bounds);
    // penUp reads this clock, since how long the stroke was held helps decide whether it is kept.
    mStrokeHeld.start();
    // A drag that leaves the area at once repeats this point, not the previous stroke's end.
    if (!dragPointOutside(point, bounds))
        mLastPoint = point;
    refresh();
}

void HandWriter::penDragged(const QPointF& position, bool shiftHeld)
{
    const Rect bounds = boundsFromRect(drawingRect());
    HwPoint point = penPoint(position);
    // Outside the area the last point is sent again, so the stroke waits there until the pen comes
    // back. With Shift held that makes a move of zero, and nothing is sent.
    if (dragPointOutside(point, bounds))
        point = mLastPoint;
    if (shiftHeld) {
        // Locked to the axis of the larger move since the last point sent.
        const int dx = point.x - mLastPoint.x;
        const int dy = point.y - mLastPoint.y;
        // mLastPoint stays as it is on this return, so small steps add up until together they
        // exceed the limit.
        if (std::abs(dx) + std::abs(dy) <= kAxisLockMove)
            return;
        // From (40, 60) a drag to (52, 57) moves 12 across and 3 down, so (52, 60) is sent. Equal
        // moves count as vertical. The axis is chosen anew for each point, so one Shift-drag can
        // turn a corner.
        point = std::abs(dx) > std::abs(dy) ? HwPoint { point.x, mLastPoint.y }
                                            : HwPoint { mLastPoint.x, point.y };
    }
    handlePenEvent(PenEvent::DownOrMoved, point, *mHandDrawing, bounds);
    mLastPoint = point;
    refresh();
}

void HandWriter::penUp(HwPoint point, bool scheduleRecognition)
{
    // The stroke has to be ended before strokeIsKept can judge it. The time held counts as 0 if no
    // pen-down has started the clock yet.
    handlePenEvent(PenEvent::Up, point, *mHandDrawing, boundsFromRect(drawingRect()));
    const int held = mStrokeHeld.isValid() ? static_cast<int>(mStrokeHeld.elapsed()) : 0;
    if (!strokeIsKept(*mHandDrawing, held))
        eraseLastStroke();
    refresh();
    // This must come before the timer's restart, which tests the count it sets. After an erased
    // stroke the count is up to date already and the call returns early.
    updateStrokeInfo();
    if (scheduleRecognition)
        restartRecognitionTimer();
}

void HandWriter::restartRecognitionTimer()
{
    // Stopping comes first so that with two strokes or fewer a run still pending from before is
    // dropped too.
    mTimer.stop();
    if (mStrokeCount > 2)
        mTimer.start();
}

void HandWriter::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        setFocus(Qt::MouseFocusReason);
        penDown(event->position());
    }
    event->accept();
}

void HandWriter::mouseMoveEvent(QMouseEvent* event)
{
    // Qt reports no single button for a move, so the set of buttons held down is tested, unlike in
    // the press and release handlers.
    if (event->buttons() & Qt::LeftButton)
        penDragged(event->position(), event->modifiers() & Qt::ShiftModifier);
    event->accept();
}

void HandWriter::mouseReleaseEvent(QMouseEvent* event)
{
    // A Shift-drag ends where its locked line ended.
    const HwPoint point
        = (event->modifiers() & Qt::ShiftModifier) ? mLastPoint : penPoint(event->position());
    if (event->button() == Qt::LeftButton) {
        penUp(point, true);
    } else if (event->button() == Qt::RightButton) {
        // An empty target takes its highlight off the pad, as paintEvent draws one only from a
        // width of 1 up.
        mTargetRect = QRectF();
        penUp(point, false);
    }
    event->accept();
}

void HandWriter::tabletEvent(QTabletEvent* event)
{
    switch (event->type()) {
    case QEvent::TabletPress:
        setFocus(Qt::MouseFocusReason);
        penDown(event->position());
        break;
    case QEvent::TabletMove:
        // A pen hovering over the tablet sends moves as well; only those with the tip down, which
        // Qt reports as the left button, draw.
        if (event->buttons() & Qt::LeftButton)
            penDragged(event->position(), event->modifiers() & Qt::ShiftModifier);
        break;
    case QEvent::TabletRelease:
        penUp((event->modifiers() & Qt::ShiftModifier) ? mLastPoint : penPoint(event->position()),
            true);
        break;
    default:
        break;
    }
    // Accepted, so no mouse events are made from the pen as well.
    event->accept();
}

namespace {

// Only Ctrl is tested for, so Ctrl+Shift+X counts too. The shortcut override and the key press
// must agree on this test, or the key would be claimed and then not handled.
bool isCutKey(const QKeyEvent& event)
{
    return event.key() == Qt::Key_X && (event.modifiers() & Qt::ControlModifier);
}

} // namespace

void HandWriter::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Backspace:
    case Qt::Key_Delete:
    case Qt::Key_Escape:
    case Qt::Key_Clear:
        eraseLastStroke();
        return;
    default:
        break;
    }
    if (isCutKey(*event)) {
        eraseLastStroke();
        return;
    }
    // Other keys go to the base class, which ignores them so that the parent widgets can have
    // them.
    QWidget::keyPressEvent(event);
}

bool HandWriter::event(QEvent* event)
{
    // Ctrl+X erases the last stroke here rather than cutting through the Edit menu.
    if (event->type() == QEvent::ShortcutOverride && isCutKey(*static_cast<QKeyEvent*>(event))) {
        // Accepting the override makes Qt deliver the key as an ordinary key press, and
        // keyPressEvent then does the erasing. The cast relies on the type test before it, as
        // events of that type are key events.
        event->accept();
        return true;
    }
    return QWidget::event(event);
}
