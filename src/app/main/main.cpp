// The Yomira program: sets up the data folders, hands a request to an instance already
// running, or starts the application: preferences, dictionaries, menus, services and the first
// window.

#include <cstdio>
#include <memory>

#include <QDBusConnection>
#include <QDBusError>
#include <QLoggingCategory>

#include "app/AppDelegate.h"
#include "app/DictionaryStartup.h"
#include "app/MenuWiring.h"
#include "app/PrefController.h"
#include "app/WebGraphics.h"
#include "app/YomiraApplication.h"
#include "app/ZipExtractorService.h"
#include "browser/BrowserPage.h"
#include "dictset/DictCenter.h"
#include "dictset/DictSetInUse.h"
#include "dictset/MjrdArticleExport.h"
#include "dictset/gui/MessageBoxBridge.h"
#include "documents/DocumentController.h"
#include "documents/pdf/PdfDocument.h"
#include "engine/gui/ProgressWindow.h"
#include "handwriting/imaging/ShapeDetectors.h"
#include "mainwindow/MainWindowTypes.h"
#include "study/UserDictModel.h"
#include "study/gui/WordList.h"
#include "study/jlpt/JLPTListService.h"
#include "study/respack/ResPackFile.h"
#include "util/files/DataFolder.h"
#include "gui/core/FontMetricsMeasure.h"
#include "gui/core/UserInputFilter.h"
#include "util/process/Timing.h"

Q_LOGGING_CATEGORY(lcMain, "yomira.app.main")

int main(int argc, char** argv)
{
    profileMark("main in", false);
    setUpDataFolders();
    // GL for the web views or not is decided before the platform starts.
    const WebGraphicsStart webGraphics = webGraphicsStartForThisProcess();
    applyWebGraphicsStart(webGraphics);
    registerBrowserSchemes();
    YomiraApplication application(argc, argv);
    restoreWebGraphicsEnvironment(webGraphics);
    application.installTranslator();

    const LaunchRequest request = parseLaunchRequest(QCoreApplication::arguments());
    if (request.kind == LaunchRequest::Kind::Invalid) {
        std::fprintf(stderr, "yomira: only files and http or https addresses can be opened: %s\n",
            qPrintable(request.argument));
        return 2;
    }
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        qCInfo(lcMain) << "no D-Bus session bus: running alone (" << bus.lastError().message()
                       << ")";
    else if (forwardLaunchRequest(request, bus))
        return 0;

    // The views' side of the engine's seams.
    UserInputFilter::install();
    ProgressWindowFactory::install();
    TextMeasure::install(std::make_shared<const FontMetricsMeasure>());
    ZipExtractor::install(std::make_shared<const UnzipThreadExtractor>());

    PrefController& preferences = PrefController::sharedController();
    preferences.applyStoredDefaults();
    UserDictModel::sharedInstance();
    // The text views' sound links read their members from resource packs.
    ResPackReader::install(std::make_shared<const ResPackFileReader>());
    // Word-list files opened by the documents and the EDICT lists show in the word-list window.
    WordList::installFileLoader();
    // The dictionary set makes the JLPT study list and keeps its place at quit.
    StudyListService::install(std::make_shared<const JLPTListService>());

    DictCenter& center = DictCenter::sharedInstance();
    // The windows work with the set handed to them here.
    DictSetInUse::install(std::make_shared<const DictSetInUse>(&center));
    preferences.applySearchSettings(center);
    // The kanji search's developer queries: the image pipeline's detectors, whose article
    // export reads this set.
    DeveloperKanjiQuery::install(
        std::make_shared<const ShapeDetectorQuery>([&center] { exportMjrdArticles(center); }));
    AppDelegate delegate(center);
    application.setDelegate(&delegate);
    registerMainWindowTypes(DocumentController::shared());
    registerPdfDocumentType(DocumentController::shared());
    connectMenus(delegate, DocumentController::shared());
    delegate.installMenusInEveryWindow();
    // The UI bridge and the progress windows become the engine's; the set loads on a worker
    // while the first window comes up, then its indexer starts.
    const auto windows = startDictionaryService(center);
    connectMainWindows(*windows, DocumentController::shared());

    delegate.hooks().openUntitled();
    delegate.applicationDidFinishLaunching(bus);
    switch (request.kind) {
    case LaunchRequest::Kind::OpenFile:
        delegate.openFile(request.argument);
        break;
    case LaunchRequest::Kind::OpenUrl:
        delegate.openUrl(QUrl(request.argument));
        break;
    case LaunchRequest::Kind::LookUp:
        delegate.busService().doTranslationService(request.argument);
        break;
    case LaunchRequest::Kind::Reopen:
    case LaunchRequest::Kind::Invalid:
        break;
    }
    return application.exec();
}
