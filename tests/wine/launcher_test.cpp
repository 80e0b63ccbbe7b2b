// The real launcher.exe, started in fresh folders with settings of each test's own.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "tests/wine/launcher_session.h"
#include "ui/resource_ids.h"

namespace {

using wine_test::Collection;
using wine_test::Data;
using wine_test::Texts;
using wine_test::kMainClass;
using wine_test::ListItems;
using wine_test::Program;
using wine_test::Session;
using wine_test::TempFolder;
using wine_test::WaitUntil;
using wine_test::WindowText;


// Writes one section per name, counted from 1 in the order given: Entries({"One"}) gives [Entry1]
// with Name=One and InstallApp=x.exe. NumEntries is left to the caller. The text opens a new
// section, so whatever belongs to [Options] has to come before it.
std::string Entries(const std::vector<std::string>& names) {
    std::string text;
    for (std::size_t i = 0; i < names.size(); ++i)
        text += "[Entry" + std::to_string(i + 1) + "]\r\nName=" + names[i] + "\r\nInstallApp=x.exe\r\n";
    return text;
}

// With no entries the list itself is disabled too, not just the two buttons that need a selection.
// ItemsInSettingsOrderCarryTheirPositions checks the opposite state, a list enabled by its
// entries.
TEST(Startup, NoSettingsFileGivesDefaultCaptionAndEmptyList) {
    Collection collection("");
    Session session(collection.Exe());
    ASSERT_NE(session.Window(), nullptr);
    EXPECT_EQ(WindowText(session.Window()), "Brelvane");
    EXPECT_TRUE(session.Items().empty());
    EXPECT_FALSE(IsWindowEnabled(session.Control(IDC_ENTRY_LIST)));
    EXPECT_FALSE(IsWindowEnabled(session.Control(IDC_INSTALL)));
    EXPECT_FALSE(IsWindowEnabled(session.Control(IDC_INFO)));
    EXPECT_EQ(WindowText(session.Control(IDC_INSTALL)), "Install");
    EXPECT_EQ(session.Close(), 0u);
}

TEST(Startup, CloseEndsWithExitCodeZeroWhicheverWay) {
    // A case holds either a message or a key: msg 0 sends the loop down the key branch, so wParam
    // matters just for messages.
    struct Case {
        const char* how;
        UINT msg;  // posted to the window; 0 for a key
        WPARAM wParam;
        UINT key;
    };
    const Case cases[] = {{"WM_CLOSE", WM_CLOSE, 0, 0},
                          {"Close button", WM_COMMAND, IDC_CLOSE, 0},
                          {"Escape", 0, 0, VK_ESCAPE}};  // the dialog manager makes it command 2
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        // A new folder and process for each case, because every case ends the launcher it started.
        Collection collection("[Options]\r\nCaption=Closing\r\n");
        Session session(collection.Exe());
        ASSERT_NE(session.Window(), nullptr);
        if (c.msg)
            PostMessageA(session.Window(), c.msg, c.wParam, 0);
        else
            ASSERT_TRUE(wine_test::PressKey(session.Window(), c.key));
        // The exit code is read from the process itself, so the end has to come from the message
        // or key just sent.
        EXPECT_EQ(session.Process().WaitForExit(), 0u);
    }
}

// $CURRENTDRIVE$ has to give the drive of the folder the program runs in, in lower case and with
// its colon.
TEST(Startup, CaptionComesFromTheSettingsWithMacrosExpanded) {
    Collection collection("[Options]\r\nCaption=Setup from $CURRENTDRIVE$\r\n");
    Session session(collection.Exe());
    ASSERT_NE(session.Window(), nullptr);
    const std::string path = collection.Folder().Path();
    // Everything before the first backslash is the drive: a path such as C:\Temp\x leaves "C:",
    // which the next line turns into "c:".
    std::string drive = path.substr(0, path.find('\\'));
    // The cast to unsigned char is needed because tolower is undefined for negative values, which
    // a plain char above 127 can have.
    for (char& c : drive) c = static_cast<char>(tolower(static_cast<unsigned char>(c)));
    EXPECT_EQ(WindowText(session.Window()), "Setup from " + drive);
}

// The switch may start with a slash or a dash, and its letter may be of either case. The name may
// lead into a subfolder, may differ from the file in case, and may hold an equals sign:
// "/I=a=b.ini" splits at the first one and names a=b.ini.
TEST(Startup, SettingsFileSwitchPicksAnotherFile) {
    struct Case {
        const char* argument;
        const char* file;  // where the chosen settings are written
    };
    const Case cases[] = {{"/I=other.ini", "other.ini"},
                          {"-i=other.ini", "other.ini"},
                          {"/I=sub\\demo.ini", "sub\\demo.ini"},
                          {"/I=Demo.INI", "demo.ini"},
                          {"/I=a=b.ini", "a=b.ini"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.argument);
        // The default file exists as well, with a caption of its own, so an ignored switch shows
        // up as "Default file" rather than as a built-in caption.
        Collection collection("[Options]\r\nCaption=Default file\r\n");
        // The subfolder has to exist before the settings are written, since one case puts its file
        // there. The other cases just leave it empty.
        collection.Folder().MakeFolder("sub");
        collection.Folder().WriteFile(c.file, "[Options]\r\nCaption=Chosen file\r\n");
        Session session(collection.Exe(), c.argument);
        ASSERT_NE(session.Window(), nullptr);
        EXPECT_EQ(WindowText(session.Window()), "Chosen file");
    }
}

// A switch counts only with both an equals sign and a name. In the third argument a good switch is
// followed by a bad one, and the result is still the default file, so the earlier name does not
// survive.
TEST(Startup, SettingsFileSwitchWithoutNameKeepsTheDefault) {
    for (const char* argument : {"/I=", "/Iother.ini", "/I=other.ini /Inothing"}) {
        SCOPED_TRACE(argument);
        Collection collection("[Options]\r\nCaption=Default file\r\n");
        // other.ini is really there and readable, so a launcher that accepted one of these
        // switches would show "Other file".
        collection.Folder().WriteFile("other.ini", "[Options]\r\nCaption=Other file\r\n");
        Session session(collection.Exe(), argument);
        ASSERT_NE(session.Window(), nullptr);
        EXPECT_EQ(WindowText(session.Window()), "Default file");
    }
}

// The name of the settings file follows the name of the program. launcher.ini lies beside it as a
// decoy, and its caption would show if the name were fixed.
TEST(Startup, RenamedProgramReadsSettingsOfItsOwnName) {
    Collection collection("[Options]\r\nCaption=Menu\r\n", "collection-menu.exe");
    collection.Folder().WriteFile("launcher.ini", "[Options]\r\nCaption=Wrong file\r\n");
    Session session(collection.Exe());
    ASSERT_NE(session.Window(), nullptr);
    EXPECT_EQ(WindowText(session.Window()), "Menu");
}

TEST(Startup, CollectionInADeepFolderWorks) {
    TempFolder top("deep");
    std::string relative;
    // The folders are made from the top down, each one inside the folder made in the round before.
    // Each name has 27 characters, so six of them with five backslashes make 167.
    for (int i = 0; i < 6; ++i) {
        if (i) relative += '\\';
        relative += "a-rather-long-folder-name-";
        relative += std::to_string(i);
        top.MakeFolder(relative);
    }
    const std::string dir = top / relative;
    // Guards the test's own premise: if the names were shortened, the test would still pass but no
    // longer try a long path.
    ASSERT_GT(dir.size(), 150u);
    // The program is copied by hand because it has to lie at the bottom of the nested folders,
    // with launcher.ini next to it under the matching name.
    CopyFileA((wine_test::ProgramsDir() + "\\launcher.exe").c_str(), (dir + "\\launcher.exe").c_str(),
              FALSE);
    top.WriteFile(relative + "\\launcher.ini",
                  "[Options]\r\nCaption=Deep\r\nNumEntries=1\r\n[Entry1]\r\nName=$CURRENTPATH$\r\n");
    Session session(dir + "\\launcher.exe");
    ASSERT_NE(session.Window(), nullptr);
    EXPECT_EQ(WindowText(session.Window()), "Deep");
    // $CURRENTPATH$ gives the folder in lower case and without a backslash at the end, so the
    // expected text is the lowered folder path with nothing added. Its full length shows that the
    // path was not cut.
    std::string lower = dir;
    for (char& c : lower) c = static_cast<char>(tolower(static_cast<unsigned char>(c)));
    const auto items = session.Items();
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].text, lower);
}

// Of the values tried, 1 alone lets a second copy open. A missing key, 0 and 2 all make it end, so
// the setting is not read as "anything but zero".
TEST(SingleInstance, SecondCopyEndsSilentlyUnlessAllowed) {
    struct Case {
        const char* multiInstance;
        bool secondShowsWindow;
    };
    const Case cases[] = {{"", false}, {"MultiInstance=0\r\n", false}, {"MultiInstance=2\r\n", false},
                          {"MultiInstance=1\r\n", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.multiInstance);
        Collection collection(std::string("[Options]\r\n") + c.multiInstance);
        // The first copy has its window up before the second starts and stays open through the
        // whole case; otherwise there would be nothing for the second one to find.
        Session first(collection.Exe());
        ASSERT_NE(first.Window(), nullptr);
        // Started as a Program and not as a Session, since in three of the four cases no main
        // window is expected to appear.
        Program second(collection.Exe());
        if (c.secondShowsWindow) {
            HWND window = second.WaitForWindow(kMainClass);
            ASSERT_NE(window, nullptr);
            // The window has to be a new one: finding the first copy's window again would prove
            // nothing.
            EXPECT_NE(window, first.Window());
            PostMessageA(window, WM_CLOSE, 0, 0);
            EXPECT_EQ(second.WaitForExit(), 0u);
        } else {
            // The copy that gives way still ends with code 0, like a normal close. Waiting for its
            // end first makes the search on the next line final, because no window can appear
            // afterwards.
            EXPECT_EQ(second.WaitForExit(), 0u);
            EXPECT_EQ(second.FindWindowOfClass(kMainClass), nullptr);
        }
        // Whatever the second copy did, the first has to keep its window and still close normally.
        EXPECT_TRUE(IsWindow(first.Window()));
        EXPECT_EQ(first.Close(), 0u);
    }
}

// Neither file sets MultiInstance, yet both windows open side by side: the limit to one copy
// applies to a program in its own folder, not to all launchers on the machine.
TEST(SingleInstance, CopiesInOtherFoldersAreOtherPrograms) {
    Collection one("[Options]\r\nCaption=One\r\n");
    Collection two("[Options]\r\nCaption=Two\r\n");
    Session first(one.Exe());
    Session second(two.Exe());
    ASSERT_NE(first.Window(), nullptr);
    ASSERT_NE(second.Window(), nullptr);
    EXPECT_EQ(WindowText(second.Window()), "Two");
}

TEST(EntryList, ItemsInSettingsOrderCarryTheirPositions) {
    Collection collection("[Options]\r\nNumEntries=4\r\n" +
                          Entries({"Zebra", "apple", "Tools 2", "Tools"}));
    Session session(collection.Exe());
    ASSERT_NE(session.Window(), nullptr);
    const auto items = session.Items();
    EXPECT_EQ(Texts(items), (std::vector<std::string>{"Zebra", "apple", "Tools 2", "Tools"}));
    // The data of a line is the entry's position counted from 0, so [Entry1] carries 0 and
    // [Entry4] carries 3.
    EXPECT_EQ(Data(items), (std::vector<std::int32_t>{0, 1, 2, 3}));
    // Without AutoSelect no line is selected, though the list has entries.
    EXPECT_EQ(session.Selection(), LB_ERR);
    EXPECT_TRUE(IsWindowEnabled(session.Control(IDC_ENTRY_LIST)));
}

// Sorting goes by character code: capitals come before small letters, so "Zebra" precedes "apple",
// and "Tools" precedes the longer "Tools 2". The data travels with the text: "Tools" was the fifth
// entry, so the first line carries 4. That number is what still ties a sorted line to its section.
TEST(EntryList, SortedItemsKeepTheirPositionsAsData) {
    Collection collection("[Options]\r\nSortList=1\r\nNumEntries=5\r\n" +
                          Entries({"beta", "Zebra", "apple", "Tools 2", "Tools"}));
    Session session(collection.Exe());
    ASSERT_NE(session.Window(), nullptr);
    const auto items = session.Items();
    EXPECT_EQ(Texts(items),
              (std::vector<std::string>{"Tools", "Tools 2", "Zebra", "apple", "beta"}));
    EXPECT_EQ(Data(items), (std::vector<std::int32_t>{4, 3, 1, 2, 0}));
}

// Long lists are filled with their top kept near the end: they must still
// hold every item in order and show from the top, or from the selection.
TEST(EntryList, LongListHoldsEveryItemAndShowsFromTheTop) {
    constexpr int kCount = 300;
    std::vector<std::string> names;
    // The names run backwards, from "Package 300" for entry 1 to "Package 001" for entry 300, so
    // sorting has to turn the whole list round. The zeros in front make the order of the texts the
    // order of the numbers.
    for (int n = 1; n <= kCount; ++n) {
        char name[16];
        std::snprintf(name, sizeof name, "Package %03d", kCount + 1 - n);
        names.push_back(name);
    }
    std::vector<std::string> sorted(names.rbegin(), names.rend());
    std::vector<std::int32_t> positions;
    for (int i = kCount - 1; i >= 0; --i) positions.push_back(i);
    for (const char* autoSelect : {"0", "1"}) {
        SCOPED_TRACE(autoSelect);
        // The 300 in this text has to match kCount: a smaller number would leave entries out, a
        // larger one would add empty lines.
        Collection collection("[Options]\r\nSortList=1\r\nNumEntries=300\r\nAutoSelect=" +
                              std::string(autoSelect) + "\r\n" + Entries(names));
        Session session(collection.Exe());
        ASSERT_NE(session.Window(), nullptr);
        const auto items = session.Items();
        EXPECT_EQ(Texts(items), sorted);
        EXPECT_EQ(Data(items), positions);
        const HWND list = session.Control(IDC_ENTRY_LIST);
        const auto top = SendMessageA(list, LB_GETTOPINDEX, 0, 0);
        if (std::string(autoSelect) == "0") {
            EXPECT_EQ(top, 0);
            EXPECT_EQ(session.Selection(), LB_ERR);
        } else {
            // Entry 1 sorts last: the list shows it.
            EXPECT_EQ(session.Selection(), kCount - 1);
            // The item's rectangle is in the list's client coordinates: a negative top would mean
            // that the line starts above the visible part, a bottom beyond the client area that it
            // is cut off below.
            RECT item{};
            RECT client{};
            SendMessageA(list, LB_GETITEMRECT, kCount - 1, reinterpret_cast<LPARAM>(&item));
            GetClientRect(list, &client);
            EXPECT_GT(top, 0);
            EXPECT_GE(item.top, 0);
            EXPECT_LE(item.bottom, client.bottom);
        }
    }
}

// A long list is filled in two parts, the second after the first paint: by
// the time another process can see the window, it must hold every item, with
// the selection, its page and the buttons as for a list filled at once.
TEST(EntryList, LongListIsCompleteWhenTheWindowIsFirstSeen) {
    constexpr int kCount = 3000;
    std::string entries;
    // Names run backwards as in the test before. The button caption carries the entry's number, so
    // the text on the button later proves which entry the launcher took as selected.
    for (int n = 1; n <= kCount; ++n) {
        char name[16];
        std::snprintf(name, sizeof name, "Package %04d", kCount + 1 - n);
        entries += "[Entry" + std::to_string(n) + "]\r\nName=" + name +
                   "\r\nInstallApp=x.exe\r\nInstallButText=Get " + std::to_string(n) + "\r\n";
    }
    struct Case {
        const char* autoSelect;
        int selection;  // entry n sorts to line kCount - n
    };
    const Case cases[] = {{"0", LB_ERR}, {"2990", 10}, {"200", 2800}, {"1", 2999}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("AutoSelect=") + c.autoSelect);
        Collection collection("[Options]\r\nSortList=1\r\nNumEntries=3000\r\nAutoSelect=" +
                              std::string(c.autoSelect) + "\r\n" + entries);
        Program program(collection.Exe());
        // Asked the moment it shows, as often as the loop can look.
        const HWND window = program.WaitForWindow(kMainClass, 30000, 1);
        ASSERT_NE(window, nullptr);
        const HWND list = GetDlgItem(window, IDC_ENTRY_LIST);
        // The count is asked first, before the slower reading of the texts could give the launcher
        // time to add missing lines. It has to be right for the loop below to index the items.
        ASSERT_EQ(SendMessageW(list, LB_GETCOUNT, 0, 0), kCount);
        const auto items = ListItems(list);
        ASSERT_EQ(items.size(), static_cast<std::size_t>(kCount));
        for (int i = 0; i < kCount; ++i) {
            char name[16];
            std::snprintf(name, sizeof name, "Package %04d", i + 1);
            // Line i shows number i + 1 and carries position 2999 - i: the first line is "Package
            // 0001" with 2999. The loop stops at the first wrong line, so one shift does not
            // report thousands of failures.
            if (items[i].text != name || items[i].data != kCount - 1 - i) {
                ADD_FAILURE() << "line " << i << ": " << items[i].text << ", " << items[i].data;
                break;
            }
        }
        EXPECT_EQ(wine_test::ListSelection(list), c.selection);
        const auto top = static_cast<int>(SendMessageW(list, LB_GETTOPINDEX, 0, 0));
        RECT client{};
        GetClientRect(list, &client);
        // With nothing selected the list shows from its first line, and the Install button keeps
        // its general caption and stays disabled.
        if (c.selection == LB_ERR) {
            EXPECT_EQ(top, 0);
            EXPECT_EQ(WindowText(GetDlgItem(window, IDC_INSTALL)), "Install");
            EXPECT_FALSE(IsWindowEnabled(GetDlgItem(window, IDC_INSTALL)));
        } else {
            // The selection shows whole, scrolled to no further than it takes.
            RECT item{};
            SendMessageW(list, LB_GETITEMRECT, static_cast<WPARAM>(c.selection),
                         reinterpret_cast<LPARAM>(&item));
            EXPECT_GE(item.top, 0);
            EXPECT_LE(item.bottom, client.bottom);
            // Scrolled no further than needed means that one line less would cut the selection
            // off. With lines of 16 pixels in an area of 100, a bottom at 96 passes, since 96 + 16
            // is more than 100; a bottom at 80 would fail. At top 0 there is no line above to
            // bring back.
            if (top > 0) {
                const auto above = SendMessageW(list, LB_GETITEMHEIGHT, static_cast<WPARAM>(top - 1), 0);
                EXPECT_GT(item.bottom + above, client.bottom);
            }
            EXPECT_EQ(WindowText(GetDlgItem(window, IDC_INSTALL)),
                      "Get " + std::to_string(kCount - c.selection));
            EXPECT_TRUE(IsWindowEnabled(GetDlgItem(window, IDC_INSTALL)));
        }
        EXPECT_TRUE(IsWindowEnabled(list));
        PostMessageA(window, WM_CLOSE, 0, 0);
        EXPECT_EQ(program.WaitForExit(), 0u);
    }
}

TEST(EntryList, AutoSelectPicksTheEntryOfItsSection) {
    struct Case {
        const char* options;
        int selection;
    };
    const Case cases[] = {{"AutoSelect=2\r\n", 1},
                          {"SortList=1\r\nAutoSelect=2\r\n", 2},  // Gamma's line after sorting
                          {"AutoSelect=0\r\n", LB_ERR},
                          {"AutoSelect=4\r\n", LB_ERR}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.options);
        // The case's options stand before the entries because a key after [Entry1] would no longer
        // belong to [Options].
        Collection collection(std::string("[Options]\r\nNumEntries=3\r\n") + c.options +
                              Entries({"Beta", "Gamma", "Alpha"}));
        Session session(collection.Exe());
        ASSERT_NE(session.Window(), nullptr);
        EXPECT_EQ(session.Selection(), c.selection);
        // Every entry here has an InstallApp, so Install is enabled exactly when a line is
        // selected. Comparing with FALSE turns the BOOL into a bool first.
        EXPECT_EQ(IsWindowEnabled(session.Control(IDC_INSTALL)) != FALSE, c.selection != LB_ERR);
    }
}

// NumEntries decides how many lines there are. Entry 2 has no section, yet its empty line keeps
// "Three" in third place and can be selected; with nothing to run or show, both buttons stay
// disabled.
TEST(EntryList, MissingSectionStillGivesAnEmptyLine) {
    Collection collection(
        "[Options]\r\nNumEntries=3\r\nAutoSelect=2\r\n[Entry1]\r\nName=One\r\n[Entry3]\r\nName=Three\r\n");
    Session session(collection.Exe());
    ASSERT_NE(session.Window(), nullptr);
    EXPECT_EQ(Texts(session.Items()), (std::vector<std::string>{"One", "", "Three"}));
    EXPECT_EQ(session.Selection(), 1);
    EXPECT_FALSE(IsWindowEnabled(session.Control(IDC_INSTALL)));
    EXPECT_FALSE(IsWindowEnabled(session.Control(IDC_INFO)));
}

TEST(Buttons, InstallCaptionAndStatesFollowTheSelection) {
    // AskBeforeInstall=1 changes the general caption from "Install" to "Install...". The entries
    // cover a caption of their own with a program, a text file alone, and neither of the two.
    Collection collection(
        "[Options]\r\nAskBeforeInstall=1\r\nNumEntries=3\r\n"
        "[Entry1]\r\nName=Own caption\r\nInstallApp=x.exe\r\nInstallButText=Setup\r\n"
        "[Entry2]\r\nName=Notes only\r\nInstallTxt=notes.txt\r\n"
        "[Entry3]\r\nName=Nothing to do\r\n");
    Session session(collection.Exe());
    ASSERT_NE(session.Window(), nullptr);
    HWND list = session.Control(IDC_ENTRY_LIST);
    EXPECT_EQ(WindowText(session.Control(IDC_INSTALL)), "Install...");

    struct Case {
        int item;
        const char* caption;
        bool enabled;
    };
    const Case cases[] = {{0, "Setup", true}, {1, "Install...", true}, {2, "Install...", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        // What the list tells its parent when the user picks a line.
        SendMessageA(list, LB_SETCURSEL, static_cast<WPARAM>(c.item), 0);
        // LB_SETCURSEL sends no notification by itself, so the test has to send it. SendMessage
        // returns after the launcher has handled it, so the buttons can be read at once.
        SendMessageA(session.Window(), WM_COMMAND, MAKEWPARAM(IDC_ENTRY_LIST, LBN_SELCHANGE),
                     reinterpret_cast<LPARAM>(list));
        EXPECT_EQ(WindowText(session.Control(IDC_INSTALL)), c.caption);
        EXPECT_EQ(IsWindowEnabled(session.Control(IDC_INSTALL)) != FALSE, c.enabled);
        EXPECT_EQ(IsWindowEnabled(session.Control(IDC_INFO)) != FALSE, c.enabled);
    }
}

// The selected entry has a program, so Info would normally be enabled along with Install.
// ShowInfoButton=0 has to override that as well as hide the button.
TEST(Buttons, InfoButtonHiddenAndDisabledWhenSwitchedOff) {
    Collection collection("[Options]\r\nShowInfoButton=0\r\nNumEntries=1\r\nAutoSelect=1\r\n" +
                          Entries({"One"}));
    Session session(collection.Exe());
    ASSERT_NE(session.Window(), nullptr);
    EXPECT_TRUE(IsWindowEnabled(session.Control(IDC_INSTALL)));
    EXPECT_FALSE(IsWindowVisible(session.Control(IDC_INFO)));
    EXPECT_FALSE(IsWindowEnabled(session.Control(IDC_INFO)));
}

TEST(Layout, MainWindowFontPicksOneOfFourLayouts) {
    struct Case {
        const char* font;
        int layout;  // 1 to 4
    };
    const Case cases[] = {{"", 1}, {"1", 1}, {"2", 2}, {"3", 3}, {"4", 4}, {"7", 1}, {"-2", 1}};
    // Indexed by layout number, so element 0 stays unused. A width of 0 marks a layout not
    // measured yet.
    SIZE sizes[5] = {};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.font);
        Collection collection(std::string("[Options]\r\nMainWindowFont=") + c.font + "\r\n");
        Session session(collection.Exe());
        ASSERT_NE(session.Window(), nullptr);
        RECT client;
        GetClientRect(session.Window(), &client);
        const SIZE size{client.right, client.bottom};
        SIZE& known = sizes[c.layout];
        // The first case of a layout sets its size, and later ones are compared with it. The empty
        // setting fills layout 1, then "1", "7" and "-2" have to match it: values outside 1 to 4
        // fall back to the first layout.
        if (known.cx == 0) known = size;
        EXPECT_EQ(size.cx, known.cx);
        EXPECT_EQ(size.cy, known.cy);
    }
    // Each layout has a size of its own.
    for (int a = 1; a <= 4; ++a)
        for (int b = a + 1; b <= 4; ++b)
            EXPECT_TRUE(sizes[a].cx != sizes[b].cx || sizes[a].cy != sizes[b].cy) << a << " " << b;
}

TEST(Layout, MainWindowHasTheTemplatesControlsAndStyle) {
    Collection collection("");
    Session session(collection.Exe());
    ASSERT_NE(session.Window(), nullptr);
    const LONG style = GetWindowLongA(session.Window(), GWL_STYLE);
    EXPECT_TRUE(style & WS_MINIMIZEBOX);
    EXPECT_FALSE(style & WS_MAXIMIZEBOX);
    EXPECT_FALSE(style & WS_THICKFRAME);
    EXPECT_EQ(WindowText(session.Control(IDC_INFO)), "&Info...");
    EXPECT_EQ(WindowText(session.Control(IDC_CLOSE)), "Close");
    EXPECT_EQ(WindowText(session.Control(IDC_ABOUT)), "&About");
    RECT about;
    GetWindowRect(session.Control(IDC_ABOUT), &about);
    // The lower left corner of the button is turned from screen to client coordinates, where y
    // starts at 0 below the caption bar. A negative y for the lower edge puts the whole button
    // above that.
    POINT corner{about.left, about.bottom};
    ScreenToClient(session.Window(), &corner);
    EXPECT_LT(corner.y, 0) << "the About button lies above the client area";
    const LONG listStyle = GetWindowLongA(session.Control(IDC_ENTRY_LIST), GWL_STYLE);
    // The launcher draws the lines itself and may give them different heights, while the list
    // still stores their texts. LBS_SORT has to be off, or the list would sort by its own rules
    // even without SortList.
    EXPECT_TRUE(listStyle & LBS_OWNERDRAWVARIABLE);
    EXPECT_TRUE(listStyle & LBS_HASSTRINGS);
    EXPECT_FALSE(listStyle & LBS_SORT);
}

// Whatever the settings file is, the launcher opens with what it could read
// and leaves the file exactly as it was.
TEST(BadSettings, LauncherStartsWithDefaultsAndNeverWritesTheFile) {
    std::string garbage;
    // 7919 is odd, so its multiples run through all 256 byte values before they repeat, 16 times
    // in 4096 bytes. The text therefore holds zero bytes, line ends and brackets, and is the same
    // in every run.
    for (int i = 0; i < 4096; ++i) garbage += static_cast<char>((i * 7919) & 0xFF);
    // The caption stands before the line of 1 MB, so it has to be read in spite of what follows.
    std::string longLine = "[Options]\r\nCaption=Long\r\nX=" + std::string(1 << 20, 'x') + "\r\n";
    struct Case {
        const char* name;
        std::string bytes;
        const char* caption;
    };
    const Case cases[] = {{"binary garbage", garbage, "Brelvane"},
                          {"a line of 1 MB", longLine, "Long"},
                          {"only a section", "[Options]", "Brelvane"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Collection collection(c.bytes);
        Session session(collection.Exe());
        ASSERT_NE(session.Window(), nullptr);
        EXPECT_EQ(WindowText(session.Window()), c.caption);
        EXPECT_EQ(session.Close(), 0u);
        // Read after the launcher has ended, so a write on closing would show too. A plain
        // comparison keeps a failure from printing a megabyte of text.
        EXPECT_TRUE(collection.Folder().ReadFile("launcher.ini") == c.bytes);
    }
}

TEST(BadSettings, FolderInsteadOfFileGivesDefaults) {
    Collection collection("");
    // The name launcher.ini exists but cannot be read as a file, which differs from a name that is
    // not there at all.
    collection.Folder().MakeFolder("launcher.ini");
    Session session(collection.Exe());
    ASSERT_NE(session.Window(), nullptr);
    EXPECT_EQ(WindowText(session.Window()), "Brelvane");
}

TEST(BadSettings, LockedFileGivesDefaults) {
    Collection collection("[Options]\r\nCaption=Unreadable\r\n");
    // Share mode 0 makes any other attempt to open the file fail while this handle is open, even
    // one just for reading.
    HANDLE lock = CreateFileA((collection.Folder() / "launcher.ini").c_str(), GENERIC_READ, 0,
                              nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(lock, INVALID_HANDLE_VALUE);
    {
        // The inner block ends the session before the handle is closed, so the file stays locked
        // for the launcher's whole run.
        Session session(collection.Exe());
        ASSERT_NE(session.Window(), nullptr);
        EXPECT_EQ(WindowText(session.Window()), "Brelvane");
        EXPECT_EQ(session.Close(), 0u);
    }
    // While open, the handle would also keep the file from being deleted.
    CloseHandle(lock);
}

}  // namespace
