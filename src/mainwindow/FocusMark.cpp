/*
 * Lays a child widget over a view and paints a frame in it while the view has the focus. The
 * overlay filters the view's events: focus changes and resizes call follow, which refits it, shows
 * or hides it and raises it.
 */
#include "mainwindow/FocusMark.h"

#include <QEvent>
#include <QPainter>
#include <QPen>
#include <QWidget>

namespace {

constexpr qreal kMarkWidth = 2;

// Drawn over the view, whose own painting stays as it is; clicks go through to the view.
class FocusMark : public QWidget {
public:
    explicit FocusMark(QWidget& view)
        : QWidget(&view)
        , mView(view)
    {
        setObjectName(QStringLiteral("focusMark"));
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setFocusPolicy(Qt::NoFocus);
        view.installEventFilter(this);
        follow();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::FocusIn:
        case QEvent::FocusOut:
        case QEvent::Resize:
            follow();
            break;
        default:
            break;
        }
        return QWidget::eventFilter(watched, event);
    }

    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        QPen pen(palette().color(QPalette::Active, QPalette::Highlight), kMarkWidth);
        pen.setJoinStyle(Qt::MiterJoin);
        painter.setPen(pen);
        // The pen is centred on the rectangle's edge, so half its width would fall outside: a 100
        // by 50 view is framed from 1, 1 to 99, 49.
        const qreal inset = kMarkWidth / 2;
        painter.drawRect(QRectF(rect()).adjusted(inset, inset, -inset, -inset));
    }

private:
    void follow()
    {
        setGeometry(mView.rect());
        setVisible(mView.hasFocus());
        // Children added to the view later would otherwise cover the frame.
        raise();
    }

    QWidget& mView;
};

} // namespace

void markFocus(QWidget& view)
{
    new FocusMark(view); // a child of the view
}
