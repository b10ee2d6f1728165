#pragma once

// Universal dictionaries over small files that the tests write.

#include <memory>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "formats/udict/UDict.h"
#include "support/EngineTestSupport.h"
#include "support/TestSupport.h"

namespace yomira::test {

// Writes the content under the name in the folder and makes the dictionary of that file.
inline std::unique_ptr<UDict> makeUDict(const TempDir& folder, const std::string& name,
    std::string_view content, DictKindCode kind = DictKind::Unknown)
{
    const auto path = folder.file(name);
    writeFile(path, content);
    return std::make_unique<UDict>(path.c_str(), kind);
}

// A UTF-8 dictionary of the text in the folder, with the languages, indexed.
inline std::unique_ptr<UDict> indexedDict(const TempDir& folder, const std::string& name,
    const std::string& text, DictKindCode kind = DictKind::Universal,
    int16_t source = DictLanguage::English, int16_t target = DictLanguage::Russian)
{
    auto dict = makeUDict(folder, name, text, kind);
    dict->SetTextEncoding(Encoding::UTF8);
    dict->SetLanguages(source, target);
    RecordingProgress progress;
    EXPECT_EQ(dict->BuildIndex(&progress), 0);
    EXPECT_TRUE(dict->LoadIndex());
    return dict;
}

// The text repeated count times.
inline std::string repeated(std::string_view text, int count)
{
    std::string result;
    for (int i = 0; i < count; ++i)
        result += text;
    return result;
}

} // namespace yomira::test
