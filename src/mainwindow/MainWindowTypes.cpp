/*
 * Registers one factory for each document type with the controller; every call of a factory builds
 * a new document. Factories may be called long after registration returns, so what they use is
 * captured by value or has static storage.
 */
#include "mainwindow/MainWindowTypes.h"

#include "browser/WebBrowser.h"
#include "dictset/InstallAlerts.h"
#include "documents/DocumentController.h"
#include "documents/DocumentTypes.h"
#include "mainwindow/YomiraDocument.h"
#include "study/jlpt/CJLPTList.h"

namespace {

// Into the data folder, or a refusal that says where recordings go.
class DataFolderAudioInstaller final : public JLPTAudioInstaller {
public:
    // Success is silent; only a refusal shows an alert. QT_TRANSLATE_NOOP merely marks the text
    // for translation and passes on the untranslated literal.
    void installAudioArchive(const QString& path) override
    {
        if (!installJLPTAudioArchive(path))
            showInstallRefusal(path,
                QT_TRANSLATE_NOOP("Yomira",
                    "JLPT recordings are installed from a zip archive whose name holds "
                    "\"jlptaudio\", into a data folder that can be written."));
    }
};

} // namespace

void registerMainWindowTypes(DocumentController& controller)
{
    using namespace DocumentTypes;
    controller.registerType(kYomira, [] {
        // Stateless, so every window shares it.
        static DataFolderAudioInstaller audioInstaller;
        YomiraDocument::Collaborators with;
        // The collaborators hold a plain pointer, which stays valid after the factory returns
        // because the installer is static.
        with.wordList.audioInstaller = &audioInstaller;
        return std::make_unique<YomiraDocument>(std::move(with));
    });
    // Each factory copies its type, since the loop variable and its list are gone once this
    // function returns.
    for (const QString& type : { kHtml, kWebArchive })
        controller.registerType(type, [type] { return std::make_unique<WebBrowser>(type); });
}
