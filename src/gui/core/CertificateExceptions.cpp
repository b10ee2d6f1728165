/*
 * Keeps a mutex-guarded set of pairs, a lower-cased host and an error code, for the life of the
 * process. Recording and lookup must fold the host alike: a consent for "Example.org" also answers
 * for "example.org".
 */
#include "gui/core/CertificateExceptions.h"

CertificateExceptions& CertificateExceptions::session()
{
    static CertificateExceptions exceptions;
    return exceptions;
}

void CertificateExceptions::acceptAfterConsent(const QString& host, QSslError::SslError error)
{
    if (host.isEmpty() || error == QSslError::NoError)
        return;
    std::lock_guard lock(mMutex);
    mAccepted.emplace(host.toLower(), static_cast<int>(error));
}

bool CertificateExceptions::isAccepted(const QString& host, QSslError::SslError error) const
{
    std::lock_guard lock(mMutex);
    return mAccepted.count({ host.toLower(), static_cast<int>(error) }) != 0;
}

// The mutex is taken anew in isAccepted() for each error; holding it here too would deadlock, as
// std::mutex is not recursive.
bool CertificateExceptions::acceptsAll(const QString& host, const QList<QSslError>& errors) const
{
    if (errors.isEmpty())
        return false;
    for (const QSslError& error : errors) {
        if (!isAccepted(host, error.error()))
            return false;
    }
    return true;
}

void CertificateExceptions::clear()
{
    std::lock_guard lock(mMutex);
    mAccepted.clear();
}
