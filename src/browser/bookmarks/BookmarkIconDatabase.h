#pragma once

// The program's table of site icons: address -> 16 x 16 picture, filled from the icons the
// browser windows receive for their pages and from favicon files fetched by their own address.
// Kept in "Icons.sav" in the data folder (a small binary file of our own: a magic, a version
// and the pictures as PNG), read on a worker at launch and merged on the main thread, where
// icons registered meanwhile win. Lookups and registrations on the main thread only.
//
//   BookmarkIconDatabase& icons = BookmarkIconDatabase::sharedInstance();
//   icons.registerIcon(page->icon().pixmap(16).toImage(), page->url().toString());
//   bookmarkButton->setIcon(icons.iconOrDefaultIconForURLString(bookmark->urlString()));

#include <optional>

#include <QHash>
#include <QIcon>
#include <QImage>
#include <QObject>
#include <QString>

class QNetworkAccessManager;

class BookmarkIconDatabase : public QObject {
    Q_OBJECT

public:
    static inline const QString kFileName = QStringLiteral("Icons.sav");
    static constexpr int kIconSize = 16;

    using IconTable = QHash<QString, QImage>;

    static BookmarkIconDatabase& sharedInstance();
    // The file in the data folder.
    static QString iconsPath();

    explicit BookmarkIconDatabase(QObject* parent = nullptr);
    ~BookmarkIconDatabase() override;

    // The default page icon at 16 x 16.
    QIcon defaultIcon() const;
    // The picture stored under exactly this address, or a null icon.
    QIcon iconForFaviconURLString(const QString& urlString) const;
    // The page's icon, else the default icon; never null.
    QIcon iconOrDefaultIconForURLString(const QString& urlString) const;
    const IconTable& allFavicons() const { return mFavicons; }

    // Stores the picture at 16 x 16 under the address and announces it; a null or zero-sized
    // picture, or no address, changes nothing.
    void registerIcon(const QImage& image, const QString& urlString);
    // Fetches a favicon file and stores its picture under its own address; a failure or a
    // file that is no picture stores nothing.
    void loadFaviconURLString(const QString& faviconURLString);

    // The table of a file; nothing for a missing, damaged or foreign file. Safe on any thread.
    static std::optional<IconTable> readIconFile(const QString& path);
    // Adds a loaded table; entries already here (registered during this run) are kept.
    void mergeLoadedIcons(const IconTable& loaded);
    // Reads the file on a worker and merges it here when done; loadFinished tells either way.
    void loadFromFileInBackground(const QString& path);
    // Writes the table atomically.
    bool saveToFile(const QString& path, QString* error = nullptr) const;

signals:
    void faviconAdded(const QString& urlString);
    void loadFinished(bool loaded);

private:
    void store(const QImage& image, const QString& urlString);

    IconTable mFavicons;
    QNetworkAccessManager* mNetwork = nullptr; // child, made on the first fetch
};
