#pragma once

// The word-list page's steps as a record of the calls, handed to a main window in place of its
// JLPT page's: "prev", "next", "find <word>", "list <path>".
//
//   RecordedWordListSteps steps;
//   YomiraDocument main(steps.collaborators());

#include <QStringList>

#include "mainwindow/YomiraDocument.h"

class RecordedWordListSteps final : public WordListSteps {
public:
    void previousWord() override { calls << QStringLiteral("prev"); }
    void nextWord() override { calls << QStringLiteral("next"); }
    void findWord(const QString& word) override { calls << QStringLiteral("find ") + word; }
    void wordListAppended(const QString& path) override { calls << QStringLiteral("list ") + path; }

    YomiraDocument::Collaborators collaborators()
    {
        YomiraDocument::Collaborators with;
        with.wordList.steps = this;
        return with;
    }

    QStringList calls;
};
