// The guide's web edition: the splash for two seconds from its creation, then
// the main window, both built into the page's #guide element.
#include "art/splash_pixels.h"
#include "controls/main_layout.h"
#include "dom.h"
#include "guide_window.h"
#include "picture.h"

#include <memory>

using web::val;

namespace {

std::unique_ptr<GuideWindow> g_window;

void showSplash(val root) {
    // FrmIntro: 188 x 237, its picture two rows taller, cut off at the bottom.
    // It takes no input: nothing listens to it, and the browser's own menu
    // does not open over it.
    val splash = web::element("div", "splash");
    splash.set("id", "FrmIntro");
    web::setAttr(splash, "role", "img");
    web::setAttr(splash, "aria-label", "Quorvane");
    web::setStyle(splash, "width",
                  std::to_string(controls::toPixels(controls::kSplashWidth)) + "px");
    web::setStyle(splash, "height",
                  std::to_string(controls::toPixels(controls::kSplashHeight)) + "px");
    val picture = web::pictureCanvas(art::detail::kEmbeddedSplash);
    picture.set("id", "Image1");
    web::append(splash, picture);
    web::listen(splash, "contextmenu", [](val event) { event.call<void>("preventDefault"); });
    web::listen(splash, "mousedown", [](val event) { event.call<void>("preventDefault"); });
    web::append(root, splash);
    web::centre(splash, controls::toPixels(controls::kSplashWidth),
                controls::toPixels(controls::kSplashHeight));

    // Timewait: the splash goes, then the main window is made and shown.
    web::after(controls::kSplashIntervalMs, [root, splash]() mutable {
        splash.call<void>("remove");
        g_window = std::make_unique<GuideWindow>(root);
    });
}

void registerWorker() {
    // The service worker keeps every file for a visit with no server. A page
    // served where workers are not allowed (not from http: on localhost or
    // https:) runs without it.
    val workers = val::global("navigator")["serviceWorker"];
    if (workers.isUndefined())
        return;
    workers.call<val>("register", std::string("sw.js"));
}

} // namespace

int main() {
    showSplash(web::byId("guide"));
    registerWorker();
    return 0;
}
