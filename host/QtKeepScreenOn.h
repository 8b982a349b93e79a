#pragma once

#include "entry/NativeServices.h"

/// The freedesktop ScreenSaver inhibit call; nothing happens where no session
/// bus or screen saver answers.
class QtKeepScreenOn : public native::KeepScreenOn {
public:
    ~QtKeepScreenOn() noexcept override;
    void setKeepScreenOn(bool on) override;
    bool isKeepScreenOn() const override { return m_on; }

private:
    bool m_on = false;
    quint32 m_cookie = 0;
};
