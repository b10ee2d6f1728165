#pragma once

// The Convert Text File command: the user picks a text file, its encoding, an output encoding
// and the output file's name (in the same folder); the text is rewritten in the new encoding.
// An existing output is replaced only when the user agrees, the input is never the output,
// and a conversion that fails is reported. The conversion runs on a worker with a progress
// panel of its own; its Cancel leaves the output as it was. Main thread only.

#include <functional>

#include <QString>

#include "engine/gui/ProgressJob.h"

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
    Cancelled,
};

// The output file: the input's folder + the name.
QString transcodeOutputPath(const TranscodeRequest& request);

// What the user is told when the outcome is not Converted: empty after a refusal by the user
// or a cancel.
using TranscodeDone = std::function<void(TranscodeOutcome outcome, const QString& message)>;

// Checks the request and starts converting the file on a worker; confirmReplace answers
// whether an existing output may be replaced. done hears the outcome on the main thread: at
// once when the request is refused, else when the job ends. The job, owned by parent and let
// go after done; null when refused.
ProgressJob* transcodeFile(const TranscodeRequest& request,
    const std::function<bool(const QString& outputPath)>& confirmReplace, QObject* parent,
    TranscodeDone done);

// The whole command: the file panel with the encodings, the question before replacing and
// the alert of a failure.
void runTranscodeCommand(QWidget* parent);
