// Drives the real launcher from outside, as a user would, and saves what the
// screen shows as 24-bit .bmp files (scripts/screenshots makes PNGs of them).
//
//   screenshot_driver tour DIST_DIR OUT_DIR
//       the sample collection: splash, main window, main window after the
//       selection moved, the Info dialog and the install question
//   screenshot_driver list COLLECTION_DIR OUT.bmp
//       the entry list of the launcher in COLLECTION_DIR, cut below its last line
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "tests/wine/launcher_session.h"
#include "ui/resource_ids.h"

namespace {

using wine_test::Program;
using wine_test::WaitForWindowWithCaption;
using wine_test::WaitUntil;
using wine_test::WindowText;

// One capture of a screen area, as 24-bit rows bottom first.
struct Capture {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> rows;

    friend bool operator==(const Capture&, const Capture&) = default;
};

Capture CaptureScreen(const RECT& area) {
    Capture shot;
    shot.width = area.right - area.left;
    shot.height = area.bottom - area.top;
    if (shot.width <= 0 || shot.height <= 0) return shot;
    const int stride = (shot.width * 3 + 3) / 4 * 4;
    shot.rows.assign(static_cast<std::size_t>(stride) * static_cast<std::size_t>(shot.height), 0);
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = shot.width;
    info.bmiHeader.biHeight = shot.height;  // bottom-up, as the file stores it
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 24;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP section = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (section) {
        HGDIOBJ old = SelectObject(memory, section);
        BitBlt(memory, 0, 0, shot.width, shot.height, screen, area.left, area.top, SRCCOPY);
        GdiFlush();
        std::copy_n(static_cast<const unsigned char*>(bits), shot.rows.size(), shot.rows.begin());
        SelectObject(memory, old);
        DeleteObject(section);
    }
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    return shot;
}

// A window is drawn in steps; two equal captures in a row are the finished picture.
Capture SteadyCapture(const RECT& area) {
    Capture last = CaptureScreen(area);
    for (int tries = 0; tries < 50; ++tries) {
        Sleep(100);
        Capture next = CaptureScreen(area);
        if (next == last) return next;
        last = std::move(next);
    }
    return last;
}

bool SaveBmp(const Capture& shot, const std::string& path) {
    BITMAPFILEHEADER file{};
    BITMAPINFOHEADER header{};
    header.biSize = sizeof header;
    header.biWidth = shot.width;
    header.biHeight = shot.height;
    header.biPlanes = 1;
    header.biBitCount = 24;
    header.biCompression = BI_RGB;
    header.biSizeImage = static_cast<DWORD>(shot.rows.size());
    file.bfType = 0x4D42;  // "BM"
    file.bfOffBits = sizeof file + sizeof header;
    file.bfSize = file.bfOffBits + header.biSizeImage;
    FILE* out = std::fopen(path.c_str(), "wb");
    if (!out) return false;
    const std::size_t size = shot.rows.size();
    const bool written = std::fwrite(&file, sizeof file, 1, out) == 1 &&
                         std::fwrite(&header, sizeof header, 1, out) == 1 &&
                         std::fwrite(shot.rows.data(), 1, size, out) == size;
    return std::fclose(out) == 0 && written;
}

RECT WindowArea(HWND window) {
    RECT r{};
    GetWindowRect(window, &r);
    return r;
}

bool Save(HWND window, const std::string& path) {
    if (!window) {
        std::fprintf(stderr, "no window for %s\n", path.c_str());
        return false;
    }
    if (!SaveBmp(SteadyCapture(WindowArea(window)), path)) {
        std::fprintf(stderr, "cannot write %s\n", path.c_str());
        return false;
    }
    std::printf("%s\n", path.c_str());
    return true;
}

void Press(HWND main, int id) {
    PostMessageA(main, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(main, id)));
}

void Answer(HWND box, int id) { PostMessageA(box, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0); }

bool WaitGone(HWND window) { return WaitUntil([&] { return !IsWindow(window); }); }

int Tour(const std::string& dist, const std::string& out) {
    Program launcher(dist + "\\launcher.exe");
    if (!Save(launcher.WaitForWindow("Brelvane Splash"), out + "\\splash.bmp")) return 1;

    HWND main = launcher.WaitForWindow(wine_test::kMainClass, 30000);
    if (!Save(main, out + "\\main-window.bmp")) return 1;

    // One line down with the arrow key, as the user does: the list notifies
    // the window, which changes the Install button's caption.
    HWND list = GetDlgItem(main, IDC_ENTRY_LIST);
    PostMessageA(list, WM_KEYDOWN, VK_DOWN, 1);
    PostMessageA(list, WM_KEYUP, VK_DOWN, 0xC0000001);
    if (!WaitUntil([&] { return WindowText(GetDlgItem(main, IDC_INSTALL)) == "Paint!"; })) {
        std::fprintf(stderr, "the selection did not move to Dummy Paint Studio\n");
        return 1;
    }
    if (!Save(main, out + "\\main-window-selection.bmp")) return 1;

    Press(main, IDC_INFO);
    HWND info = WaitForWindowWithCaption(launcher.ProcessId(), "Info");
    if (!Save(info, out + "\\info-dialog.bmp")) return 1;
    Answer(info, IDOK);
    WaitGone(info);

    Press(main, IDC_INSTALL);
    HWND question = WaitForWindowWithCaption(launcher.ProcessId(), "Dummy Paint Studio");
    if (!Save(question, out + "\\install-question.bmp")) return 1;
    Answer(question, IDNO);
    WaitGone(question);

    // To the end of the list, where the packages in other languages are.
    PostMessageA(list, WM_KEYDOWN, VK_END, 1);
    PostMessageA(list, WM_KEYUP, VK_END, 0xC0000001);
    if (!WaitUntil([&] { return SendMessageA(list, LB_GETCURSEL, 0, 0) == 14; })) {
        std::fprintf(stderr, "the selection did not move to the last package\n");
        return 1;
    }
    if (!Save(main, out + "\\main-window-languages.bmp")) return 1;

    PostMessageA(main, WM_CLOSE, 0, 0);
    return launcher.WaitForExit() == 0u ? 0 : 1;
}

int List(const std::string& collection, const std::string& out) {
    Program launcher(collection + "\\launcher.exe", "/S");
    HWND main = launcher.WaitForWindow(wine_test::kMainClass, 30000);
    if (!main) {
        std::fprintf(stderr, "no main window in %s\n", collection.c_str());
        return 1;
    }
    HWND list = GetDlgItem(main, IDC_ENTRY_LIST);
    const auto count = SendMessageA(list, LB_GETCOUNT, 0, 0);
    const auto itemHeight = SendMessageA(list, LB_GETITEMHEIGHT, 0, 0);
    RECT frame = WindowArea(list);
    RECT client{};
    GetClientRect(list, &client);
    POINT clientBottom{0, client.bottom};
    ClientToScreen(list, &clientBottom);
    const LONG border = frame.bottom - clientBottom.y;
    // Only as tall as the lines, with the list's own border below them.
    POINT clientTop{0, 0};
    ClientToScreen(list, &clientTop);
    const LONG bottom = clientTop.y + static_cast<LONG>(count * itemHeight) + border;
    if (bottom < frame.bottom) frame.bottom = bottom;
    const bool saved = SaveBmp(SteadyCapture(frame), out);
    if (saved) std::printf("%s\n", out.c_str());
    PostMessageA(main, WM_CLOSE, 0, 0);
    return saved && launcher.WaitForExit() == 0u ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() == 3 && args[0] == "tour") return Tour(args[1], args[2]);
    if (args.size() == 3 && args[0] == "list") return List(args[1], args[2]);
    std::fprintf(stderr, "usage: screenshot_driver tour DIST_DIR OUT_DIR\n"
                         "       screenshot_driver list COLLECTION_DIR OUT.bmp\n");
    return 2;
}
