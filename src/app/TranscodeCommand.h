#pragma once

// The Convert Text File command: the user picks a text file, its encoding, an output encoding
// and the output file's name (in the same folder); the text is rewritten in the new encoding.
// An existing output is replaced only when the user agrees, the input is never the output,
// and a conversion that fails is reported. Main thread only.

#include <functional>

#include <QString>

#include "japanese/EncodingTable.h"

class QWidget;

struct TranscodeRequest {
    QString inputPath;
    CFStringEncoding inputEncoding = 0;
    QString outputName; // in the input's folder
    CFStringEncoding outputEncoding = 0;
};

enum class TranscodeOutcome {
    Converted,
    Declined, // the output exists and the user kept it
    InputAsOutput,
    SameEncoding,
    Failed,
};

// The output file: the input's folder + the name.
QString transcodeOutputPath(const TranscodeRequest& request);

// Converts the file; confirmReplace answers whether an existing output may be replaced. The
// message tells the user what went wrong (empty after a conversion or a refusal by the user).
TranscodeOutcome transcodeFile(const TranscodeRequest& request,
    const std::function<bool(const QString& outputPath)>& confirmReplace, QString* message);

// The whole command: the file panel with the encodings, the question before replacing and
// the alert of a failure.
void runTranscodeCommand(QWidget* parent);
