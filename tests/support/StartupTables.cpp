// Every test program starts with the tables the application loads at start-up, read from the
// build's resources.

#include "japanese/EdictMarkings.h"

#include <gtest/gtest.h>

namespace {

class StartupTables : public ::testing::Environment {
public:
    void SetUp() override { gEdictMarkings.Load(); }
};

[[maybe_unused]] const auto* const kStartupTables
    = ::testing::AddGlobalTestEnvironment(new StartupTables);

} // namespace
