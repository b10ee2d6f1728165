#pragma once

// Study lists over the small generated JLPT vocabulary (JLPTTestData.h) in a fresh data folder:
// the list files go into its "list/" folder, the user dictionary into a folder of its own, and
// the settings start empty.
//
//   JLPTListFixture f;   (as a test fixture)
//   writeList("words.txt", "猫\tcat\n");
//   auto list = makeList();          // lists 1-4, then list 5 = words.txt
//   list->SelectList(5);

#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <QByteArray>
#include <QSettings>

#include <gtest/gtest.h>

#include "JLPTTestData.h"
#include "dictset/FakeUiBridge.h"
#include "japanese/EncodingConversion.h"
#include "study/UserDictModel.h"
#include "study/jlpt/CJLPTList.h"
#include "support/EngineTestSupport.h"
#include "support/FreshStudyData.h"
#include "support/TestSupport.h"
#include "util/files/DataFolder.h"
#include "util/process/Defaults.h"

class JLPTListFixture : public ::testing::Test {
protected:
    // Programs with windows hand in what takes the shared list out of the sets it was lent to
    // (FreshStudyData).
    explicit JLPTListFixture(yomira::test::FreshStudyData::ListRelease beforeTheListGoes = {})
        : mStudy(std::move(beforeTheListGoes))
    {
        QSettings settings = userSettings();
        settings.clear();
        yomira::test::writeJLPTTestFiles(vocabulary());
    }
    ~JLPTListFixture() override
    {
        QSettings settings = userSettings();
        settings.clear();
    }

    std::filesystem::path vocabulary() const { return mVocabulary.path(); }
    std::filesystem::path dataFolder() const { return mData.path(); }
    // A list over the vocabulary and the data folder as it is now.
    std::unique_ptr<CJLPTList> makeList() const
    {
        return std::make_unique<CJLPTList>(yomira::test::jlptFolderOf(vocabulary()));
    }
    // The list as a new start finds it: the saved list and line, that list selected.
    static std::unique_ptr<CJLPTList> restored(std::unique_ptr<CJLPTList> list)
    {
        list->RestorePosition();
        list->SelectList(-1);
        return list;
    }
    std::filesystem::path writeList(const std::string& name, std::string_view bytes) const
    {
        return mData.write("list/" + name, bytes);
    }
    // The word of the entry on show, read as UTF-8 or Shift-JIS as the list says.
    static QString shownWord(CJLPTList& list)
    {
        QByteArray word;
        QByteArray text;
        const int encoding = list.FormatEntry(word, text);
        return encoding > 0 ? createCFStringWithFallback(word.constData(), word.size(),
                                  static_cast<CFStringEncoding>(encoding))
                                  .value_or(QString())
                            : QString();
    }

    // First: the shared list and model a test makes go after its folders are gone.
    const yomira::test::FreshStudyData mStudy;
    const yomira::test::TemporaryDataFolder mData;
    const yomira::test::TempDir mVocabulary;
    const yomira::test::TempDir mUserDict;
    const yomira::test::ScopedGlobal<std::string> mUserDictFolder { gUserDictFolder,
        mUserDict.path().string() + "/" };
    const std::shared_ptr<FakeUiBridge> mBridge = std::make_shared<FakeUiBridge>();
    const UiBridge::Installed mInstalledBridge { mBridge };
};
