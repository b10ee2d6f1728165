#pragma once

// A user dictionary folder for one test: gUserDictFolder points at a fresh folder, a scripted
// UI bridge answers the model's questions, and the model is a private one on that folder.
//
//   UserDictFixture f;   (as a test fixture)
//   model().addNewWord();
//   model().save();       // writes f.file()

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "dictset/FakeUiBridge.h"
#include "engine/prefs/UserDictList.h"
#include "study/UserDictModel.h"
#include "support/EngineTestSupport.h"
#include "support/TestSupport.h"
#include "util/files/DataFolder.h"

#include <gtest/gtest.h>

class UserDictFixture : public ::testing::Test {
protected:
    std::filesystem::path file() const { return mFolder.file("UserDict.utf8"); }
    UserDictModel& model() { return *mModel; }
    // Loads the bytes as the model's file: the load's result.
    int loadFile(const std::string& bytes)
    {
        yomira::test::writeFile(file(), bytes);
        return mModel->load();
    }

    const yomira::test::TempDir mFolder;
    const yomira::test::ScopedGlobal<std::string> mUserDictFolder { gUserDictFolder,
        mFolder.path().string() + "/" };
    const std::shared_ptr<FakeUiBridge> mBridge = std::make_shared<FakeUiBridge>();
    const UiBridge::Installed mInstalledBridge { mBridge };
    const std::unique_ptr<UserDictModel> mModel = std::make_unique<UserDictModel>();
};

// The model's rows, comparable with a table of expected rows.
inline std::vector<std::vector<QString>> rowsOf(const UserDictModel& model)
{
    std::vector<std::vector<QString>> rows;
    for (const UserDictRow& row : model.wordArray())
        rows.emplace_back(row.begin(), row.end());
    return rows;
}

// The file's first bytes: the byte order mark and the two header lines.
inline const std::string kUserDictHeader = "\xEF\xBB\xBF"
                                           ";;user dictionary: utf8-encoded tab-delimited text.\n"
                                           ";;word TAB transcription TAB speach_part TAB "
                                           "translation TAB comment END_OF_LINE\n";

// A file as a save writes it, of the rows "w1" ... "w<rows>", each with every field filled.
inline std::string savedFileOfRows(int rows)
{
    std::string bytes = kUserDictHeader;
    for (int row = 1; row <= rows; ++row) {
        const std::string n = std::to_string(row);
        bytes += "w" + n + "\tよみ" + n + "\tn\tgloss " + n + "\tnote " + n + "\n";
    }
    return bytes;
}
