#pragma once

// The file a dictionary is installed from when the chosen or downloaded one is packed or needs
// converting first: made in a new temporary folder of its own, never beside the user's file,
// where it could replace a file of the user's or be left behind. The folder goes with the
// object, unless handed over to the dictionary service, which removes it once it is done with
// the file.
//
//   std::optional<UnpackedCopy> edict = UnpackedCopy::of("/dl/edict.gz");   // or edict.bz2
//   // edict->path(): "/tmp/yomira-unpack-Ab12Cd/edict"; /dl holds only edict.gz
//   center.installDict(edict->path(), "edict", nullptr, edict->handOver());

#include <functional>
#include <memory>
#include <optional>

#include <QString>

class QTemporaryDir;

class UnpackedCopy {
public:
    // A ".gz", ".bz2" or ".xz" (its stream, see unpackStream, at most unpackingRoom) or ".zip"
    // (its first dictionary file by name, else its first entry) unpacked under the archive's
    // name without that extension ("edict.bz2" gives "edict"), or under the name stored inside
    // when only that names a dictionary ("pack.zip" holding "edict-zipped" gives
    // "edict-zipped"); any other path as it is, with no folder. Nothing after an alert: "Fail
    // to Unzip gz file..", "Fail to Unzip zip file..", or the refusal that says why a ".bz2" or
    // ".xz" (or a ".gz" too large) did not unpack.
    static std::optional<UnpackedCopy> of(const QString& path);
    // A file named `name` that `write` makes at the path it is given; nothing when the folder
    // cannot be made or `write` fails.
    static std::optional<UnpackedCopy> made(
        const QString& name, const std::function<bool(const QString& target)>& write);

    UnpackedCopy(UnpackedCopy&&) noexcept;
    UnpackedCopy& operator=(UnpackedCopy&&) noexcept;
    ~UnpackedCopy();

    const QString& path() const { return mPath; }
    // The folder's path (empty when the file was taken as it is); from now on its removal is the
    // receiver's.
    QString handOver();

private:
    UnpackedCopy(std::unique_ptr<QTemporaryDir> folder, QString path);

    std::unique_ptr<QTemporaryDir> mFolder;
    QString mPath;
};
