#include "app/DictionaryStartup.h"

#include <QCoreApplication>

#include "dictset/DictCenter.h"
#include "dictset/gui/MessageBoxBridge.h"
#include "documents/DocumentController.h"
#include "documents/MainWindowDocument.h"
#include "engine/gui/ProgressBar.h"
#include "engine/gui/ProgressWindow.h"

std::shared_ptr<MessageBoxBridge> startDictionaryService(DictCenter& center)
{
    auto bridge = std::make_shared<MessageBoxBridge>();
    UiBridge::install(bridge);
    ProgressWindowFactory::install();

    // The windows come up while the set loads; the indexer starts at the load's end.
    center.startLoadingDicts();

    QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, &center,
        [&center] { stopDictionaryService(center); });
    return bridge;
}

void stopDictionaryService(DictCenter& center)
{
    // A half-built index is left for the next start instead of keeping the quit waiting. The
    // status list is saved from the whole list, with what a cancelled load had loaded.
    center.cancelBackgroundWork();
    center.waitForLoad();
    center.saveState();
    center.stopBackgroundWork();
}

void connectMainWindows(MessageBoxBridge& bridge, DocumentController& documents)
{
    bridge.addMainWindow(&documents, [&documents](const WindowCall& call) {
        documents.forEachYomira(
            [&call](MainWindowDocument& window) { deliverWindowCall(window, call); });
    });
    bridge.setMainProgressBar([&documents] {
        const auto* reporter = dynamic_cast<const CProgressBar*>(documents.progressBar());
        return reporter
            ? MessageBoxBridge::ProgressViews {
                reporter->Indicator(), reporter->StatusField(), reporter->CancelButton() }
            : MessageBoxBridge::ProgressViews();
    });
}
