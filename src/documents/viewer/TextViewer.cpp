/*
 * Makes the file viewer a document with a window of its own. The window is built on demand:
 * loadFile and setDict call makeWindowControllers before they touch mController, and the find
 * commands do nothing while it is null. Content goes straight to the controller, while the
 * document itself keeps just the path and the titles, so the data calls for reading and saving
 * carry no text.
 */
#include "documents/viewer/TextViewer.h"

#include <QFileInfo>

#include "documents/DocumentTypes.h"
#include "documents/DocumentWindow.h"
#include "documents/UnicodeTextDecoding.h"
#include "documents/viewer/FileController.h"
#include "engine/dict/ZDict.h"
#include "japanese/UserTextEncoding.h"
#include "japanese/gui/EncodingMenus.h"

TextViewer::TextViewer(DictCenter* center)
    : Document(DocumentTypes::kTextViewer)
    , mCenter(center)
{
}

TextViewer::~TextViewer() = default;

FileController* TextViewer::fileViewer() const
{
    return mController;
}

std::unique_ptr<DocumentWindow> TextViewer::createWindow()
{
    auto window = std::make_unique<DocumentWindow>();
    // The window is the parent and deletes the controller with itself.
    mController = new FileController(mCenter, window.get());
    window->setCentralWidget(mController);
    window->resize(760, 560);
    return window;
}

void TextViewer::windowDidLoad()
{
    window()->setFrameAutosaveName(QStringLiteral("TextViewer"));
}

void TextViewer::showPath(const QString& path)
{
    setFilePath(path);
    setDisplayName(path);
    // The display name takes the whole path, the window title only the file name.
    if (window())
        window()->setTitle(QFileInfo(path).fileName());
}

void TextViewer::loadFile(const QString& path, CFStringEncoding encoding)
{
    makeWindowControllers();
    // Read as a text document of its start would be.
    const QByteArray sample = userTextSampleOfFile(path);
    // Unicode that shows itself in the sample overrides the caller's encoding. Otherwise that
    // encoding goes into the trial over the sample, and UTF-8 is used when the trial finds none.
    if (const std::optional<SelfEvidentUnicode> unicode = decodeSelfEvidentUnicode(sample))
        encoding = unicode->encoding;
    else
        encoding = encodingOfDataTryingEncodings(sample, encoding).value_or(Encoding::UTF8);
    mController->loadFile(path, encoding);
    // An empty path still reaches the controller but leaves the document's path and titles as they
    // were.
    if (!path.isEmpty())
        showPath(path);
    // A plain file has no dictionary entries to list, so that mode is switched off after loading.
    mController->setDictModeEnabled(false);
}

void TextViewer::setDict(CZDict* dict)
{
    // Returns before a window is made, so null never opens an empty viewer.
    if (!dict)
        return;
    makeWindowControllers();
    mController->setDict(dict);
    showPath(QString::fromUtf8(dict->GetPath()));
}

bool TextViewer::takesFindCommand(FindCommand command) const
{
    if (!mController)
        return false;
    switch (command) {
    case FindCommand::ShowFindPanel:
        return true;
    case FindCommand::FindNext:
        return mController->canFindNext();
    // Refused here and ignored in performFindCommand; the two switches must be changed together.
    case FindCommand::FindPrevious:
        return false;
    case FindCommand::UseSelectionForFind:
        return !mController->selectionForFind().isEmpty();
    }
    return false;
}

void TextViewer::performFindCommand(FindCommand command)
{
    if (!mController)
        return;
    switch (command) {
    case FindCommand::ShowFindPanel:
        mController->performFindPanelAction(HTextViewController::kFindTag);
        break;
    case FindCommand::FindNext:
        mController->performFindPanelAction(HTextViewController::kFindNextTag);
        break;
    case FindCommand::UseSelectionForFind:
        mController->useSelectionForFind();
        break;
    case FindCommand::FindPrevious:
        break;
    }
}

bool TextViewer::readFromData(const QByteArray&, const QString&, QString*)
{
    // Succeeds without looking at the bytes, since loadFile and setDict bring the content.
    return true;
}

std::optional<QByteArray> TextViewer::dataOfType(const QString&) const
{
    return std::nullopt;
}
