/*
 * Keeps the numbered table of word lists, the list selected from it, the place reached and the
 * learned marks, and stores the last three in the settings. SelectList drives the loading: it
 * saves the old list's marks, finds the new line count, builds mOrder and then loads the new
 * marks. Two kinds of number must not be mixed: mPosition is an index into mOrder while a list is
 * in use, whereas mOrder's values, the marks and the saved word number are line numbers.
 * RestorePosition comes before the first SelectList, which turns the restored line into a
 * position.
 */
#include "study/jlpt/CJLPTList.h"

#include <algorithm>
#include <utility>

#include <QDir>
#include <QFileInfo>
#include <QVariant>

#include "study/UserDictModel.h"
#include "util/files/DataFolder.h"
#include "util/process/Defaults.h"
#include "util/process/RandomNumbers.h"

namespace {

const QString kLevelKey = QStringLiteral("jlpt:mLevel");
const QString kWordNumberKey = QStringLiteral("jlpt:mWordNum");
const QString kHideLearnedKey = QStringLiteral("jlpt:hideLearned");
const QString kRandomKey = QStringLiteral("jlpt:mRandom");
const QString kLearnedKeyPrefix = QStringLiteral("jlpt:learned:");

// A list file the table may hold: a regular file (a folder of that name is passed over) that
// opens for reading.
bool isListFile(const QString& path)
{
    const QFileInfo info(path);
    return info.isFile() && info.isReadable();
}

} // namespace

CJLPTList::CJLPTList()
{
    InitList();
}

CJLPTList::CJLPTList(const std::string& folder)
    : JLPT(folder)
{
    InitList();
}

CJLPTList::~CJLPTList()
{
    SaveState();
    if (mEditable)
        WriteList();
}

void CJLPTList::InitList()
{
    mMarks.assign(static_cast<size_t>(kMaxLines), 0);
    CollectLists();
    CheckAudioFolders();
}

// --- The list table ---

int CJLPTList::CollectLists()
{
    // The level lists take the first kLevelLists places, so list number n is at index n - 1 and
    // the files found below are numbered from kLevelLists + 1. Once the table holds kMaxLists
    // entries, add drops further files silently.
    mListPaths.clear();
    for (int level = 1; level <= kLevelLists; ++level)
        mListPaths.push_back("JLPT" + std::to_string(level) + ".txt");

    const QString data = dataFolderPath();
    const auto add = [this](const QString& path) {
        if (ListCount() < kMaxLists && isListFile(path))
            mListPaths.push_back(QFile::encodeName(path).toStdString());
    };
    // The "list" file: the first candidate that is a file. A folder is no candidate, so the
    // folder "list" made below does not hide a "list.txt" beside it.
    const auto addListFile = [&add](const std::string& folder) {
        const QString base = QString::fromStdString(folder) + QStringLiteral("list");
        for (const QString& path : { base, base + QStringLiteral(".txt") }) {
            // With an empty folder name the path would be a bare "list", looked up in the working
            // directory, so such a folder is passed over.
            if (!folder.empty() && isListFile(path)) {
                add(path);
                return true;
            }
        }
        return false;
    };
    // The folders are tried in this order and the search ends at the first that has a list file,
    // so at most one of them is added.
    for (const std::string& folder : { gDataFolder, gDictsFolder, extraDictsFolder() })
        if (addListFile(folder))
            break;
    const std::shared_ptr<UserDictModel> userDict = UserDictModel::sharedInstance();
    if (userDict->count() >= 5)
        add(UserDictModel::userDictPath());

    // With no data folder there is nothing to scan, and the empty mWordListPath keeps
    // AddOrSelectList from adding a list.
    if (data.isEmpty()) {
        mWordListPath.clear();
        return ListCount();
    }
    for (const QString& name : { QStringLiteral("list"), QStringLiteral("jlpt") }) {
        const QDir folder(data + name);
        const QFileInfoList entries
            = folder.entryInfoList(QDir::Files | QDir::Readable, QDir::Name);
        for (const QFileInfo& entry : entries) {
            if (ListCount() >= kMaxLists)
                break;
            if (!entry.fileName().startsWith(u'.'))
                add(entry.filePath());
        }
    }
    const QString listFolder = data + QStringLiteral("list");
    if (!QFileInfo::exists(listFolder) && QDir().mkdir(listFolder))
        QFile::setPermissions(listFolder,
            QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup
                | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther);
    // The path is only remembered here: AddOrSelectList puts it into the table if the folder scan
    // did not.
    mWordListPath = dataFolderPath("list/wordList.txt");
    return ListCount();
}

std::string CJLPTList::ListPath(int index) const
{
    return index >= 0 && index < ListCount() ? mListPaths[static_cast<size_t>(index)]
                                              : std::string();
}

std::optional<std::string> CJLPTList::ListFileName(int index) const
{
    if (index < 0 || index >= ListCount())
        return std::nullopt;
    const std::string& path = mListPaths[static_cast<size_t>(index)];
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

void CJLPTList::AddOrSelectList()
{
    // A word list not yet in the table is appended without being selected; one that is already on
    // show is loaded again, so that its new contents appear. Found at index 6, for example, it is
    // list 7.
    const auto found = std::find(mListPaths.begin(), mListPaths.end(), mWordListPath);
    if (found == mListPaths.end()) {
        if (ListCount() < kMaxLists && !mWordListPath.empty())
            mListPaths.push_back(mWordListPath);
        return;
    }
    if (static_cast<int>(found - mListPaths.begin()) + 1 == mListNumber)
        SelectList(mListNumber);
}

// --- Selection and order ---

void CJLPTList::SelectList(int list)
{
    // The marks are saved first, while mListNumber, mLineCount and mMarks still describe the list
    // being left; later they would go under the new list's key.
    SaveLearnedMarks();
    // A number outside the table, such as the -1 of sharedJLPTList, means the current list; if
    // that is out of range too, the last level is taken.
    if (list < 1 || list > ListCount()) {
        list = mListNumber;
        if (list < 1 || list > ListCount())
            list = std::min(ListCount(), kLevelLists);
    }
    FreeLines();
    mLineCount = 0;
    mListPath.clear();
    mListEncoding = kEncoding;
    mListNumber = list;

    const std::optional<std::string> name = ListFileName(list - 1);
    const bool userDict = IsFileList() && name
        && QString::fromStdString(*name).startsWith(QLatin1String("userdict"), Qt::CaseInsensitive);
    if (userDict) {
        // The rows come from the model, in its order, not from the file's lines.
        mListPath = ListPath(list - 1);
        mListEncoding = kUTF8;
        mLineCount = std::min<int64_t>(UserDictModel::sharedInstance()->count(), kMaxLines);
    } else if (IsFileList()) {
        ReadListFile(ListPath(list - 1));
    } else {
        mLineCount = WordCountOfLevel(list - 1);
    }
    // The marks only ever grow, so that each line below mLineCount has one; LoadLearnedMarks and
    // SaveLearnedMarks copy that many without a check of their own.
    if (static_cast<int64_t>(mMarks.size()) < mLineCount)
        mMarks.resize(static_cast<size_t>(mLineCount), 0);
    BuildOrder();
    // The position held a line number (a saved one, or the line of the list left).
    const auto line = std::find(mOrder.begin(), mOrder.end(), mPosition);
    if (line != mOrder.end())
        mPosition = line - mOrder.begin();
    if (mPosition < 0 || mPosition >= mLineCount)
        mPosition = 0;
    LoadLearnedMarks();
}

int64_t CJLPTList::BuildOrder()
{
    mOrder.resize(static_cast<size_t>(std::max<int64_t>(mLineCount, 0)));
    for (size_t line = 0; line < mOrder.size(); ++line)
        mOrder[line] = static_cast<int64_t>(line);
    if (defaultsBoolForKey(kRandomKey)) {
        // A fixed seed: the same list always comes in the same order.
        seedRandom();
        const int64_t last = static_cast<int64_t>(mOrder.size()) - 1;
        // Each place swaps with one drawn from itself to the end, so every line still occurs
        // exactly once. With three lines, place 0 draws from 0 to 2 and place 1 from 1 to 2. An
        // empty list makes last -1 and skips the loop.
        for (int64_t j = 0; j <= last; ++j)
            std::swap(mOrder[static_cast<size_t>(j)],
                mOrder[static_cast<size_t>(randomInRange(j, last))]);
    }
    return mLineCount;
}

QByteArray CJLPTList::LineText(int64_t line) const
{
    return line >= 0 && line < static_cast<int64_t>(mLines.size())
        ? mLines[static_cast<size_t>(line)]
        : QByteArray();
}

// --- The position ---

int64_t CJLPTList::WrappedPosition() const
{
    // Overshoot is not carried over: in a list of 10, position 12 becomes 0, not 2, and -3 becomes
    // 9. Callers rule out an empty list first, for which a negative position would give -1.
    if (mPosition >= mLineCount)
        return 0;
    return mPosition < 0 ? mLineCount - 1 : mPosition;
}

int64_t CJLPTList::CurrentWord() const
{
    return mPosition >= 0 && mPosition < mLineCount ? mOrder[static_cast<size_t>(mPosition)]
                                                    : mPosition;
}

int64_t CJLPTList::CurrentPosition(int* list)
{
    // For an empty list the result is 0 and the caller's list number is left unwritten.
    if (mLineCount <= 0)
        return 0;
    mPosition = WrappedPosition();
    mCurrentLine = mPosition;
    if (list)
        *list = mListNumber;
    return mPosition;
}

int64_t CJLPTList::Advance(int* list)
{
    // Goes one place on whether or not that line is learned; skipping hidden lines is left to
    // Move.
    ++mPosition;
    return CurrentPosition(list);
}

int64_t CJLPTList::Move(int64_t step)
{
    if (mLineCount <= 0)
        return mPosition;
    int64_t tests = 0;
    for (;;) {
        mPosition += step;
        mPosition = WrappedPosition();
        // Move(0) tests the current line first and walks forward only if it is hidden. With three
        // lines, all learned and hidden, it visits positions 1, 2, 0, 1 from position 1 and stops
        // where it began.
        if (step == 0)
            step = 1;
        ++tests;
        // With every line learned the walk ends after one round and a step.
        if (!mHideLearned || !LearnedMark(mOrder[static_cast<size_t>(mPosition)])
            || tests >= mLineCount + 1)
            return mPosition;
    }
}

void CJLPTList::RestorePosition()
{
    const int64_t list = defaultsIntegerForKey(kLevelKey);
    // Only a level list is restored; a saved number beyond the levels falls back to the last
    // level. mPosition receives a line number here, which SelectList has yet to convert.
    mListNumber = list >= 1 && list <= kLevelLists ? static_cast<int>(list) : kLevelLists;
    mPosition = std::max<int64_t>(defaultsIntegerForKey(kWordNumberKey), 0);
}

void CJLPTList::SaveState()
{
    if (mPosition < 0 || mPosition >= mLineCount)
        mPosition = 0;
    // The line, not the position: a shuffled order comes back the same, a plain one too.
    if (mPosition < static_cast<int64_t>(mOrder.size()))
        mPosition = mOrder[static_cast<size_t>(mPosition)];
    SaveLearnedMarks();
    defaultsSetIntegerForKey(mListNumber, kLevelKey);
    defaultsSetIntegerForKey(static_cast<int32_t>(mPosition), kWordNumberKey);
}

// --- Learned marks ---

QString CJLPTList::MarksKey() const
{
    // Levels are keyed by number, files by name without the folder, so a file keeps its marks when
    // its place in the table changes.
    if (!IsFileList())
        return kLearnedKeyPrefix + QString::number(mListNumber);
    const std::optional<std::string> name = ListFileName(mListNumber - 1);
    return name ? kLearnedKeyPrefix + QString::fromStdString(*name) : QString();
}

bool CJLPTList::LearnedMark(int64_t line) const
{
    return line >= 0 && line < static_cast<int64_t>(mMarks.size())
        && mMarks[static_cast<size_t>(line)] != 0;
}

int64_t CJLPTList::LoadLearnedMarks()
{
    if (mListNumber < 1 || mLineCount < 2)
        return mPosition;
    // Stored marks may be shorter than the list; clearing first leaves the remaining lines
    // unlearned instead of marked as in the previous list.
    ClearMarks();
    const QByteArray stored = defaultsObjectForKey(MarksKey()).toByteArray();
    // Marks of a list that was longer: only as many as it has lines now.
    const auto count = static_cast<size_t>(std::min<int64_t>(stored.size(), mLineCount));
    std::copy_n(stored.constData(), count, mMarks.begin());
    // Has to be set before Move(0), which then leaves the current line if it is learned and
    // hidden.
    mHideLearned = defaultsBoolForKey(kHideLearnedKey);
    return Move(0);
}

void CJLPTList::SaveLearnedMarks()
{
    const QString key = MarksKey();
    if (mListNumber < 1 || mListNumber > ListCount() || mLineCount < 2 || key.isEmpty())
        return;
    defaultsSetObjectForKey(
        QByteArray(reinterpret_cast<const char*>(mMarks.data()), mLineCount), key);
}

int64_t CJLPTList::MarkCurrentLearned(bool learned)
{
    // The position is translated to its line first, because marks belong to lines and must hold in
    // any order.
    if (mPosition >= 0 && mPosition < mLineCount)
        mMarks[static_cast<size_t>(mOrder[static_cast<size_t>(mPosition)])] = learned ? 1 : 0;
    return Move(0);
}

int64_t CJLPTList::CountUnlearned(int64_t line, int64_t* total) const
{
    int64_t before = 0;
    int64_t all = 0;
    for (int64_t each = 0; each < mLineCount; ++each) {
        const bool unlearned = !LearnedMark(each);
        all += unlearned;
        before += unlearned && each < line;
    }
    if (total)
        *total = all;
    return line >= 0 && line < mLineCount ? before : 0;
}

int64_t CJLPTList::SetHideLearned(bool hide)
{
    mHideLearned = hide;
    defaultsSetBoolForKey(hide ? 1 : 0, kHideLearnedKey);
    return Move(0);
}

void CJLPTList::ClearMarks()
{
    std::fill(mMarks.begin(), mMarks.end(), 0);
}

namespace {

// The shared list; the slot itself is never destroyed: the list outlives the windows and the
// exit handlers that save it.
std::unique_ptr<CJLPTList>& sharedListSlot()
{
    static auto* const slot = new std::unique_ptr<CJLPTList>;
    return *slot;
}

} // namespace

CJLPTList& sharedJLPTList()
{
    std::unique_ptr<CJLPTList>& list = sharedListSlot();
    if (!list) {
        list = std::make_unique<CJLPTList>();
        list->RestorePosition();
        // No page selects a list before the player reads it: the saved one shows at once.
        list->SelectList(-1);
    }
    return *list;
}

std::unique_ptr<CJLPTList> takeSharedJLPTList()
{
    // The caller now owns the list, and destroying it saves its state. The slot is left empty, so
    // a later sharedJLPTList call would build a new list.
    return std::move(sharedListSlot());
}
