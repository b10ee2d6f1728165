#pragma once

// Fakes of the document tests: documents that record what was asked of them in one shared
// log ("read HTML document page.PHP"), main windows, the
// services of opening a file, and a fixture that leaves the controller empty again.

#include <memory>

#include <QCoreApplication>
#include <QFileInfo>
#include <QStringList>

#include "FakeMainWindowDocument.h"
#include "documents/Document.h"
#include "documents/DocumentController.h"
#include "documents/DocumentInterfaces.h"
#include "documents/DocumentServices.h"
#include "engine/prefs/WordListServices.h"
#include "util/process/UiBridge.h"

// What the fakes were asked, each line "verb detail".
inline QStringList& fakeLog()
{
    static QStringList log;
    return log;
}

inline QString fileName(const QString& path)
{
    return QFileInfo(path).fileName();
}

class RecordingDocument : public Document {
public:
    using Document::Document;
    bool readFromFile(const QString& path, const QString& type, QString*) override
    {
        fakeLog().append(QStringLiteral("read %1 %2").arg(type, fileName(path)));
        return true;
    }
};

class FakeViewerDocument : public RecordingDocument, public FileViewerDocument {
public:
    using RecordingDocument::RecordingDocument;
    void loadFile(const QString& path, CFStringEncoding) override
    {
        fakeLog().append(QStringLiteral("viewer ") + fileName(path));
    }
};

class FakePdfDocument : public RecordingDocument, public PdfViewerDocument {
public:
    using RecordingDocument::RecordingDocument;
    bool loadUrl(const QUrl& url) override
    {
        fakeLog().append(QStringLiteral("pdf ") + url.fileName());
        return true;
    }
};

// A main window without slots of its own.
class PlainYomira : public RecordingDocument, public FakeMainWindowDocument {
public:
    using RecordingDocument::RecordingDocument;
};

class RecordingServices : public SystemOpener, public ZipExtractor, public DslConversionStarter {
public:
    bool openUrl(const QUrl& url) const override
    {
        fakeLog().append(QStringLiteral("system ") + url.fileName());
        return true;
    }
    void runUnzipThread(const QString& archive, const QString& destination) const override
    {
        fakeLog().append(QStringLiteral("unzip %1 into %2").arg(fileName(archive), destination));
    }
    void start(const QString& path) const override
    {
        fakeLog().append(QStringLiteral("dsl ") + fileName(path));
    }
};

class RecordingWordListLoader : public WordListFileLoader {
public:
    explicit RecordingWordListLoader(bool shows)
        : mShows(shows)
    {
    }
    bool load(const QString& path, CFStringEncoding) const override
    {
        fakeLog().append(QStringLiteral("wordlist ") + fileName(path));
        return mShows;
    }

private:
    bool mShows;
};

// Answers every alert with one button.
class AnsweringBridge : public UiBridge {
public:
    explicit AnsweringBridge(int answer)
        : mAnswer(answer)
    {
    }
    int runAlert(const AlertRequest& alert) const override
    {
        fakeLog().append(QStringLiteral("alert ") + alert.message);
        return mAnswer;
    }

private:
    int mAnswer;
};

template <typename T> DocumentController::Factory factoryOf(const QString& type)
{
    return [type] { return std::make_unique<T>(type); };
}

// Deletes the documents closed meanwhile.
inline void deleteClosedDocuments()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Registers the fake types while it lives; closes every document and clears the log at both
// ends.
class ControllerFixture {
public:
    explicit ControllerFixture(const QList<std::pair<QString, DocumentController::Factory>>& types)
    {
        reset();
        for (const auto& [type, factory] : types)
            mReplaced.append({ type, controller().registerType(type, factory) });
    }
    ~ControllerFixture()
    {
        reset();
        for (const auto& [type, replaced] : mReplaced) {
            if (replaced)
                controller().registerType(type, replaced);
            else
                controller().unregisterType(type);
        }
    }
    ControllerFixture(const ControllerFixture&) = delete;
    ControllerFixture& operator=(const ControllerFixture&) = delete;

    static DocumentController& controller() { return DocumentController::shared(); }

private:
    static void reset()
    {
        controller().closeAllDocuments();
        deleteClosedDocuments();
        fakeLog().clear();
    }
    QList<std::pair<QString, DocumentController::Factory>> mReplaced;
};
