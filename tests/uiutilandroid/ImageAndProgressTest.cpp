/*
 * Exercises the image, seek bar and progress views by reading the Qt controls inside the widgets
 * they build. A view is built alone with buildCustomWidget(nullptr), placed in a TestScreen, or
 * handed straight to a widget's constructor. The tests then change plain fields on the view and
 * build again. They go on using the first widget pointer, so they also depend on a rebuild
 * updating that widget instead of replacing it.
 */
#include "ViewTestSupport.h"

#include "uiutilandroid/CircularProgress.h"
#include "uiutilandroid/CircularProgressWidget.h"
#include "uiutilandroid/FocusNode.h"
#include "uiutilandroid/ImageButton.h"
#include "uiutilandroid/ImageButtonWidget.h"
#include "uiutilandroid/ImageView.h"
#include "uiutilandroid/ImageViewWidget.h"
#include "uiutilandroid/LinearLayout.h"
#include "uiutilandroid/PictureBox.h"
#include "uiutilandroid/ProgressBar.h"
#include "uiutilandroid/ProgressBarWidget.h"
#include "uiutilandroid/ProgressIndicator.h"
#include "uiutilandroid/SeekBar.h"
#include "uiutilandroid/SeekBarWidget.h"
#include "uiutilandroid/ViewHooks.h"

#include <QSlider>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {
QIcon square(QColor c)
{
    QPixmap pm(16, 16);
    pm.fill(c);
    return QIcon(pm);
}
} // namespace

TEST(ImageView, PictureSizeTintAndDefaultImage)
{
    QStringList asked;
    // The source holds a reference to the local list, so it has to be unset before the test
    // returns; the last line does that with nullptr.
    ViewHooks::setAssetImageSource([&](const QString& name) {
        asked << name;
        return square(Qt::gray);
    });
    ImageView v;
    auto* w = static_cast<ImageViewWidget*>(v.buildCustomWidget(nullptr));
    EXPECT_EQ(w->picture()->pictureSize(), QSize(32, 32));
    EXPECT_TRUE(asked.contains(QStringLiteral("icon_empty.png")));

    v.layout_width = 48;
    v.layout_height = View::WRAP_CONTENT;
    v.backgroundColor = QColor(Qt::red);
    v.buildCustomWidget(nullptr);
    // The width follows the explicit 48, while WRAP_CONTENT leaves the height at the 32 of the
    // first build. With no tint set, backgroundColor serves as the tint.
    EXPECT_EQ(w->picture()->pictureSize(), QSize(48, 32));
    EXPECT_EQ(w->picture()->tint(), QColor(Qt::red));
    v.tint = QColor(Qt::blue);
    v.buildCustomWidget(nullptr);
    EXPECT_EQ(w->picture()->tint(), QColor(Qt::blue));
    EXPECT_EQ(w->picture()->fit(), BoxFit::Cover);
    ViewHooks::setAssetImageSource(nullptr);
}

TEST(ImageButton, ClicksCrossAndDisabled)
{
    auto root = std::make_shared<LinearLayout>();
    auto b = std::make_shared<ImageButton>();
    b->tooltipText = QStringLiteral("Tip");
    int clicks = 0;
    b->setOnClickListener([&] { ++clicks; });
    root->addView(b);
    TestScreen screen(root);
    auto* w = static_cast<ImageButtonWidget*>(b->widget());
    EXPECT_FALSE(w->button()->icon().isNull()); // the cross
    EXPECT_EQ(w->button()->toolTip(), "Tip");
    EXPECT_EQ(b->focusNode->widget(), w->button());
    QTest::mouseClick(w->button(), Qt::LeftButton);
    EXPECT_EQ(clicks, 1);
    b->enabled = false;
    screen.rebuild();
    QTest::mouseClick(w->button(), Qt::LeftButton);
    EXPECT_EQ(clicks, 1);
    // performClick() reaches the listener even while the button is disabled, unlike the mouse
    // click above.
    b->performClick();
    EXPECT_EQ(clicks, 2);
}

TEST(SeekBar, MovesReachTheOwnerAsFractions)
{
    Captured captured;
    auto root = std::make_shared<LinearLayout>();
    auto bar = std::make_shared<SeekBar>();
    bar->max = 0;
    root->addView(bar);
    TestScreen screen(root);
    auto* w = static_cast<SeekBarWidget*>(bar->widget());
    EXPECT_EQ(w->objectName(), "playSeekBar");
    EXPECT_EQ(w->slider()->maximum(), 0);
    EXPECT_GE(w->height(), 30);

    // A move before the callback is set is reported.
    bar->max = 10;
    screen.rebuild();
    // Emitting the signal runs the handler without moving the thumb, so the slider's own value
    // stays as it was.
    Q_EMIT w->slider()->sliderMoved(250);
    EXPECT_EQ(captured.errors.size(), 1);

    std::vector<double> seen;
    bar->onSeekBarChange = [&](double v) { seen.push_back(v); };
    Q_EMIT w->slider()->sliderMoved(250);
    ASSERT_EQ(seen.size(), 1u);
    // Slider steps are hundredths of the bar's unit: 250 / 100 = 2.5, and a progress of 4 puts the
    // thumb at 400.
    EXPECT_DOUBLE_EQ(seen[0], 2.5);
    // The thumb returns to progress on the next rebuild unless the owner updates it.
    w->slider()->setValue(250);
    screen.rebuild();
    EXPECT_EQ(w->slider()->value(), 0);
    bar->progress = 4;
    screen.rebuild();
    EXPECT_EQ(w->slider()->value(), 400);

    EXPECT_FALSE(bar->isPressed());
    screen.activate();
    // The pressed state follows the keyboard focus here, with no mouse involved. The window is
    // activated first because Qt gives the focus to widgets of the active window.
    bar->focusNode->requestFocus();
    TestScreen::settle();
    EXPECT_TRUE(bar->isPressed());
}

TEST(ProgressBar, RunningDeterminateAndCircular)
{
    ProgressBar p;
    auto* w = static_cast<ProgressBarWidget*>(p.buildCustomWidget(nullptr));
    EXPECT_TRUE(w->indicator()->isRunning());
    EXPECT_FALSE(w->indicator()->isCircular());
    p.value = 0.5;
    p.buildCustomWidget(nullptr);
    EXPECT_EQ(w->indicator()->value(), 0.5);

    ProgressBarWidgetOptions o;
    o.isCircular = true;
    ProgressBarWidget circular(&p, nullptr, {}, o);
    EXPECT_TRUE(circular.indicator()->isCircular());
    EXPECT_EQ(circular.indicator()->strokeWidth(), 4);
    // The view's state wins over the widget's options: after this call a rebuild drops the
    // circular form that the options asked for.
    p.setIndeterminate();
    circular.rebuild();
    EXPECT_FALSE(circular.indicator()->isCircular());

    CircularProgress c;
    auto* cw = static_cast<CircularProgressWidget*>(c.buildCustomWidget(nullptr));
    EXPECT_TRUE(cw->indicator()->isCircular());
    EXPECT_TRUE(cw->indicator()->isRunning());
}
