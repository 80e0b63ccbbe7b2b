/*
 * Paints one laid-out list line with GDI: either a separator's rule or its text columns, never
 * both. Positions arrive already computed in the layout, so this code only picks pens, colours and
 * alignment flags. Each helper puts back the DC state it changes, so columns don't affect one
 * another.
 */
#include "ui/line_format_draw_win32.h"

#include <climits>
#include <cstdint>

#include "framework/handles.h"
#include "framework/wide_text.h"

namespace launcher {

namespace {

UINT AlignmentFormat(Alignment alignment) {
    switch (alignment) {
    case Alignment::Left: return DT_LEFT;
    case Alignment::Right: return DT_RIGHT;
    case Alignment::Centre: break;
    }
    return DT_CENTER;
}

void DrawRule(HDC dc, const SeparatorRule& rule) noexcept {
    const COLORREF color = rule.color == kColorNotSet ? GetSysColor(COLOR_WINDOWTEXT) : rule.color;
    // Declared before the selection, so the pen leaves the DC before it is deleted.
    const fw::Pen pen(CreatePen(PS_SOLID, rule.width, color));
    // Without a pen the rule is skipped, not drawn with whatever pen the DC holds.
    if (!pen) return;
    const fw::Selection selection(dc, pen.Get());
    MoveToEx(dc, rule.fromX, rule.y, nullptr);
    LineTo(dc, rule.toX, rule.y);
}

void DrawColumn(HDC dc, const LineColumn& column, bool selected, TextEncoding encoding) noexcept {
    RECT rect{column.rect.left, column.rect.top, column.rect.right, column.rect.bottom};
    const std::wstring text = fw::Widen(column.text, encoding);
    // DrawTextW takes an int length and reads -1 as "null-terminated", so an oversized length is
    // capped, not cast.
    const int length = text.size() > INT_MAX ? INT_MAX : static_cast<int>(text.size());
    // A selected item keeps the selected text colour the list set.
    const bool ownColor = column.color != kColorNotSet && !selected;
    const COLORREF previous = ownColor ? SetTextColor(dc, column.color) : CLR_INVALID;
    DrawTextW(dc, text.c_str(), length, &rect,
              DT_NOPREFIX | DT_SINGLELINE | DT_VCENTER | AlignmentFormat(column.alignment));
    // Otherwise the next column without its own colour would inherit this one.
    if (ownColor) SetTextColor(dc, previous);
}

}  // namespace

ItemRect ToItemRect(const RECT& rect) noexcept {
    // The casts keep the low 16 bits: 40000 becomes -25536.
    return ItemRect{static_cast<std::int16_t>(rect.left), static_cast<std::int16_t>(rect.top),
                    static_cast<std::int16_t>(rect.right), static_cast<std::int16_t>(rect.bottom)};
}

void DrawLineLayout(HDC dc, const LineLayout& layout, bool selected, TextEncoding encoding) noexcept {
    if (layout.separator) {
        DrawRule(dc, *layout.separator);
        return;
    }
    for (const LineColumn& column : layout.columns) DrawColumn(dc, column, selected, encoding);
}

}  // namespace launcher
