#pragma once

// The command line of an XDG desktop entry for opening one address, as an argument list: the
// Exec key of its [Desktop Entry] group split at blanks (double quotes group, backslash
// escapes inside them), %u %U %f %F outside quotes standing for the address, %i %c %k
// dropped, %% a percent sign. The address is only ever one argument of its own (or part of
// one), never text for a shell; with no field code it is added at the end.
//
//   Exec=firefox %u          -> { "firefox", "https://a.jp/" }
//   Exec="/opt/My Web/web"   -> { "/opt/My Web/web", "https://a.jp/" }

#include <optional>

#include <QString>
#include <QStringList>
#include <QUrl>

// Nothing for an unreadable file or one without an Exec key.
std::optional<QStringList> desktopEntryCommand(const QString& desktopFile, const QUrl& address);

// The arguments of an Exec value for the address; nothing when it names no program.
std::optional<QStringList> execArguments(const QString& exec, const QUrl& address);
