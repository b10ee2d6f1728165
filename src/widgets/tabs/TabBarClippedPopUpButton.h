#pragma once

// The pull-down list of the tabs that do not fit in the bar: a button showing the clip image
// (a plain menu button when the image is missing) whose menu lists those tabs.

#include <QToolButton>

class TabBarClippedPopUpButton : public QToolButton {
public:
    explicit TabBarClippedPopUpButton(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};
