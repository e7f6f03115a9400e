// probe COMMAND: what a Windows client sees of the guide, one JSON object a line.
//
//   probe windows   every top-level window of other processes: class, title,
//                   styles, window and client rectangles (screen coordinates),
//                   visibility, the window's DPI, and every child window the
//                   same way; the probe is per-monitor DPI aware, so that it
//                   reads physical pixels as the guide lays them out
//   probe menus     the main window's menu bar, read inside the guide's process
//                   through the hook library probe_hook.dll
//   probe table     the control, menu, page and cheat tables the guide is built
//                   from, with the ids the Windows window gives them
#include "json_out.h"

#include "art/embedded.h"
#include "controls/main_layout.h"
#include "guide/cheats.h"
#include "guide/pages.h"
#include "ids.h"

#include <cstdio>
#include <string>

namespace {

std::wstring windowText(HWND hwnd) {
    wchar_t text[4096] = {};
    GetWindowTextW(hwnd, text, 4096);
    return text;
}

std::wstring className(HWND hwnd) {
    wchar_t name[256] = {};
    GetClassNameW(hwnd, name, 256);
    return name;
}

std::string rect(const RECT &r) {
    return "[" + std::to_string(r.left) + ", " + std::to_string(r.top) + ", " +
           std::to_string(r.right - r.left) + ", " + std::to_string(r.bottom - r.top) + "]";
}

// Whether a static control of the icon or bitmap kind holds an image.
bool holdsImage(HWND hwnd, unsigned long style) {
    const unsigned long kind = style & SS_TYPEMASK;
    if (className(hwnd) != L"Static" || (kind != SS_ICON && kind != SS_BITMAP))
        return false;
    DWORD_PTR image = 0;
    SendMessageTimeoutW(hwnd, kind == SS_ICON ? STM_GETICON : STM_GETIMAGE,
                        kind == SS_ICON ? 0 : IMAGE_BITMAP, 0, SMTO_NORMAL, 5000, &image);
    return image != 0;
}

std::string describe(HWND hwnd) {
    RECT outer{};
    GetWindowRect(hwnd, &outer);
    RECT client{};
    GetClientRect(hwnd, &client);
    MapWindowPoints(hwnd, nullptr, reinterpret_cast<POINT *>(&client), 2);
    const auto style = static_cast<unsigned long>(GetWindowLongPtrW(hwnd, GWL_STYLE));
    const auto exStyle = static_cast<unsigned long>(GetWindowLongPtrW(hwnd, GWL_EXSTYLE));
    return "\"hwnd\": " + std::to_string(reinterpret_cast<UINT_PTR>(hwnd)) +
           ", \"class\": " + probe::quoted(className(hwnd)) +
           ", \"text\": " + probe::quoted(windowText(hwnd)) +
           ", \"style\": " + std::to_string(style) + ", \"exstyle\": " + std::to_string(exStyle) +
           ", \"rect\": " + rect(outer) + ", \"client\": " + rect(client) +
           ", \"dpi\": " + std::to_string(GetDpiForWindow(hwnd)) +
           ", \"visible\": " + (IsWindowVisible(hwnd) ? "true" : "false") +
           ", \"enabled\": " + (IsWindowEnabled(hwnd) ? "true" : "false") +
           ", \"image\": " + (holdsImage(hwnd, style) ? "true" : "false") +
           ", \"id\": " + std::to_string(GetDlgCtrlID(hwnd)) + ", \"parent\": " +
           std::to_string(reinterpret_cast<UINT_PTR>(GetAncestor(hwnd, GA_PARENT))) +
           ", \"owner\": " + std::to_string(reinterpret_cast<UINT_PTR>(GetWindow(hwnd, GW_OWNER)));
}

BOOL CALLBACK eachChild(HWND hwnd, LPARAM lParam) {
    auto *out = reinterpret_cast<std::string *>(lParam);
    if (!out->empty())
        *out += ", ";
    *out += "{" + describe(hwnd) + "}";
    return TRUE;
}

BOOL CALLBACK eachWindow(HWND hwnd, LPARAM) {
    DWORD pid = 0;
    GetWindowThreadProcessId(hwnd, &pid);
    if (pid == GetCurrentProcessId())
        return TRUE;
    const std::wstring name = className(hwnd);
    // Wine's own hidden windows of every process are of no interest.
    if (!IsWindowVisible(hwnd) && name != win32::kMainClass && name != win32::kSplashClass)
        return TRUE;
    std::string children;
    EnumChildWindows(hwnd, eachChild, reinterpret_cast<LPARAM>(&children));
    std::printf("{%s, \"pid\": %lu, \"children\": [%s]}\n", describe(hwnd).c_str(),
                static_cast<unsigned long>(pid), children.c_str());
    return TRUE;
}

std::string g_menus;
bool g_answered = false;

LRESULT CALLBACK replyProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_COPYDATA) {
        const auto *data = reinterpret_cast<const COPYDATASTRUCT *>(lParam);
        g_menus.assign(static_cast<const char *>(data->lpData), data->cbData);
        g_answered = true;
        return TRUE;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

int menus() {
    HWND target = FindWindowW(win32::kMainClass, nullptr);
    if (!target) {
        std::fprintf(stderr, "probe: no main window\n");
        return 1;
    }
    HMODULE hook = LoadLibraryW(L"probe_hook.dll");
    auto proc = hook ? reinterpret_cast<HOOKPROC>(
                           reinterpret_cast<void *>(GetProcAddress(hook, "probeCallWndProc")))
                     : nullptr;
    if (!proc) {
        std::fprintf(stderr, "probe: cannot load probe_hook.dll\n");
        return 1;
    }
    WNDCLASSW replyClass{};
    replyClass.lpfnWndProc = replyProc;
    replyClass.hInstance = GetModuleHandleW(nullptr);
    replyClass.lpszClassName = L"QuorvaneProbeReply";
    RegisterClassW(&replyClass);
    HWND reply = CreateWindowW(L"QuorvaneProbeReply", L"", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr,
                               replyClass.hInstance, nullptr);
    HHOOK installed =
        SetWindowsHookExW(WH_CALLWNDPROC, proc, hook, GetWindowThreadProcessId(target, nullptr));
    if (!installed) {
        std::fprintf(stderr, "probe: cannot hook the main window's thread\n");
        return 1;
    }
    const UINT request = RegisterWindowMessageW(L"QuorvaneProbeMenus");
    DWORD_PTR result = 0;
    SendMessageTimeoutW(target, request, reinterpret_cast<WPARAM>(reply), 0, SMTO_NORMAL, 10000,
                        &result);
    UnhookWindowsHookEx(installed);
    if (!g_answered) {
        std::fprintf(stderr, "probe: the hook did not answer\n");
        return 1;
    }
    std::fputs(g_menus.c_str(), stdout);
    return 0;
}

int table() {
    for (size_t n = 0; n < controls::kMainControls.size(); ++n) {
        const controls::ControlRow &row = controls::kMainControls[n];
        std::printf(
            "{\"control\": %s, \"id\": %d, \"kind\": %d, \"container\": %s, "
            "\"twips\": [%d, %d, %d, %d], \"caption\": %s, \"picture\": %s, "
            "\"visible\": %s, \"opensGotoMenu\": %s}\n",
            probe::quoted(row.name).c_str(), win32::kFirstControlId + static_cast<int>(n),
            static_cast<int>(row.kind), probe::quoted(row.container).c_str(), row.left, row.top,
            row.width, row.height, probe::quoted(row.caption).c_str(),
            probe::quoted(art::detail::kEmbeddedPictures[static_cast<size_t>(row.picture)].name)
                .c_str(),
            row.visibleAtStart ? "true" : "false", row.opensGotoMenu ? "true" : "false");
    }
    for (size_t n = 0; n < controls::kMenus.size(); ++n) {
        const controls::MenuRow &row = controls::kMenus[n];
        std::printf("{\"menu\": %s, \"id\": %d, \"level\": %d, \"caption\": %s, \"shortcut\": %s, "
                    "\"checked\": %s, \"enabled\": %s}\n",
                    probe::quoted(row.name).c_str(), win32::kFirstMenuId + static_cast<int>(n),
                    row.level, probe::quoted(row.caption).c_str(),
                    probe::quoted(row.shortcut).c_str(), row.checkedAtStart ? "true" : "false",
                    row.enabledAtStart ? "true" : "false");
    }
    for (const guide::PageRow &page : guide::kGotoPages) {
        const guide::PageView view = *guide::viewFor(page.code);
        std::printf("{\"page\": %s, \"frame\": %s, \"text\": %s, \"picture\": %s}\n",
                    probe::quoted(page.item).c_str(), probe::quoted(page.frameCaption).c_str(),
                    probe::quoted(page.text).c_str(), probe::quoted(view.picture).c_str());
    }
    for (const guide::CheatRow &cheat : guide::cheatPages())
        std::printf(
            "{\"cheat\": %s, \"text\": %s, \"showsCheatPage\": %s, \"disablesItself\": %s}\n",
            probe::quoted(cheat.item).c_str(), probe::quoted(cheat.text).c_str(),
            cheat.showsCheatPage ? "true" : "false", cheat.disablesItself ? "true" : "false");
    std::printf("{\"warning\": %s, \"title\": %s}\n", probe::quoted(guide::kWarningPrompt).c_str(),
                probe::quoted(guide::kWarningTitle).c_str());
    return 0;
}

} // namespace

int wmain(int argc, wchar_t **argv) {
    SetProcessDpiAwarenessContext(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2);
    const std::wstring command = argc == 2 ? argv[1] : L"";
    int status = 2;
    if (command == L"windows") {
        EnumWindows(eachWindow, 0);
        status = 0;
    } else if (command == L"menus") {
        status = menus();
    } else if (command == L"table") {
        status = table();
    } else {
        std::fprintf(stderr, "usage: probe windows | menus | table\n");
    }
    std::fflush(stdout);
    return status;
}
