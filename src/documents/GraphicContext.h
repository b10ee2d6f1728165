#pragma once

// A scope guard around custom drawing: save() keeps the painter's state, restore() puts it
// back, and a state still saved when the guard ends is restored then. Misuse is logged with
// the name of the function that called the drawing routine, and drawing goes on.
//
//   GraphicContext context;
//   context.save(painter);
//   painter.setBrush(color); ...
//   context.restore();

class QPainter;

class GraphicContext {
public:
    GraphicContext() = default;
    ~GraphicContext();
    GraphicContext(const GraphicContext&) = delete;
    GraphicContext& operator=(const GraphicContext&) = delete;

    // Nothing is saved while a state is saved already.
    void save(QPainter& painter);
    void restore();
    bool isSaved() const { return mPainter != nullptr; }

private:
    QPainter* mPainter = nullptr;
};
