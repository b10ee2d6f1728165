#pragma once

// One pattern for every service the engine asks of a higher layer (the views, the kanji data,
// the dictionary set): an abstract interface in the engine whose virtual functions do nothing
// by default, installed once per process by the layer that implements it, read through
// current(). Tests install fakes with a Service::Installed guard, which puts the previous one
// back even when an assertion fails.
//
//   // engine: the interface, its defaults answer "nothing"
//   class TextMeasure : public Service<TextMeasure> {
//   public:
//       virtual double widthOf(const QString& text, const QString& font) const { return 0; }
//   };
//   double w = TextMeasure::current()->widthOf(text, font);
//
//   // views, at start-up
//   TextMeasure::install(std::make_shared<const FontMetricsMeasure>());
//
//   // a test
//   const TextMeasure::Installed fake(std::make_shared<const FixedWidths>());
//
// Any thread may call current() and install(); current() hands out shared ownership, so a
// service installed anew meanwhile stays alive until its last caller is done with it.

#include <memory>
#include <mutex>
#include <utility>

template <typename Interface> class Service {
public:
    virtual ~Service() = default;

    // The service installed last, or the interface's own do-nothing default.
    static std::shared_ptr<const Interface> current()
    {
        Slot& slot = theSlot();
        std::lock_guard lock(slot.mutex);
        if (!slot.installed)
            slot.installed = std::make_shared<const Interface>();
        return slot.installed;
    }

    // Installs the service for the whole process; null puts the default back.
    static void install(std::shared_ptr<const Interface> service)
    {
        Slot& slot = theSlot();
        std::lock_guard lock(slot.mutex);
        slot.installed = std::move(service);
    }

    // Installs a service for its own lifetime, then puts back the one it replaced.
    class Installed {
    public:
        explicit Installed(std::shared_ptr<const Interface> service)
            : mPrevious(current())
        {
            install(std::move(service));
        }
        ~Installed() { install(std::move(mPrevious)); }
        Installed(const Installed&) = delete;
        Installed& operator=(const Installed&) = delete;

    private:
        std::shared_ptr<const Interface> mPrevious;
    };

protected:
    Service() = default;
    Service(const Service&) = default;
    Service& operator=(const Service&) = default;

private:
    struct Slot {
        std::mutex mutex;
        std::shared_ptr<const Interface> installed;
    };
    // One slot per interface, made on first use (no order of static initialisation to mind).
    static Slot& theSlot()
    {
        static Slot slot;
        return slot;
    }
};
