#pragma once

// A view laid over a text view that lets dragged text through: when a drag enters, its parent
// takes the keyboard focus so the drag goes on to the view behind; it accepts no drop itself.

#include <QWidget>

class TextField : public QWidget {
public:
    explicit TextField(QWidget* parent = nullptr);

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
};
