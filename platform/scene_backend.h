#pragma once

#include <QByteArray>
#include <QString>

// How the window's scene is drawn. Without a graphics processor, OpenGL is itself drawn by the
// processor (Mesa's llvmpipe): every frame redraws the whole window and a new user's first
// start compiles shaders for a second. Qt Quick's own software renderer redraws only what
// changed and compiles nothing, so it is chosen there; with a graphics processor the toolkit's
// choice (OpenGL) stays. QT_QUICK_BACKEND or QSG_RHI_BACKEND in the environment always win.
namespace SceneBackend {

enum class Choice { toolkit, software };

// What the choice depends on: the environment and, on X11, what the server offers.
struct Facts
{
    QString platform;
    QByteArray quickBackend; // QT_QUICK_BACKEND
    QByteArray rhiBackend; // QSG_RHI_BACKEND
    QByteArray alwaysSoftware; // LIBGL_ALWAYS_SOFTWARE
    QByteArray galliumDriver; // GALLIUM_DRIVER
    // X11 extensions: GLX (any OpenGL), DRI2 and DRI3 (direct rendering on a graphics
    // processor through Mesa), NV-GLX (NVIDIA's own driver, which has neither).
    bool glx = false;
    bool dri2 = false;
    bool dri3 = false;
    bool nvidiaGlx = false;
};

Choice decide(const Facts &facts);
// The facts of this process; needs the QGuiApplication.
Facts gather();
// Decides once and sets the toolkit's graphics API; before the first window is made.
Choice apply();

}
