// The main window's geometry, menu, background and list colours, read from
// outside: rectangles by messages, colours from a copy of the screen.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "tests/wine/launcher_session.h"

namespace {

using wine_test::Collection;
using wine_test::ScreenCopy;
using wine_test::Session;
using wine_test::WindowText;

// In screen coordinates, with the frame and caption of a top-level window included.
RECT WindowRect(HWND hwnd) {
    RECT r;
    GetWindowRect(hwnd, &r);
    return r;
}

// A control's rectangle in its window's client coordinates.
RECT ControlRect(const Session& session, int id) {
    // GetWindowRect answers in screen coordinates even for a child window. The call below maps
    // both corners of the RECT as two points, so positions no longer depend on where the main
    // window stands.
    RECT r = WindowRect(session.Control(id));
    MapWindowPoints(nullptr, session.Window(), reinterpret_cast<POINT*>(&r), 2);
    return r;
}

// Right and bottom lie one past the last pixel, so the plain difference is the size.
int Width(const RECT& r) { return r.right - r.left; }
int Height(const RECT& r) { return r.bottom - r.top; }

// The window is in screen coordinates, the five controls are in the window's client coordinates,
// so their values compare between runs even when windows of different size open in different
// places.
struct Geometry {
    RECT window;
    RECT list, install, info, close, about;
};

// Runs a launcher of its own just long enough to take its rectangles. These are plain copies, so
// they stay valid after the session ends. The options follow [Options] directly and need their own
// line ends.
Geometry Measure(const std::string& options) {
    Collection collection("[Options]\r\n" + options);
    Session session(collection.Exe());
    // ASSERT_NE cannot be used in a function that returns a value. On failure the result is all
    // zeros, which the size checks of the calling tests then reject.
    EXPECT_NE(session.Window(), nullptr);
    if (!session.Window()) return {};
    return {WindowRect(session.Window()),   ControlRect(session, IDC_ENTRY_LIST),
            ControlRect(session, IDC_INSTALL), ControlRect(session, IDC_INFO),
            ControlRect(session, IDC_CLOSE),  ControlRect(session, IDC_ABOUT)};
}

// dx and dy are how far the upper left corner moves, dw and dh how much the size grows; negative
// values move it left or up, or shrink it. All four at 0 mean that the control stayed exactly as
// it was.
void ExpectMoved(const RECT& r, const RECT& base, int dx, int dy, int dw, int dh) {
    EXPECT_EQ(r.left, base.left + dx);
    EXPECT_EQ(r.top, base.top + dy);
    EXPECT_EQ(Width(r), Width(base) + dw);
    EXPECT_EQ(Height(r), Height(base) + dh);
}

// The MAIN1 window as Wine shows it in the test prefix (96 dots per inch, its
// stand-in for 8-point MS Sans Serif), frame and caption included.
constexpr int kBaseWidth = 410;
// The scaling tests check the unscaled window against these two sizes first, so another font or
// frame stops them there instead of failing in every case.
constexpr int kBaseHeight = 303;

TEST(MainWindow, WidthScalingWidensTheListAndMovesInfoHalfAndCloseFully) {
    const Geometry base = Measure("");
    ASSERT_EQ(Width(base.window), kBaseWidth);
    struct Case {
        int percent;
        int d;       // 410 pixels x (percent - 100) / 100, toward zero
        int infoDx;  // half of d, toward zero
    };
    // 75 percent gives 410 x -25 / 100 = -102.5, cut to -102, and half of that is -51. 150 percent
    // gives 205, whose half of 102.5 is cut to 102. Rounding down instead would give -103 for both
    // negative halves and differences.
    const Case cases[] = {{150, 205, 102}, {75, -102, -51}, {50, -205, -102}, {300, 820, 410}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.percent);
        const Geometry g = Measure("MainWindowWidth=" + std::to_string(c.percent) + "\r\n");
        EXPECT_EQ(Width(g.window), kBaseWidth + c.d);
        EXPECT_EQ(Height(g.window), kBaseHeight);
        // The list takes the whole change in width. Install stays at the left, Close keeps its
        // distance from the right edge, and Info moves half as far to stay between them.
        ExpectMoved(g.list, base.list, 0, 0, c.d, 0);
        ExpectMoved(g.install, base.install, 0, 0, 0, 0);
        ExpectMoved(g.info, base.info, c.infoDx, 0, 0, 0);
        ExpectMoved(g.close, base.close, c.d, 0, 0, 0);
        ExpectMoved(g.about, base.about, 0, 0, 0, 0);
    }
}

TEST(MainWindow, HeightScalingMovesTheButtonsAndTheListOrShortensIt) {
    const Geometry base = Measure("");
    ASSERT_EQ(Height(base.window), kBaseHeight);
    struct Case {
        int percent;
        int d;  // 303 pixels x (percent - 100) / 100, toward zero
    };
    // 303 x 20 / 100 is 60.6, cut to 60, and the negative case is cut to -60, not rounded down to
    // -61.
    for (const Case& c : {Case{120, 60}, Case{80, -60}}) {
        SCOPED_TRACE(c.percent);
        const Geometry g = Measure("MainWindowHeight=" + std::to_string(c.percent) + "\r\n");
        EXPECT_EQ(Height(g.window), kBaseHeight + c.d);
        EXPECT_EQ(Width(g.window), kBaseWidth);
        // The two directions differ: a taller window pushes the list down at its old height and
        // leaves room above it, a lower one keeps the list's top and takes the pixels from its
        // height.
        if (c.d > 0)
            ExpectMoved(g.list, base.list, 0, c.d, 0, 0);  // moved down, same height
        else
            ExpectMoved(g.list, base.list, 0, 0, 0, c.d);  // same top, shorter
        // The three buttons follow the bottom edge in both directions, while About keeps its place
        // at the top.
        ExpectMoved(g.install, base.install, 0, c.d, 0, 0);
        ExpectMoved(g.info, base.info, 0, c.d, 0, 0);
        ExpectMoved(g.close, base.close, 0, c.d, 0, 0);
        ExpectMoved(g.about, base.about, 0, 0, 0, 0);
    }
}

TEST(MainWindow, OpensCentredOnTheScreen) {
    for (const char* options : {"", "MainWindowWidth=300\r\nMainWindowHeight=300\r\n",
                                "MainWindowFont=4\r\n"}) {
        SCOPED_TRACE(options);
        const Geometry g = Measure(options);
        const int screenWidth = GetSystemMetrics(SM_CXSCREEN);
        const int screenHeight = GetSystemMetrics(SM_CYSCREEN);
        // Holds for a window larger than the screen too. At 300 percent the window is 1230 pixels
        // wide, so on a screen of 1024 its left edge would be at (1024 - 1230) / 2 = -103, over
        // the edge equally on both sides.
        EXPECT_EQ(g.window.left, (screenWidth - Width(g.window)) / 2);
        EXPECT_EQ(g.window.top, (screenHeight - Height(g.window)) / 2);
    }
}

TEST(MainWindow, SystemMenuItemOpensAbout) {
    Collection collection("");
    Session session(collection.Exe());
    ASSERT_NE(session.Window(), nullptr);
    // Posted and not sent: a sent message would hold the test until its handler returns, which may
    // not happen while the About box is open.
    PostMessageA(session.Window(), WM_SYSCOMMAND, IDM_ABOUT, 0);
    HWND about = wine_test::WaitForWindowWithCaption(session.Process().ProcessId(), "About Brelvane");
    ASSERT_NE(about, nullptr);
    EXPECT_EQ(GetWindow(about, GW_OWNER), session.Window());
    PostMessageA(about, WM_COMMAND, IDCANCEL, 0);
    // The box has to be gone before the main window is asked to close, so the exit code belongs to
    // a launcher with nothing else open.
    EXPECT_TRUE(wine_test::WaitUntil([&] { return !IsWindow(about); }));
    EXPECT_EQ(session.Close(), 0u);
}

TEST(MainWindow, UnloadableBackgroundIsReportedBeforeTheWindowShows) {
    for (const char* backBmp : {"missing.bmp", ";launcher.ini", "notapicture.bmp"}) {
        SCOPED_TRACE(backBmp);
        Collection collection(std::string("[Options]\r\nCaption=Still works\r\nBackBMP=") + backBmp +
                              "\r\n");
        collection.Folder().WriteFile("notapicture.bmp", "this is text, not a picture");
        // A Program and not a Session, because the message box comes first and holds back the main
        // window until it is answered.
        wine_test::Program program(collection.Exe());
        HWND box = wine_test::WaitForWindowWithCaption(program.ProcessId(), "Background BMP Error");
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(wine_test::MessageBoxText(box), "Error loading background file.\r\rPlease check file !!");
        // The box has no owner, since there is no main window yet to own it; the next line checks
        // just that.
        EXPECT_EQ(GetWindow(box, GW_OWNER), nullptr);
        EXPECT_EQ(program.FindWindowOfClass(wine_test::kMainClass), nullptr);
        PostMessageA(box, WM_COMMAND, IDOK, 0);
        // After OK the launcher carries on without the picture, and the other settings still
        // count.
        HWND main = program.WaitForWindow(wine_test::kMainClass);
        ASSERT_NE(main, nullptr);
        EXPECT_EQ(WindowText(main), "Still works");
        PostMessageA(main, WM_CLOSE, 0, 0);
        EXPECT_EQ(program.WaitForExit(), 0u);
    }
}

// Client coordinates of the window to screen coordinates.
POINT OnScreen(HWND window, int x, int y) {
    POINT p{x, y};
    ClientToScreen(window, &p);
    return p;
}

TEST(MainWindow, BackColorSurroundsASmallerBackgroundPictureAtTheTopLeft) {
    // A colour is nine digits, three each for red, green and blue, so 000128000 is RGB(0, 128, 0).
    // The height of 150 percent moves the list down by 151 pixels and so uncovers the corner where
    // the picture lies.
    Collection collection(
        "[Options]\r\nBackColor=000128000\r\nBackBMP=$CURRENTPATH$\\back.bmp\r\n"
        "MainWindowHeight=150\r\n");
    collection.Folder().WriteFile("back.bmp", wine_test::SolidBmp(20, 10, RGB(255, 0, 0)));
    Session session(collection.Exe());
    ASSERT_NE(session.Window(), nullptr);
    HWND window = session.Window();
    // The window may be visible before it is painted, so one pixel inside the picture is copied
    // again and again until it turns red.
    ASSERT_TRUE(wine_test::WaitUntil([&] {
        const POINT p = OnScreen(window, 1, 1);
        RECT one{p.x, p.y, p.x + 1, p.y + 1};
        return ScreenCopy(one).At(p.x, p.y) == RGB(255, 0, 0);
    })) << "the picture is not at the top-left";
    RECT client;
    GetClientRect(window, &client);
    RECT area{0, 0, client.right, client.bottom};
    MapWindowPoints(window, nullptr, reinterpret_cast<POINT*>(&area), 2);
    // One copy serves all the checks below, so they see the same moment.
    const ScreenCopy shot(area);
    auto pixel = [&](int x, int y) {
        const POINT p = OnScreen(window, x, y);
        return shot.At(p.x, p.y);
    };
    EXPECT_EQ(pixel(0, 0), RGB(255, 0, 0));
    // The picture of 20 x 10 pixels covers x 0 to 19 and y 0 to 9, so this is its last pixel. The
    // next two points lie just outside it and would be red if the picture were stretched or
    // repeated.
    EXPECT_EQ(pixel(19, 9), RGB(255, 0, 0));
    EXPECT_EQ(pixel(20, 5), RGB(0, 128, 0)) << "right of the picture";
    EXPECT_EQ(pixel(5, 10), RGB(0, 128, 0)) << "below the picture";
    EXPECT_EQ(pixel(client.right - 1, client.bottom - 1), RGB(0, 128, 0));
}

TEST(EntryListColors, ItemsFillInTheirColoursAndTheListBackgroundMatches) {
    Collection collection(
        "[Options]\r\nLBTextColor=255255255\r\nLBBackColor=000000128\r\n"
        "LBSelTextColor=000000000\r\nLBSelBackColor=255255000\r\n"
        "NumEntries=2\r\nAutoSelect=2\r\n"
        "[Entry1]\r\nName=One\r\nInstallApp=x.exe\r\n[Entry2]\r\nName=Two\r\nInstallApp=x.exe\r\n");
    Session session(collection.Exe());
    ASSERT_NE(session.Window(), nullptr);
    HWND list = session.Control(IDC_ENTRY_LIST);
    RECT first, second, client;
    SendMessageA(list, LB_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&first));
    SendMessageA(list, LB_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&second));
    GetClientRect(list, &client);
    // The background is sampled 3 pixels above the lower edge. This check keeps that point below
    // the last item, or the final comparison would read an item's fill instead.
    ASSERT_LT(second.bottom + 5, client.bottom);
    RECT area = client;
    MapWindowPoints(list, nullptr, reinterpret_cast<POINT*>(&area), 2);
    // Takes the copy as a parameter, so the waiting loop can look at a new one on each try and the
    // checks below at a fixed one.
    auto at = [&](const ScreenCopy& shot, int x, int y) {
        POINT p{x, y};
        ClientToScreen(list, &p);
        return shot.At(p.x, p.y);
    };
    const COLORREF navy = RGB(0, 0, 128);
    const COLORREF yellow = RGB(255, 255, 0);
    // The samples lie near the right edge, away from the short names at the left, and 3 pixels
    // below the item's top, clear of a focus frame along its border.
    ASSERT_TRUE(wine_test::WaitUntil([&] { return at(ScreenCopy(area), client.right - 3, second.top + 3) == yellow; }))
        << "the selected item is not filled in its colour";
    const ScreenCopy shot(area);
    EXPECT_EQ(at(shot, client.right - 3, first.top + 3), navy) << "normal item";
    EXPECT_EQ(at(shot, client.right - 3, second.top + 3), yellow) << "selected item";
    EXPECT_EQ(at(shot, 3, client.bottom - 3), navy) << "list background below the last item";
}

// Every item is as high as an "X" in the list's own DC, which starts with the
// system font, times the layout's type size over 8 points.
TEST(EntryListItems, AreTheSystemFontsHeightScaledByTheLayout) {
    struct Case {
        const char* font;
        int itemHeight;  // 16 x 8, 10, 12 or 18 / 8, toward zero
    };
    // Layout 2 gives 16 x 10 / 8 = 20, layout 3 gives 24 and layout 4 gives 36. The value 7 names
    // no layout and falls back to the first one, with 16.
    const Case cases[] = {{"1", 16}, {"2", 20}, {"3", 24}, {"4", 36}, {"7", 16}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.font);
        Collection collection(std::string("[Options]\r\nMainWindowFont=") + c.font +
                              "\r\nNumEntries=2\r\n[Entry1]\r\nName=One\r\n[Entry2]\r\nName=Two\r\n");
        Session session(collection.Exe());
        ASSERT_NE(session.Window(), nullptr);
        HWND list = session.Control(IDC_ENTRY_LIST);
        HDC dc = GetDC(list);
        SIZE x{};
        GetTextExtentPoint32A(dc, "X", 1, &x);
        // Released before the check below, which leaves the test when it fails.
        ReleaseDC(list, dc);
        ASSERT_EQ(x.cy, 16) << "an X of Wine's system font in the test prefix";
        // Items of this list can differ in height, so both are asked. The stored height and the
        // rectangle the item really takes up have to agree.
        for (WPARAM item : {0, 1}) {
            SCOPED_TRACE(item);
            EXPECT_EQ(SendMessageA(list, LB_GETITEMHEIGHT, item, 0), c.itemHeight);
            RECT r{};
            SendMessageA(list, LB_GETITEMRECT, item, reinterpret_cast<LPARAM>(&r));
            EXPECT_EQ(r.bottom - r.top, c.itemHeight);
        }
    }
}

}  // namespace
