#include "app/WebGraphics.h"

#include <QCoreApplication>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QString>

#include "util/process/Defaults.h"

namespace {

constexpr char kXcbGlIntegration[] = "QT_XCB_GL_INTEGRATION";

} // namespace

WebGraphicsStart chooseWebGraphicsStart(bool useGraphicsCard, const QByteArray& xcbGlIntegration)
{
    // The user's own switch wins: "none" is what this would set; any other names a GL
    // integration. Asking for GL where the platform has none would crash the web views.
    if (!xcbGlIntegration.isEmpty())
        return { .withGl = xcbGlIntegration != "none", .turnOffXcbGl = false };
    if (useGraphicsCard)
        return {};
    return { .withGl = false, .turnOffXcbGl = true };
}

WebGraphicsStart webGraphicsStartForThisProcess()
{
    return chooseWebGraphicsStart(defaultsBoolForKey(QString::fromLatin1(kUseGraphicsCardKey)),
        qgetenv(kXcbGlIntegration));
}

void applyWebGraphicsStart(const WebGraphicsStart& start)
{
    if (start.turnOffXcbGl)
        qputenv(kXcbGlIntegration, "none");
    if (start.withGl)
        QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    else
        QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
}

void restoreWebGraphicsEnvironment(const WebGraphicsStart& start)
{
    if (start.turnOffXcbGl)
        qunsetenv(kXcbGlIntegration);
}
