#pragma once

// What opening a file asks of the rest of the program, installed by the parts that provide it
// and replaced by tests: handing a file to the desktop's default application, unpacking a zip
// archive, and starting the conversion of a DSL dictionary.

#include <QString>
#include <QUrl>

#include "util/process/Service.h"

class SystemOpener : public Service<SystemOpener> {
public:
    ~SystemOpener() override;
    // Opens the address with the desktop's default application; false when none took it.
    virtual bool openUrl(const QUrl& url) const;
};

class ZipExtractor : public Service<ZipExtractor> {
public:
    ~ZipExtractor() override;
    // Unpacks the archive into the folder (made when missing) on a thread of its own; nothing
    // is reported to the caller. The default has no extractor and only logs.
    virtual void runUnzipThread(const QString& archive, const QString& destination) const;
};

class DslConversionStarter : public Service<DslConversionStarter> {
public:
    ~DslConversionStarter() override;
    // Starts DocumentController::convertDSL, which holds no thread while the converter runs.
    virtual void start(const QString& path) const;
};
