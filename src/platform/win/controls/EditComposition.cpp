// The input method's composition in the "Edit" class: the word being
// composed shows at the caret, in place of the selection, underlined, with
// the input method's own caret in it; the edit's text does not change until
// the word is committed, which comes as typed characters.
#include <algorithm>

#include "platform/win/InputMethod.h"
#include "platform/win/controls/EditControl.h"

namespace win::controls {

void EditControl::OnComposition() {
    std::string text;
    int caret = 0;
    GetCompositionText(m_hwnd, &text, &caret);
    if (ReadOnly()) text.clear();
    if (text == m_composing && caret == m_composingCaret) return;
    m_composing = std::move(text);
    m_composingCaret = caret;
    RestartCaretBlink();
    InvalidateRect(m_hwnd, nullptr, FALSE);
}

std::string EditControl::ComposedLine() const {
    const std::string& text = m_text.Text();
    return text.substr(0, m_text.SelectionStart()) + m_composing + text.substr(m_text.SelectionEnd());
}

int EditControl::ComposedX(std::size_t position) const {
    const std::string line = ComposedLine();
    MeasuringDC measure(m_font);
    return XOfPosition(0) + measure.CaretX(line.data(), static_cast<int>(line.size()),
                                           static_cast<int>(std::min(position, line.size())));
}

void EditControl::PaintComposition(HDC dc) const {
    const std::string line = ComposedLine();
    const int top = LineTop();
    SetBkMode(dc, TRANSPARENT);
    TextOutA(dc, XOfPosition(0), top, line.c_str(), static_cast<int>(line.size()));
    // As input methods mark it everywhere: a line under the word being composed.
    const std::size_t start = m_text.SelectionStart();
    const RECT underline{ComposedX(start), top + LineHeight() - 1, ComposedX(start + m_composing.size()),
                         top + LineHeight()};
    HBRUSH brush = CreateSolidBrush(GetTextColor(dc));
    FillRect(dc, &underline, brush);
    DeleteObject(brush);
}

void EditControl::TellInputMethodWhereTheCaretIs() const {
    const int x = CaretX();
    const RECT caret{x, LineTop(), x + 1, LineTop() + LineHeight()};
    SetCompositionCaret(m_hwnd, &caret);
}

}  // namespace win::controls
