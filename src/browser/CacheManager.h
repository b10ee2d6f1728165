#pragma once

// The browser's cache settings. CacheManager carries the stored capacities into the web
// profile, at start and whenever the cache window stores a new one; CacheController is that
// window: the capacities, how full the cache is (refreshed every 5 s while the window is
// open) and the button that empties it. The profile has a disk cache only: the memory
// capacity is kept and shown but has no effect. Main thread only.
//
//   CacheManager::startCacheManager();            // at launch
//   CacheController::sharedController().show();   // Show Cache
//   delegate.setCacheRemover([] { CacheController::removeAllCache(); });

#include <cstdint>
#include <memory>

#include <QString>
#include <QWidget>

class QComboBox;
class QLabel;
class QProgressBar;
class QTimer;

inline constexpr char kCacheMemoryCapacityKey[] = "cacheMemoryCapacity";
inline constexpr char kCacheDiskCapacityKey[] = "cacheDiskCapacity";

class CacheManager {
public:
    // Applies the stored capacities once, when the web profile is made (at once when it
    // exists); later calls do nothing.
    static void startCacheManager();
    // The stored disk capacity into the profile (an unset one, 0, leaves the profile's own).
    static void applyStoredCapacities();
    // A capacity the window stored: applied at once, 0 too.
    static void diskCapacityChanged(uint32_t bytes);
    // For tests, which share one process: the window gone and the start not yet made, as
    // when the program starts.
    static void forgetProcessState();
};

// How full one part of the cache is: usage ÷ capacity (0 without a capacity), with usage
// kept at most the capacity.
struct CacheUsage {
    double fraction = 0;
    QString percentText; // "42%"
    QString usageText; // "(1.00 MB / 50.00 MB)"
};
CacheUsage cacheUsage(uint64_t usage, uint64_t capacity);

// The bytes of the files below the folder.
uint64_t folderSize(const QString& folder);

class CacheController : public QWidget {
    Q_OBJECT

public:
    // The window, made on first use and kept to the end of the process.
    static CacheController& sharedController();
    // Empties the profile's cache; the window, when made, shows the new usage at once.
    static void removeAllCache();

    uint32_t memoryCapacity() const { return mMemoryCapacity; }
    uint32_t diskCapacity() const { return mDiskCapacity; }
    // Store the value, refresh the usage and (disk) apply it through the manager.
    void setMemoryCapacity(uint32_t bytes);
    void setDiskCapacity(uint32_t bytes);
    // Reads the usage again.
    void updateCache();
    // What the window shows of the disk part.
    QString diskUsagePercent() const;
    QString diskUsageString() const;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void moveEvent(QMoveEvent* event) override;

private:
    CacheController();
    void updateAdvancedSettings(bool shown);

    struct Part {
        QComboBox* capacity = nullptr;
        QProgressBar* bar = nullptr;
        QLabel* percent = nullptr;
        QLabel* usage = nullptr;
    };
    void showPart(Part& part, uint64_t usage, uint64_t capacity);
    void fillCapacities(QComboBox* box, uint32_t current, const uint32_t* choices, size_t count);

    uint32_t mMemoryCapacity = 0;
    uint32_t mDiskCapacity = 0;
    Part mMemory;
    Part mDisk;
    QWidget* mAdvanced = nullptr;
    QTimer* mTimer = nullptr;
};
