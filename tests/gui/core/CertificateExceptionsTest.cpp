/*
 * Checks a store of accepted certificate errors, keyed by host and kind of error. One object is
 * carried through the whole test, from nothing accepted, through a single accepted pair, to empty
 * again after clear(), so the steps depend on their order.
 */
#include "gui/core/CertificateExceptions.h"

#include <gtest/gtest.h>

#include "gui/core/GuiTestSupport.h"

TEST(CertificateExceptions, CertificateErrorsAreRejectedUnlessTheUserAcceptedThatErrorOnThatHost)
{
    CertificateExceptions exceptions;
    const QSslError expired(QSslError::CertificateExpired);
    const QSslError mismatch(QSslError::HostNameMismatch);
    EXPECT_FALSE(exceptions.acceptsAll(QStringLiteral("a.example"), { expired }));

    // Accepted under "A.example" but asked for as "a.example": host names have to match whatever
    // their case.
    exceptions.acceptAfterConsent(QStringLiteral("A.example"), QSslError::CertificateExpired);
    EXPECT_TRUE(exceptions.acceptsAll(QStringLiteral("a.example"), { expired }));
    // Only that error, only on that host.
    EXPECT_FALSE(exceptions.acceptsAll(QStringLiteral("a.example"), { expired, mismatch }));
    EXPECT_FALSE(exceptions.acceptsAll(QStringLiteral("b.example"), { expired }));
    // With no errors listed the answer is still false, although this host has an accepted error.
    EXPECT_FALSE(exceptions.acceptsAll(QStringLiteral("a.example"), {}));

    exceptions.clear();
    EXPECT_FALSE(exceptions.isAccepted(QStringLiteral("a.example"), QSslError::CertificateExpired));
    // The session-wide object is a separate one: what the local object accepted must not show up
    // there.
    EXPECT_FALSE(CertificateExceptions::session().isAccepted(
        QStringLiteral("a.example"), QSslError::CertificateExpired));
}
