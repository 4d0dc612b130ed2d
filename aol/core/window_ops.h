#pragma once
// The small operations the rest of the library stands on: the cooperative wait, operations on
// one window handle, three text readers, and operations on a form of the program's own. None
// looks a window up; a handle of 0 makes each a no-operation and each reader give "".

#include <string>

#include "idle/platform/types.h"

namespace idle {

// Waits `seconds` whole seconds while letting events run: from half a second less to half a
// second more, since the start instant is rounded to the nearest second (a half to even).
// Once the program ends (EndProgram), it returns at once.
void Pause(int seconds);

void ShowWin(Hwnd hwnd);
void HideWin(Hwnd hwnd);
// Posts WM_CLOSE and returns at once.
void CloseWin(Hwnd hwnd);
void SetControlText(Hwnd hwnd, const std::string& text);
void ClickIcon(Hwnd hwnd);
void PressSpace(Hwnd hwnd);

std::string GetWindowCaption(Hwnd hwnd);
std::string GetControlText(Hwnd hwnd);
// The text of item 0 of a standard list box; "" for an empty list.
std::string GetFirstListItemText(Hwnd hwnd);

void SetOnTop(const Form& form);
void SetNotOnTop(const Form& form);
// The system's move of the form by the mouse; returns when the move ends.
void DragForm(const Form& form);

// Move the form off the screen in steps of 300 twips, events running between steps.
void SlideOffDown(Form& form);
void SlideOffLeft(Form& form);
void SlideOffUp(Form& form);
// Ends past the screen's width in twips (ScreenWidthTwips), read at every step.
void SlideOffRight(Form& form);

}  // namespace idle
