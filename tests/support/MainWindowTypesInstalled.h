#pragma once

// The document types the program registers at launch, on the shared document controller while
// this lives; at its end every document closes and the types go again. Declared last in a
// fixture, it comes after the folders and settings the windows use and goes before them.

#include <QCoreApplication>
#include <QEvent>

#include "browser/BrowserProfile.h"
#include "documents/DocumentController.h"
#include "documents/DocumentTypes.h"
#include "mainwindow/MainWindowTypes.h"

class MainWindowTypesInstalled {
public:
    MainWindowTypesInstalled()
    {
        useOffTheRecordBrowserProfile();
        registerMainWindowTypes(mController);
    }
    ~MainWindowTypesInstalled()
    {
        mController.closeAllDocuments();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        for (const QString& type :
            { DocumentTypes::kYomira, DocumentTypes::kHtml, DocumentTypes::kWebArchive })
            mController.unregisterType(type);
    }
    MainWindowTypesInstalled(const MainWindowTypesInstalled&) = delete;
    MainWindowTypesInstalled& operator=(const MainWindowTypesInstalled&) = delete;

private:
    DocumentController& mController = DocumentController::shared();
};
