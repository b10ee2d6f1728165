#pragma once

// A main window over the shared dictionary set, which holds one fake dictionary that finds
// every word; the window and the dictionary go again after each test, and with them the study
// list and user dictionary the windows shared, rows a test added included.

#include <memory>

#include <gtest/gtest.h>

#include "FakeDict.h"
#include "StudyListOutOfSet.h"
#include "browser/BrowserProfile.h"
#include "dictset/DictCenter.h"
#include "dictset/DictOwner.h"
#include "mainwindow/YomiraDocument.h"
#include "gui/core/GuiTestSupport.h"
#include "support/FreshStudyData.h"

class FoundWordWindowTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { useOffTheRecordBrowserProfile(); }
    void SetUp() override
    {
        auto dict = std::make_unique<RankedDict>(
            FakeDict::Description { "/nowhere/words", "words" }, 3, "to eat");
        found = dict.get();
        center().owner().AddDict(std::move(dict));
        main = std::make_unique<YomiraDocument>();
        main->makeWindowControllers();
        takeStudyListOutOfSet(center());
    }
    void TearDown() override
    {
        main->close();
        main.reset();
        center().deleteDict(found);
    }
    static DictCenter& center() { return DictCenter::sharedInstance(); }

    const yomira::test::FreshStudyData study { takeStudyListOutOfTheProcessSet };
    PrivateSettings mSettings;
    RankedDict* found = nullptr;
    std::unique_ptr<YomiraDocument> main;
};
