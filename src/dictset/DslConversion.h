#pragma once

// The conversion of a DSL dictionary (or a dictzipped one) by the user's own converter,
// "makedict" in the data folder, into a StarDict folder beside it whose data file is then
// dictzipped. Nothing happens without the converter.
//
// No thread waits for the converter: unpacking and compressing are jobs on the process's pool,
// and the converter is a process heard through its signals on the thread that started the
// conversion, which runs an event loop (the main thread). The conversion is a child of the
// application and goes once it has finished.
//
//   DslConversion* conversion = DslConversion::start(u"/home/me/Dicts/ru-ja.dsl.dz"_s);
//   // -> stardict-ru-ja-2.4.2/ru-ja.dict.dz beside it, the unpacked .dsl removed

#include <memory>

#include <QObject>
#include <QString>

class QProcess;

class DslConversion : public QObject {
    Q_OBJECT

public:
    static DslConversion* start(const QString& path);
    ~DslConversion() override;

signals:
    // Every step is over, whether it converted or not.
    void finished();

private:
    struct Steps;

    explicit DslConversion(const QString& path);
    // After the unpacking: runs the converter, or ends when there is nothing to convert.
    void runConverter();
    void converterEnded(int status);
    void end();

    std::shared_ptr<Steps> mSteps;
    QProcess* mProcess = nullptr;
};
