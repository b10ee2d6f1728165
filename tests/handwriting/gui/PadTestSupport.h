#pragma once

// What the pad tests share: pen scripts sent as mouse events in pen units (y up), a main
// window that records the kanji lists handed to it.

#include "handwriting/PadReplay.h"
#include "handwriting/gui/HandWriter.h"

#include "FakeMainWindowDocument.h"
#include "ViewTestSupport.h"
#include "documents/DocumentController.h"
#include "util/process/Defaults.h"

#include <functional>
#include <optional>
#include <vector>

#include <QApplication>
#include <QMouseEvent>

namespace yomira::test {

// Sends one mouse event at a pen point of the pad.
inline void sendMouse(HandWriter& pad, QEvent::Type type, HwPoint point,
    Qt::MouseButton button = Qt::LeftButton, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    const QPointF local(point.x, pad.height() - point.y);
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : button;
    QMouseEvent event(type, local, pad.mapToGlobal(local), button, held, modifiers);
    QApplication::sendEvent(&pad, &event);
}

// A pen-down at the first point, a drag to each further one and a pen-up at the last.
inline void drawGesture(
    HandWriter& pad, const PadGesture& gesture, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    sendMouse(pad, QEvent::MouseButtonPress, gesture.front(), Qt::LeftButton, modifiers);
    for (size_t i = 1; i < gesture.size(); ++i)
        sendMouse(pad, QEvent::MouseMove, gesture[i], Qt::LeftButton, modifiers);
    sendMouse(pad, QEvent::MouseButtonRelease, gesture.back(), Qt::LeftButton, modifiers);
}

inline void drawGestures(HandWriter& pad, const std::vector<PadGesture>& gestures)
{
    for (const PadGesture& gesture : gestures)
        drawGesture(pad, gesture);
}

// A straight stroke from one point to another, a drag every 4 units.
inline PadGesture line(HwPoint from, HwPoint to)
{
    PadGesture gesture { from };
    const int steps = std::max(std::abs(to.x - from.x), std::abs(to.y - from.y)) / 4 + 1;
    for (int i = 1; i <= steps; ++i) {
        gesture.push_back({ static_cast<int16_t>(from.x + (to.x - from.x) * i / steps),
            static_cast<int16_t>(from.y + (to.y - from.y) * i / steps) });
    }
    return gesture;
}

// The points of stroke s of the drawing.
inline std::vector<HwPoint> strokePoints(const StrokeContext& drawing, int s)
{
    const StrokePoints& stroke = drawing.strokes[static_cast<size_t>(s)];
    std::vector<HwPoint> points;
    for (int i = 0; i < stroke.pointCount; ++i)
        points.push_back({ stroke.x[static_cast<size_t>(i)], stroke.y[static_cast<size_t>(i)] });
    return points;
}

// A main window that records each kanji list handed to it.
class RecordingMainWindow : public FakeMainWindowDocument {
public:
    void initKanjiListNoSorting(std::span<const int32_t> kanji) override
    {
        lists.emplace_back(kanji.begin(), kanji.end());
    }
    // What a stand-alone pad is handed as its main window.
    std::function<MainWindowDocument*()> source()
    {
        return [this] { return this; };
    }

    std::vector<std::vector<int32_t>> lists;
};

// The program's main window while this lives: a pad that was handed another one ignores it.
class FrontMainWindow : public RecordingMainWindow {
public:
    FrontMainWindow()
    {
        // The controller installs its own provider when it is made: make it first.
        DocumentController::shared();
        mRegistration.emplace([this] { return this; });
    }

private:
    std::optional<MainWindowDocument::Registration> mRegistration;
};

} // namespace yomira::test
