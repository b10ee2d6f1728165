/*
 * Copies the settings into an input record, then runs each kanji through one chain: paint, convert
 * to a bitmap, binarise, thin, extract strokes, append to the file. Margin, font number and method
 * choices come from that copy, so changing those settings during a run does not mix two kinds of
 * picture in one database.
 */
#include "handwriting/imaging/gui/SegmentDatabaseBuild.h"

#include "handwriting/imaging/Bitmap.h"
#include "handwriting/imaging/DeveloperSettings.h"
#include "handwriting/imaging/ImagingOutput.h"
#include "handwriting/imaging/SegmentDatabase.h"
#include "handwriting/imaging/StrokeExtraction.h"
#include "handwriting/imaging/gui/BitmapView.h"
#include "handwriting/imaging/gui/KanjiPicture.h"
#include "util/files/ReplacementFile.h"
#include "util/process/CancelToken.h"
#include "util/process/Progress.h"

#include <QImage>
#include <QPainter>
#include <QSaveFile>

SegmentBuildInput segmentBuildInput(int count, QSize viewSize)
{
    SegmentBuildInput input;
    input.count = count;
    input.viewSize = viewSize;
    input.margin = gDeveloperSettings.kvgMargin;
    input.fontNumber = gDeveloperSettings.fontNumber;
    input.hwDraw = gDeveloperSettings.hwDraw;
    input.zhangSuen = gDeveloperSettings.zhangSuen;
    if (input.hwDraw) {
        input.kvgLines.reserve(static_cast<size_t>(count));
        // A kanji without a line still gets an empty entry, which keeps the list index equal to
        // the kanji number the build loop uses.
        for (int kanji = 0; kanji < count; ++kanji)
            input.kvgLines.push_back(kanjiKvgLine(kanji));
    }
    return input;
}

int buildSegmentDatabase(const SegmentBuildInput& input, const QString& path, CProgressT* progress)
{
    // QSaveFile writes to a temporary file and replaces the target only at the commit, so the
    // early returns below never leave a half-written database in its place.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return kSegmentDbCannotOpen;
    if (progress)
        progress->SetMax(static_cast<float>(input.count));
    // A 280 x 280 view with a margin of 10 leaves 260 x 260 starting at (10, 10).
    const QRect area = QRect(QPoint(0, 0), input.viewSize)
                           .adjusted(input.margin, input.margin, -input.margin, -input.margin);
    Bitmap bitmap;
    std::vector<CvPoint> points;
    KanjiSegments set;
    for (int kanji = 0; kanji < input.count; ++kanji) {
        // Tested once per kanji, so a cancel takes effect when the kanji in hand is finished.
        // Without a progress object only the job's own cancel state counts.
        if (isJobCancelled() || (progress && progress->IsCancelled())) {
            file.cancelWriting();
            return -128;
        }
        QImage picture(input.viewSize.expandedTo(QSize(1, 1)), QImage::Format_RGB32);
        picture.fill(Qt::white);
        {
            // The inner scope ends the painter before the image is read below.
            QPainter painter(&picture);
            paintKanjiPicture(painter, area, kanji, input.hwDraw ? -1 : input.fontNumber,
                input.hwDraw ? input.kvgLines[static_cast<size_t>(kanji)] : std::string());
        }
        renderImageToBitmap(picture, &bitmap, area);
        binarizeBitmap(bitmap);
        thinBitmap(
            bitmap, input.zhangSuen ? ThinningMethod::BinaryImage : ThinningMethod::Skeleton);
        points.clear();
        {
            // The extraction's dumps would flood standard output for thousands of kanji.
            ImagingOutputCapture quiet;
            extractStrokes(bitmap, points, &set, true);
        }
        set.kanjiNumber = static_cast<int16_t>(kanji);
        if (writeKanjiSegments(set, file) != 0) {
            file.cancelWriting();
            return kSegmentDbCannotOpen;
        }
        // This sits outside the scope of the capture above, so the ink box of every hundredth
        // kanji is still reported.
        if (kanji % 100 == 0) {
            const InkBox box = inkBounds(bitmap, InkBoundsOf::NotPaper);
            imagingPrint("%d: %.0f %.0f %.0f %.0f\n", kanji, box.x, box.y, box.width, box.height);
        }
        if (progress)
            progress->SetValue(static_cast<float>(kanji + 1));
    }
    return commitSaveFile(file) ? 0 : kSegmentDbCannotOpen;
}
