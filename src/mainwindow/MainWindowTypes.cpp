#include "mainwindow/MainWindowTypes.h"

#include "browser/WebBrowser.h"
#include "documents/DocumentController.h"
#include "documents/DocumentTypes.h"
#include "mainwindow/YomiraDocument.h"
#include "study/jlpt/CJLPTList.h"

void registerMainWindowTypes(DocumentController& controller)
{
    using namespace DocumentTypes;
    controller.registerType(kYomira, [] {
        YomiraDocument::Collaborators with;
        with.wordList.installAudioArchive
            = [](const QString& path) { installJLPTAudioArchive(path); };
        return std::make_unique<YomiraDocument>(std::move(with));
    });
    for (const QString& type : { kHtml, kWebArchive })
        controller.registerType(type, [type] { return std::make_unique<WebBrowser>(type); });
}
