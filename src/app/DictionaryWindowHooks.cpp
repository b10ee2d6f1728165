/*
 * Joins the dictionary windows to the application through callbacks that connectDictionaryWindows
 * registers and that run later, when the user picks a command or link. An EDICT update passes its
 * dictionary's name to SimpleDownloader together with a new status window, which the download
 * drives through the UpdateStatusWindow interface. The export window and the language chooser are
 * instead reused between calls, each remembered in a static QPointer inside its callback.
 */
#include "app/DictionaryWindowHooks.h"

#include <QCoreApplication>
#include <QPointer>

#include "app/AppDelegate.h"
#include "app/DLStatusController.h"
#include "app/MainMenu.h"
#include "dictmanager/gui/Compressor.h"
#include "dictmanager/gui/JMDictPrefs.h"
#include "dictmanager/repos/SimpleDownloader.h"
#include "dictset/DictCenter.h"
#include "documents/DocumentController.h"
#include "documents/MainWindowDocument.h"
#include "documents/MyTextView.h"
#include "mainwindow/dictionaries/DictTableMenu.h"

namespace {

// Forwards the update's progress calls to a DLStatusController held by value, so the window is
// destroyed with this adapter, whose owner is whoever holds the unique_ptr.
class DLStatusUpdateWindow final : public UpdateStatusWindow {
public:
    void open(const QString& windowTitle, const QString& buttonTitle,
        std::function<void()> action) override
    {
        mWindow.setWindowTitle(windowTitle);
        mWindow.setButtonTitle(buttonTitle, std::move(action), false);
        mWindow.show();
    }
    void beginAction(const QString& title, double maximum) override
    {
        mWindow.beginActionWithTitle(title, maximum, {});
    }
    void setMaxProgressValue(double maximum) override { mWindow.setMaxProgressValue(maximum); }
    double maxProgressValue() const override { return mWindow.maxProgressValue(); }
    void setProgress(double value, const QString& status) override
    {
        mWindow.setProgressValue(value);
        mWindow.setStatusText(status);
    }
    void setButtonEnabled(bool enabled) override { mWindow.setButtonEnabled(enabled); }
    QProgressBar* progressBar() const override { return mWindow.progressBar(); }
    void close() override { mWindow.close(); }

private:
    DLStatusController mWindow;
};

void bringToFront(QWidget& window)
{
    window.show();
    window.raise();
    window.activateWindow();
}

} // namespace

std::unique_ptr<UpdateStatusWindow> makeUpdateStatusWindow()
{
    return std::make_unique<DLStatusUpdateWindow>();
}

SimpleDownloader* startEdictUpdate(DictCenter& dictionaries, const QString& dictionaryName)
{
    return SimpleDownloader::startUpdate(dictionaries, makeUpdateStatusWindow(), dictionaryName);
}

void connectDictionaryWindows(AppDelegate& delegate)
{
    DictTableMenu::setEdictUpdate([](const QString& name) {
        startEdictUpdate(DictCenter::sharedInstance(), name);
    });
    // One export window, kept (with its filter) until the application quits.
    delegate.mainMenu().bind(MenuCommand::CompressDicts, &delegate, [](QAction*) {
        // The QPointer turns null when the window is destroyed, so a later command builds a new
        // one instead of using a dangling pointer.
        static QPointer<Compressor> window;
        if (!window) {
            window = new Compressor(DictCenter::sharedInstance());
            QObject::connect(qApp, &QCoreApplication::aboutToQuit, window, &QObject::deleteLater);
        }
        bringToFront(*window);
    });
    MyTextView::setJMdictChooser([] {
        JMDictPrefs* chooser = JMDictPrefs::sharedInstance();
        if (!chooser)
            return;
        // The main window's article shows the new choice at once.
        static QPointer<JMDictPrefs> heard;
        // Connects once per chooser: without this test, each click on the link would add a
        // connection and one more reload per language change. A chooser created after the old one
        // is destroyed differs from the cleared pointer and is connected anew.
        if (heard != chooser) {
            heard = chooser;
            QObject::connect(chooser, &JMDictPrefs::languagesChanged, chooser, [] {
                // Looked up when the signal arrives, so a main window opened after the connection
                // is found too.
                if (MainWindowDocument* main = DocumentController::shared().yomira())
                    main->reloadText();
            });
        }
        JMDictPrefs::setup();
    });
}
