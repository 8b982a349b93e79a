#pragma once

#include "bible/MyBibleTranslationParallelChooserListener.h"
#include "uiutil/MyDialog.h"

#include <array>
#include <memory>

class LinearLayout;
class MyButtonBlue;
class MyButtonBrown;
class MyToolBarButton;

/// Up to four translations placed in numbered slots, handed back as one
/// translation (Ok), compared verse by verse (Compare) or in columns
/// (Parallel). Each slot is filled through the translation chooser.
class MyBibleTranslationParallelChooserDialog : public MyDialog, public MyBibleTranslationParallelChooserListener {
public:
    static constexpr int kSlots = 4;

    /// Slot 1 takes the code; the others start empty.
    MyBibleTranslationParallelChooserDialog(std::shared_ptr<MyBibleTranslationParallelChooserListener> listener,
                                            const QString& code);
    ~MyBibleTranslationParallelChooserDialog() noexcept override;

    /// Makes the dialog and shows it.
    static std::shared_ptr<MyBibleTranslationParallelChooserDialog>
    open(std::shared_ptr<MyBibleTranslationParallelChooserListener> listener, const QString& code);

    std::shared_ptr<MyBibleTranslationParallelChooserListener> parallelChooserListener;
    int parallelMode = 0;
    QString bibleType1;
    QString bibleType2;
    QString bibleType3;
    QString bibleType4;
    /// The slot (1 to 4) the translation chooser is filling; 0 before the first.
    int editedSlot = 0;
    std::shared_ptr<MyButtonBrown> bible1Button, bible2Button, bible3Button, bible4Button;
    std::shared_ptr<MyToolBarButton> clear1Button, clear2Button, clear3Button, clear4Button;
    std::shared_ptr<MyButtonBlue> okButton, parallelButton, compareButton;
    std::shared_ptr<MyToolBarButton> cancelButton;
    std::shared_ptr<LinearLayout> contentLayout;

    void initState() override;

    void bible1ButtonClicked() { bibleButtonClicked(1); }
    void bible2ButtonClicked() { bibleButtonClicked(2); }
    void bible3ButtonClicked() { bibleButtonClicked(3); }
    void bible4ButtonClicked() { bibleButtonClicked(4); }
    void clear1ButtonClicked() { clearButtonClicked(1); }
    void clear2ButtonClicked() { clearButtonClicked(2); }
    void clear3ButtonClicked() { clearButtonClicked(3); }
    void clear4ButtonClicked() { clearButtonClicked(4); }
    void bibleButtonClicked(int slot);
    void clearButtonClicked(int slot);

    /// Shows Ok for one filled slot, Parallel and Compare for two or more.
    void setOnButtonEnable();
    void okParallelCompareButtonClicked(bool isParallel);
    /// Moves the filled slots to the front, keeping their order.
    void fix();

    /// The translation chooser's pick for the slot being edited.
    void onMyBibleTranslationParallelChooserListener(int mode, const QString& code1, const QString& code2,
                                                     const QString& code3, const QString& code4) override;

    /// The code of a slot (1 to 4).
    QString& slotCode(int slot);
    std::shared_ptr<MyButtonBrown> slotButton(int slot) const;
    int filledSlotCount() const;

private:
    std::shared_ptr<View> buildContent();
    /// Moves slot from into slot to, when to is empty and from is filled.
    void moveSlot(int from, int to);

    std::shared_ptr<View> m_content;
};
