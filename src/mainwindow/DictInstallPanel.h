#pragma once

// File > Install Dictionary...: the install panel with the encoding accessory set to Auto detect,
// its list limited to installable dictionaries and its preview of the chosen file; the chosen
// file is installed on a worker (dictionaryInstallFinished tells the end), except that a zip of
// JLPT recordings is handed on (audioArchiveChosen). Main thread only.
//
//   DictInstallPanel installer(dictionaries, window);
//   connect(&installer, &DictInstallPanel::audioArchiveChosen, &window,
//       [&](const QString& path) { wordListPage.installAudioArchive(path); });
//   installer.newDict(window.window());

#include <QByteArray>
#include <QObject>
#include <QString>

class DictCenter;
class MainWindowDocument;
class QWidget;

class DictInstallPanel final : public QObject {
    Q_OBJECT

public:
    // The window's info line empties as an installation starts.
    DictInstallPanel(DictCenter& dictionaries, MainWindowDocument& window);

    // Runs the panel over the parent (modal) and installs what was chosen.
    void newDict(QWidget* parent);
    // The panel's list: folders, files that sniff as installable dictionaries and zips, inside
    // an EPWING book only its catalog file, nothing of the program's data folder.
    bool shouldShowFilename(const QString& path) const;
    // A file the panel accepts: one that sniffs as an installable dictionary, or a zip that
    // holds one, whatever its own name.
    bool isValidFilename(const QString& path) const;
    // Empties the kept sample, then previews the file (not a folder).
    void panelSelectionDidChange(const QString& path);
    // The file's first bytes (an empty path: the kept sample) decoded in the accessory's
    // encoding, detected when automatic, with the flag codes of the languages found; archives
    // show nothing, folders an empty text.
    void setPreview(const QString& path);
    // The accessory's encoding changed: the kept sample shows again in it.
    void encodingChanged();

signals:
    void dictionaryInstallFinished(bool installed);
    // The file chosen holds JLPT recordings, which the word-list page installs.
    void audioArchiveChosen(const QString& path);

private:
    DictCenter& mDictionaries;
    MainWindowDocument& mWindow;
    // The first bytes of the file last previewed in the panel.
    QByteArray mPreviewSample;
};
