#pragma once

// A dictionary centre over the folders of one test: a temporary data folder with Dicts/ (and
// stardict/ below it), private settings and the scripted UI bridge; every dictListIsModified
// is recorded with its poster.

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "FakeUiBridge.h"
#include "dictset/DictCenter.h"
#include "support/EngineTestSupport.h"
#include "util/files/DataFolder.h"
#include "gui/core/GuiTestSupport.h"

class CenterTest : public testing::Test {
protected:
    CenterTest()
    {
        std::filesystem::create_directories(dicts() / "stardict");
        mCenter = std::make_unique<DictCenter>();
        QObject::connect(mCenter.get(), &DictCenter::dictListIsModified, mCenter.get(),
            [this](QObject* poster) { posters.push_back(poster); });
    }
    ~CenterTest() override { mCenter.reset(); }

    std::filesystem::path dicts() const { return mData.file("Dicts"); }
    DictCenter& center() { return *mCenter; }
    // The file names of the listed dictionaries, in list order.
    std::vector<std::string> listed() const
    {
        std::vector<std::string> names;
        for (int index = 0; index < mCenter->countDicts(); ++index)
            names.push_back(std::filesystem::path(mCenter->getDict(index)->GetPath()).filename());
        return names;
    }
    bool waitForRun()
    {
        return waitUntil([this] { return mCenter->canIndex(); });
    }

    yomira::test::TemporaryDataFolder mData;
    PrivateSettings mSettings;
    yomira::test::ScopedGlobal<std::string> mDictsFolder { gDictsFolder,
        mData.path().string() + "/Dicts/" };
    yomira::test::ScopedGlobal<std::string> mStarDictFolder { gStarDictFolder,
        mData.path().string() + "/Dicts/stardict/" };
    yomira::test::ScopedExtraDictsFolder mExtra { mData.path().string() + "/Dicts/" };
    std::shared_ptr<FakeUiBridge> bridge = std::make_shared<FakeUiBridge>();
    UiBridge::Installed mBridge { bridge };
    std::unique_ptr<DictCenter> mCenter;
    std::vector<QObject*> posters;
};
