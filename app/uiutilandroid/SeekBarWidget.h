#pragma once

#include "uiutilandroid/ViewWidget.h"

class QSlider;
class SeekBar;

/// The widget of a SeekBar: always "playSeekBar", full width, at least 30 high.
class SeekBarWidget : public ViewWidget {
    Q_OBJECT
public:
    /// Positions are kept at this many steps per unit, so moves are fractional.
    static constexpr int kStepsPerUnit = 100;

    SeekBarWidget(int marginLeft, int marginRight, SeekBar* view, ViewState* state, QWidget* parent = nullptr);
    ~SeekBarWidget() noexcept override;

    SeekBar* getSeekBar() const;
    QSlider* slider() const { return m_slider; }

protected:
    void syncContent(bool deep) override;

private:
    void moved(int steps);

    QSlider* m_slider = nullptr;
};
