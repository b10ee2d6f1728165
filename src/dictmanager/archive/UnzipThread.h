#pragma once

// The unzip thread: a whole archive unpacked into a folder off the main thread, reporting
// through a reporter of the ProgressFactory, with a call on the main thread when it is done.
//
//   runUnzipThread(archive, folder, [](int result) { ... });   // result 0: all unpacked

#include <functional>

#include <QString>
#include <QThread>

class UnzipThread : public QThread {
public:
    UnzipThread(QString archive, QString destination);

    const QString& archive() const { return mArchive; }
    const QString& destination() const { return mDestination; }
    // unzipAllWithProgress's answer, once the thread has finished.
    int result() const { return mResult; }

protected:
    void run() override;

private:
    QString mArchive;
    QString mDestination;
    int mResult = 0;
};

// Makes the destination with its missing parents and, when it exists then, starts a thread
// unpacking the archive into it (existing files replaced). done (may be empty) runs on the main
// thread afterwards with the thread's result; the thread is deleted after it. False, nothing
// started, when the destination could not be made.
bool runUnzipThread(
    const QString& archive, const QString& destination, std::function<void(int result)> done = {});
