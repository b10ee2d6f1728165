// Feeds arbitrary bytes to the RTF reader: damaged groups, escapes, numbers and code pages
// must be read or refused without touching memory it does not own. What reads is written
// back, and that must read again.

#include <cstdint>

#include <QByteArray>
#include <QGuiApplication>
#include <QTextDocument>

#include "documents/RtfReader.h"
#include "documents/RtfWriter.h"

namespace {

// Text documents reach fonts, which need the application object.
void startApplication()
{
    static int argc = 1;
    static char name[] = "rtf_fuzz";
    static char* argv[] = { name, nullptr };
    static const bool offscreen = qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication application(argc, argv);
    Q_UNUSED(offscreen);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    startApplication();
    const QByteArray input(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    QTextDocument document;
    if (!readRtf(input, document))
        return 0;
    QTextDocument copy;
    if (!readRtf(writeRtf(document), copy))
        __builtin_trap();
    return 0;
}
