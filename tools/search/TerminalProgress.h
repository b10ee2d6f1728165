#pragma once

// Progress of loading and indexing written on one line of standard error, "status  42%".

#include <memory>

#include <QString>

#include "util/process/Progress.h"

class TerminalProgress : public CProgressT {
public:
    explicit TerminalProgress(const QString& status);
    void Start(float maximum, const unsigned char* status, const unsigned char* title) override;
    int Update(int16_t kind, float value) override;
    void Stop() override;

private:
    std::string mStatus;
    int mShown = -1;
};

// Hands out TerminalProgress reporters.
class TerminalProgressFactory : public ProgressFactory {
public:
    std::unique_ptr<CProgressT> create(const QString& title, const QString& status) const override;
};
