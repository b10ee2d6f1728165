/*
 * Keeps the cache capacities in the defaults, passes the disk capacity to the web profile and
 * shows both in a small window. At start a step is queued that applies the stored disk capacity
 * once the profile exists. In the window, a choice in a combo box updates the member, the display
 * and the defaults, and for the disk also the profile. Usage is measured by walking the profile's
 * cache folder, repeated by a timer that runs while the window is shown. The window pointer and
 * the started flag are process-wide state that tests can reset.
 */
#include "browser/CacheManager.h"

#include <algorithm>
#include <utility>

#include <QCheckBox>
#include <QComboBox>
#include <QDirIterator>
#include <QFileInfo>
#include <QFormLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <QWebEngineProfile>

#include "browser/BrowserProfile.h"
#include "gui/core/CloseKeys.h"
#include "gui/core/Downloads.h"
#include "util/process/Defaults.h"
#include "util/text/YomiraText.h"

namespace {

constexpr uint32_t kMegabyte = 1024 * 1024;
constexpr uint32_t kMemoryChoices[] = { 1 * kMegabyte, 4 * kMegabyte, 8 * kMegabyte,
    16 * kMegabyte, 32 * kMegabyte, 64 * kMegabyte };
constexpr uint32_t kDiskChoices[] = { 10 * kMegabyte, 20 * kMegabyte, 50 * kMegabyte,
    100 * kMegabyte, 250 * kMegabyte, 500 * kMegabyte, 1024 * kMegabyte };
constexpr int kRefreshMilliseconds = 5000;
const QString kAdvancedKey = QStringLiteral("cacheShowAdvancedSettings");
const QString kFrameKey = QStringLiteral("CacheFrame");

uint32_t storedCapacity(const char* key)
{
    // The clamp comes before the cast so that odd stored values don't wrap around: -5 becomes 0,
    // which counts as unset for the disk capacity, and anything above 4294967295 becomes that
    // maximum.
    return static_cast<uint32_t>(
        std::clamp<int64_t>(defaultsIntegerForKey(QString::fromLatin1(key)), 0, UINT32_MAX));
}

void storeCapacity(uint32_t bytes, const char* key)
{
    // A 64-bit signed value holds the whole unsigned 32-bit range, so large capacities don't turn
    // negative in the defaults.
    defaultsSetObjectForKey(QVariant::fromValue<qint64>(bytes), QString::fromLatin1(key));
}

CacheController*& theController()
{
    // Handing out a reference to the pointer lets callers both create the window and clear the
    // pointer, while reading it never creates anything.
    static CacheController* controller = nullptr;
    return controller;
}

bool& managerStarted()
{
    static bool started = false;
    return started;
}

} // namespace

void CacheManager::startCacheManager()
{
    // The exchange sets the flag and yields its old value, so a second call returns before it can
    // queue another step.
    if (std::exchange(managerStarted(), true))
        return;
    // Not at launch itself: reaching the profile would start the web engine.
    whenBrowserProfileIsMade([](QWebEngineProfile&) { applyStoredCapacities(); });
}

void CacheManager::forgetProcessState()
{
    // The pointer is cleared before the window is destroyed, so nothing running during the
    // destruction can find it through theController().
    delete std::exchange(theController(), nullptr);
    managerStarted() = false;
}

void CacheManager::applyStoredCapacities()
{
    if (const uint32_t disk = storedCapacity(kCacheDiskCapacityKey))
        diskCapacityChanged(disk);
}

void CacheManager::diskCapacityChanged(uint32_t bytes)
{
    QWebEngineProfile& profile = browserProfile();
    // The profile takes a signed int, so larger capacities are capped: 3000000000 becomes
    // 2147483647. The same cap is used in the comparison, otherwise such a capacity would look
    // changed at every call.
    if (profile.httpCacheMaximumSize() != static_cast<int>(std::min<uint32_t>(bytes, INT32_MAX)))
        profile.setHttpCacheMaximumSize(static_cast<int>(std::min<uint32_t>(bytes, INT32_MAX)));
}

CacheUsage cacheUsage(uint64_t usage, uint64_t capacity)
{
    // The folder can hold more than the capacity, for example after a smaller one was chosen. With
    // 30 MB used of 20 MB, the display says 100% and 20 MB of 20 MB.
    usage = std::min(usage, capacity);
    CacheUsage result;
    // Without a capacity nothing can be full: 0 %.
    result.fraction = capacity ? double(usage) / double(capacity) : 0;
    // The cast cuts off the decimals, so 199 of 200 bytes, 99.5 percent, shows as 99%.
    result.percentText = QStringLiteral("%1%").arg(static_cast<int>(100.0 * result.fraction));
    result.usageText = QStringLiteral("(%1 / %2)").arg(
        byteSizeString(static_cast<int64_t>(usage)), byteSizeString(static_cast<int64_t>(capacity)));
    return result;
}

uint64_t folderSize(const QString& folder)
{
    if (folder.isEmpty())
        return 0;
    uint64_t bytes = 0;
    // Hidden files count too, while symbolic links are left out so that files stored elsewhere
    // don't add to the size.
    QDirIterator files(folder, QDir::Files | QDir::Hidden | QDir::NoSymLinks, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        files.next();
        bytes += static_cast<uint64_t>(files.fileInfo().size());
    }
    return bytes;
}

CacheController& CacheController::sharedController()
{
    if (!theController())
        theController() = new CacheController; // kept to the end of the process
    return *theController();
}

void CacheController::removeAllCache()
{
    browserProfile().clearHttpCache();
    // Asking theController() instead of sharedController() avoids building a window merely to
    // refresh it.
    if (theController())
        theController()->updateCache();
}

CacheController::CacheController()
    : QWidget(nullptr, Qt::Window)
{
    setWindowTitle(yomiraText(QT_TRANSLATE_NOOP("Yomira", "Cache")));
    setObjectName(QStringLiteral("Cache"));
    closeOnKeys(*this);
    // Builds the same three rows of widgets for either part and stores their pointers in it, which
    // showPart() and fillCapacities() then rely on. It therefore has to run before both.
    auto makePart = [this](Part& part, const QString& title, QFormLayout* form) {
        part.capacity = new QComboBox(this);
        part.bar = new QProgressBar(this);
        // A thousand steps let the bar move in tenths of a percent, finer than the whole
        // percentages in the label.
        part.bar->setRange(0, 1000);
        part.bar->setTextVisible(false);
        part.percent = new QLabel(this);
        part.usage = new QLabel(this);
        auto* row = new QHBoxLayout;
        row->addWidget(part.bar, 1);
        row->addWidget(part.percent);
        row->addWidget(part.usage);
        form->addRow(title, part.capacity);
        form->addRow(yomiraText(QT_TRANSLATE_NOOP("Yomira", "Usage:")), row);
    };

    auto* layout = new QVBoxLayout(this);
    auto* disk = new QFormLayout;
    makePart(mDisk, yomiraText(QT_TRANSLATE_NOOP("Yomira", "Disk capacity:")), disk);
    layout->addLayout(disk);

    auto* advancedBox = new QCheckBox(yomiraText(QT_TRANSLATE_NOOP("Yomira", "Show advanced settings")), this);
    layout->addWidget(advancedBox);
    mAdvanced = new QWidget(this);
    auto* memory = new QFormLayout(mAdvanced);
    memory->setContentsMargins(0, 0, 0, 0);
    makePart(mMemory, yomiraText(QT_TRANSLATE_NOOP("Yomira", "Memory capacity:")), memory);
    memory->addRow(new QLabel(yomiraText(QT_TRANSLATE_NOOP("Yomira",
        "The web pages keep no separate memory cache: this capacity has no effect.")), mAdvanced));
    layout->addWidget(mAdvanced);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    auto* remove = new QPushButton(yomiraText(QT_TRANSLATE_NOOP("Yomira", "Remove All")), this);
    buttons->addWidget(remove);
    layout->addLayout(buttons);

    const uint32_t storedMemory = storedCapacity(kCacheMemoryCapacityKey);
    const uint32_t storedDisk = storedCapacity(kCacheDiskCapacityKey);
    const int profileDisk = browserProfile().httpCacheMaximumSize();
    mMemoryCapacity = storedMemory;
    // A stored disk capacity wins over the profile's own size. With 0 stored, the profile's value
    // is taken, and the max() keeps a negative one from becoming a huge unsigned number.
    mDiskCapacity = storedDisk ? storedDisk : static_cast<uint32_t>(std::max(profileDisk, 0));
    fillCapacities(mMemory.capacity, mMemoryCapacity, kMemoryChoices, std::size(kMemoryChoices));
    fillCapacities(mDisk.capacity, mDiskCapacity, kDiskChoices, std::size(kDiskChoices));
    // From here on the defaults hold what the window shows, even if the user changes nothing.
    storeCapacity(mMemoryCapacity, kCacheMemoryCapacityKey);
    storeCapacity(mDiskCapacity, kCacheDiskCapacityKey);

    // The activated signal comes from a choice by the user, not from setCurrentIndex(), so filling
    // the boxes or selecting an entry in code doesn't store a capacity again.
    connect(mMemory.capacity, &QComboBox::activated, this,
        [this](int index) { setMemoryCapacity(mMemory.capacity->itemData(index).toUInt()); });
    connect(mDisk.capacity, &QComboBox::activated, this,
        [this](int index) { setDiskCapacity(mDisk.capacity->itemData(index).toUInt()); });
    connect(remove, &QPushButton::clicked, this, [] { removeAllCache(); });
    // The box is set before its toggled signal is connected, so restoring the state doesn't write
    // it back. That is why updateAdvancedSettings() is called by hand next.
    advancedBox->setChecked(defaultsBoolForKey(kAdvancedKey));
    updateAdvancedSettings(advancedBox->isChecked());
    connect(advancedBox, &QCheckBox::toggled, this, [this](bool shown) {
        defaultsSetBoolForKey(shown, kAdvancedKey);
        updateAdvancedSettings(shown);
    });

    // The timer is only prepared here; showEvent() starts it and hideEvent() stops it.
    mTimer = new QTimer(this);
    mTimer->setInterval(kRefreshMilliseconds);
    connect(mTimer, &QTimer::timeout, this, &CacheController::updateCache);
    const QPoint saved = defaultsObjectForKey(kFrameKey).toPoint();
    // A null point, 0 in both coordinates, is also what an unset key converts to, so the window is
    // then left where the system puts it.
    if (!saved.isNull())
        move(saved);
    updateCache();
}

void CacheController::fillCapacities(QComboBox* box, uint32_t current, const uint32_t* choices, size_t count)
{
    bool listed = false;
    for (size_t i = 0; i < count; ++i) {
        box->addItem(byteSizeString(choices[i]), QVariant::fromValue(choices[i]));
        listed = listed || choices[i] == current;
    }
    // A capacity the list lacks (the profile's own, or 0) is offered as it is.
    if (!listed)
        box->insertItem(0, byteSizeString(current), QVariant::fromValue(current));
    // The entry is found by its value because an inserted one shifts the rest. In the disk list 50
    // MB has index 2; an unlisted 30 MB is put first and has index 0.
    box->setCurrentIndex(box->findData(QVariant::fromValue(current)));
}

void CacheController::updateAdvancedSettings(bool shown)
{
    mAdvanced->setVisible(shown);
    // Hiding the advanced part leaves its space behind, so the window is fitted to what remains.
    adjustSize();
}

void CacheController::setMemoryCapacity(uint32_t bytes)
{
    mMemoryCapacity = bytes;
    updateCache();
    storeCapacity(bytes, kCacheMemoryCapacityKey);
}

void CacheController::setDiskCapacity(uint32_t bytes)
{
    // The member has to change first, as updateCache() computes the percentage from it.
    mDiskCapacity = bytes;
    // The capacity can also be set from code, in which case the box has not moved by itself.
    if (const int index = mDisk.capacity->findData(QVariant::fromValue(bytes)); index >= 0)
        mDisk.capacity->setCurrentIndex(index);
    updateCache();
    storeCapacity(bytes, kCacheDiskCapacityKey);
    CacheManager::diskCapacityChanged(bytes);
}

void CacheController::showPart(Part& part, uint64_t usage, uint64_t capacity)
{
    const CacheUsage shown = cacheUsage(usage, capacity);
    // The fraction is at most 1, so the value stays inside the bar's range: 0.25 gives 250 of
    // 1000.
    part.bar->setValue(static_cast<int>(shown.fraction * part.bar->maximum()));
    part.percent->setText(shown.percentText);
    part.usage->setText(shown.usageText);
}

void CacheController::updateCache()
{
    // There is no memory cache to measure, so its usage is always given as 0.
    showPart(mMemory, 0, mMemoryCapacity);
    showPart(mDisk, folderSize(browserProfile().cachePath()), mDiskCapacity);
}

QString CacheController::diskUsagePercent() const
{
    return mDisk.percent->text();
}

QString CacheController::diskUsageString() const
{
    return mDisk.usage->text();
}

void CacheController::showEvent(QShowEvent* event)
{
    updateCache();
    // Each refresh walks the whole cache folder, which is worth doing only while someone can see
    // the result.
    mTimer->start();
    QWidget::showEvent(event);
}

void CacheController::hideEvent(QHideEvent* event)
{
    mTimer->stop();
    QWidget::hideEvent(event);
}

void CacheController::moveEvent(QMoveEvent* event)
{
    // Moves before the window is visible, such as the constructor restoring the saved position,
    // are not stored.
    if (isVisible())
        defaultsSetObjectForKey(pos(), kFrameKey);
    QWidget::moveEvent(event);
}
