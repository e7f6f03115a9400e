// Loaded into the guide's process by the probe's WH_CALLWNDPROC hook: on the
// probe's registered message it reads the window's menu bar, item by item
// with GetMenuItemInfo, and sends it back to the probe's window by
// WM_COPYDATA, one JSON line per item.
#include "json_out.h"

#include <string>

namespace {

void dump(HMENU menu, const std::string &path, std::string &out) {
    const int count = GetMenuItemCount(menu);
    for (int n = 0; n < count; ++n) {
        wchar_t text[256] = {};
        MENUITEMINFOW info{};
        info.cbSize = sizeof(info);
        info.fMask = MIIM_STRING | MIIM_STATE | MIIM_SUBMENU | MIIM_ID | MIIM_FTYPE;
        info.dwTypeData = text;
        info.cch = 255;
        if (!GetMenuItemInfoW(menu, static_cast<UINT>(n), TRUE, &info))
            continue;
        const std::string caption = probe::narrow(text);
        out += "{\"path\": " + probe::quoted(path) + ", \"text\": " + probe::quoted(caption) +
               ", \"id\": " + std::to_string(info.wID) +
               ", \"checked\": " + ((info.fState & MFS_CHECKED) ? "true" : "false") +
               ", \"enabled\": " + ((info.fState & MFS_DISABLED) ? "false" : "true") +
               ", \"separator\": " + ((info.fType & MFT_SEPARATOR) ? "true" : "false") +
               ", \"submenu\": " + (info.hSubMenu ? "true" : "false") + "}\n";
        if (info.hSubMenu)
            dump(info.hSubMenu, path.empty() ? caption : path + "/" + caption, out);
    }
}

} // namespace

extern "C" __declspec(dllexport) LRESULT CALLBACK
    probeCallWndProc(int code, WPARAM wParam, LPARAM lParam) {
    static const UINT request = RegisterWindowMessageW(L"QuorvaneProbeMenus");
    const auto *call = reinterpret_cast<const CWPSTRUCT *>(lParam);
    if (code == HC_ACTION && call && call->message == request) {
        std::string out;
        if (HMENU bar = GetMenu(call->hwnd))
            dump(bar, "", out);
        COPYDATASTRUCT data{};
        data.dwData = 1;
        data.cbData = static_cast<DWORD>(out.size());
        data.lpData = out.data();
        SendMessageW(reinterpret_cast<HWND>(call->wParam), WM_COPYDATA,
                     reinterpret_cast<WPARAM>(call->hwnd), reinterpret_cast<LPARAM>(&data));
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}
