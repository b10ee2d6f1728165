#pragma once

// The document of type "TextViewer": a window holding a FileController, one per large text
// file or dictionary source. It neither reads nor writes data through the document; it is
// filled by loadFile or setDict. Its window's place and size are remembered under
// "TextViewer". Main thread only.
//
//   auto* viewer = dynamic_cast<TextViewer*>(
//       controller.openUntitledDocumentOfTypeAndDisplay(u"TextViewer"_s));
//   viewer->loadFile(u"/data/edict"_s, Encoding::EUCJP);

#include <QPointer>

#include "documents/Document.h"
#include "documents/DocumentInterfaces.h"

class CZDict;
class DictCenter;
class FileController;

class TextViewer : public Document, public FileViewerDocument, public FindCommandTarget {
    Q_OBJECT
    Q_INTERFACES(FindCommandTarget)

public:
    // center: the dictionaries behind files (null for none).
    explicit TextViewer(DictCenter* center);
    ~TextViewer() override;

    // The file in the viewer, read in the encoding its start is read in as a text document
    // (the given encoding first); the window takes its name. The dictionary mode is off.
    void loadFile(const QString& path, CFStringEncoding encoding) override;
    // Nothing for null; otherwise the dictionary's source, the window named after its file.
    void setDict(CZDict* dict);
    // The viewer; null before the window is made.
    FileController* fileViewer() const;

    // Find shows the search field, Find Next searches its text, Use Selection for Find puts the
    // selected text there; Find Previous is never taken: the viewer searches forwards only.
    bool takesFindCommand(FindCommand command) const override;
    void performFindCommand(FindCommand command) override;

    bool readFromData(const QByteArray& data, const QString& type, QString* error) override;
    std::optional<QByteArray> dataOfType(const QString& type) const override;

protected:
    std::unique_ptr<DocumentWindow> createWindow() override;
    void windowDidLoad() override;

private:
    void showPath(const QString& path);

    DictCenter* mCenter;
    QPointer<FileController> mController;
};
