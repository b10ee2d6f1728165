#include "documents/MainWindowDocument.h"

#include <gtest/gtest.h>

#include "FakeMainWindowDocument.h"
#include "documents/LinkedFiles.h"

namespace {

TEST(MainWindowDocument, NoneUntilAProviderAnswersAndTheRegistrationIsUndone)
{
    EXPECT_EQ(MainWindowDocument::current(), nullptr);
    EXPECT_FALSE(lastResultDictFolderURL());
    FakeMainWindowDocument document;
    {
        const MainWindowDocument::Registration registration([&document] { return &document; });
        EXPECT_EQ(MainWindowDocument::current(), &document);
        // Its last result names no loaded dictionary.
        document.lastResultiveDict = 40;
        EXPECT_FALSE(lastResultDictFolderURL());
    }
    EXPECT_EQ(MainWindowDocument::current(), nullptr);
}

} // namespace
