#pragma once

// A short digest of labelled pieces, for tests that compare a large output with the one an
// earlier build recorded.

#include <cstdint>
#include <string>
#include <string_view>

#include <QByteArrayView>
#include <QCryptographicHash>

namespace yomira::test {

// Feeds labelled pieces into one SHA-256, so that any change of bytes, order or count shows.
class Digest {
public:
    void add(std::string_view label, std::string_view bytes)
    {
        const int64_t size = static_cast<int64_t>(bytes.size());
        mHash.addData(QByteArrayView(label.data(), static_cast<qsizetype>(label.size())));
        mHash.addData(QByteArrayView(reinterpret_cast<const char*>(&size), sizeof size));
        mHash.addData(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())));
    }
    void add(std::string_view label, int64_t value)
    {
        add(label, std::string_view(reinterpret_cast<const char*>(&value), sizeof value));
    }
    std::string hex() const { return mHash.result().toHex().left(32).toStdString(); }

private:
    QCryptographicHash mHash { QCryptographicHash::Sha256 };
};

} // namespace yomira::test
