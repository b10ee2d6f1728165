/*
 * Checks a process-wide service slot: a default object answers until another is installed, and a
 * scoped guard puts back what it found. The default answers 0 and each Fixed its own number, so an
 * answer tells which object is current.
 */
#include "util/process/Service.h"

#include <memory>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

namespace {

class Greeting : public Service<Greeting> {
public:
    virtual int answer() const { return 0; }
};

class Fixed : public Greeting {
public:
    explicit Fixed(int value)
        : mValue(value)
    {
    }
    int answer() const override { return mValue; }

private:
    int mValue;
};

} // namespace

TEST(Service, DefaultUntilInstalledAndGuardsPutBackWhatWasThere)
{
    EXPECT_EQ(Greeting::current()->answer(), 0);
    {
        const Greeting::Installed outer(std::make_shared<const Fixed>(1));
        EXPECT_EQ(Greeting::current()->answer(), 1);
        {
            const Greeting::Installed inner(std::make_shared<const Fixed>(2));
            EXPECT_EQ(Greeting::current()->answer(), 2);
        }
        EXPECT_EQ(Greeting::current()->answer(), 1); // the outer one, not the default
        // Installing null brings the default back even inside the guard's scope. The guard then
        // restores what it had found, which is the default as well.
        Greeting::install(nullptr);
        EXPECT_EQ(Greeting::current()->answer(), 0);
    }
    EXPECT_EQ(Greeting::current()->answer(), 0);
}

// A caller keeps the service it was handed while another thread installs a new one.
TEST(Service, ReplacedWhileInUseStaysAlive)
{
    const Greeting::Installed first(std::make_shared<const Fixed>(1));
    // This shared pointer keeps the first service alive after the threads have replaced it.
    const auto held = Greeting::current();
    std::vector<std::thread> installers;
    for (int i = 0; i < 4; ++i)
        installers.emplace_back([i] {
            for (int round = 0; round < 100; ++round) {
                Greeting::install(std::make_shared<const Fixed>(10 + i));
                // Another thread may install in between, so the answer can be any of 10 to 13.
                EXPECT_GE(Greeting::current()->answer(), 10);
            }
        });
    for (std::thread& installer : installers)
        installer.join();
    EXPECT_EQ(held->answer(), 1);
}
