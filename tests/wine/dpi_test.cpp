// The launcher on screens of 96, 144 and 192 DPI (the prefix's LogPixels):
// pictures grow by DPI / 96, the main window's layout with them, and a
// WM_DPICHANGED, sent as the system would send it, makes the windows follow.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/wine/launcher_session.h"

namespace {

using wine_test::Collection;
using wine_test::Program;
using wine_test::ScreenCopy;
using wine_test::ScreenDpi;
using wine_test::Session;
using wine_test::WaitUntil;

constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kGreen = RGB(0, 128, 0);
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlue = RGB(0, 0, 200);
constexpr char kSplashClass[] = "Brelvane Splash";

// An 18 x 16 picture: at 96 DPI it ends exactly where the list begins, so
// its corner touches the list's at every DPI if both grow alike.
std::string Settings() {
    return "[Options]\r\nBackColor=000128000\r\nBackBMP=$CURRENTPATH$\\back.bmp\r\n"
           "LBTextColor=000000000\r\nLBBackColor=255255255\r\nNumEntries=3\r\n"
           "[Entry1]\r\nName=One\r\n"
           "[Entry2]\r\nName=HHHH\r\nLBLineFormat=$BLANK$,50,L,;$NAME$,50,L,\r\n"
           "[Entry3]\r\nSeparator=2\r\n";
}

RECT WindowRect(HWND hwnd) {
    RECT r{};
    GetWindowRect(hwnd, &r);
    return r;
}

RECT ControlRect(HWND window, HWND control) {
    RECT r = WindowRect(control);
    MapWindowPoints(nullptr, window, reinterpret_cast<POINT*>(&r), 2);
    return r;
}

RECT ItemRect(HWND list, int item) {
    RECT r{};
    SendMessageA(list, LB_GETITEMRECT, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(&r));
    return r;
}

// The colour of one pixel of the window's client area.
COLORREF ClientPixel(HWND window, int x, int y) {
    POINT p{x, y};
    ClientToScreen(window, &p);
    return ScreenCopy(RECT{p.x, p.y, p.x + 1, p.y + 1}).At(p.x, p.y);
}

// The columns and the rows of a list item that hold other than white; the
// outermost pixels are left out, the focus frame may lie there.
struct Ink {
    std::vector<int> columns, rows;
};

Ink InkOf(HWND list, int item) {
    const RECT r = ItemRect(list, item);
    RECT screen = r;
    MapWindowPoints(list, nullptr, reinterpret_cast<POINT*>(&screen), 2);
    const ScreenCopy shot(screen);
    Ink ink;
    for (int x = r.left + 1; x < r.right - 1; ++x)
        for (int y = r.top + 1; y < r.bottom - 1; ++y)
            if (shot.At(screen.left + x - r.left, screen.top + y - r.top) != kWhite) {
                ink.columns.push_back(x);
                break;
            }
    for (int y = r.top + 1; y < r.bottom - 1; ++y)
        for (int x = r.left + 1; x < r.right - 1; ++x)
            if (shot.At(screen.left + x - r.left, screen.top + y - r.top) != kWhite) {
                ink.rows.push_back(y);
                break;
            }
    return ink;
}

struct MainCase {
    DWORD dpi;
    int picture[2];     // drawn width and height
    int client[2];      // the window's client area
    RECT list;          // left, top, right, bottom in client coordinates
    int itemHeight;
    int columnEdge;     // where the second column starts, in the list
    int ruleWidth;      // rows of a Separator=2 rule
};

// At 96 DPI the figures are today's. The others are those scaled by DPI / 96,
// truncated, except the item height, which follows the system font ("X" is
// 16, 24 and 31 pixels high).
const MainCase kMainCases[] = {
    {96, {18, 16}, {404, 278}, {18, 16, 386, 224}, 16, 183, 2},
    {144, {27, 24}, {606, 417}, {27, 24, 579, 336}, 24, 275, 3},
    {192, {36, 32}, {808, 556}, {36, 32, 772, 448}, 31, 367, 4},
};

TEST(HighDpi, MainWindowPictureLayoutAndLinesGrowTogether) {
    for (const MainCase& c : kMainCases) {
        SCOPED_TRACE(testing::Message() << c.dpi << " DPI");
        const ScreenDpi dpi(c.dpi);
        Collection collection(Settings());
        collection.Folder().WriteFile("back.bmp", wine_test::SolidBmp(18, 16, kRed));
        Session session(collection.Exe(), "/S");
        HWND window = session.Window();
        ASSERT_NE(window, nullptr);
        HWND list = session.Control(IDC_ENTRY_LIST);

        RECT client{};
        GetClientRect(window, &client);
        EXPECT_EQ(client.right, c.client[0]);
        EXPECT_EQ(client.bottom, c.client[1]);
        const RECT listRect = ControlRect(window, list);
        EXPECT_EQ(listRect.left, c.list.left);
        EXPECT_EQ(listRect.top, c.list.top);
        EXPECT_EQ(listRect.right, c.list.right);
        EXPECT_EQ(listRect.bottom, c.list.bottom);
        EXPECT_EQ(SendMessageA(list, LB_GETITEMHEIGHT, 0, 0), c.itemHeight);

        const int w = c.picture[0];
        const int h = c.picture[1];
        ASSERT_TRUE(WaitUntil([&] { return ClientPixel(window, w - 1, h - 1) == kRed; }))
            << "the picture's far corner is not drawn";
        EXPECT_EQ(ClientPixel(window, 0, 0), kRed);
        EXPECT_EQ(ClientPixel(window, w, h / 2), kGreen) << "right of the picture";
        EXPECT_EQ(ClientPixel(window, w / 2, h), kGreen) << "below the picture";
        // The picture's corner meets the list's.
        EXPECT_EQ(ClientPixel(window, listRect.left - 1, listRect.top - 1), kRed);

        ASSERT_TRUE(WaitUntil([&] { return !InkOf(list, 2).rows.empty(); })) << "no rule drawn";
        const Ink text = InkOf(list, 1);
        ASSERT_FALSE(text.columns.empty());
        EXPECT_GE(text.columns.front(), c.columnEdge) << "the text starts before its column";  // H has no overhang
        EXPECT_LE(text.columns.front(), c.columnEdge + 2);
        EXPECT_EQ(static_cast<int>(InkOf(list, 2).rows.size()), c.ruleWidth);
        EXPECT_EQ(session.Close(), 0u);
    }
}

TEST(HighDpi, SplashGrowsAndStaysCentred) {
    struct Case {
        DWORD dpi;
        RECT window;  // on the 1024 x 768 test screen
    };
    const Case cases[] = {{96, {412, 334, 612, 434}}, {144, {362, 309, 662, 459}},
                          {192, {312, 284, 712, 484}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.dpi << " DPI");
        const ScreenDpi dpi(c.dpi);
        Collection collection("[Options]\r\nSplashBMP=$CURRENTPATH$\\splash.bmp\r\nSplashTimeout=0\r\n");
        collection.Folder().WriteFile("splash.bmp", wine_test::SolidBmp(200, 100, kBlue));
        Program program(collection.Exe());
        HWND splash = program.WaitForWindow(kSplashClass);
        ASSERT_NE(splash, nullptr);
        const RECT r = WindowRect(splash);
        EXPECT_EQ(r.left, c.window.left);
        EXPECT_EQ(r.top, c.window.top);
        EXPECT_EQ(r.right, c.window.right);
        EXPECT_EQ(r.bottom, c.window.bottom);
        const RECT corner{r.right - 1, r.bottom - 1, r.right, r.bottom};
        EXPECT_TRUE(WaitUntil([&] { return ScreenCopy(corner).At(r.right - 1, r.bottom - 1) == kBlue; }))
            << "the picture does not fill the window";
        PostMessageA(splash, WM_LBUTTONDOWN, MK_LBUTTON, 0);
        HWND main = program.WaitForWindow(wine_test::kMainClass);
        ASSERT_NE(main, nullptr);
        PostMessageA(main, WM_CLOSE, 0, 0);
        EXPECT_EQ(program.WaitForExit(), 0u);
    }
}

// The message carries a pointer that Wine passes on as it is, so the
// rectangle is written into the receiving process first.
void SendDpiChanged(HWND window, int dpi, const RECT& suggested) {
    DWORD pid = 0;
    GetWindowThreadProcessId(window, &pid);
    HANDLE process = OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_WRITE, FALSE, pid);
    ASSERT_NE(process, nullptr);
    void* remote = VirtualAllocEx(process, nullptr, sizeof suggested, MEM_COMMIT, PAGE_READWRITE);
    ASSERT_NE(remote, nullptr);
    EXPECT_TRUE(WriteProcessMemory(process, remote, &suggested, sizeof suggested, nullptr));
    SendMessageA(window, WM_DPICHANGED, MAKEWPARAM(dpi, dpi), reinterpret_cast<LPARAM>(remote));
    VirtualFreeEx(process, remote, 0, MEM_RELEASE);
    CloseHandle(process);
}

TEST(HighDpi, MainWindowFollowsADpiChange) {
    const ScreenDpi dpi(96);
    Collection collection(Settings());
    collection.Folder().WriteFile("back.bmp", wine_test::SolidBmp(18, 16, kRed));
    Session session(collection.Exe(), "/S");
    HWND window = session.Window();
    ASSERT_NE(window, nullptr);
    HWND list = session.Control(IDC_ENTRY_LIST);
    ASSERT_TRUE(WaitUntil([&] { return !InkOf(list, 1).rows.empty(); }));
    const std::size_t textRowsBefore = InkOf(list, 1).rows.size();

    SendDpiChanged(window, 144, {100, 50, 712, 501});
    const RECT r = WindowRect(window);
    EXPECT_EQ(r.left, 100);
    EXPECT_EQ(r.top, 50);
    EXPECT_EQ(r.right, 712);
    EXPECT_EQ(r.bottom, 501);
    // Scaled from the 96-DPI layout: 18, 16, 386, 224.
    const RECT listRect = ControlRect(window, list);
    EXPECT_EQ(listRect.left, 27);
    EXPECT_EQ(listRect.top, 24);
    EXPECT_EQ(listRect.right, 579);
    EXPECT_EQ(listRect.bottom, 336);
    EXPECT_EQ(SendMessageA(list, LB_GETITEMHEIGHT, 0, 0), 24);
    EXPECT_EQ(SendMessageA(list, LB_GETITEMHEIGHT, 2, 0), 24) << "every item, not only the first";
    // Another process cannot ask for the font (WM_GETFONT answers 0 under
    // Wine), but it sees the taller letters.
    EXPECT_TRUE(WaitUntil([&] { return InkOf(list, 1).rows.size() > textRowsBefore; }))
        << "the font was not made again: " << textRowsBefore << " rows of text before and after";
    EXPECT_TRUE(WaitUntil([&] { return ClientPixel(window, 26, 23) == kRed; })) << "the picture did not grow";
    EXPECT_EQ(ClientPixel(window, 27, 12), kGreen);
    ASSERT_TRUE(WaitUntil([&] { return InkOf(list, 2).rows.size() == 3; })) << "the rule did not grow";

    // And back: the 96-DPI layout exactly as it was.
    SendDpiChanged(window, 96, {100, 50, 510, 353});
    const RECT back = ControlRect(window, list);
    EXPECT_EQ(back.left, 18);
    EXPECT_EQ(back.top, 16);
    EXPECT_EQ(back.right, 386);
    EXPECT_EQ(back.bottom, 224);
    EXPECT_EQ(SendMessageA(list, LB_GETITEMHEIGHT, 1, 0), 16);
    EXPECT_EQ(session.Close(), 0u);
}

TEST(HighDpi, SplashFollowsADpiChangeCentredOnTheSuggestedRectangle) {
    const ScreenDpi dpi(96);
    Collection collection("[Options]\r\nSplashBMP=$CURRENTPATH$\\splash.bmp\r\nSplashTimeout=0\r\n");
    collection.Folder().WriteFile("splash.bmp", wine_test::SolidBmp(200, 100, kBlue));
    Program program(collection.Exe());
    HWND splash = program.WaitForWindow(kSplashClass);
    ASSERT_NE(splash, nullptr);
    SendDpiChanged(splash, 192, {0, 0, 800, 600});  // centre 400, 300
    const RECT r = WindowRect(splash);
    EXPECT_EQ(r.left, 200);
    EXPECT_EQ(r.top, 200);
    EXPECT_EQ(r.right, 600);
    EXPECT_EQ(r.bottom, 400);
    EXPECT_TRUE(WaitUntil([&] { return ScreenCopy(RECT{599, 399, 600, 400}).At(599, 399) == kBlue; }));
    PostMessageA(splash, WM_LBUTTONDOWN, MK_LBUTTON, 0);
    HWND main = program.WaitForWindow(wine_test::kMainClass);
    ASSERT_NE(main, nullptr);
    PostMessageA(main, WM_CLOSE, 0, 0);
    EXPECT_EQ(program.WaitForExit(), 0u);
}

// Both programs ask for per-monitor awareness first and keep the older
// system-wide declaration for the Windows versions that know only it.
TEST(HighDpi, ManifestsAskForPerMonitorV2ThenSystem) {
    for (const char* program : {"launcher.exe", "dummy.exe"}) {
        SCOPED_TRACE(program);
        const std::string path = wine_test::ProgramsDir() + "\\" + program;
        HMODULE module = LoadLibraryExA(path.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
        ASSERT_NE(module, nullptr);
        HRSRC found = FindResourceA(module, MAKEINTRESOURCEA(1), MAKEINTRESOURCEA(24));  // RT_MANIFEST
        HGLOBAL loaded = found ? LoadResource(module, found) : nullptr;
        const std::string text = loaded ? std::string(static_cast<const char*>(LockResource(loaded)),
                                                      SizeofResource(module, found))
                                        : std::string();
        FreeLibrary(module);
        EXPECT_NE(text.find("<dpiAwareness xmlns=\"http://schemas.microsoft.com/SMI/2016/WindowsSettings\">"
                            "PerMonitorV2, System</dpiAwareness>"),
                  std::string::npos);
        EXPECT_NE(text.find("<dpiAware xmlns=\"http://schemas.microsoft.com/SMI/2005/WindowsSettings\">"
                            "true</dpiAware>"),
                  std::string::npos);
    }
}

}  // namespace
