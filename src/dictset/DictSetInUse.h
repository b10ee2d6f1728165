#pragma once

// The dictionary set that the windows and their look-ups work with, handed to them as a
// service (util/process/Service.h) instead of reached as the process's singleton: the
// application installs the set it made at start-up, a test may install a set of its own. The
// default serves the process's set (DictCenter::sharedInstance, made on first use).
//
//   DictSetInUse::install(std::make_shared<const DictSetInUse>(&center));   // start-up
//   DictCenter& dictionaries = DictSetInUse::current()->center();           // a window

#include "util/process/Service.h"

class DictCenter;

class DictSetInUse : public Service<DictSetInUse> {
public:
    // Null: the process's set.
    explicit DictSetInUse(DictCenter* center = nullptr);
    ~DictSetInUse() override;

    DictCenter& center() const;

private:
    DictCenter* mCenter;
};
