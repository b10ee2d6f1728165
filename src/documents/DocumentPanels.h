#pragma once

// The file panels of documents: Open with the text-encoding list below the files, Save with
// the document type and the encoding a text is written in. Both are Qt's own (not the
// desktop's) dialogs, so that the row can be added. Main thread only.
//
//   if (const auto choice = runOpenPanel(window))
//       for (const QString& path : choice->paths) controller.openFile(path, choice->encoding);

#include <memory>
#include <optional>

#include <QString>
#include <QStringList>

#include "japanese/EncodingTable.h"

class QComboBox;
class QFileDialog;
class QWidget;

struct OpenChoice {
    QStringList paths;
    CFStringEncoding encoding = Encoding::DetectAutomatically;
};

struct SaveChoice {
    QString path;
    QString type;
    CFStringEncoding encoding = Encoding::DetectAutomatically;
};

// An open panel for several files, with the open-encoding list (Auto detect first).
std::unique_ptr<QFileDialog> makeOpenPanel(QWidget* parent);
// A save panel in the folder of the path (or the name alone), with a list of the types and
// the list of encodings that plain text is written in (Auto detect: UTF-8), showing the one
// given (added to the list when it is not among its entries). The type given is chosen (else
// the first); choosing another type gives the name that type's extension: "styled.rtf" becomes
// "styled.txt" for "UTF8 document".
std::unique_ptr<QFileDialog> makeSavePanel(QWidget* parent, const QStringList& types,
    const QString& path, const QString& name, CFStringEncoding encoding,
    const QString& type = {});
// The type and encoding lists of a save panel.
QComboBox* savePanelTypeList(const QFileDialog& panel);
QComboBox* savePanelEncodingList(const QFileDialog& panel);

// Runs the panels modally; nothing when cancelled.
std::optional<OpenChoice> runOpenPanel(QWidget* parent);
std::optional<SaveChoice> runSavePanel(QWidget* parent, const QStringList& types,
    const QString& path, const QString& name, CFStringEncoding encoding, const QString& type);
