// List lines as they appear on the screen: columns, alignments, colours and
// separator rules, read back from a copy of the screen.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/wine/launcher_session.h"

namespace {

using wine_test::Collection;
using wine_test::ScreenCopy;
using wine_test::Session;
using wine_test::WaitUntil;

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kNavy = RGB(0, 0, 128);

// One list line of a running launcher, in the list's client coordinates.
class Line {
public:
    Line(const Session& session, int item) : list_(session.Control(IDC_ENTRY_LIST)) {
        SendMessageA(list_, LB_GETITEMRECT, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(&rect_));
        RECT screen = rect_;
        MapWindowPoints(list_, nullptr, reinterpret_cast<POINT*>(&screen), 2);
        origin_ = {screen.left, screen.top};
        shot_ = std::make_unique<ScreenCopy>(screen);
    }
    const RECT& Rect() const { return rect_; }
    COLORREF At(int x, int y) const {
        return shot_->At(origin_.x + x - rect_.left, origin_.y + y - rect_.top);
    }

    // The columns (x) that hold a pixel other than the fill. The outermost
    // pixels are left out: the focus frame lies there.
    std::vector<int> InkColumns(COLORREF fill) const {
        std::vector<int> xs;
        for (int x = rect_.left + 1; x < rect_.right - 1; ++x)
            for (int y = rect_.top + 1; y < rect_.bottom - 1; ++y)
                if (At(x, y) != fill) {
                    xs.push_back(x);
                    break;
                }
        return xs;
    }
    // The rows (y) that hold a pixel other than the fill.
    std::vector<int> InkRows(COLORREF fill) const {
        std::vector<int> ys;
        for (int y = rect_.top + 1; y < rect_.bottom - 1; ++y)
            for (int x = rect_.left + 1; x < rect_.right - 1; ++x)
                if (At(x, y) != fill) {
                    ys.push_back(y);
                    break;
                }
        return ys;
    }
    bool Has(COLORREF color) const {
        for (int y = rect_.top + 1; y < rect_.bottom - 1; ++y)
            for (int x = rect_.left + 1; x < rect_.right - 1; ++x)
                if (At(x, y) == color) return true;
        return false;
    }

private:
    HWND list_;
    RECT rect_{};
    POINT origin_{};
    std::unique_ptr<ScreenCopy> shot_;
};

std::string Entry(int n, const std::string& keys) {
    return "[Entry" + std::to_string(n) + "]\r\nName=WWWWWW\r\nInstallApp=x.exe\r\n" + keys;
}

// Lists in white with dark green text, selected lines in navy with white text.
std::string Settings(const std::string& options, const std::vector<std::string>& entries) {
    std::string text =
        "[Options]\r\nLBBackColor=255255255\r\nLBTextColor=000100000\r\nLBSelBackColor=000000128\r\n"
        "LBSelTextColor=255255255\r\n" + options + "NumEntries=" + std::to_string(entries.size()) + "\r\n";
    for (std::size_t i = 0; i < entries.size(); ++i) text += Entry(static_cast<int>(i + 1), entries[i]);
    return text;
}

// Waits for the first paint of the list, and for the whole of it: ink on the
// first line alone may leave later lines showing what was on the screen before.
void WaitForPaint(const Session& session) {
    const HWND list = session.Control(IDC_ENTRY_LIST);
    ASSERT_TRUE(WaitUntil([&] {
        return (!Line(session, 0).InkColumns(kWhite).empty() || Line(session, 0).Has(kNavy)) &&
               !GetUpdateRect(list, nullptr, FALSE);
    }));
    ASSERT_TRUE(wine_test::Responds(session.Window()));
}

TEST(LineFormat, ColumnColourOnlyWhileTheLineIsNotSelected) {
    Collection collection(Settings("", {"LBLineFormat=$NAME$,100,L,255000000\r\n",
                                        "LBLineFormat=$NAME$,100,L,255000000\r\n"}));
    Session session(collection.Exe());
    ASSERT_NE(session.Window(), nullptr);
    HWND list = session.Control(IDC_ENTRY_LIST);
    SendMessageA(list, LB_SETCURSEL, 1, 0);
    WaitForPaint(session);
    ASSERT_TRUE(WaitUntil([&] { return Line(session, 1).Has(kNavy); }));
    const Line plain(session, 0);
    const Line selected(session, 1);
    EXPECT_TRUE(plain.Has(RGB(255, 0, 0))) << "red text on the plain line";
    EXPECT_FALSE(selected.Has(RGB(255, 0, 0))) << "no red on the selected line";
    EXPECT_TRUE(selected.Has(kWhite)) << "the selected text colour instead";
}

TEST(LineFormat, ColumnsStartWhereTheirWidthsPutThem) {
    Collection collection(Settings("", {"LBLineFormat=$BLANK$,30,L,;$NAME$,70,L,\r\n",
                                        "LBLineFormat=$NAME$,100,L,\r\n",
                                        "LBLineFormat=$NAME$,100,R,\r\n",
                                        "LBLineFormat=$NAME$,100,C,\r\n",
                                        "LBLineFormat=Literal,100,L,\r\n"}));
    Session session(collection.Exe());
    ASSERT_NE(session.Window(), nullptr);
    WaitForPaint(session);
    const Line shifted(session, 0), left(session, 1), right(session, 2), centred(session, 3),
        literal(session, 4);
    const RECT r = left.Rect();
    const int available = r.right - r.left - 4;
    const auto leftInk = left.InkColumns(kWhite);
    ASSERT_FALSE(leftInk.empty());
    const int textWidth = leftInk.back() - leftInk.front() + 1;

    // Left: the text starts 2 pixels in; after a 30 % blank column it starts 30 % further.
    EXPECT_LE(leftInk.front() - (r.left + 2), 2);
    const auto shiftedInk = shifted.InkColumns(kWhite);
    ASSERT_FALSE(shiftedInk.empty());
    EXPECT_NEAR(shiftedInk.front() - leftInk.front(), available * 30 / 100, 1);

    // Right: the text ends 2 pixels before the edge.
    const auto rightInk = right.InkColumns(kWhite);
    ASSERT_FALSE(rightInk.empty());
    EXPECT_LE((r.right - 2) - (rightInk.back() + 1), 2);
    EXPECT_EQ(rightInk.back() - rightInk.front() + 1, textWidth);

    // Centre: as much room on either side.
    const auto centredInk = centred.InkColumns(kWhite);
    ASSERT_FALSE(centredInk.empty());
    const int leftRoom = centredInk.front() - (r.left + 2);
    const int rightRoom = (r.right - 2) - (centredInk.back() + 1);
    EXPECT_LE(std::abs(leftRoom - rightRoom), 3);

    EXPECT_TRUE(literal.InkColumns(kWhite).empty()) << "literal text is not shown";
}

TEST(LineFormat, SeparatorRuleAtTheMiddleInItsWidthAndColour) {
    struct Case {
        const char* options;
        const char* separator;
        COLORREF color;
        int width;
    };
    const Case cases[] = {{"", "2", RGB(0, 100, 0), 2},  // the list's text colour
                          {"", "3,000000255", RGB(0, 0, 255), 3},
                          {"", "1,255000000", RGB(255, 0, 0), 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.separator);
        Collection collection(Settings(c.options, {"LBLineFormat=$NAME$,100,L,\r\n",
                                                   std::string("Separator=") + c.separator + "\r\n"}));
        Session session(collection.Exe());
        ASSERT_NE(session.Window(), nullptr);
        WaitForPaint(session);
        const Line rule(session, 1);
        const RECT r = rule.Rect();
        const int middle = r.top + (r.bottom - r.top) / 2;
        const auto rows = rule.InkRows(kWhite);
        ASSERT_EQ(static_cast<int>(rows.size()), c.width);
        EXPECT_LE(rows.front(), middle);
        EXPECT_GE(rows.back(), middle);
        // The rule runs across the whole line in its colour.
        for (int x = r.left + 1; x < r.right - 1; x += 7) EXPECT_EQ(rule.At(x, middle), c.color) << x;
    }
}

TEST(LineFormat, SeparatorWithoutColourTakesTheWindowTextColourWhenTheListHasNone) {
    Collection collection(
        "[Options]\r\nNumEntries=1\r\n[Entry1]\r\nName=rule\r\nSeparator=2\r\n");
    Session session(collection.Exe());
    ASSERT_NE(session.Window(), nullptr);
    const COLORREF fill = GetSysColor(COLOR_WINDOW);
    ASSERT_TRUE(WaitUntil([&] { return !Line(session, 0).InkRows(fill).empty(); }));
    const Line rule(session, 0);
    const RECT r = rule.Rect();
    EXPECT_EQ(rule.At((r.left + r.right) / 2, r.top + (r.bottom - r.top) / 2),
              GetSysColor(COLOR_WINDOWTEXT));
}

TEST(LineFormat, InvalidSeparatorDrawsNothingOverTheFill) {
    for (const char* separator : {"0", "11", "x", "2 ,000000255"}) {
        SCOPED_TRACE(separator);
        Collection collection(Settings("", {"LBLineFormat=$NAME$,100,L,\r\n",
                                            std::string("Separator=") + separator + "\r\n"}));
        Session session(collection.Exe());
        ASSERT_NE(session.Window(), nullptr);
        WaitForPaint(session);
        EXPECT_TRUE(Line(session, 1).InkRows(kWhite).empty());
    }
}

}  // namespace
