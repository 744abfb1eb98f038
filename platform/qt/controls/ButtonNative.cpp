#include "platform/qt/controls/ButtonNative.h"

#include "platform/qt/window/QtText.h"

namespace platform::qt {

ButtonNative::ButtonNative(CWnd& owner, const CREATESTRUCT& cs, QWidget* parent)
    : NativeWindow(owner), m_button(new QPushButton(parent)) {
    m_button->setDefault((cs.style & BS_TYPEMASK) == BS_DEFPUSHBUTTON);
    m_button->setAutoDefault(false);
    QObject::connect(m_button, &QPushButton::clicked, m_button, [this] {
        if (CWnd* parent = Parent())
            parent->SendMessage(WM_COMMAND, MakeWParam(Id(), BN_CLICKED),
                                reinterpret_cast<LPARAM>(Owner().GetSafeHwnd()));
    });
}

ButtonNative::~ButtonNative() {
    delete m_button.data();
}

void ButtonNative::SetText(std::string_view bytes) {
    m_bytes = CString(bytes);
    m_button->setText(ToQString(bytes));
}

std::unique_ptr<NativeWindow> CreateButtonControl(CWnd& owner, const CREATESTRUCT& cs,
                                                  QWidget* parent) {
    return std::make_unique<ButtonNative>(owner, cs, parent);
}

} // namespace platform::qt
