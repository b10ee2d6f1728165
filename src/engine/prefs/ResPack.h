#pragma once

// A dictionary's resource pack ("res.pck" beside its "res" folder): members read by name. The
// study tools read the pack format and install their reader at start-up; until then (and in
// the engine alone) no member can be read.
//
//   ResPack pack("/data/Dicts/sounds/res.pck");
//   if (std::unique_ptr<ResPackBuffer> member = pack.ReadFile("a.mp3")) play(member->bytes);

#include <memory>

#include <QByteArray>
#include <QString>

#include "util/process/Service.h"

// The bytes of one member.
struct ResPackBuffer {
    QByteArray bytes;
    qsizetype length() const { return bytes.size(); }
};

// The reader of the pack format; the default reads nothing.
class ResPackReader : public Service<ResPackReader> {
public:
    // The member's bytes, or null when the pack or the member cannot be read.
    virtual std::unique_ptr<ResPackBuffer> readMember(
        const QString& packPath, const QByteArray& memberName) const
    {
        Q_UNUSED(packPath);
        Q_UNUSED(memberName);
        return nullptr;
    }
};

class ResPack {
public:
    explicit ResPack(QString path)
        : mPath(std::move(path))
    {
    }
    // The member named by the UTF-8 bytes; null when it cannot be read.
    std::unique_ptr<ResPackBuffer> ReadFile(const QByteArray& name) const
    {
        return ResPackReader::current()->readMember(mPath, name);
    }

private:
    QString mPath;
};
