/*
 * Builds a fixed-width status window and keeps its progress bar in step with two stored numbers,
 * the value and its maximum. A change to either goes through showProgress, which leaves the bar
 * busy until setProgressValue has been called once and from then on shows a share. The button runs
 * whichever action was set last, and the window's position is written to the settings on hiding
 * and read back by the next constructor.
 */
#include "app/DLStatusController.h"

#include <algorithm>
#include <cmath>

#include <QApplication>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QSettings>
#include <QStyle>
#include <QVBoxLayout>

namespace {

// Where the window was last left, as the window frame of the settings.
constexpr const char* kFrameKey = "SUStatusFrame";
constexpr int kIconSize = 64;
constexpr int kWindowWidth = 420;
// Steps of the determinate bar: the values are fractional.
constexpr int kBarSteps = 1000;

QIcon applicationIcon(const QStyle* style)
{
    const QIcon icon = QApplication::windowIcon();
    if (!icon.isNull())
        return icon;
    return QIcon::fromTheme(
        QStringLiteral("application-x-executable"), style->standardIcon(QStyle::SP_DesktopIcon));
}

} // namespace

DLStatusController::DLStatusController(QWidget* parent)
    : QWidget(parent, Qt::Dialog)
    , mTitle(new QLabel)
    , mBar(new QProgressBar)
    , mStatus(new QLabel)
    , mButton(new QPushButton)
{
    setWindowTitle(windowTitleText());

    auto* icon = new QLabel;
    icon->setPixmap(applicationIcon(style()).pixmap(kIconSize, kIconSize));
    icon->setFixedSize(kIconSize, kIconSize);
    icon->setAlignment(Qt::AlignCenter);

    QFont bold = mTitle->font();
    bold.setBold(true);
    mTitle->setFont(bold);
    mBar->setTextVisible(false);
    QFont small = mStatus->font();
    small.setPointSizeF(small.pointSizeF() * 0.9);
    mStatus->setFont(small);
    mStatus->setTextInteractionFlags(Qt::TextSelectableByMouse);
    mButton->hide();
    // The action is read at click time, so setButtonTitle can replace it without a new connection.
    connect(mButton, &QPushButton::clicked, this, [this] {
        if (mAction)
            mAction();
    });

    auto* texts = new QVBoxLayout;
    texts->addWidget(mTitle);
    texts->addWidget(mBar);
    texts->addWidget(mStatus);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(mButton);
    texts->addLayout(buttons);
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(icon, 0, Qt::AlignTop);
    layout->addLayout(texts, 1);
    layout->setSpacing(16);
    setFixedWidth(kWindowWidth);
    showProgress();

    // The size must be settled first, since centring uses rect().
    adjustSize();
    // A missing setting reads as the null point, which is why 0,0 counts as nothing saved. A
    // position outside the primary screen's available area gives way to the centre, so the window
    // cannot open where a screen no longer is.
    const QPoint saved = QSettings().value(QLatin1String(kFrameKey)).toPoint();
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!saved.isNull() && screen && screen->availableGeometry().contains(saved))
        move(saved);
    else if (screen)
        move(screen->availableGeometry().center() - rect().center());
}

DLStatusController::~DLStatusController() = default;

QString DLStatusController::windowTitleText()
{
    return QApplication::translate("Yomira", "Updating Yomira");
}

// An already determinate bar moves at once: at value 50 of 100, a new maximum of 200 shows a
// quarter until the next value.
void DLStatusController::beginActionWithTitle(
    const QString& title, double maxProgressValue, const QString& status)
{
    mTitle->setText(title);
    setMaxProgressValue(maxProgressValue);
    setStatusText(status);
}

void DLStatusController::setButtonTitle(
    const QString& title, std::function<void()> action, bool isDefault)
{
    mButton->setText(title);
    // An empty title hides the button.
    mButton->setVisible(!title.isEmpty());
    mButton->setDefault(isDefault);
    mButton->setAutoDefault(isDefault);
    mAction = std::move(action);
}

void DLStatusController::setButtonEnabled(bool enabled)
{
    mButton->setEnabled(enabled);
}

QString DLStatusController::title() const
{
    return mTitle->text();
}

QString DLStatusController::statusText() const
{
    return mStatus->text();
}

void DLStatusController::setStatusText(const QString& status)
{
    mStatus->setText(status);
}

QString DLStatusController::buttonTitle() const
{
    return mButton->text();
}

void DLStatusController::setProgressValue(double value)
{
    mProgressValue = value;
    mDeterminate = true;
    showProgress();
}

void DLStatusController::setMaxProgressValue(double maximum)
{
    // With 0.0 as the first argument, std::max also turns NaN into 0.
    mMaxProgressValue = std::max(0.0, maximum);
    showProgress();
}

void DLStatusController::showProgress()
{
    if (!mDeterminate) {
        mBar->setRange(0, 0); // busy until a value comes
        return;
    }
    // A maximum of 0 gives an empty bar instead of a division by zero. Infinity over infinity is
    // NaN, which clamp would let through to lround, so it is caught first. A value of 1 out of 3
    // becomes step 333, and 120 out of 100 is held at 1000.
    const double ratio = mMaxProgressValue > 0 ? mProgressValue / mMaxProgressValue : 0;
    const double share = std::isnan(ratio) ? 0 : std::clamp(ratio, 0.0, 1.0);
    mBar->setRange(0, kBarSteps);
    mBar->setValue(static_cast<int>(std::lround(share * kBarSteps)));
}

void DLStatusController::hideEvent(QHideEvent* event)
{
    QSettings().setValue(QLatin1String(kFrameKey), pos());
    QWidget::hideEvent(event);
}
