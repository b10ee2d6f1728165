#pragma once

// Whether the process starts with a GL context for the web pages. A dictionary's pages are
// text: without the graphics card the web engine composites them in software, and the start
// neither makes a GL context nor loads a GL driver (under a software X server that driver
// is LLVM, about 50 MB resident and a quarter of the start's CPU).

#include <QByteArray>

// The preference: a boolean, off when absent. Read before the application object exists, so
// a change takes effect at the next start.
inline constexpr char kUseGraphicsCardKey[] = "web:useGraphicsCard";

struct WebGraphicsStart {
    // With GL: contexts shared with the web views. Without: the web views' Qt Quick layer
    // draws in software (with no GL it could not make its GL surface and the view crashed).
    bool withGl = true;
    bool turnOffXcbGl = false; // start the X11 platform without its GL integration
};

// The choice for the preference and the user's QT_XCB_GL_INTEGRATION (empty when unset). A
// value the user set wins over the preference. The switch is X11's; a native Wayland platform
// keeps its GL whatever the choice.
WebGraphicsStart chooseWebGraphicsStart(bool useGraphicsCard, const QByteArray& xcbGlIntegration);

// The choice for this process: the stored preference and the environment.
WebGraphicsStart webGraphicsStartForThisProcess();

// Sets the switch and the way the web views draw. Call before the application object is
// made.
void applyWebGraphicsStart(const WebGraphicsStart& start);

// Once the application object exists (the platform has read the switch): takes the switch
// back, so that programs started from here see the user's environment.
void restoreWebGraphicsEnvironment(const WebGraphicsStart& start);
