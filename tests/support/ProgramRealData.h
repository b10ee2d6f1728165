#pragma once

// For tests that run the program on real data: a small edict (the header, the first lines and
// every 日本 entry of Debian's edict), and a look-up asked of the running program over D-Bus.

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QVariantMap>

namespace yomira::test {

inline constexpr char kDebianEdict[] = "/usr/share/edict/edict";

// Writes the slice to the target and returns the first gloss of the 日本 line marked (P), the
// way grep shows it: "日本 [にほん] /(n) Japan/(P)/" gives "Japan".
inline std::optional<std::string> writeEdictSlice(const std::filesystem::path& target)
{
    const std::string nihonEuc = "\xc6\xfc\xcb\xdc "; // "日本 " in EUC-JP
    std::ifstream source(kDebianEdict, std::ios::binary);
    std::ofstream slice(target, std::ios::binary);
    std::optional<std::string> gloss;
    std::string line;
    for (int number = 0; std::getline(source, line); ++number) {
        const bool nihon = line.rfind(nihonEuc, 0) == 0;
        if (number < 2000 || nihon)
            slice << line << '\n';
        if (nihon && line.find("/(P)/") != std::string::npos) {
            std::string rest = line.substr(line.find(" /") + 2);
            while (!rest.empty() && rest[0] == '(')
                rest = rest.substr(rest.find(") ") + 2);
            gloss = rest.substr(0, rest.find('/'));
        }
    }
    return gloss;
}

// The reply of the program's searchInYomira for the word; empty when there is none (yet).
inline QVariantMap lookUpInProgram(QDBusConnection& bus, const QString& word)
{
    QDBusMessage call = QDBusMessage::createMethodCall(QStringLiteral("com.yomirax.Yomira"),
        QStringLiteral("/Yomira"), QStringLiteral("com.yomirax.Yomira"),
        QStringLiteral("searchInYomira"));
    call.setArguments(
        { QStringLiteral("test"), QVariantMap { { QStringLiteral("NSStringPboardType"), word } } });
    const QDBusMessage reply = bus.call(call, QDBus::Block, 30000);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return {};
    return qdbus_cast<QVariantMap>(reply.arguments().constFirst().value<QDBusArgument>());
}

} // namespace yomira::test
