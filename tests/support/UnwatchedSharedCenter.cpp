// The programs whose tests share the process's dictionary set make it before any test, while
// no Dicts folder is named, so that it watches none. Made first inside a test, it would watch
// that test's temporary Dicts folder for good: the folder's removal at the test's end fires the
// watcher, and its settled event, in a later test, drops that test's fake dictionaries (their
// files lie nowhere).

#include <string>

#include <gtest/gtest.h>

#include "dictset/DictCenter.h"
#include "support/EngineTestSupport.h"
#include "util/files/DataFolder.h"

namespace {

class UnwatchedSharedCenter : public ::testing::Environment {
public:
    void SetUp() override
    {
        const yomira::test::ScopedGlobal noFolder(gDictsFolder, std::string());
        DictCenter::sharedInstance();
    }
};

[[maybe_unused]] const auto* const kUnwatchedSharedCenter
    = ::testing::AddGlobalTestEnvironment(new UnwatchedSharedCenter);

} // namespace
