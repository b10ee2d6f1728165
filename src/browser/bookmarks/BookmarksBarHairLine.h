#pragma once

// The two-tone separator of a browser window, two points high: a dark line along its top and
// a light one under it, between the window's toolbar and what follows it (the bookmarks bar).

#include <QWidget>

class NSHairLine : public QWidget {
public:
    explicit NSHairLine(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};
