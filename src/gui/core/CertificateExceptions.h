#pragma once

// Certificate failures the user accepted, for this session only.

#include <mutex>
#include <set>
#include <utility>

#include <QList>
#include <QSslError>
#include <QString>

// Certificate failures the user accepted for a host, for this session only. Nothing is
// accepted by default; a consent covers exactly one kind of error on exactly one host and is
// never written anywhere. Downloads never consult it: they fail on any certificate error.
// Any thread.
class CertificateExceptions {
public:
    // The process-wide list of this session.
    static CertificateExceptions& session();

    // Records the user's explicit consent to go on despite the error on the host.
    void acceptAfterConsent(const QString& host, QSslError::SslError error);
    bool isAccepted(const QString& host, QSslError::SslError error) const;
    // True only when the list is not empty and every error was accepted for the host: the
    // browser may then ignore exactly those errors.
    bool acceptsAll(const QString& host, const QList<QSslError>& errors) const;
    void clear();

private:
    mutable std::mutex mMutex;
    std::set<std::pair<QString, int>> mAccepted;
};
