#pragma once
// What assistive technology (a screen reader, an on-screen keyboard, dictation) sees of the edit
// control, and how it edits: each change it asks for reaches the control's window as the
// messages a person's input makes, so that it meets the window procedure as that input would.
//
//   insert          one WM_CHAR per character at the offset, as an input method's commit
//   insert of the   WM_PASTE at the offset: that is how a paste reaches an application
//   clipboard's text
//   delete          the range selected, then WM_KEYDOWN with the Delete key
//   replace         delete, then insert
// A posted WM_KEYUP follows each request, as a key's release follows its characters.

namespace platform::qt {

class EditWidget;

// Gives the widget the layer's accessible interface in place of Qt's own, also where Qt made its
// own while the widget was being built. Called by the widget itself.
void UseEditAccessibility(EditWidget& widget);

} // namespace platform::qt
