#pragma once

// The dictionary set's way to the shared study list, installed at start-up.
//
//   StudyListService::install(std::make_shared<const JLPTListService>());

#include "engine/prefs/StudyListService.h"

class JLPTListService final : public StudyListService {
public:
    void ensureCreated() const override;
    void saveState() const override;
    void wordListChanged() const override;
};
