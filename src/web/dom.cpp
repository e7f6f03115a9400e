/*
 * Wraps the document calls the page needs and lets C++ functions answer browser events. listen
 * stores a handler in one growing table and gives the browser a JavaScript function bound to its
 * index, through which the event comes back to dispatch. Entries are not removed, so an index
 * keeps its meaning and whatever a handler refers to must live as long as events can arrive.
 * Timeouts take another path: after hands a task to runTask, which frees it once it has run.
 */
#include "dom.h"

#include <emscripten/bind.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cctype>
#include <memory>
#include <vector>

namespace web {

namespace {

std::vector<std::function<void(val)>> &handlers() {
    static std::vector<std::function<void(val)>> all;
    return all;
}

// Every listener of the page calls this with its handler's index.
void dispatch(int index, val event) {
    handlers().at(static_cast<std::size_t>(index))(event);
}

void runTask(void *data) {
    // Takes back ownership of the task that after() released as a raw pointer.
    std::unique_ptr<std::function<void()>> task(static_cast<std::function<void()> *>(data));
    (*task)();
}

} // namespace

// The exported name must match the one listen looks up on the module.
EMSCRIPTEN_BINDINGS(quorvane_dom) {
    emscripten::function("quorvaneDispatch", &dispatch);
}

val document() {
    return val::global("document");
}

val byId(std::string_view id) {
    return document().call<val>("getElementById", std::string(id));
}

val element(std::string_view tag, std::string_view cls) {
    val made = document().call<val>("createElement", std::string(tag));
    if (!cls.empty())
        made.set("className", std::string(cls));
    return made;
}

void setAttr(val &target, std::string_view name, std::string_view value) {
    target.call<void>("setAttribute", std::string(name), std::string(value));
}

void setStyle(val &target, std::string_view property, std::string_view value) {
    // Through the style object, which a policy without inline styles allows.
    target["style"].call<void>("setProperty", std::string(property), std::string(value));
}

void place(val &target, int left, int top, int width, int height) {
    setStyle(target, "left", std::to_string(left) + "px");
    setStyle(target, "top", std::to_string(top) + "px");
    setStyle(target, "width", std::to_string(width) + "px");
    setStyle(target, "height", std::to_string(height) + "px");
}

void setText(val &target, std::string_view text) {
    // Setting textContent replaces all the children of TARGET, and markup in TEXT shows as plain
    // characters.
    target.set("textContent", std::string(text));
}

void append(val &parent, val child) {
    parent.call<void>("appendChild", child);
}

void listen(val target, std::string_view type, std::function<void(val)> handler) {
    handlers().push_back(std::move(handler));
    const int index = static_cast<int>(handlers().size() - 1);
    // bind fixes the first argument, so the browser's call with an event arrives as
    // dispatch(index, event).
    val callback = val::module_property("quorvaneDispatch").call<val>("bind", val::null(), index);
    target.call<void>("addEventListener", std::string(type), callback);
}

// Integer division keeps whole pixels: width 600 in a viewport of 1001 gives left 200, and in one
// of 500 gives 0 instead of -50. The size is captured here, so a later change of TARGET's size is
// not followed.
void centre(val target, int width, int height) {
    auto place = [target, width, height]() mutable {
        val window = val::global("window");
        const int left = std::max(0, (window["innerWidth"].as<int>() - width) / 2);
        const int top = std::max(0, (window["innerHeight"].as<int>() - height) / 2);
        setStyle(target, "left", std::to_string(left) + "px");
        setStyle(target, "top", std::to_string(top) + "px");
    };
    place();
    listen(val::global("window"), "resize", [place](val) mutable { place(); });
}

void after(int ms, std::function<void()> task) {
    emscripten_set_timeout(&runTask, ms, new std::function<void()>(std::move(task)));
}

// The marker is dropped and the letter after it stays in the text: "Save &As" gives "Save As",
// keyAt 5, key 'a'. An "&" at the very end marks nothing and is kept as text.
Caption parseCaption(std::string_view caption) {
    Caption parsed{{}, std::string::npos, 0};
    for (std::size_t n = 0; n < caption.size(); ++n) {
        if (caption[n] == '&' && n + 1 < caption.size()) {
            parsed.keyAt = parsed.text.size();
            parsed.key =
                static_cast<char>(std::tolower(static_cast<unsigned char>(caption[n + 1])));
            continue;
        }
        parsed.text += caption[n];
    }
    return parsed;
}

// With keyAt 0, as in "&Yes", the first text node is empty, "Y" is underlined and "es" follows.
void appendCaption(val &parent, const Caption &caption) {
    if (caption.keyAt == std::string::npos) {
        append(parent, document().call<val>("createTextNode", caption.text));
        return;
    }
    append(parent, document().call<val>("createTextNode", caption.text.substr(0, caption.keyAt)));
    val key = element("u");
    setText(key, caption.text.substr(caption.keyAt, 1));
    append(parent, key);
    append(parent, document().call<val>("createTextNode", caption.text.substr(caption.keyAt + 1)));
}

} // namespace web
