#pragma once

// The small status window of long downloads and of unpacking them (the updater's and the
// dictionary downloads'): the application's icon, a bold title, a progress bar, a status line
// and one action button. A CProgressBar may drive its bar and status line; the installers
// close the window once the install it shows is over.
//
//   DLStatusController status;
//   status.setButtonTitle(tr("Cancel"), [&] { download.abort(); }, false);
//   status.show();
//   status.beginActionWithTitle(tr("Downloading update..."), 0, {});  // the bar runs busy
//   status.setMaxProgressValue(size);
//   status.setProgressValue(received);                                  // determinate now

#include <functional>

#include <QString>
#include <QWidget>

class QLabel;
class QProgressBar;
class QPushButton;

class DLStatusController : public QWidget {
    Q_OBJECT

public:
    // Centred on the screen, or where the user last left it.
    explicit DLStatusController(QWidget* parent = nullptr);
    ~DLStatusController() override;

    // "Updating Yomira".
    static QString windowTitleText();

    // The title, the maximum and the status line; the progress value stays as it is.
    void beginActionWithTitle(const QString& title, double maxProgressValue, const QString& status);
    // The button's title and what it does; the Return key presses it when it is the default.
    void setButtonTitle(const QString& title, std::function<void()> action, bool isDefault);
    void setButtonEnabled(bool enabled);

    QString title() const;
    QString statusText() const;
    void setStatusText(const QString& status);
    QString buttonTitle() const;
    QProgressBar* progressBar() const { return mBar; }
    double progressValue() const { return mProgressValue; }
    // Makes the bar determinate: the value's share of the maximum.
    void setProgressValue(double value);
    double maxProgressValue() const { return mMaxProgressValue; }
    // A negative maximum becomes 0.
    void setMaxProgressValue(double maximum);

protected:
    void hideEvent(QHideEvent* event) override;

private:
    void showProgress();

    QLabel* mTitle;
    QProgressBar* mBar;
    QLabel* mStatus;
    QPushButton* mButton;
    std::function<void()> mAction;
    double mProgressValue = 0;
    double mMaxProgressValue = 0;
    bool mDeterminate = false;
};
