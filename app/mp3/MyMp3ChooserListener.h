#pragma once

#include <qcoro/qcorotask.h>

/// Told by the audio-Bible chooser which source the user chose: -1 for the
/// speech generator, else the id of an audio Bible.
class MyMp3ChooserListener {
public:
    virtual ~MyMp3ChooserListener() noexcept = default;
    virtual QCoro::Task<> onMyMp3ChooserListener(int id) = 0;
};
