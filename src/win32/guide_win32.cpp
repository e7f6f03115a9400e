// The guide on Windows: the splash window FrmIntro and the main window FrmMain
// in plain Win32 (user32, gdi32, comctl32), built from the same control and
// menu tables (src/controls), guide pages (src/guide) and pictures' bytes
// (art-embed) as the toolkit's edition.

#include "ids.h"

#include "art/embedded.h"
#include "controls/main_layout.h"
#include "guide/cheats.h"
#include "guide/pages.h"
#include "guide/texts.h"

#include <windows.h>

#include <commctrl.h>
#include <windowsx.h>

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace {

using controls::ControlRow;
using controls::Kind;
using controls::kMainControls;
using controls::kMenus;

// The number that tells the splash timer apart in splashProc. The same value must go to SetTimer
// and be tested in WM_TIMER, or the splash never gives way to the main window.
constexpr UINT_PTR kTimewait = 1;
constexpr DWORD kSplashStyle = WS_POPUP | WS_DISABLED; // no input reaches it
constexpr DWORD kSplashExStyle = WS_EX_TOOLWINDOW;     // no taskbar button
// No sizing border and no minimise or maximise box, so the user cannot resize the fixed layout.
// showMain passes this style and kMainExStyle both to the outer size calculation and to the
// window's creation; if the two differed, the client area would come out the wrong size.
constexpr DWORD kMainStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU;
constexpr DWORD kMainExStyle = 0;

// UTF-8 to UTF-16 in two calls: the first measures, the second fills. Empty text returns early
// because MultiByteToWideChar treats a length of zero as an error.
std::wstring widen(std::string_view text) {
    if (text.empty())
        return {};
    const int size =
        MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    // The byte count is passed explicitly, so the measured size has no terminator in it and the
    // string's length is exact: the two bytes of "é" give a size of 1.
    std::wstring wide(static_cast<size_t>(size), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), wide.data(), size);
    return wide;
}

int scaled(int twips, UINT dpi) {
    return controls::toPixels(twips, static_cast<int>(dpi));
}

// Pictures grow by whole numbers only, so every picture pixel stays a sharp block.
int pictureScale(UINT dpi) {
    // The division drops the fraction: 96 and 144 DPI both give 1, 192 gives 2. The lower bound of
    // 1 keeps a DPI under 96 from giving 0, which pictureBitmap would then divide by.
    return std::max(1, static_cast<int>(dpi) / 96);
}

// A picture as a 24-bit DIB section, each pixel a scale x scale block.
HBITMAP pictureBitmap(art::Picture picture, int scale) {
    // The enumerator's value is the index into the table, so the table's order has to follow the
    // order of art::Picture.
    const art::detail::EmbeddedPicture &source =
        art::detail::kEmbeddedPictures[static_cast<size_t>(picture)];
    const int width = source.width * scale;
    const int height = source.height * scale;
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height; // rows top-down, as the bytes are
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 24;
    info.bmiHeader.biCompression = BI_RGB;
    void *bits = nullptr;
    // The pixel memory behind bits belongs to the bitmap and goes with it on DeleteObject. The
    // caller owns the returned handle, which is null if the section could not be made.
    HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!bitmap)
        return nullptr;
    // A DIB row is filled out to a multiple of 4 bytes. A width of 5 needs 15 bytes, and (15 + 3)
    // / 4 * 4 gives 16.
    const int stride = (width * 3 + 3) / 4 * 4;
    auto *out = static_cast<unsigned char *>(bits);
    for (int y = 0; y < height; ++y) {
        // Dividing the target coordinate by the scale repeats source pixels: at scale 2, target
        // rows 0 and 1 both read source row 0, and rows 2 and 3 read row 1. The columns below work
        // the same way.
        const unsigned char *row = source.bits + (y / scale) * source.bytesPerLine;
        unsigned char *line = out + y * stride;
        for (int x = 0; x < width; ++x) {
            const unsigned char *rgb = row + (x / scale) * 3;
            line[x * 3 + 0] = rgb[2]; // a DIB holds blue, green, red
            line[x * 3 + 1] = rgb[1];
            line[x * 3 + 2] = rgb[0];
        }
    }
    GdiFlush();
    return bitmap;
}

// The system's message font at a resolution.
HFONT messageFont(UINT dpi) {
    // If the call for a given DPI fails, the plain call fills the same structure with the system's
    // own metrics, so there is still a font to create. The caller owns the font; layOut keeps it
    // in MainWindow and deletes it when a newer one replaces it.
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof(metrics);
    if (!SystemParametersInfoForDpi(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0, dpi))
        SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0);
    return CreateFontIndirectW(&metrics.lfMessageFont);
}

// The primary monitor, in physical pixels (the program is per-monitor aware).
SIZE primaryScreen() {
    return {GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
}

// Both windows are centred by their outer rectangle on the primary monitor;
// the halves are taken in double precision and rounded once.
POINT centredTopLeft(SIZE outer) {
    const SIZE screen = primaryScreen();
    const double left = screen.cx / 2.0 - outer.cx / 2.0;
    const double top = screen.cy / 2.0 - outer.cy / 2.0;
    // Adding a half and then cutting off the fraction rounds a positive half upwards: a 1920 pixel
    // screen and a 641 pixel window give 960 - 320.5 = 639.5, so the left edge is 640.
    return {static_cast<LONG>(left + 0.5), static_cast<LONG>(top + 0.5)};
}

// Used while sizing a window that does not exist yet. Once it exists, its WM_CREATE handler asks
// for the window's own DPI instead.
UINT primaryDpi() {
    return GetDpiForSystem();
}

// ---------------------------------------------------------------------------
// FrmMain

struct MainWindow {
    // Set in WM_CREATE, before CreateWindowExW has returned, because the controls are created
    // there with this window as their parent. It stays null while the splash is up, and the
    // message loop tests for that.
    HWND hwnd = nullptr;
    HMENU menuBar = nullptr;
    // The submenu inside menuBar that also serves as the context menu. It is part of the bar, so
    // ticks set through the bar show in both places.
    HMENU gotoMenu = nullptr;
    HWND tooltips = nullptr;
    HFONT font = nullptr;
    UINT dpi = 96;
    // Indexed by the row number in kMainControls, like bitmaps below, whose entries stay null for
    // rows that are not pictures.
    std::array<HWND, kMainControls.size()> controls{};
    std::array<HBITMAP, kMainControls.size()> bitmaps{};
    guide::PageCode CurPage = guide::PageIntro;
    bool CheatWarned = false;        // set before the answer: a No still counts as warned
    std::optional<size_t> pressedOn; // the surface under the right button's press
    // Kept apart from pressedOn because an empty pressedOn is a real answer, the window's own
    // client area. Without this flag a release with no press before it would look like a click
    // there and open the menu.
    bool pressed = false;
};

// The single main window's state. mainProc reaches it directly, so a second window of the class
// would share and overwrite it.
MainWindow g_main;

// Compares names exactly and gives the first match, or nothing for an unknown name.
std::optional<size_t> controlRow(std::string_view name) {
    for (size_t n = 0; n < kMainControls.size(); ++n)
        if (kMainControls[n].name == name)
            return n;
    return std::nullopt;
}

std::optional<size_t> menuRow(std::string_view name) {
    for (size_t n = 0; n < kMenus.size(); ++n)
        if (kMenus[n].name == name)
            return n;
    return std::nullopt;
}

// The name must be in kMenus, since the lookup's result is used without a test. The sum has to
// match the id that createMenus gives the item: row 3 is command 103.
UINT menuId(std::string_view name) {
    return static_cast<UINT>(win32::kFirstMenuId + static_cast<int>(*menuRow(name)));
}

// The name must be in kMainControls, and the control must already have been created, or the handle
// is still null.
HWND control(std::string_view name) {
    return g_main.controls[*controlRow(name)];
}

// The rectangle of a row in its container's client coordinates.
RECT rowRect(const ControlRow &row, UINT dpi) {
    // Width and height are converted on their own and then added to the converted corner, so a
    // control's pixel size does not depend on where it stands.
    const int left = scaled(row.left, dpi);
    const int top = scaled(row.top, dpi);
    return {left, top, left + scaled(row.width, dpi), top + scaled(row.height, dpi)};
}

// The rectangle of a row in the main window's client coordinates.
RECT rowRectInClient(const ControlRow &row, UINT dpi) {
    RECT rect = rowRect(row, dpi);
    if (!row.container.empty()) {
        // Climbs through the containers, adding each one's offset, until it reaches a row with
        // none. The table must therefore never let a row contain itself, directly or through
        // others.
        const RECT outer = rowRectInClient(kMainControls[*controlRow(row.container)], dpi);
        OffsetRect(&rect, outer.left, outer.top);
    }
    return rect;
}

// Places every control at the window's resolution: twips follow the DPI,
// pictures take the largest whole scale, the labels the message font's size.
void layOut(MainWindow &main) {
    const UINT dpi = main.dpi;
    // A new font for this DPI. The old one is deleted after the loop, when every control has been
    // given the new one, so no control is left holding a deleted font.
    HFONT font = messageFont(dpi);
    for (size_t n = 0; n < kMainControls.size(); ++n) {
        const ControlRow &row = kMainControls[n];
        HWND hwnd = main.controls[n];
        SendMessageW(hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
        RECT rect = rowRect(row, dpi);
        if (row.kind == Kind::Picture) {
            HBITMAP bitmap = pictureBitmap(row.picture, pictureScale(dpi));
            HGDIOBJ old = reinterpret_cast<HGDIOBJ>(
                SendMessageW(hwnd, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(bitmap)));
            if (old && old != bitmap)
                DeleteObject(old);
            if (main.bitmaps[n])
                DeleteObject(main.bitmaps[n]);
            main.bitmaps[n] = bitmap;
            // The size comes from the bitmap, not from the twips, because the two grow
            // differently: at 144 DPI the layout is 1.5 times as large while the picture is still
            // at scale 1.
            BITMAP info{};
            GetObjectW(bitmap, sizeof(info), &info);
            rect.right = rect.left + info.bmWidth;
            rect.bottom = rect.top + info.bmHeight;
        } else if (row.kind == Kind::Legend) {
            // Sized to the one-line caption.
            HDC dc = GetDC(hwnd);
            // A fresh device context has the default font selected, so the label's font must go in
            // before measuring. The former font goes back before the context is released.
            HGDIOBJ old = SelectObject(dc, font);
            const std::wstring caption = widen(row.caption);
            SIZE extent{};
            GetTextExtentPoint32W(dc, caption.c_str(), static_cast<int>(caption.size()), &extent);
            SelectObject(dc, old);
            ReleaseDC(hwnd, dc);
            rect.right = rect.left + extent.cx;
            rect.bottom = rect.top + extent.cy;
        }
        SetWindowPos(hwnd, nullptr, rect.left, rect.top, rect.right - rect.left,
                     rect.bottom - rect.top, SWP_NOZORDER | SWP_NOACTIVATE);
    }
    if (main.font)
        DeleteObject(main.font);
    main.font = font;
    // Tooltips over the rectangles of the rows that carry one.
    for (size_t n = 0; n < kMainControls.size(); ++n) {
        const ControlRow &row = kMainControls[n];
        if (row.tooltip.empty())
            continue;
        TOOLINFOW tool{};
        tool.cbSize = sizeof(tool);
        tool.hwnd = main.hwnd;
        // The same number that createControls registered the tool under; with any other the
        // tooltip control would not find the tool to move.
        tool.uId = n + 1;
        tool.rect = rowRectInClient(row, dpi);
        SendMessageW(main.tooltips, TTM_NEWTOOLRECTW, 0, reinterpret_cast<LPARAM>(&tool));
    }
}

void createControls(MainWindow &main) {
    HINSTANCE instance = GetModuleHandleW(nullptr);
    for (size_t n = 0; n < kMainControls.size(); ++n) {
        const ControlRow &row = kMainControls[n];
        // A container must stand before its children in the table, because its handle is read here
        // from an earlier turn of this loop.
        HWND parent = row.container.empty() ? main.hwnd : control(row.container);
        const wchar_t *windowClass = L"STATIC";
        DWORD style = WS_CHILD;
        switch (row.kind) {
        case Kind::Frame:
            windowClass = L"BUTTON";
            // A group box covers the area of the controls around it; clipping siblings keeps it
            // from painting over those above it.
            style |= BS_GROUPBOX | WS_CLIPSIBLINGS;
            break;
        case Kind::Picture:
            style |= SS_BITMAP;
            break;
        case Kind::Legend:
            style |= SS_LEFTNOWORDWRAP | SS_NOPREFIX;
            break;
        case Kind::Text:
            // SS_NOPREFIX shows an ampersand as written instead of underlining the next letter.
            // SS_EDITCONTROL wraps text as a multi-line edit box does and leaves out a last line
            // that fits only in part.
            style |= SS_LEFT | SS_NOPREFIX | SS_EDITCONTROL;
            break;
        }
        if (row.visibleAtStart)
            style |= WS_VISIBLE;
        const std::wstring caption = widen(row.kind == Kind::Picture ? row.shows : row.caption);
        // Created with no size; layOut gives the real rectangle. For a child window the menu
        // argument carries the control's id.
        main.controls[n] = CreateWindowExW(
            0, windowClass, caption.c_str(), style, 0, 0, 0, 0, parent,
            reinterpret_cast<HMENU>(static_cast<INT_PTR>(win32::kFirstControlId + n)), instance,
            nullptr);
    }
    main.tooltips = CreateWindowExW(
        WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP, CW_USEDEFAULT,
        CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, main.hwnd, nullptr, instance, nullptr);
    for (size_t n = 0; n < kMainControls.size(); ++n) {
        const ControlRow &row = kMainControls[n];
        if (row.tooltip.empty())
            continue;
        std::wstring text = widen(row.tooltip);
        TOOLINFOW tool{};
        tool.cbSize = sizeof(tool);
        // The tooltip control subclasses the main window to watch its mouse messages, so the
        // message loop need not relay them. The rectangles are still empty here and are set by
        // layOut.
        tool.uFlags = TTF_SUBCLASS;
        tool.hwnd = main.hwnd;
        tool.uId = n + 1;
        tool.lpszText = text.data();
        SendMessageW(main.tooltips, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
    }
    // Comes last, since it sends messages to the controls and the tooltip window and needs them
    // all to exist.
    layOut(main);
}

HMENU createMenus(MainWindow &main) {
    // open[L - 1] is the menu that rows of level L are added to, with the menu bar in open[0]. A
    // level 1 row that opens a submenu puts it in open[1], and the level 2 rows after it land
    // there until another level 1 row replaces it. Four slots let rows down to level 3 open a
    // submenu.
    std::array<HMENU, 4> open{CreateMenu(), nullptr, nullptr, nullptr};
    for (size_t n = 0; n < kMenus.size(); ++n) {
        const controls::MenuRow &row = kMenus[n];
        std::wstring caption = widen(row.caption);
        if (!row.shortcut.empty())
            caption += L"\t" + widen(row.shortcut);
        UINT flags = MF_STRING;
        if (row.checkedAtStart)
            flags |= MF_CHECKED;
        if (!row.enabledAtStart)
            flags |= MF_GRAYED;
        HMENU into = open[static_cast<size_t>(row.level - 1)];
        if (controls::opensSubmenu(n)) {
            HMENU submenu = CreatePopupMenu();
            // With MF_POPUP the id argument holds the submenu's handle, so such a row has no
            // command number and menuId does not find it.
            AppendMenuW(into, flags | MF_POPUP, reinterpret_cast<UINT_PTR>(submenu),
                        caption.c_str());
            open[static_cast<size_t>(row.level)] = submenu;
            if (row.name == "mnuGoto")
                main.gotoMenu = submenu;
        } else {
            AppendMenuW(into, flags, static_cast<UINT_PTR>(win32::kFirstMenuId + n),
                        caption.c_str());
        }
    }
    return open[0];
}

void setPageText(MainWindow &main, std::string_view text) {
    SetWindowTextW(control("lbltxt"), widen(text).c_str());
    (void)main;
}

void setFrameCaption(std::string_view caption) {
    HWND frame = control("Framemap");
    SetWindowTextW(frame, widen(caption).c_str());
    InvalidateRect(frame, nullptr, TRUE);
}

void checkGotoItem(MainWindow &main, std::string_view item, bool checked) {
    // By command, the search goes down into submenus, so the menu bar's handle is enough for an
    // item at any depth.
    CheckMenuItem(main.menuBar, menuId(item), MF_BYCOMMAND | (checked ? MF_CHECKED : MF_UNCHECKED));
}

void UpdatePageView(MainWindow &main) {
    // A page without a view leaves the picture and the ticks as they were.
    const std::optional<guide::PageView> view = guide::viewFor(main.CurPage);
    if (!view)
        return;
    for (std::string_view name : guide::kMapPictures)
        ShowWindow(control(name), name == view->picture ? SW_SHOWNA : SW_HIDE);
    for (const guide::PageRow &page : guide::kGotoPages)
        checkGotoItem(main, page.item, page.item == view->checkedItem);
}

void showGotoPage(MainWindow &main, const guide::PageRow &row) {
    setFrameCaption(row.frameCaption);
    // Must be set before UpdatePageView, which reads the page from here and not from the row.
    main.CurPage = row.code;
    setPageText(main, row.text);
    UpdatePageView(main);
}

bool askWithWarningBox(MainWindow &main) {
    const std::wstring prompt = widen(guide::kWarningPrompt);
    const std::wstring title = widen(guide::kWarningTitle);
    // The box runs its own message loop and returns once answered. Its owner, the main window, is
    // disabled meanwhile.
    return MessageBoxW(main.hwnd, prompt.c_str(), title.c_str(),
                       MB_YESNO | MB_DEFBUTTON1 | MB_APPLMODAL) == IDYES;
}

void runCheat(MainWindow &main, const guide::CheatRow &row) {
    // When the gate says no, the page, ticks, text and caption all stay as they are.
    if (!guide::passCheatGate(main.CheatWarned, [&main] { return askWithWarningBox(main); }))
        return;
    if (row.showsCheatPage) {
        main.CurPage = guide::PageCheat;
        UpdatePageView(main);
    }
    // Must follow UpdatePageView, which may tick an item of its own; after a cheat no Goto item is
    // left ticked.
    for (const guide::PageRow &page : guide::kGotoPages)
        checkGotoItem(main, page.item, false);
    if (row.disablesItself)
        EnableMenuItem(main.menuBar, menuId(row.item), MF_BYCOMMAND | MF_GRAYED);
    setPageText(main, row.text);
    setFrameCaption("Map");
}

void choose(MainWindow &main, UINT command) {
    // Turns the command back into its row, so 103 is row 3. Numbers outside the menu table are
    // ignored.
    const int index = static_cast<int>(command) - win32::kFirstMenuId;
    if (index < 0 || index >= static_cast<int>(kMenus.size()))
        return;
    const std::string_view name = kMenus[static_cast<size_t>(index)].name;
    if (name == "mnuExit") {
        DestroyWindow(main.hwnd);
        return;
    }
    for (const guide::PageRow &page : guide::kGotoPages)
        if (page.item == name) {
            showGotoPage(main, page);
            return;
        }
    // An item that is neither Exit, a Goto page nor a cheat falls through and does nothing.
    for (const guide::CheatRow &cheat : guide::cheatPages())
        if (cheat.item == name) {
            runCheat(main, cheat);
            return;
        }
}

// The surface under a point of the client area: the deepest visible row that
// holds it (children follow their frame in the table), or none for the
// window's own client area.
std::optional<size_t> surfaceAt(const MainWindow &main, POINT point) {
    // The loop does not stop at the first hit: a child comes after its frame, so the last match is
    // the deepest one.
    std::optional<size_t> found;
    for (size_t n = 0; n < kMainControls.size(); ++n) {
        // Also false for a control whose container is hidden.
        if (!IsWindowVisible(main.controls[n]))
            continue;
        RECT rect{};
        GetWindowRect(main.controls[n], &rect);
        // Screen to client coordinates; the count of 2 treats the rectangle as its two corner
        // points.
        MapWindowPoints(nullptr, main.hwnd, reinterpret_cast<POINT *>(&rect), 2);
        if (PtInRect(&rect, point))
            found = n;
    }
    return found;
}

bool opensGotoMenu(std::optional<size_t> surface) {
    return !surface || kMainControls[*surface].opensGotoMenu;
}

// The Goto submenu as a context menu; the chosen item's handler runs before
// this returns.
void popUpGotoMenu(MainWindow &main, POINT screen, bool fromKeyboard) {
    // Posted before the menu opens, because TrackPopupMenu does not return until the menu closes.
    // The menu's own message loop picks up the key.
    if (fromKeyboard)
        PostMessageW(main.hwnd, WM_KEYDOWN, VK_DOWN, 0); // the first item ready for Enter
    // TPM_RETURNCMD makes the call return the chosen id instead of posting WM_COMMAND, and 0 when
    // the menu is dismissed.
    const UINT command = static_cast<UINT>(
        TrackPopupMenu(main.gotoMenu, TPM_LEFTALIGN | TPM_TOPALIGN | TPM_LEFTBUTTON | TPM_RETURNCMD,
                       screen.x, screen.y, 0, main.hwnd, nullptr));
    if (command != 0)
        choose(main, command);
}

void popUpFromKeyboard(MainWindow &main) {
    // At the page text, wherever the pointer is.
    RECT rect{};
    GetWindowRect(control("lbltxt"), &rect);
    popUpGotoMenu(main, {rect.left, rect.top}, true);
}

LRESULT CALLBACK mainProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    MainWindow &main = g_main;
    switch (message) {
    case WM_CREATE:
        main.hwnd = hwnd;
        main.dpi = GetDpiForWindow(hwnd);
        createControls(main);
        return 0;
    case WM_COMMAND:
        if (HIWORD(wParam) == 0 || HIWORD(wParam) == 1) // a menu item or the accelerator
            choose(main, LOWORD(wParam));
        return 0;
    case WM_RBUTTONDOWN:
        // Static controls and group boxes let the mouse through to their parent, so the press
        // arrives here in the main window's coordinates. These macros keep the sign, which LOWORD
        // would lose.
        main.pressedOn = surfaceAt(main, {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
        main.pressed = true;
        // With the capture, the release arrives here even if the pointer has left the window by
        // then.
        SetCapture(hwnd);
        return 0;
    case WM_RBUTTONUP: {
        // The release counts for the surface where the button went down.
        const bool pressed = main.pressed;
        // Cleared before the menu opens, since the menu runs a message loop that can enter this
        // procedure again.
        main.pressed = false;
        if (GetCapture() == hwnd)
            ReleaseCapture();
        if (pressed && opensGotoMenu(main.pressedOn)) {
            POINT screen{};
            GetCursorPos(&screen);
            popUpGotoMenu(main, screen, false);
        }
        return 0;
    }
    case WM_CONTEXTMENU:
        if (lParam == -1) // the Menu key or Shift+F10
            popUpFromKeyboard(main);
        return 0;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
        // The high bit of GetKeyState means the key is down. F10 arrives as WM_SYSKEYDOWN, which
        // is why both messages lead here.
        if (wParam == VK_APPS || (wParam == VK_F10 && (GetKeyState(VK_SHIFT) & 0x8000))) {
            popUpFromKeyboard(main);
            return 0;
        }
        break;
    case WM_KEYUP:
    case WM_SYSKEYUP:
        if (wParam == VK_APPS || (wParam == VK_F10 && (GetKeyState(VK_SHIFT) & 0x8000)))
            return 0; // handled on the press; no second menu from the default handler
        break;
    case WM_DPICHANGED: {
        // Stored first, because layOut takes its resolution from here. The window then moves to
        // the rectangle Windows suggests, and the controls are placed anew.
        main.dpi = HIWORD(wParam);
        const RECT *suggested = reinterpret_cast<const RECT *>(lParam);
        SetWindowPos(hwnd, nullptr, suggested->left, suggested->top,
                     suggested->right - suggested->left, suggested->bottom - suggested->top,
                     SWP_NOZORDER | SWP_NOACTIVATE);
        layOut(main);
        return 0;
    }
    case WM_DESTROY:
        // Makes GetMessageW return 0, which ends the loop in wWinMain.
        PostQuitMessage(0);
        return 0;
    default:
        break;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

// Creates FrmMain, centred by its outer rectangle before it is first shown,
// and runs its Load step.
void showMain() {
    HINSTANCE instance = GetModuleHandleW(nullptr);
    const UINT dpi = primaryDpi();
    // The menus come first because the window is created with the bar attached, and the bar's
    // height counts in the outer size.
    g_main.menuBar = createMenus(g_main);
    RECT outer{0, 0, scaled(controls::kClientWidth, dpi), scaled(controls::kClientHeight, dpi)};
    // Widens a client rectangle at the origin to the outer one, TRUE adding a menu bar one line
    // high. Left and top turn negative, so the size below is taken as differences.
    AdjustWindowRectExForDpi(&outer, kMainStyle, TRUE, kMainExStyle, dpi);
    const SIZE size{outer.right - outer.left, outer.bottom - outer.top};
    const POINT topLeft = centredTopLeft(size);
    HWND hwnd =
        CreateWindowExW(kMainExStyle, win32::kMainClass, win32::kMainTitle, kMainStyle, topLeft.x,
                        topLeft.y, size.cx, size.cy, nullptr, g_main.menuBar, instance, nullptr);
    // Load: the page state and the introduction text; the rest is the design state.
    g_main.CheatWarned = false;
    // CreateWindowExW has already run WM_CREATE by now, so the text control exists and can be
    // filled before the window is first shown.
    g_main.CurPage = guide::PageIntro;
    setPageText(g_main, guide::texts::kIntro);
    ShowWindow(hwnd, SW_SHOW);
    UpdateWindow(hwnd);
}

// ---------------------------------------------------------------------------
// FrmIntro

HBITMAP g_splashBitmap = nullptr;

LRESULT CALLBACK splashProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CREATE: {
        SetTimer(hwnd, kTimewait, controls::kSplashIntervalMs, nullptr);
        const UINT dpi = GetDpiForWindow(hwnd);
        g_splashBitmap = pictureBitmap(art::Picture::Splash, pictureScale(dpi));
        // Created with no size: a static control of this style takes the bitmap's size when
        // STM_SETIMAGE hands it over.
        HWND image = CreateWindowExW(0, L"STATIC", L"Image1", WS_CHILD | WS_VISIBLE | SS_BITMAP, 0,
                                     0, 0, 0, hwnd, nullptr, GetModuleHandleW(nullptr), nullptr);
        SendMessageW(image, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(g_splashBitmap));
        return 0;
    }
    case WM_TIMER:
        // The splash does not post a quit message when destroyed, so the message loop lives on and
        // carries the main window that showMain creates.
        if (wParam == kTimewait) {
            // Unload the splash (its timer goes with it), then show the main window.
            DestroyWindow(hwnd);
            showMain();
        }
        return 0;
    case WM_MOUSEACTIVATE:
        // A click neither activates the splash nor is passed on as a mouse message.
        return MA_NOACTIVATEANDEAT;
    default:
        break;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

void showSplash() {
    HINSTANCE instance = GetModuleHandleW(nullptr);
    const UINT dpi = primaryDpi();
    // The size is converted at 96 DPI and then multiplied by the picture's whole scale. Converted
    // at 144 DPI it would be 1.5 times as large around a picture still at scale 1. A popup without
    // a border has the same outer and client size.
    const int scale = pictureScale(dpi);
    // The picture's own width; the client area's height, two rows short of it.
    const SIZE size{scaled(controls::kSplashWidth, 96) * scale,
                    scaled(controls::kSplashHeight, 96) * scale};
    const POINT topLeft = centredTopLeft(size);
    HWND hwnd = CreateWindowExW(kSplashExStyle, win32::kSplashClass, win32::kSplashTitle,
                                kSplashStyle, topLeft.x, topLeft.y, size.cx, size.cy, nullptr,
                                nullptr, instance, nullptr);
    // Not activated: an activated popup with no window manager outlived its timer.
    ShowWindow(hwnd, SW_SHOWNOACTIVATE);
    UpdateWindow(hwnd);
}

void registerClasses(HINSTANCE instance) {
    WNDCLASSEXW splash{};
    splash.cbSize = sizeof(splash);
    splash.lpfnWndProc = splashProc;
    splash.hInstance = instance;
    splash.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    // A class may name a system colour in place of a brush, given as the colour's index plus one.
    splash.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    splash.lpszClassName = win32::kSplashClass;
    RegisterClassExW(&splash);

    WNDCLASSEXW main{};
    main.cbSize = sizeof(main);
    main.lpfnWndProc = mainProc;
    main.hInstance = instance;
    main.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    main.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    main.lpszClassName = win32::kMainClass;
    main.hIcon =
        static_cast<HICON>(LoadImageW(instance, MAKEINTRESOURCEW(1), IMAGE_ICON, 32, 32, 0));
    main.hIconSm = static_cast<HICON>(LoadImageW(instance, MAKEINTRESOURCEW(1), IMAGE_ICON,
                                                 GetSystemMetrics(SM_CXSMICON),
                                                 GetSystemMetrics(SM_CYSMICON), 0));
    RegisterClassExW(&main);
}

} // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
    // The tooltip class must be registered before createControls makes a tooltip window.
    INITCOMMONCONTROLSEX common{sizeof(common), ICC_STANDARD_CLASSES | ICC_WIN95_CLASSES};
    InitCommonControlsEx(&common);
    registerClasses(instance);
    // Returns at once with the splash on screen. The main window comes later, from the splash's
    // timer message, which the loop below dispatches.
    showSplash();

    // Ctrl+Q anywhere in the main window chooses File, Exit.
    ACCEL exit{FCONTROL | FVIRTKEY, 'Q', static_cast<WORD>(menuId("mnuExit"))};
    HACCEL accelerators = CreateAcceleratorTableW(&exit, 1);
    MSG msg;
    // GetMessageW gives 0 for the quit message and -1 for an error; testing for more than 0 stops
    // on both.
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
        // A translated Ctrl+Q has already reached mainProc as a WM_COMMAND, so the message is not
        // dispatched a second time.
        if (g_main.hwnd && TranslateAcceleratorW(g_main.hwnd, accelerators, &msg))
            continue;
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    DestroyAcceleratorTable(accelerators);
    // After a quit message wParam holds the code given to PostQuitMessage, which is 0 here.
    return static_cast<int>(msg.wParam);
}
