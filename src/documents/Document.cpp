/*
 * Keeps a document's path, type and display name in step with its one window, and carries out
 * reading, saving, reverting and closing. Name and path may be set before there is a window;
 * makeWindowControllers applies them when it makes one. A save runs from writeToFile to
 * finishSave, which takes over the new path and type only on success and then calls the
 * completion. Reads pass through readFromFile to readFromData, where the base refuses every type,
 * so a subclass overrides one or the other. Closing leaves the deletion to the controller.
 */
#include "documents/Document.h"

#include <utility>

#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QSaveFile>

#include "documents/DocumentController.h"
#include "documents/DocumentPanels.h"
#include "documents/DocumentWindow.h"
#include "util/files/ReplacementFile.h"
#include "util/process/RevertQuestion.h"
#include "util/process/UiBridge.h"

Q_LOGGING_CATEGORY(lcDocument, "yomira.documents.document")

Document::Document(QString typeName)
    : mTypeName(std::move(typeName))
{
}

// Defined here because deleting mWindow needs the full DocumentWindow class, which the header only
// declares.
Document::~Document() = default;

void Document::setFilePath(const QString& path)
{
    mFilePath = path;
    if (mWindow)
        mWindow->setWindowFilePath(path);
}

QUrl Document::fileURL() const
{
    return mFilePath.isEmpty() ? QUrl() : QUrl::fromLocalFile(mFilePath);
}

QString Document::displayName() const
{
    if (!mDisplayName.isEmpty())
        return mDisplayName;
    if (!mFilePath.isEmpty())
        return QFileInfo(mFilePath).fileName();
    return tr("Untitled");
}

void Document::setDisplayName(const QString& name)
{
    mDisplayName = name;
    // displayName() rather than name, so that clearing the name puts the file's name or "Untitled"
    // in the title.
    if (mWindow)
        mWindow->setTitle(displayName());
}

void Document::makeWindowControllers()
{
    if (mWindow)
        return;
    mWindow = createWindow();
    mWindow->setDocument(this);
    mWindow->setTitle(displayName());
    if (!mFilePath.isEmpty())
        mWindow->setWindowFilePath(mFilePath);
    // Last, so a subclass fills a window that already has its document, title and path and is
    // reachable through window().
    windowDidLoad();
}

std::unique_ptr<DocumentWindow> Document::createWindow()
{
    return std::make_unique<DocumentWindow>();
}

void Document::showWindows()
{
    if (!mWindow)
        return;
    mWindow->show();
    mWindow->raise();
    mWindow->activateWindow();
}

void Document::close()
{
    if (mClosing)
        return;
    // Never reset, so a second close, say from a slot of closed, returns above and the signal goes
    // out once.
    mClosing = true;
    if (mWindow) {
        mWindow->setDocument(nullptr);
        // Hidden, not deleted: the window belongs to the document, which removeDocument deletes
        // later from the event loop.
        mWindow->hide();
    }
    // The controller still lists the document while the slots run.
    emit closed(this);
    DocumentController::shared().removeDocument(this);
}

bool Document::readFromFile(const QString& path, const QString& type, QString* error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return readFromData(file.readAll(), type, error);
}

bool Document::readFromData(const QByteArray&, const QString& type, QString* error)
{
    if (error)
        *error = tr("Documents of type %1 cannot be read.").arg(type);
    return false;
}

std::optional<QByteArray> Document::dataOfType(const QString&) const
{
    return std::nullopt;
}

QStringList Document::writableTypes() const
{
    return { mTypeName };
}

bool Document::writeToFile(const QString& path, const QString& type, QString* error) const
{
    // Asked before the file is touched, so an unsupported type leaves the disk alone.
    const std::optional<QByteArray> data = dataOfType(type);
    if (!data) {
        if (error)
            *error = tr("Documents of type %1 cannot be written.").arg(type);
        return false;
    }
    QSaveFile file(path);
    // QSaveFile writes to a temporary file until the commit. A failed open or a short write skips
    // the commit, and the old file stays.
    if (!file.open(QIODevice::WriteOnly) || file.write(*data) != data->size() || !commitSaveFile(file)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}

bool Document::isDocumentEdited() const
{
    // A document without a window never counts as edited, and setDocumentEdited has no effect on
    // it.
    return mWindow && mWindow->isWindowModified();
}

void Document::setDocumentEdited(bool edited)
{
    if (mWindow)
        mWindow->setWindowModified(edited);
}

void Document::saveToFile(const QString& path, const QString& type, SaveOperation operation,
    const SaveCompletion& completion)
{
    QString error;
    const bool saved = writeToFile(path, type, &error);
    finishSave(path, type, operation, saved, error, completion);
}

void Document::finishSave(const QString& path, const QString& type, SaveOperation operation,
    bool saved, const QString& error, const SaveCompletion& completion)
{
    if (!saved) {
        qCWarning(lcDocument) << "could not save" << path << ":" << error;
        runAlert({ AlertStyle::Warning,
            tr("The document \"%1\" could not be saved as \"%2\". %3")
                .arg(displayName(), QFileInfo(path).fileName(), error),
            { tr("OK") } });
    } else if (operation != SaveOperation::SaveTo) {
        // Skipped for SaveTo, which writes a copy and leaves path, type, name and edited mark
        // alone. A document named "Notes" keeps that name on Save, but a Save As to b.rtf renames
        // it "b.rtf".
        setFilePath(path);
        mTypeName = type;
        if (mDisplayName.isEmpty() || operation == SaveOperation::SaveAs)
            setDisplayName(QFileInfo(path).fileName());
        setDocumentEdited(false);
    }
    if (completion)
        completion(*this, saved);
}

void Document::save()
{
    // fileURL() rather than mFilePath, because an override may answer none while its window shows
    // something else; Save then asks for a file.
    const QString path = fileURL().toLocalFile();
    if (path.isEmpty()) {
        saveAs();
        return;
    }
    saveToFile(path, mTypeName, SaveOperation::Save);
}

void Document::saveAs()
{
    const std::optional<SaveChoice> choice = runSavePanel(mWindow.get(), writableTypes(),
        fileURL().toLocalFile(), displayName(), mWriteEncoding, mTypeName);
    if (!choice)
        return;
    // The encoding chosen becomes the document's with the file written in it; a save that fails
    // or is called off leaves the one its file has, which a later Save keeps.
    const CFStringEncoding kept = std::exchange(mWriteEncoding, choice->encoding);
    saveToFile(choice->path, choice->type, SaveOperation::SaveAs,
        [kept](Document& document, bool saved) {
            if (!saved)
                document.mWriteEncoding = kept;
        });
}

bool Document::revert()
{
    if (mFilePath.isEmpty())
        return false;
    QString error;
    if (!readFromFile(mFilePath, mTypeName, &error)) {
        qCWarning(lcDocument) << "could not revert to" << mFilePath << ":" << error;
        runAlert({ AlertStyle::Warning,
            tr("The document \"%1\" could not be reverted. %2").arg(displayName(), error),
            { tr("OK") } });
        return false;
    }
    // Only after a successful read; a failed one returns above and keeps the edited mark.
    setDocumentEdited(false);
    return true;
}

bool Document::revertToSaved()
{
    if (mFilePath.isEmpty())
        return false;
    if (isDocumentEdited() && !userAgreesToRevert(displayName()))
        return false;
    return revert();
}

bool Document::print(bool)
{
    return false;
}
