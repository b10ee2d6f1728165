/*
 * Builds a developer window around one kanji and keeps its drawing, its bitmap and two rows of
 * analysis views in step. A new kanji is stored and saved, the view is rendered and binarised into
 * mBitmap, and the kanji's number goes to the first view of either row, which draws it and shares
 * its own bitmap with its peers. Drawing options live in the shared gDeveloperSettings: a change
 * is written there, saved in the defaults and followed by update(), which repaints and exports
 * again. Segment databases are built by a pool job and loaded back on the view's own thread.
 */
#include "handwriting/imaging/gui/HWView.h"

#include "documents/DocumentController.h"
#include "engine/prefs/KanjiIndexService.h"
#include "handwriting/gui/HandWriter.h"
#include "handwriting/imaging/DeveloperSettings.h"
#include "handwriting/imaging/DirectionSearch.h"
#include "handwriting/imaging/SegmentDatabase.h"
#include "handwriting/imaging/gui/BitmapView.h"
#include "handwriting/imaging/gui/ExtraView.h"
#include "handwriting/imaging/gui/KanjiPicture.h"
#include "handwriting/imaging/gui/SegmentDatabaseBuild.h"
#include "kanji/KanjiLookups.h"
#include "util/files/DataFolder.h"
#include "util/process/Defaults.h"
#include "util/process/PoolJob.h"
#include "util/process/Progress.h"

#include <QCheckBox>
#include <QDir>
#include <QDockWidget>
#include <QFileInfo>
#include <QFont>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

#include <cstdio>

namespace {

const QColor kDarkGrey(85, 85, 85);
// A QPointer, so it turns null when closing the window deletes the view, and the next
// createInstance() builds a new window.
QPointer<HWView> gInstance;

// Steps round the ends rather than taking a remainder: -1 gives 6354, while 6355 and anything
// above it give 0.
int wrapKanji(int kanji)
{
    return kanji < 0 ? kLastKanji : kanji > kLastKanji ? 0 : kanji;
}

} // namespace

QString developerFolder()
{
    return QDir(QString::fromStdString(gDataFolder)).filePath(QStringLiteral("dev"));
}

HistView::HistView(QWidget* parent)
    : QWidget(parent)
{
}

void HistView::displayHisto(const std::array<int64_t, 200>& values)
{
    for (size_t i = 0; i < values.size(); ++i)
        mValues[i] = static_cast<float>(values[i]);
    QWidget::update();
}

// Looks at the 100 drawn values alone. With 3, 5 and 2 in the first three places and zeros after,
// the largest is 5 at index 1 of a total of 10, giving "N=5 idx=1 P=50". On a tie the lowest index
// wins.
QString HistView::summary() const
{
    int largest = 0;
    int index = 0;
    int total = 0;
    for (int i = 0; i < 100; ++i) {
        const int value = static_cast<int>(mValues[static_cast<size_t>(i)]);
        if (value > largest) {
            largest = value;
            index = i;
        }
        total = static_cast<int>(total + mValues[static_cast<size_t>(i)]);
    }
    // This also keeps the division below from dividing by zero.
    if (total < 1)
        return {};
    return QString::asprintf("N=%d idx=%d P=%d", largest, index, largest * 100 / total);
}

void HistView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    painter.setPen(kDarkGrey);
    // A one-pixel outline reaches one pixel past the right and bottom of its rectangle, so the
    // rectangle is shrunk to keep those edges inside the widget.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    // Bars grow from the bottom edge, as the values' origin is below.
    for (int i = 0; i < 100; ++i) {
        // One unit is one pixel, without scaling; a value above the widget's height is cut off at
        // the top.
        const int bar = static_cast<int>(mValues[static_cast<size_t>(i)]);
        painter.fillRect(QRect(i, height() - bar, 1, bar), kDarkGrey);
    }
    painter.drawText(QRect(10, 10, 160, 15), summary());
}

HWView::HWView(QWidget* parent)
    : QWidget(parent)
{
    // Qt no longer clears the background before painting, so paintEvent must go on filling the
    // whole rectangle itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

// Defined here because the header only forward-declares PoolJob, and deleting the one held by
// mBuild needs the complete type.
HWView::~HWView() = default;

HWView* HWView::instance()
{
    return gInstance;
}

HWView* HWView::createInstance()
{
    // There is at most one window, since the gDeveloperOutputs set below are global and point at
    // the fields of a single one.
    if (gInstance)
        return gInstance;
    // Comes before the widgets are made: the check boxes and the analysis views take their
    // starting state from gDeveloperSettings.
    loadDeveloperViewSettings();
    auto* window = new QMainWindow;
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setObjectName(QStringLiteral("HWViewWindow"));
    window->setWindowTitle(QObject::tr("Recogniser (developer)"));
    auto* central = new QWidget(window);
    central->setFixedSize(880, 880);
    window->setCentralWidget(central);

    auto* log = new QPlainTextEdit(window);
    log->setReadOnly(true);
    log->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    auto* dock = new QDockWidget(QObject::tr("Log"), window);
    dock->setWidget(log);
    dock->setMinimumWidth(120);
    window->addDockWidget(Qt::RightDockWidgetArea, dock);

    auto* view = new HWView(central);
    gInstance = view;
    view->setGeometry(10, 10, 280, 280);

    auto* info = new QLineEdit(central);
    QFont infoFont = info->font();
    infoFont.setPointSize(24);
    info->setFont(infoFont);
    info->setGeometry(310, 10, 80, 44);
    view->setInfoField(info);
    // returnPressed comes from the user's Enter and not from setText, so storeKanji can write the
    // field without setting the kanji again.
    QObject::connect(info, &QLineEdit::returnPressed, view,
        [view, info] { view->kanjiFieldIsChanged(info->text()); });
    auto* angles = new QLineEdit(QStringLiteral("0 0 0 0"), central);
    angles->setGeometry(400, 10, 170, 30);
    QObject::connect(angles, &QLineEdit::returnPressed, view,
        [view, angles] { view->rotateXY(angles->text()); });

    // Controls are placed in call order, four to a row: x runs 310, 375, 440, 505, and the next
    // step to 570 passes 520 and starts a new row 30 lower. The twelve controls fill three rows
    // ending at y 150, just above the histogram at 160; a thirteenth would overlap it.
    int x = 310;
    int y = 64;
    const auto button = [&](const QString& title, auto action) {
        auto* b = new QPushButton(title, central);
        b->setGeometry(x, y, 60, 26);
        QObject::connect(b, &QPushButton::clicked, view, action);
        x += 65;
        if (x > 520) {
            x = 310;
            y += 30;
        }
        return b;
    };
    const auto check = [&](const QString& title, bool state, auto action) {
        auto* box = new QCheckBox(title, central);
        // Set before the signal is connected, so that showing the stored state does not run the
        // toggle, which would save it again and export the bitmaps.
        box->setChecked(state);
        box->setGeometry(x, y, 60, 26);
        QObject::connect(box, &QCheckBox::toggled, view, action);
        x += 65;
        if (x > 520) {
            x = 310;
            y += 30;
        }
    };
    button(QStringLiteral("<<"), [view] { view->prev(); });
    button(QStringLiteral(">>"), [view] { view->next(); });
    button(QObject::tr("Update"), [view] { view->update(); });
    button(QObject::tr("Database"), [view] { view->createDatabase(kSegmentDbKanjiCount); });
    check(QStringLiteral("HW"), gDeveloperSettings.hwDraw,
        [view](bool on) { view->toggleHWDraw(on); });
    button(QStringLiteral("LF"), [view] { view->loadDatabase(); });
    check(QStringLiteral("*.*"), gDeveloperSettings.showEndings,
        [view](bool on) { view->toggleEndPoints(on); });
    check(QStringLiteral("ZS"), gDeveloperSettings.zhangSuen,
        [view](bool on) { view->toggleZhangsuen(on); });
    button(QObject::tr("Copy"), [view] { view->copyView(); });
    button(QStringLiteral("+"), [view] { view->doLarger(); });
    button(QStringLiteral("F"), [view] { view->changeFont(); });
    button(QStringLiteral("-"), [view] { view->doSmaller(); });

    auto* pad = new HandWriter(central);
    pad->setGeometry(590, 10, 280, 280);
    pad->setStandAlone(true);
    pad->setMainWindowSource([] { return DocumentController::shared().yomira(); });
    pad->setResultTextField(info);
    view->setPad(pad);
    auto* histogram = new HistView(central);
    histogram->setGeometry(310, 160, 260, 130);
    view->setHistView(histogram);

    // These callbacks outlive this function and may be called from elsewhere, so they hold
    // QPointers and do nothing once their field is gone. The info text replaces the whole log
    // instead of being added to it.
    gDeveloperOutputs.result = [info = QPointer<QLineEdit>(info)](const QString& text) {
        if (info)
            info->setText(text);
    };
    gDeveloperOutputs.info = [log = QPointer<QPlainTextEdit>(log)](const QString& text) {
        if (log)
            log->setPlainText(text);
    };
    gDeveloperOutputs.angles = [angles = QPointer<QLineEdit>(angles)](const QString& text) {
        if (angles)
            angles->setText(text);
    };
    QObject::connect(window, &QObject::destroyed, [] { gDeveloperOutputs = DeveloperOutputs(); });

    // Entries 0 and 3 head the two rows and draw the kanji; the two after each of them analyse its
    // bitmap. exportBitmaps relies on these positions, as do the setRowPeers calls below.
    const int modes[] = { kModeKanjiDraw, kModeFindStrokes, kModeMakeThin, kModeKanjiDraw,
        kModeQuad, kModeRunStrokes };
    std::vector<ExtraView*> views;
    for (int i = 0; i < 6; ++i) {
        auto* extra = new ExtraView(central);
        extra->setGeometry(10 + 290 * (i % 3), i < 3 ? 300 : 590, 280, 280);
        extra->setMode(modes[i]);
        extra->setFontNum(gDeveloperSettings.fontNumber);
        views.push_back(extra);
    }
    views[0]->setRowPeers({ views[1], views[2] });
    views[3]->setRowPeers({ views[4], views[5] });
    // The views must be in place before setKanji below, whose export would otherwise skip them.
    view->setViews(std::move(views));
    view->loadDatabase();
    view->setKanji(static_cast<int>(defaultsIntegerForKey(QStringLiteral("HW_KanjiNum"))));
    window->show();
    return view;
}

void HWView::setInfoField(QLineEdit* field)
{
    mInfoField = field;
}

// Expects a number already within 0..kLastKanji; setKanji wraps it and setKanji1 clamps it first.
// Changing the kanji also ends the display of the pad's picture.
void HWView::storeKanji(int kanji)
{
    mKanjiNum = kanji;
    mShowsPad = false;
    defaultsSetIntegerForKey(kanji, QStringLiteral("HW_KanjiNum"));
    mBitmap.kanji = kanji;
    if (mInfoField)
        mInfoField->setText(kanjiStringForIndex(kanji));
    // The qualified call only schedules a repaint; a plain update() would be HWView's own and
    // export the bitmaps as well.
    QWidget::update();
}

void HWView::setKanji(int kanji)
{
    storeKanji(wrapKanji(kanji));
    exportBitmaps();
    // Repaints and exports a second time after 50 ms. With this as the context object, the call is
    // dropped if the view is deleted before then.
    QTimer::singleShot(50, this, [this] { update(); });
}

// Unlike setKanji, -1 gives 0 here and 7000 gives 6354.
void HWView::setKanji1(int kanji)
{
    storeKanji(std::clamp(kanji, 0, kLastKanji));
}

void HWView::next()
{
    setKanji(mKanjiNum + 1);
}

void HWView::prev()
{
    setKanji(mKanjiNum - 1);
}

void HWView::kanjiFieldIsChanged(const QString& text)
{
    setKanji(kanjiIndexOfString(text.left(1)));
}

// Hides QWidget::update, which is not virtual: a call through a QWidget pointer repaints without
// exporting.
void HWView::update()
{
    QWidget::update();
    exportBitmaps();
}

void HWView::exportBitmaps()
{
    renderViewToBitmap(*this, &mBitmap, kvgRect());
    binarizeBitmap(mBitmap);
    // The heads of the two rows. -2 leaves their font as it is, and drawKanji must come first
    // because exportBitmap grabs what the view then shows. The size check allows for an HWView
    // that was given no views.
    for (size_t i : { size_t(0), size_t(3) }) {
        if (i < mViews.size()) {
            mViews[i]->drawKanji(mKanjiNum, -2);
            mViews[i]->exportBitmap();
        }
    }
}

void HWView::rotateXY(const QString& text)
{
    // Reading stops at the first text that is not a number: "5 x 7" changes the first angle alone.
    std::sscanf(text.toLatin1().constData(), "%f %f %f %f", &mDirDeg[0], &mDirDeg[1], &mDirDeg[2],
        &mDirDeg[3]);
    QWidget::update();
}

// Works on mBitmap as last exported. For a view 280 wide with a margin of 40 the kanji rectangle
// is 200 wide, which gives 150 lines.
void HWView::optimize()
{
    // As many lines as the kanji rectangle, less an eighth on either side, is wide.
    const int lines = static_cast<int>(kvgRect().width() * 0.75);
    mDirDeg = optimizeDirections(mBitmap, lines);
    // Uses the format rotateXY reads, so pressing Enter in the angle field takes the angles back,
    // rounded to one decimal.
    writeDeveloperOutput(gDeveloperOutputs.angles,
        QString::asprintf("%.1f %.1f %.1f %.1f", mDirDeg[0], mDirDeg[1], mDirDeg[2], mDirDeg[3]));
    QWidget::update();
}

void HWView::copyView()
{
    // Set before update(), so that the export already includes the pad's picture.
    mShowsPad = mPad != nullptr;
    update();
}

void HWView::doLarger()
{
    // A smaller margin makes the kanji larger. Below 10 a full step would turn the margin
    // negative.
    if (gDeveloperSettings.kvgMargin < 10)
        return;
    gDeveloperSettings.kvgMargin -= 10;
    defaultsSetIntegerForKey(gDeveloperSettings.kvgMargin, QStringLiteral("kvgMargin"));
    update();
}

void HWView::doSmaller()
{
    // Grows in steps of 5, half those of doLarger. The last step allowed starts at 99, so the
    // margin stays at or below 104, which leaves a 280-pixel view a rectangle of 72.
    if (gDeveloperSettings.kvgMargin > 99)
        return;
    gDeveloperSettings.kvgMargin += 5;
    defaultsSetIntegerForKey(gDeveloperSettings.kvgMargin, QStringLiteral("kvgMargin"));
    update();
}

// Cycles through fonts 0 to 3. The loaded database stays the same until loadDatabase runs, so the
// two names in the view's label may differ.
void HWView::changeFont()
{
    gDeveloperSettings.fontNumber = (gDeveloperSettings.fontNumber + 1) % 4;
    defaultsSetIntegerForKey(gDeveloperSettings.fontNumber, QStringLiteral("FontNum"));
    update();
}

void HWView::toggleHWDraw(bool on)
{
    gDeveloperSettings.hwDraw = on;
    defaultsSetBoolForKey(on, QStringLiteral("HWDraw"));
    update();
}

void HWView::toggleEndPoints(bool on)
{
    gDeveloperSettings.showEndings = on;
    defaultsSetBoolForKey(on, QStringLiteral("ShowEndings"));
    update();
}

void HWView::toggleZhangsuen(bool on)
{
    gDeveloperSettings.zhangSuen = on;
    defaultsSetBoolForKey(on, QStringLiteral("Zhangsuen"));
    update();
}

QRect HWView::kvgRect() const
{
    const int margin = gDeveloperSettings.kvgMargin;
    return rect().adjusted(margin, margin, -margin, -margin);
}

QString HWView::pathToDB() const
{
    const QString name = gDeveloperSettings.hwDraw
        ? QStringLiteral("kanjidb-HW.dat")
        : QStringLiteral("kanjidb-%1.dat")
              .arg(
                  QString::fromLatin1(developerFont(gDeveloperSettings.fontNumber).databaseSuffix));
    return QDir(developerFolder()).filePath(name);
}

void HWView::loadDatabase()
{
    QString path = pathToDB();
    // Falls back to the Maru database when the current drawing option has no file yet; mPathString
    // then names the file chosen, not the one asked for.
    if (!QFileInfo::exists(path))
        path = QDir(developerFolder()).filePath(QStringLiteral("kanjidb-Maru.dat"));
    KDL& db = kanjiSegmentDB();
    readSegmentDatabase(db, path);
    mPathString = QFileInfo(path).completeBaseName();
    QWidget::update();
}

bool HWView::createDatabase(int count)
{
    // mBuild is set exactly while a build is under way, so it doubles as the running flag.
    if (mBuild)
        return false;
    QDir().mkpath(developerFolder());
    const int remembered = mKanjiNum;
    const QString path = pathToDB();
    // Gathered on this thread before the job starts. The job captures this constant input, the
    // path and the result but not the view, and a later change of font does not redirect its
    // output file.
    auto input = std::make_shared<const SegmentBuildInput>(segmentBuildInput(count, size()));
    // Written by the build; the job's end hands it over to this thread.
    auto result = std::make_shared<int>(0);
    mBuild = std::make_unique<PoolJob>([input, path, result] {
        const std::unique_ptr<CProgressT> progress = ProgressFactory::current()->create(
            tr("Segment database"), QFileInfo(path).fileName());
        *result = buildSegmentDatabase(*input, path, progress.get());
        progress->Stop();
    });
    // With the view as context the handler runs on the view's thread. It is connected before
    // start(), so that even a very short build is not missed.
    connect(mBuild.get(), &PoolJob::finished, this, [this, remembered, result] {
        // Let go once the signal has returned.
        mBuild.release()->deleteLater();
        loadDatabase();
        setKanji1(remembered);
        emit databaseBuilt(*result);
    });
    mBuild->start();
    return true;
}

void HWView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    painter.setPen(kDarkGrey);
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    // -1 selects the KanjiVG strokes, whose line is looked up just for that case; a font drawing
    // gets an empty string.
    const int fontNumber = gDeveloperSettings.hwDraw ? -1 : gDeveloperSettings.fontNumber;
    paintKanjiPicture(painter, kvgRect(), mKanjiNum, fontNumber,
        fontNumber < 0 ? kanjiKvgLine(mKanjiNum) : std::string());
    // Drawn after the kanji and before the labels, so the pad's picture lies over the one and
    // under the other.
    if (mShowsPad && mPad)
        copyViewImage(*mPad, painter);
    QFont label = font();
    label.setPointSize(9);
    painter.setFont(label);
    painter.setPen(Qt::black);
    painter.drawText(QPoint(5, height() - 8), QStringLiteral("Kanji %1").arg(mKanjiNum));
    const DeveloperFont& developer = developerFont(gDeveloperSettings.fontNumber);
    painter.drawText(QRect(5, 5, width() - 10, 30), Qt::AlignLeft | Qt::AlignTop,
        QStringLiteral("Font:  %1 %2 \nDBFont: %3")
            .arg(developer.family)
            .arg(static_cast<int>(0.8 * kvgRect().height()))
            .arg(mPathString));
}
