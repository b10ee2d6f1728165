#include "mainwindow/MainWindowTypes.h"

#include "browser/WebBrowser.h"
#include "dictset/InstallAlerts.h"
#include "documents/DocumentController.h"
#include "documents/DocumentTypes.h"
#include "mainwindow/YomiraDocument.h"
#include "study/jlpt/CJLPTList.h"

void registerMainWindowTypes(DocumentController& controller)
{
    using namespace DocumentTypes;
    controller.registerType(kYomira, [] {
        YomiraDocument::Collaborators with;
        with.wordList.installAudioArchive = [](const QString& path) {
            if (!installJLPTAudioArchive(path))
                showInstallRefusal(path,
                    QT_TRANSLATE_NOOP("Yomira",
                        "JLPT recordings are installed from a zip archive whose name holds "
                        "\"jlptaudio\", into a data folder that can be written."));
        };
        return std::make_unique<YomiraDocument>(std::move(with));
    });
    for (const QString& type : { kHtml, kWebArchive })
        controller.registerType(type, [type] { return std::make_unique<WebBrowser>(type); });
}
