#include "mainwindow/MainWindowTypes.h"

#include "browser/WebBrowser.h"
#include "documents/DocumentController.h"
#include "documents/DocumentTypes.h"
#include "mainwindow/YomiraDocument.h"

void registerMainWindowTypes(DocumentController& controller)
{
    using namespace DocumentTypes;
    controller.registerType(kYomira, [] { return std::make_unique<YomiraDocument>(); });
    for (const QString& type : { kHtml, kWebArchive })
        controller.registerType(type, [type] { return std::make_unique<WebBrowser>(type); });
}
