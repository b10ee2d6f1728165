#pragma once

// A button that shows one image while enabled and another while disabled. A button disabled
// before it was given a normal image keeps the image it had then as its normal one.
//
//   ImageButton back(backIcon, backDisabledIcon);
//   back.setEnabled(false);   // shows backDisabledIcon

#include <QIcon>
#include <QToolButton>

class ImageButton : public QToolButton {
public:
    explicit ImageButton(QWidget* parent = nullptr);
    ImageButton(const QIcon& normalImage, const QIcon& disabledImage, QWidget* parent = nullptr);

    const QIcon& normalImage() const { return mNormalImage; }
    const QIcon& disabledImage() const { return mDisabledImage; }
    void setDisabledImage(const QIcon& image);

    // Where the last press fell, in the button's coordinates.
    QPoint clickPoint() const { return mClickPoint; }

protected:
    void changeEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void showImageForState();

    QIcon mNormalImage;
    QIcon mDisabledImage;
    QPoint mClickPoint;
};
