#pragma once

// The numbers the Windows window gives its controls and menu items, taken from
// their rows in the control and menu tables (src/controls), so that a Windows
// client that reads the window (the test probe) can name them.
namespace win32 {

// A control's id: kFirstControlId plus its row in controls::kMainControls.
inline constexpr int kFirstControlId = 1000;
// A menu item's command: kFirstMenuId plus its row in controls::kMenus.
inline constexpr int kFirstMenuId = 100;

inline constexpr const wchar_t *kMainClass = L"FrmMain";
inline constexpr const wchar_t *kSplashClass = L"FrmIntro";
inline constexpr const wchar_t *kMainTitle = L"Quorvane Strategy Guide";
inline constexpr const wchar_t *kSplashTitle = L"Quorvane";

} // namespace win32
