#pragma once

// An image that the user switches on by clicking it, outlined in light blue while on. Each
// switch to on (also from on to on) is reported; switching off is not.

#include <QAbstractButton>
#include <QPixmap>

class SelectableImageButton : public QAbstractButton {
    Q_OBJECT

public:
    explicit SelectableImageButton(const QPixmap& image = {}, QWidget* parent = nullptr);

    const QPixmap& image() const { return mImage; }
    void setImage(const QPixmap& image);

    // Checks or unchecks the button; on reports switchedOn even when it was on already.
    void setState(bool on);

    QSize sizeHint() const override;

signals:
    void switchedOn(SelectableImageButton* button);

protected:
    void nextCheckState() override;
    void paintEvent(QPaintEvent* event) override;

private:
    QPixmap mImage;
};
