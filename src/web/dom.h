#pragma once

#include <emscripten/val.h>

#include <functional>
#include <string>
#include <string_view>

// The few things the web edition does with the page's document, through
// emscripten's val: making elements, setting their attributes and listening
// to their events with C++ handlers.
namespace web {

using emscripten::val;

val document();
val byId(std::string_view id);

// A new element of TAG with the class CLS (none when empty).
val element(std::string_view tag, std::string_view cls = {});
void setAttr(val &target, std::string_view name, std::string_view value);
void setStyle(val &target, std::string_view property, std::string_view value);
// left, top, width and height in CSS pixels.
void place(val &target, int left, int top, int width, int height);
void setText(val &target, std::string_view text);
void append(val &parent, val child);

// Calls HANDLER with the event on every TYPE event at TARGET, as long as the
// page lives.
void listen(val target, std::string_view type, std::function<void(val)> handler);

// Keeps TARGET (position: absolute, WIDTH x HEIGHT CSS pixels) in the middle
// of the viewport, on whole CSS pixels, now and whenever the viewport changes:
// the desktop's centring on the screen. It never hangs over the top or left
// edge, where a page could not scroll to it.
void centre(val target, int width, int height);

// Calls TASK once, MS milliseconds from now.
void after(int ms, std::function<void()> task);

// A caption with an "&" before its access key: the text without it, and the
// key in lower case (0 when there is none).
struct Caption {
    std::string text;
    std::size_t keyAt; // index into text, or npos
    char key;
};
Caption parseCaption(std::string_view caption);

// The caption as nodes under PARENT, its access key underlined.
void appendCaption(val &parent, const Caption &caption);

} // namespace web
