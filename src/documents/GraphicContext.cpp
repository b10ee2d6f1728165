/*
 * Pairs one QPainter save with one restore: mPainter is set exactly while a saved state is
 * pending, and each method tests it first, so calls out of order only log a warning.
 */
#include "documents/GraphicContext.h"

#include <QLoggingCategory>
#include <QPainter>

#include "util/process/CallerName.h"

namespace {

Q_LOGGING_CATEGORY(lcDrawing, "yomira.documents.drawing")

} // namespace

GraphicContext::~GraphicContext()
{
    if (!mPainter)
        return;
    qCWarning(lcDrawing).noquote()
        << QStringLiteral("GraphicContext class is destroyed now. GraphicContext was saved and "
                          "not restored. Restore it is now.\nCaller =%1")
               .arg(Extensions::findCallerMethod());
    // The painter must still exist at this point, so a guard has to end before the painter it
    // saved.
    mPainter->restore();
    mPainter = nullptr;
}

void GraphicContext::save(QPainter& painter)
{
    // Applies to a different painter too: the first one stays the one to restore.
    if (mPainter) {
        qCWarning(lcDrawing).noquote()
            << QStringLiteral("NSGraphicsContext cant' save. Previos context was not "
                              "restored.\nCaller =%1")
                   .arg(Extensions::findCallerMethod());
        return;
    }
    painter.save();
    mPainter = &painter;
}

void GraphicContext::restore()
{
    if (!mPainter) {
        qCWarning(lcDrawing).noquote()
            << QStringLiteral("NSGraphicsContext cant' restore because it was not saved  (using "
                              "current GraphicContext class.\nCaller =%1")
                   .arg(Extensions::findCallerMethod());
        return;
    }
    mPainter->restore();
    mPainter = nullptr;
}
