#pragma once

// The small spinning wheel a tab shows while its page loads: twelve spokes, one of them
// darkest, turning while animated. Hidden widgets do not turn.

#include <QTimer>
#include <QWidget>

class LoadingSpinner : public QWidget {
public:
    explicit LoadingSpinner(QWidget* parent = nullptr);

    void startAnimation();
    void stopAnimation();
    bool isAnimating() const { return mTimer.isActive(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QTimer mTimer;
    int mStep = 0;
};
