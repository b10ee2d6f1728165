/*
 * Runs the stroke-colour window, which learns one colour after another from drawn kanji pages and
 * traces the strokes. Choosing a kanji sets its code and catalogue position, shows its page and
 * previews its outlines; processing feeds its page cell to the builder, whose data then drives the
 * palette, the preview, the animation and the saved file. setPages must come first, since every
 * page and position is worked out from the catalogue. Kanji should be processed in catalogue
 * order, because a cell may add only one colour to those known. A full pass goes by timer, one
 * kanji a tick.
 */
#include "kanji/gui/StrokeViewer.h"

#include "kanji/KvgLog.h"
#include "kanji/gui/KanjiButton.h"
#include "kanji/gui/PaletteView.h"
#include "util/files/DataFolder.h"

#include <algorithm>

#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr int kProcessPeriodMs = 10;
constexpr int kAnimationPeriodMs = 2000;
constexpr int kOutlineViewSide = 2 * kStrokeCell;

// The catalogue position of a page's first kanji (pages 39 and 40 do not exist).
long firstPositionOfPage(int page)
{
    // Page 38 starts at 37 * 24 = 888 and page 41 follows on directly at 38 * 24 = 912. The gap
    // itself is not caught here; pageImage turns those two pages away.
    return static_cast<long>(page > 40 ? page - 3 : page - 1) * kKanjiPerStrokePage;
}

} // namespace

// The current kanji's traced outlines, twice the size of the page's cell; a click animates them.
class StrokeOutlineView : public QWidget {
public:
    // The viewer is both parent and data source, so it outlives this child and the reference stays
    // good.
    explicit StrokeOutlineView(StrokeViewer& viewer)
        : QWidget(&viewer)
        , mViewer(viewer)
    {
        setFixedSize(kOutlineViewSide, kOutlineViewSide);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), Qt::white);
        painter.setPen(Qt::lightGray);
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
        if (!mViewer.drawKanji(mViewer.kanjiCode(), painter, QRectF(rect())))
            painter.drawText(rect(), Qt::AlignCenter, StrokeViewer::tr("not traced"));
    }
    void mousePressEvent(QMouseEvent*) override { mViewer.startAnimate(); }

private:
    StrokeViewer& mViewer;
};

StrokeViewer::StrokeViewer(QWidget* parent)
    : QWidget(parent)
    , mKanjiField(new QLineEdit(this))
    , mPageView(new QLabel(this))
    , mOutlineView(new StrokeOutlineView(*this))
    , mPreview(new KanjiButton(this))
    , mPalette(new PaletteView(this))
    , mStatus(new QLabel(this))
{
    setWindowTitle(tr("Stroke Colours"));
    mProcessTimer.setInterval(kProcessPeriodMs);
    // Handling one kanji per timeout lets the window repaint and take clicks during a long pass.
    connect(&mProcessTimer, &QTimer::timeout, this, &StrokeViewer::processNext);
    mAnimationTimer.setInterval(kAnimationPeriodMs);
    connect(&mAnimationTimer, &QTimer::timeout, this, &StrokeViewer::updateTimerExpired);

    mKanjiField->setPlaceholderText(tr("Kanji"));
    mKanjiField->setMaximumWidth(80);
    connect(
        mKanjiField, &QLineEdit::returnPressed, this, [this] { setKanji(mKanjiField->text()); });
    auto* process = new QPushButton(tr("Process"), this);
    connect(process, &QPushButton::clicked, this, [this] { processCurrent(); });
    auto* processAllButton = new QPushButton(tr("Process All"), this);
    connect(processAllButton, &QPushButton::clicked, this, &StrokeViewer::processAll);
    auto* save = new QPushButton(tr("Save"), this);
    connect(save, &QPushButton::clicked, this, [this] { saveDict(); });

    auto* commands = new QHBoxLayout;
    commands->addWidget(mKanjiField);
    commands->addWidget(process);
    commands->addWidget(processAllButton);
    commands->addWidget(save);
    commands->addStretch();

    mPageView->setFixedSize(
        kStrokePageColumns * kStrokeCell, kKanjiPerStrokePage / kStrokePageColumns * kStrokeCell);
    mPageView->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    mPreview->setFixedSize(KanjiButton::kGlyphBox, KanjiButton::kGlyphBox);
    mStatus->setTextInteractionFlags(Qt::TextSelectableByMouse);

    auto* traced = new QVBoxLayout;
    traced->addWidget(mOutlineView);
    traced->addWidget(mPreview, 0, Qt::AlignHCenter);
    traced->addStretch();
    auto* views = new QHBoxLayout;
    views->addWidget(mPageView);
    views->addLayout(traced);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(commands);
    layout->addLayout(views);
    layout->addWidget(mPalette);
    layout->addWidget(mStatus);
    showStatus(tr("No pages."));
}

StrokeViewer::~StrokeViewer() = default;

void StrokeViewer::setPages(const QString& folder, const QString& catalog, StrokeSource strokes)
{
    // A running pass counts positions in the old catalogue, so it is stopped before that is
    // replaced. The cached page goes too, as the same page number now means other kanji. Colours
    // and outlines already in the builder are kept.
    mProcessTimer.stop();
    mFolder = folder;
    mCatalog = catalog;
    mStrokes = std::move(strokes);
    mPageNumber = 0;
    mPage = QImage();
    mKanjiIndex = -1;
    mKanjiCode = 0;
    showStatus(tr("%n kanji in the catalogue.", nullptr, static_cast<int>(mCatalog.size())));
    if (!mCatalog.isEmpty())
        setUniCode(mCatalog.front().unicode());
}

int StrokeViewer::kanjiGIFIndex(char16_t kanji) const
{
    // The position of the first match, or -1 when the kanji is not in the catalogue; the callers
    // test for a negative value.
    return static_cast<int>(mCatalog.indexOf(QChar(kanji)));
}

QString StrokeViewer::pathToGIF(char16_t kanji) const
{
    // Only the name is worked out; the page file need not exist yet.
    const int position = kanjiGIFIndex(kanji);
    if (position < 0 || mFolder.isEmpty())
        return {};
    return mFolder + u'/' + strokePageFileName(strokePageNumber(position));
}

bool StrokeViewer::setUniCode(char16_t code)
{
    // A kanji outside the catalogue still becomes the current one, with index -1: the page is
    // cleared and processing does nothing, but outlines stored for it can still be shown.
    mKanjiCode = code;
    mKanjiIndex = kanjiGIFIndex(code);
    showCurrent();
    return mKanjiIndex >= 0;
}

void StrokeViewer::setKanji(const QString& text)
{
    // Only the first character counts; an empty field leaves the current kanji alone.
    if (!text.isEmpty() && !setUniCode(text.front().unicode()))
        showStatus(tr("%1 is not in the catalogue.").arg(text.front()));
}

QImage StrokeViewer::pageImage(int page)
{
    // One page is cached, which is enough for a pass: 24 kanji in a row share it, so the file is
    // read or drawn once for them.
    if (page == mPageNumber && !mPage.isNull())
        return mPage;
    const long first = firstPositionOfPage(page);
    // Page numbers below 1, in the gap or past the end of the catalogue give a null image and
    // leave the cached page in place.
    if (page < 1 || page == 39 || page == 40 || first >= mCatalog.size())
        return {};
    // Without a folder the pages are only drawn.
    const QString path = mFolder.isEmpty() ? QString() : mFolder + u'/' + strokePageFileName(page);
    QImage image;
    if (!path.isEmpty() && QFileInfo::exists(path)) {
        image.load(path);
        // A page that cannot be read is drawn again but not written over.
        if (image.isNull())
            qCWarning(lcStrokeOrder).noquote() << "cannot read the stroke page" << path;
    }
    if (image.isNull()) {
        std::vector<std::vector<StrokePolyline>> kanji;
        const long end = std::min<long>(first + kKanjiPerStrokePage, mCatalog.size());
        // A kanji without strokes still takes its slot as an empty entry; skipping it would move
        // the later kanji into the wrong cells.
        for (long i = first; i < end; ++i)
            kanji.push_back(
                mStrokes ? mStrokes(mCatalog[i].unicode()) : std::vector<StrokePolyline> {});
        image = drawStrokePage(kanji);
        // The folder is made on first need. If the page cannot be kept, that is only logged and
        // the drawn image is used all the same.
        if (!path.isEmpty() && !QFileInfo::exists(path)
            && !(QDir().mkpath(mFolder) && image.save(path)))
            qCWarning(lcStrokeOrder).noquote() << "cannot keep the stroke page" << path;
    }
    mPageNumber = page;
    mPage = image;
    return mPage;
}

std::optional<StrokeLearning> StrokeViewer::processCurrent()
{
    // No value means nothing was tried, as distinct from an image that was refused.
    if (mKanjiIndex < 0)
        return std::nullopt;
    const QImage page = pageImage(strokePageNumber(mKanjiIndex));
    const QString kanji { QChar(mKanjiCode) };
    // Taken before feeding, which can lengthen the list: the refusal message should name the
    // number of colours the cell was judged against.
    const size_t known = strokeData().colorList.size();
    const StrokeLearning learning = mBuilder.feed(
        kanji, strokeCell(page, static_cast<int>(mKanjiIndex % kKanjiPerStrokePage)));
    // Counted from the stored bytes after feeding. A kanji with no entry gives empty bytes and so
    // 0 strokes.
    const int strokes
        = static_cast<int>(strokeOutlines(strokeData().strokeDict.value(kanji)).size());
    switch (learning) {
    case StrokeLearning::LearntColor:
        showStatus(tr("%1: colour %2 learnt, %n stroke(s) traced.", nullptr, strokes)
                       .arg(kanji)
                       .arg(strokeData().colorList.size()));
        break;
    case StrokeLearning::Process:
        showStatus(tr("%1: %n stroke(s) traced.", nullptr, strokes).arg(kanji));
        break;
    case StrokeLearning::Refused:
        showStatus(tr("%1 refused: its cell holds not exactly one colour more than the %2 known.")
                       .arg(kanji)
                       .arg(known));
        break;
    }
    mPalette->attachColorList(strokeData().colorList);
    refreshPreview();
    return learning;
}

void StrokeViewer::processAll()
{
    if (mCatalog.isEmpty())
        return;
    mDoAllCount = 0;
    // The first kanji is done at once and the timer takes the rest. With a single kanji, processAt
    // has already ended the pass and set the count to -1, so the timer is not started.
    processAt(0);
    if (mDoAllCount == 0)
        mProcessTimer.start();
}

void StrokeViewer::processNext()
{
    // Position 0 was done by processAll, so the first tick takes 1. With three kanji the ticks do
    // 1 and 2, and the second of them ends the pass inside processAt.
    ++mDoAllCount;
    if (mDoAllCount >= mCatalog.size()) {
        // The pass is over: a timer left running would start it again from the first kanji.
        mDoAllCount = -1;
        mProcessTimer.stop();
        return;
    }
    processAt(mDoAllCount);
}

void StrokeViewer::processAt(long position)
{
    // The position must lie inside the catalogue. setUniCode looks the kanji up again, so a kanji
    // listed twice would be traced from its first cell both times.
    setUniCode(mCatalog[position].unicode());
    processCurrent();
    // The last kanji saves the file and ends the pass. A refusal on the way does not stop it; the
    // next kanji is still tried.
    if (position == mCatalog.size() - 1) {
        saveDict();
        mDoAllCount = -1;
        mProcessTimer.stop();
    }
}

bool StrokeViewer::saveDict(QString* message)
{
    const std::string path = strokesFileToWrite();
    QString error;
    // With an empty path nothing is written, and the error text is filled in below. The optional
    // message is cleared on success, so a caller can tell the outcome from it as well.
    const bool saved = !path.empty() && saveStrokesFile(path, strokeData(), &error);
    if (path.empty())
        error = tr("no data folder");
    showStatus(saved
            ? tr("Saved %n kanji to %1.", nullptr, static_cast<int>(strokeData().strokeDict.size()))
                  .arg(QString::fromStdString(path))
            : tr("Not saved: %1").arg(error));
    if (message)
        *message = saved ? QString() : error;
    return saved;
}

bool StrokeViewer::drawKanji(char16_t kanji, QPainter& painter, const QRectF& rect) const
{
    const std::vector<QPolygonF> strokes
        = strokeOutlines(strokeData().strokeDict.value(QString(QChar(kanji))));
    // Nothing has been painted at this point, so the caller is free to draw a placeholder instead.
    if (strokes.empty())
        return false;
    // The shorter side sets the scale, so outlines keep their shape and sit at the top left of a
    // rectangle that is not square.
    const double scale = std::min(rect.width(), rect.height()) / KanjiButton::kGlyphBox;
    QTransform toRect;
    toRect.translate(rect.x(), rect.y());
    toRect.scale(scale, scale);
    const StrokeColorList& colors = strokeData().colorList;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // Width 0 is a cosmetic pen, one pixel wide at any scale.
    painter.setPen(QPen(Qt::black, 0));
    for (size_t j = 0; j < strokes.size(); ++j) {
        const QPolygonF outline = toRect.map(strokes[j]);
        // At stage 2 the strokes 0, 1 and 2 are filled and later ones are bare outlines; when
        // idle, all are filled. A stroke beyond the learnt colours also stays bare.
        const bool shown = mDrawingStage == kIdle || mDrawingStage >= static_cast<int>(j);
        if (shown && j < colors.size())
            painter.setBrush(QColor::fromRgb(colors[j]));
        else
            painter.setBrush(Qt::NoBrush);
        painter.drawPolygon(outline);
    }
    painter.restore();
    return true;
}

QImage StrokeViewer::strokePalette() const
{
    // These are the colours learnt so far, not the fixed drawing palette that the free function of
    // the same name returns.
    return PaletteView::paletteImage(strokeData().colorList);
}

void StrokeViewer::startAnimate()
{
    // A click during a running animation is ignored rather than starting it over.
    if (strokeData().colorList.empty() || mDrawingStage != kIdle)
        return;
    mDrawingStage = kStarted;
    mAnimationTimer.start();
    mOutlineView->update();
}

void StrokeViewer::updateTimerExpired()
{
    const int colors = static_cast<int>(strokeData().colorList.size());
    if (colors == 0)
        return;
    // With 3 colours the ticks go 0, 1, 2, 3 and then idle. The length follows the learnt colours,
    // not the kanji's own strokes, so a simple kanji stays complete until the stages run out.
    if (mDrawingStage == kStarted)
        mDrawingStage = 0;
    else if (mDrawingStage != kIdle)
        mDrawingStage = mDrawingStage < colors ? mDrawingStage + 1 : kIdle;
    if (mDrawingStage == kIdle)
        mAnimationTimer.stop();
    mOutlineView->update();
}

QString StrokeViewer::statusText() const
{
    return mStatus->text();
}

void StrokeViewer::showStatus(const QString& text)
{
    mStatus->setText(text);
}

void StrokeViewer::showCurrent()
{
    mKanjiField->setText(mKanjiCode ? QString(QChar(mKanjiCode)) : QString());
    if (mKanjiIndex < 0) {
        mPageView->clear();
    } else {
        // The marker goes on a copy: painting detaches this image from the cached one. Dashes in
        // the cached page would end up in the cell that is traced. The inner block also ends the
        // painter before the image becomes a pixmap.
        QImage page = pageImage(strokePageNumber(mKanjiIndex));
        if (!page.isNull()) {
            const int slot = static_cast<int>(mKanjiIndex % kKanjiPerStrokePage);
            QPainter painter(&page);
            painter.setPen(QPen(Qt::black, 2, Qt::DashLine));
            // The inset keeps the two-pixel pen within the cell, so the frame does not touch its
            // neighbours.
            painter.drawRect(slot % kStrokePageColumns * kStrokeCell + 1,
                slot / kStrokePageColumns * kStrokeCell + 1, kStrokeCell - 2, kStrokeCell - 2);
        }
        mPageView->setPixmap(QPixmap::fromImage(page));
    }
    refreshPreview();
}

void StrokeViewer::refreshPreview()
{
    // The button gets only the current kanji, so a long pass does not copy the whole set.
    const QString kanji = mKanjiCode ? QString(QChar(mKanjiCode)) : QString();
    StrokeOutlineData shown { strokeData().colorList, {} };
    if (const auto found = strokeData().strokeDict.constFind(kanji);
        found != strokeData().strokeDict.constEnd())
        shown.strokeDict.insert(kanji, found.value());
    mPreview->setText(kanji);
    // The button gets its own snapshot, which later tracing does not change, so this must be
    // called again after each change. The outline view reads the live data and needs only a
    // repaint.
    mPreview->setStrokeData(std::make_shared<const StrokeOutlineData>(std::move(shown)));
    mOutlineView->update();
}

StrokeViewer* showStrokeColorWindow(const TKanjiDict* kanjiDict)
{
    // Closing deletes the window, which resets this pointer, so the next call builds a new one.
    // Outlines not saved by then go with it, and callers must not keep the returned pointer past
    // the closing. While the window lives, a different dictionary passed in has no effect.
    static QPointer<StrokeViewer> window;
    if (!window) {
        window = new StrokeViewer;
        window->setAttribute(Qt::WA_DeleteOnClose);
        window->setPages(QString::fromStdString(dataFolderPath("strokePages")),
            strokeCatalog(dictionaryKanji(kanjiDict), bundledKanjiStrokes), bundledKanjiStrokes);
    }
    window->show();
    window->raise();
    window->activateWindow();
    return window;
}
