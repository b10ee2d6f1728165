/*
 * Shows one kanji's strokes in a widget and lets buttons animate, colour and step through them.
 * The slots change a little state (kanji number, style, played stroke, flags) and call update();
 * paintEvent then draws from that state alone. Two timers drive the changes over time: a
 * single-shot one for the next stroke of the animation and a repeating one for the walk through
 * the kanji. awakeFromNib adds the buttons and reads the stored settings, and without it the view
 * still draws.
 */
#include "kanji/gui/KvgView.h"

#include "kanji/KanjiLookups.h"
#include "kanji/KanjiMap.h"
#include "kanji/KanjiTables.h"
#include "kanji/KvgLog.h"
#include "kanji/gui/KanjiMapDrawing.h"
#include "kanji/gui/KvgDrawing.h"
#include "util/process/Defaults.h"
#include "util/process/UserInput.h"

#include <array>
#include <functional>

#include <QGuiApplication>
#include <QIcon>
#include <QPainter>
#include <QPainterPath>
#include <QToolButton>

namespace {

// FindLine is handed just a pointer to the buffer, so these sizes must cover the longest line it
// can write.
constexpr int kViewBufferSize = 8200;
constexpr int kCompareBufferSize = 8192;
const QString kSimpleDrawKey = QStringLiteral("KVGSimpleDraw");
const QString kColoredKey = QStringLiteral("coloredStrokes");

// Our own picture of a button, for desktops whose icon theme lacks one.
QIcon drawnIcon(const std::function<void(QPainter&)>& draw)
{
    // Twice the 16 x 16 units the callbacks draw in, matched by scale(2, 2) below, which keeps the
    // picture sharp on denser screens.
    QPixmap pixmap(32, 32);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(2, 2);
    draw(painter);
    return QIcon(pixmap);
}

QIcon colorsIcon()
{
    return QIcon::fromTheme(QStringLiteral("color-management"), drawnIcon([](QPainter& p) {
        p.setPen(Qt::NoPen);
        const std::array<QColor, 3> colors { QColor(255, 0, 0), QColor(0, 160, 0),
            QColor(0, 0, 255) };
        // The dots start at x = 1, 5.5 and 10, the middle one 3 lower; the last ends at 16, the
        // edge of the icon.
        for (int i = 0; i < 3; ++i) {
            p.setBrush(colors[static_cast<size_t>(i)]);
            p.drawEllipse(QRectF(1 + i * 4.5, 4 + (i % 2) * 3, 6, 6));
        }
    }));
}

QIcon infoIcon()
{
    return QIcon::fromTheme(QStringLiteral("dialog-information"), drawnIcon([](QPainter& p) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(40, 90, 200));
        p.drawEllipse(QRectF(1, 1, 14, 14));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(7, 7, 2, 6));
        p.drawEllipse(QRectF(7, 3.5, 2, 2));
    }));
}

QIcon playIcon()
{
    return QIcon::fromTheme(QStringLiteral("media-playback-start"), drawnIcon([](QPainter& p) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(60, 60, 60));
        QPainterPath triangle;
        triangle.moveTo(4, 2);
        triangle.lineTo(14, 8);
        triangle.lineTo(4, 14);
        triangle.closeSubpath();
        p.drawPath(triangle);
    }));
}

} // namespace

// Asks for the keys held at this moment, not those of the last event. Ctrl is tested first, so
// Ctrl with Shift counts as Ctrl.
int heldModifierKeyCode()
{
    const Qt::KeyboardModifiers modifiers = QGuiApplication::queryKeyboardModifiers();
    if (modifiers & Qt::ControlModifier)
        return kKeyCodeCommand;
    if (modifiers & Qt::ShiftModifier)
        return kKeyCodeShift;
    return firstPressedKeyCode();
}

KvgView::KvgView(QWidget* parent)
    : QWidget(parent)
{
    // Single-shot, so the animation goes on only as long as nextStroke starts the timer again. The
    // walk timer repeats until walkStep stops it.
    mStepTimer.setSingleShot(true);
    mStepTimer.setInterval(kStepMilliseconds);
    connect(&mStepTimer, &QTimer::timeout, this, &KvgView::nextStroke);
    connect(&mWalkTimer, &QTimer::timeout, this, &KvgView::walkStep);
}

KvgView::~KvgView() = default;

// Call it once per view: it appends five buttons to mButtons, and placeButtons has five frames.
// The order of specs matters, as mButtons[0] and mButtons[1] are picked by index below and the
// frames are matched by index.
void KvgView::awakeFromNib()
{
    struct ButtonSpec {
        QIcon icon;
        QString title;
        QString tip;
        void (KvgView::*action)();
    };
    mSimpleDraw = defaultsIntegerForKey(kSimpleDrawKey) != 0;
    // The colour button has no action here because it is connected through toggled further down,
    // which hands over the new state.
    const std::array<ButtonSpec, 5> specs { {
        { colorsIcon(), {}, tr("colorize the strokes"), nullptr },
        { infoIcon(), {}, tr("show stroke indices"), &KvgView::simpleDraw },
        { playIcon(), {}, tr("animate stroke drawing"), &KvgView::animateStrokes },
        { {}, QStringLiteral("<<"), tr("previous kanji"), &KvgView::prev },
        { {}, QStringLiteral(">>"), tr("next kanji"), &KvgView::next },
    } };
    QFont small = font();
    small.setBold(true);
    small.setPointSize(9);
    for (const ButtonSpec& spec : specs) {
        auto* button = new QToolButton(this);
        button->setAutoRaise(true);
        button->setToolTip(spec.tip);
        if (spec.title.isEmpty()) {
            button->setIcon(spec.icon);
            button->setIconSize(QSize(16, 16));
        } else {
            button->setText(spec.title);
            button->setFont(small);
        }
        if (spec.action != nullptr)
            connect(button, &QToolButton::clicked, this, spec.action);
        mButtons.push_back(button);
    }
    // The colour button carries its state; the stroke-index button shows simpleDraw.
    mButtons[0]->setCheckable(true);
    connect(mButtons[0], &QToolButton::toggled, this, &KvgView::toggleColors);
    mButtons[1]->setCheckable(true);
    // The button is connected through clicked, which setChecked does not emit, so restoring the
    // state does not flip mSimpleDraw.
    mButtons[1]->setChecked(mSimpleDraw);
    mColored = defaultsBoolForKey(kColoredKey);
    // toggled is already connected. Unblocked, setChecked would run toggleColors and write the
    // value just read back to the defaults.
    mButtons[0]->blockSignals(true);
    mButtons[0]->setChecked(mColored);
    mButtons[0]->blockSignals(false);
    mPlayedStroke = 0;
    placeButtons();
}

void KvgView::placeButtons()
{
    // Frames along the bottom left edge, y measured upwards from it.
    static constexpr std::array<QRect, 5> kFrames { {
        { 4, 4, 16, 16 },
        { 36, 4, 16, 16 },
        { 68, 4, 16, 16 },
        { 100, 5, 20, 16 },
        { 128, 5, 20, 16 },
    } };
    for (size_t i = 0; i < mButtons.size(); ++i) {
        const QRect& frame = kFrames[i];
        // Widget coordinates grow downwards, so y is turned over: in a view 146 high the first
        // button gets 146 - 4 - 16 = 126.
        mButtons[i]->setGeometry(
            frame.x(), height() - frame.y() - frame.height(), frame.width(), frame.height());
    }
}

void KvgView::resizeEvent(QResizeEvent* /*event*/)
{
    // Keeps the buttons at the bottom edge when the height changes; before awakeFromNib there are
    // none and nothing happens.
    placeButtons();
}

bool KvgView::hasKanji() const
{
    // Guards the use of mKanjiNum as an index into kUnicode and kStrokes.
    return mKanjiNum >= 0 && mKanjiNum < kKanjiCount;
}

void KvgView::setKanjiNum(int kanji)
{
    mKanjiNum = kanji;
    update();
}

void KvgView::setDataBase(int id)
{
    mDatabaseID = id;
    mData.SetDatabase(id);
}

// Unlike the colour setting, the new state is not written to the defaults.
void KvgView::simpleDraw()
{
    mSimpleDraw = !mSimpleDraw;
    update();
}

void KvgView::toggleColors(bool state)
{
    mColored = state;
    defaultsSetBoolForKey(state ? 1 : 0, kColoredKey);
    update();
}

void KvgView::toggleStyle(int state)
{
    mStyle = state;
    update();
}

void KvgView::doubleClick()
{
    // Switches between the styles 0 and 1; from style 2 it goes to 1, as (2 + 1) % 2 = 1.
    mStyle = (mStyle + 1) % 2;
    update();
}

// Starts the animation, or asks a running one to stop. After a stop request mPlayedStroke is -1,
// so another call before the timer fires starts over at stroke 1.
void KvgView::animateStrokes()
{
    if (!hasKanji())
        return;
    if (mPlayedStroke > 0) {
        // The timer is left running; its next timeout turns the -1 into 0. Until then the view
        // shows the whole kanji.
        mPlayedStroke = -1;
    } else {
        mPlayedStroke = 1;
        mStepTimer.start();
    }
    update();
}

void KvgView::nextStroke()
{
    // Called early (not by the timer), the step pending is this one.
    mStepTimer.stop();
    if (!hasKanji())
        return;
    if (mPlayedStroke < 0) {
        mPlayedStroke = 0;
    } else {
        ++mPlayedStroke;
        // Reaching the full count ends the animation, since 0 already draws all strokes. A kanji
        // of 5 strokes shows 1, 2, 3 and 4 strokes, then the fifth together with the return to 0.
        if (mPlayedStroke >= kStrokes[static_cast<size_t>(mKanjiNum)])
            mPlayedStroke = 0;
        else
            mStepTimer.start();
    }
    update();
}

void KvgView::next()
{
    // Wraps from 6354 to 0.
    mKanjiNum = mKanjiNum + 1 > kKanjiCount - 1 ? 0 : mKanjiNum + 1;
    // Kept apart from mKanjiNum so that the signal carries the number reached by this step.
    const int shown = mKanjiNum;
    if (heldModifierKeyCode() == kKeyCodeShift)
        startWalk();
    emit showKanji(shown);
    update();
}

void KvgView::startWalk()
{
    // The walk begins at kanji 0 whatever is shown now, and starting it again during a walk goes
    // back to 0. An interval of 0 fires once per turn of the event loop.
    mWalkedKanji = 0;
    mWalkTimer.start(0);
}

void KvgView::walkStep()
{
    // One kanji per timeout: the views draw it and the window stays responsive between steps.
    const int kanji = mWalkedKanji++;
    // mPartner is a QPointer and turns null when the partner is deleted, so it is checked at each
    // step.
    for (KvgView* view : { this, mPartner.data() }) {
        if (view != nullptr) {
            view->setKanjiNum(kanji);
            view->update();
        }
    }
    // Tested after the kanji is set, so a walk shows at least one. The view stays on the kanji
    // where it stopped, and showKanji is not emitted.
    if (mWalkedKanji >= kKanjiCount || firstPressedKeyCode() == kKeyCodeEscape)
        mWalkTimer.stop();
}

void KvgView::prev()
{
    const int key = heldModifierKeyCode();
    if (key == kKeyCodeCommand || key == kKeyCodeShift)
        compareDataSets(key);
    else
        mKanjiNum = mKanjiNum - 1 < 0 ? kKanjiCount - 1 : mKanjiNum - 1;
    // After a comparison with Ctrl this is the differing kanji that was found; after one with
    // Shift the number is unchanged.
    emit showKanji(mKanjiNum);
    update();
}

// Goes once round all kanji and logs those whose path and number counts disagree. With Ctrl it
// stops at the first and makes it the current kanji; with Shift it logs them all.
void KvgView::compareDataSets(int keyCode)
{
    KVGDataBase other;
    // The alternative data sets 13 and 15 are compared with each other; for any other id, other
    // stays as constructed.
    if (mDatabaseID == 13)
        other.SetDatabase(15);
    else if (mDatabaseID == 15)
        other.SetDatabase(13);
    qCInfo(lcStrokeOrder, "KVG DIFF(%d-%d)", mData.databaseID(), other.databaseID());
    std::vector<char> lineA(kCompareBufferSize);
    std::vector<char> lineB(kCompareBufferSize);
    int differing = 0;
    const int start = hasKanji() ? mKanjiNum : 0;
    for (int i = 0; i < kKanjiCount; ++i) {
        // Begins at the current kanji and wraps round: from 6354 the next one tested is 0.
        const int n = (start + i) % kKanjiCount;
        const uint16_t code = kUnicode[static_cast<size_t>(n)];
        // A data set without the kanji counts as no strokes, not as the kanji before it.
        lineA[0] = lineB[0] = '\0';
        if (!mData.FindLine(code, lineA.data()))
            lineA[0] = '\0';
        if (!other.FindLine(code, lineB.data()))
            lineB[0] = '\0';
        const KvgLineCounts counts = compareKvgLines(lineA.data(), lineB.data());
        const int kanji = kanjiIndexOfUnicode(code);
        const int strokes = isKanjiTableIndex(kanji) ? kStrokes[static_cast<size_t>(kanji)] : 0;
        // Skipped only if all four counts equal the dictionary's stroke count. 8 paths and 8
        // numbers in both sets pass for a kanji of 8 strokes but are logged for one of 9.
        if (counts.pathsA == counts.numbersA && counts.numbersA == counts.pathsB
            && counts.pathsB == counts.numbersB && counts.pathsA == strokes)
            continue;
        qCInfo(lcStrokeOrder, "%d %s S15=%d n15=%d S13=%d n13=%d", differing + 1,
            qUtf8Printable(QString(QChar(code))), counts.pathsA, counts.numbersA, counts.pathsB,
            counts.numbersB);
        if (keyCode == kKeyCodeCommand) {
            mKanjiNum = n;
            return;
        }
        ++differing;
    }
}

void KvgView::paintEvent(QPaintEvent* /*event*/)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF frame(0, 0, width(), height());
    painter.fillRect(frame, Qt::white);
    // The white background is filled before this; from here until resetTransform, y grows upwards
    // as the stroke drawing expects.
    painter.setTransform(kvgYUpTransform(height()));
    if (hasKanji())
        drawKanji(painter);
    painter.resetTransform();
    // Without antialiasing the one-pixel frame stays crisp.
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(kvgDefaultStrokeColor());
    painter.setBrush(Qt::NoBrush);
    // A one-pixel outline reaches one pixel past its rectangle's size, so the size is reduced by 1
    // to keep the right and bottom lines inside the widget.
    painter.drawRect(frame.adjusted(0, 0, -1, -1));
}

void KvgView::drawKanji(QPainter& painter)
{
    const uint16_t code = kUnicode[static_cast<size_t>(mKanjiNum)];
    // In y-up coordinates the offset keeps the strip free at the bottom: a view of 146 x 146
    // leaves 146 x 136 for the kanji.
    const QRectF area(0, kNumberStrip, width(), height() - kNumberStrip);
    switch (mStyle) {
    case 0: {
        // Fetched anew for each paint, because drawKvgKanji cuts the line up in place.
        std::vector<char> line(kViewBufferSize);
        if (mData.FindLine(code, line.data())) {
            // A running animation comes before mSimpleDraw, so it shows markers and numbers even
            // then. Otherwise -10 leaves both out, and 0 or -1 draws everything.
            const int strokes = mPlayedStroke > 0 ? mPlayedStroke
                : mSimpleDraw                     ? -10
                                                  : mPlayedStroke;
            drawKvgKanji(painter, line.data(), mColored, strokes, area);
        } else {
            // Fallback for a kanji the data set lacks; it takes neither the colour setting nor the
            // animation into account.
            drawKvgFile(painter, kvgFilePath(code), area);
        }
        break;
    }
    case 2:
        drawKvgSvgFile(painter, kvgSvgFilePath(code), area);
        break;
    default:
        // Style 1 and any value other than 0 and 2 end up here.
        drawKanjiMapStrokes(&painter, gKanjiMap, mKanjiNum, area);
        break;
    }
}

std::unique_ptr<KvgView> makeKvgView()
{
    auto view = std::make_unique<KvgView>();
    view->setGeometry(12, 12, 146, 146);
    return view;
}
