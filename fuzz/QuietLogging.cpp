// Readers log every malformed input they refuse; at thousands of inputs a second that is
// noise that slows the run. Crash reports go to stderr directly and stay visible.

#include <QtGlobal>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    return 0;
}
