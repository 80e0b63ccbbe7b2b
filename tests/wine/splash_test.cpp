// The splash picture before the main window, against the real launcher.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "tests/wine/launcher_session.h"

namespace {

using wine_test::Collection;
using wine_test::Program;
using wine_test::WaitForWindowWithCaption;
using wine_test::WaitUntil;

// Splash and main window belong to the same process and carry the same caption, so the tests tell
// them apart by window class.
constexpr char kSplashClass[] = "Brelvane Splash";

// The text in more lands inside the [Options] section as it is, so each line in it must bring its
// own \r\n. The picture named here has to be written to the folder before the program starts.
std::string SplashSettings(const std::string& more) {
    return "[Options]\r\nCaption=After the splash\r\nSplashBMP=$CURRENTPATH$\\splash.bmp\r\n" + more;
}

TEST(Splash, IsAPopupOfThePicturesSizeCentredAndTopmost) {
    struct Case {
        int width, height;
        int x, y;  // on the 1024 x 768 test screen
    };
    // The expected corner is half of what the picture leaves free: (1024 - 200) / 2 = 412 and (768
    // - 100) / 2 = 334. The pictures wider than the screen pin down the rounding towards zero:
    // (1024 - 1025) / 2 is 0 and (1024 - 1027) / 2 is -1, where a shift to the right would give -1
    // and -2.
    const Case cases[] = {{200, 100, 412, 334}, {1025, 50, 0, 359}, {1027, 50, -1, 359}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
        // The x positions above hold for this width alone, so another screen stops the test here
        // instead of failing as a wrong position.
        ASSERT_EQ(GetSystemMetrics(SM_CXSCREEN), 1024);
        Collection collection(SplashSettings("SplashTimeout=0\r\n"));
        collection.Folder().WriteFile("splash.bmp", wine_test::SolidBmp(c.width, c.height, RGB(0, 0, 200)));
        Program program(collection.Exe());
        HWND splash = program.WaitForWindow(kSplashClass);
        ASSERT_NE(splash, nullptr);
        const LONG style = GetWindowLongA(splash, GWL_STYLE);
        // The mask names the frame styles too, so the comparison fails if one of their bits is
        // set. Bits outside the mask, such as the clipping ones Windows may add, do not matter.
        EXPECT_EQ(style & (WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_THICKFRAME | WS_SYSMENU),
                  static_cast<LONG>(WS_POPUP | WS_VISIBLE));
        EXPECT_TRUE(GetWindowLongA(splash, GWL_EXSTYLE) & WS_EX_TOPMOST);
        RECT r;
        GetWindowRect(splash, &r);
        EXPECT_EQ(r.left, c.x);
        EXPECT_EQ(r.top, c.y);
        EXPECT_EQ(r.right - r.left, c.width);
        EXPECT_EQ(r.bottom - r.top, c.height);
        EXPECT_EQ(wine_test::WindowText(splash), "After the splash");
        // This has to be asked before the click: with SplashTimeout=0 the splash stays up until
        // then, so the answer does not depend on timing.
        EXPECT_EQ(program.FindWindowOfClass(wine_test::kMainClass), nullptr) << "main window only after";
        PostMessageA(splash, WM_LBUTTONDOWN, MK_LBUTTON, 0);
        HWND main = program.WaitForWindow(wine_test::kMainClass);
        ASSERT_NE(main, nullptr);
        // IsWindow turns false only when the handle is destroyed, so a splash that was merely
        // hidden behind the main window would fail here.
        EXPECT_FALSE(IsWindow(splash));
        PostMessageA(main, WM_CLOSE, 0, 0);
        EXPECT_EQ(program.WaitForExit(), 0u);
    }
}

// No click is sent here, so the main window can only turn up because the splash ended on its own.
TEST(Splash, ClosesByItselfAfterTheTimeout) {
    for (const char* timeout : {"1", "2"}) {
        SCOPED_TRACE(timeout);
        Collection collection(SplashSettings(std::string("SplashTimeout=") + timeout + "\r\n"));
        collection.Folder().WriteFile("splash.bmp", wine_test::SolidBmp(64, 64, RGB(0, 0, 200)));
        Program program(collection.Exe());
        HWND splash = program.WaitForWindow(kSplashClass);
        ASSERT_NE(splash, nullptr);
        // Bounded: a few seconds more than the time-out, whatever the machine's load.
        HWND main = program.WaitForWindow(wine_test::kMainClass, 10000);
        ASSERT_NE(main, nullptr);
        EXPECT_FALSE(IsWindow(splash));
        PostMessageA(main, WM_CLOSE, 0, 0);
        EXPECT_EQ(program.WaitForExit(), 0u);
    }
}

TEST(Splash, WithoutTimeoutOnlyALeftClickClosesIt) {
    Collection collection(SplashSettings("SplashTimeout=0\r\n"));
    collection.Folder().WriteFile("splash.bmp", wine_test::SolidBmp(64, 64, RGB(0, 0, 200)));
    Program program(collection.Exe());
    HWND splash = program.WaitForWindow(kSplashClass);
    ASSERT_NE(splash, nullptr);
    // Both halves of a right click are posted, so that neither the press nor the release may close
    // the splash.
    PostMessageA(splash, WM_RBUTTONDOWN, MK_RBUTTON, 0);
    PostMessageA(splash, WM_RBUTTONUP, 0, 0);
    // The wait is expected to fail, so a passing run spends the full 2.5 seconds here. That is
    // longer than either time-out of the test before, so a zero taken for a short time-out would
    // show.
    EXPECT_FALSE(WaitUntil([&] { return !IsWindow(splash); }, 2500)) << "gone without a left click";
    PostMessageA(splash, WM_LBUTTONDOWN, MK_LBUTTON, 0);
    EXPECT_NE(program.WaitForWindow(wine_test::kMainClass), nullptr);
}

TEST(Splash, SkippedBySwitchOrEmptySetting) {
    struct Case {
        const char* settings;
        const char* arguments;
    };
    // The first two name a good picture with no time-out, so a switch that was ignored would leave
    // the splash standing and the main window would not come. The picture is written for the third
    // as well, so there only the empty setting can be the reason for no splash.
    const Case cases[] = {{"SplashBMP=$CURRENTPATH$\\splash.bmp\r\nSplashTimeout=0\r\n", "/S"},
                          {"SplashBMP=$CURRENTPATH$\\splash.bmp\r\nSplashTimeout=0\r\n", "-silent"},
                          {"SplashBMP=\r\n", ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.settings << c.arguments);
        Collection collection(std::string("[Options]\r\n") + c.settings);
        collection.Folder().WriteFile("splash.bmp", wine_test::SolidBmp(64, 64, RGB(0, 0, 200)));
        Program program(collection.Exe(), c.arguments);
        HWND main = program.WaitForWindow(wine_test::kMainClass);
        ASSERT_NE(main, nullptr);
        EXPECT_EQ(program.FindWindowOfClass(kSplashClass), nullptr);
        PostMessageA(main, WM_CLOSE, 0, 0);
        EXPECT_EQ(program.WaitForExit(), 0u);
    }
}

TEST(Splash, UnloadablePictureAsksWhetherToGoOn) {
    struct Case {
        const char* splashBmp;
        int answer;
    };
    // A 24-bit picture is refused like a missing one.
    std::string deep = wine_test::SolidBmp(8, 8, 0);
    // Byte 28 is the low byte of the bit count: 14 bytes of file header, then 14 bytes into the
    // info header. Only the header changes; the pixels stay as they were.
    deep[28] = 24;
    // The leading semicolon does not switch the setting off: the launcher still tries to load that
    // name and fails, although splash.bmp itself lies in the folder.
    const Case cases[] = {{"missing.bmp", IDYES}, {"deep.bmp", IDYES}, {";splash.bmp", IDNO},
                          {"missing.bmp", IDNO}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.splashBmp << (c.answer == IDYES ? " yes" : " no"));
        Collection collection(std::string("[Options]\r\nSplashBMP=") + c.splashBmp + "\r\n");
        collection.Folder().WriteFile("deep.bmp", deep);
        collection.Folder().WriteFile("splash.bmp", wine_test::SolidBmp(8, 8, 0));
        Program program(collection.Exe());
        // The two boxes come one after the other, so the first must be answered before the second
        // can be waited for.
        HWND error = WaitForWindowWithCaption(program.ProcessId(), "Splash Error");
        ASSERT_NE(error, nullptr);
        EXPECT_EQ(wine_test::MessageBoxText(error), "Error loading splash file.\r\rPlease check file !!");
        PostMessageA(error, WM_COMMAND, IDOK, 0);
        HWND prompt = WaitForWindowWithCaption(program.ProcessId(), "Application Error");
        ASSERT_NE(prompt, nullptr);
        EXPECT_EQ(wine_test::MessageBoxText(prompt), "Error code = -5. Continue?");
        // The answer is posted as the command of the button with that id, so IDYES and IDNO serve
        // directly as the test's data.
        PostMessageA(prompt, WM_COMMAND, c.answer, 0);
        if (c.answer == IDYES) {
            HWND main = program.WaitForWindow(wine_test::kMainClass);
            ASSERT_NE(main, nullptr);
            PostMessageA(main, WM_CLOSE, 0, 0);
            EXPECT_EQ(program.WaitForExit(), 0u);
        } else {
            // Exit codes are unsigned, so -5 comes back as 4294967291.
            EXPECT_EQ(program.WaitForExit(), static_cast<DWORD>(-5));
        }
    }
}

// The seams build writes each sound call down instead of playing it.
std::vector<std::string> SoundCalls(const Collection& collection) {
    const std::string log = collection.Folder().ReadFile("sound.log");
    std::vector<std::string> calls;
    // An empty log gives an empty list, and a closing \r\n adds no empty entry, because start then
    // equals the size.
    for (std::size_t start = 0; start < log.size();) {
        const std::size_t end = log.find("\r\n", start);
        // The log may be read while the launcher is still writing. A last line without its end is
        // taken as it stands, since substr stops at the end of the text however large the count
        // is.
        calls.push_back(log.substr(start, end - start));
        // Without this stop, npos + 2 would wrap round to 1 and the loop would begin again near
        // the start of the log.
        if (end == std::string::npos) break;
        start = end + 2;
    }
    return calls;
}

TEST(Splash, SoundStartsOnceAfterThePictureAndStopsWithTheSplash) {
    struct Case {
        const char* splashWav;
        bool sound;
    };
    for (const Case& c : {Case{"chime.wav", true}, Case{"", false}}) {
        SCOPED_TRACE(c.splashWav);
        Collection collection(SplashSettings("SplashTimeout=0\r\nSplashWAV=" + std::string(c.splashWav) + "\r\n"));
        collection.Folder().WriteFile("splash.bmp", wine_test::SolidBmp(64, 64, RGB(0, 0, 200)));
        // The seams build takes the launcher's usual name. No chime.wav is written, since the
        // sound is only noted in the log.
        const std::string exe = collection.Folder().CopyProgram("launcher_seams.exe", "launcher.exe");
        // A child gets its copy of the environment when it is created. The variable is therefore
        // set just before the start and cleared right after it, which leaves this program's copy
        // alone and keeps later ones from logging here.
        SetEnvironmentVariableA("BRELVANE_TEST_SOUND_LOG", (collection.Folder() / "sound.log").c_str());
        Program program(exe);
        SetEnvironmentVariableA("BRELVANE_TEST_SOUND_LOG", nullptr);
        HWND splash = program.WaitForWindow(kSplashClass);
        ASSERT_NE(splash, nullptr);
        if (c.sound) {
            // The sound begins with the first paint, which may come after the window is found, so
            // the log has to be waited for.
            ASSERT_TRUE(WaitUntil([&] { return SoundCalls(collection).size() >= 2; }));
            // Covering and uncovering repaints without restarting the sound.
            // The update region empties when the repaint begins; the answer to
            // a sent message comes after it has ended.
            ASSERT_TRUE(RedrawWindow(splash, nullptr, nullptr, RDW_INVALIDATE));
            ASSERT_TRUE(WaitUntil([&] { return !GetUpdateRect(splash, nullptr, FALSE); }));
            ASSERT_TRUE(wine_test::Responds(splash));
            EXPECT_EQ(SoundCalls(collection),
                      (std::vector<std::string>{"(none) 0", "chime.wav 3"}));  // stop, then async + no default
        }
        PostMessageA(splash, WM_LBUTTONDOWN, MK_LBUTTON, 0);
        HWND main = program.WaitForWindow(wine_test::kMainClass);
        ASSERT_NE(main, nullptr);
        // The click adds exactly one more stop. With an empty SplashWAV there is no call at all,
        // not even a stop.
        if (c.sound)
            EXPECT_EQ(SoundCalls(collection),
                      (std::vector<std::string>{"(none) 0", "chime.wav 3", "(none) 0"}));
        else
            EXPECT_TRUE(SoundCalls(collection).empty());
        PostMessageA(main, WM_CLOSE, 0, 0);
        EXPECT_EQ(program.WaitForExit(), 0u);
    }
}

TEST(Splash, ClickBeforeTheFirstPaintNeverStartsTheSound) {
    Collection collection(SplashSettings("SplashTimeout=0\r\nSplashWAV=chime.wav\r\n"));
    collection.Folder().WriteFile("splash.bmp", wine_test::SolidBmp(64, 64, RGB(0, 0, 200)));
    const std::string exe = collection.Folder().CopyProgram("launcher_seams.exe", "launcher.exe");
    SetEnvironmentVariableA("BRELVANE_TEST_SOUND_LOG", (collection.Folder() / "sound.log").c_str());
    // The seams build makes the click itself, as this test posts none. A click posted from here
    // could arrive after the first paint and miss the case.
    SetEnvironmentVariableA("BRELVANE_TEST_CLICK_SPLASH_AT_ONCE", "1");
    Program program(exe);
    SetEnvironmentVariableA("BRELVANE_TEST_SOUND_LOG", nullptr);
    SetEnvironmentVariableA("BRELVANE_TEST_CLICK_SPLASH_AT_ONCE", nullptr);
    HWND main = program.WaitForWindow(wine_test::kMainClass);
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(program.FindWindowOfClass(kSplashClass), nullptr);
    // Only the stop of the splash's destruction: the sound never started.
    EXPECT_EQ(SoundCalls(collection), (std::vector<std::string>{"(none) 0"}));
    PostMessageA(main, WM_CLOSE, 0, 0);
    EXPECT_EQ(program.WaitForExit(), 0u);
}

}  // namespace
