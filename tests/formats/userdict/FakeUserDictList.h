#pragma once

// A user dictionary model for tests: its rows are "word\tgloss" strings, fixed when it is made,
// and a row matches when it begins with the word. Any thread may search it.
//
//   const UserDictList::Installed model(yomira::test::fakeUserDictList({ u"ねこ\tcat"_s }));

#include <memory>
#include <utility>
#include <vector>

#include <QByteArray>
#include <QString>

#include "engine/prefs/UserDictList.h"
#include "engine/styled/StyleTextHandler.h"

namespace yomira::test {

class FakeUserDictList : public UserDictList {
public:
    FakeUserDictList(std::vector<QString> rows, QString path)
        : mRows(std::move(rows))
        , mPath(std::move(path))
    {
    }
    int32_t count() const override { return static_cast<int32_t>(mRows.size()); }
    int32_t findWord(const QString& word, CStyleTextHandler* output, SearchMode) const override
    {
        int32_t found = 0;
        for (const QString& row : mRows) {
            if (word.isEmpty() || !row.startsWith(word.trimmed()))
                continue;
            ++found;
            if (output) {
                const QByteArray bytes = (row + u'\r').toUtf8();
                output->AddText(bytes.constData(), bytes.size(), TextStyle {});
            }
        }
        return found;
    }
    QString pathToDict() const override { return mPath; }

private:
    std::vector<QString> mRows;
    QString mPath;
};

inline std::shared_ptr<const UserDictList> fakeUserDictList(
    std::vector<QString> rows, QString path = {})
{
    return std::make_shared<const FakeUserDictList>(std::move(rows), std::move(path));
}

} // namespace yomira::test
