#pragma once

#include "uiutilandroid/LinearLayout.h"

#include <memory>

class ImageView;
class MyModule;
class TextView;

/// The row of one catalogue record in a module list: picture, title, author
/// and a state icon (a tick when installed). The row itself is the outer
/// layout: its click is the row's click.
class MyDownloadItemLayout : public LinearLayout {
public:
    explicit MyDownloadItemLayout(ViewState* state = nullptr);
    /// How far a row's content stands in from the list's left edge.
    static constexpr int kRowInset = 5;

    /// Shows the record; nothing else happens without one.
    void fill(const std::shared_ptr<MyModule>& record);
    /// The title's HTML: "<b>" short name "  -  " title "</b>".
    static QString titleHtml(const MyModule& record);
    /// A blank for no author, else the author in italics.
    static QString authorHtml(const MyModule& record);

    ViewWidget* buildCustomWidget(ViewState* state) override;

    /// The shown record; null when there is none or it is gone.
    std::shared_ptr<MyModule> getModule() const { return m_module.lock(); }
    /// The state icon at the row's end.
    const std::shared_ptr<ImageView>& getStateImageView() const { return m_stateImageView; }

private:
    std::shared_ptr<TextView> m_titleTextView;
    std::shared_ptr<TextView> m_authorTextView;
    std::shared_ptr<ImageView> m_imageView;
    std::shared_ptr<ImageView> m_stateImageView;
    /// Held weakly: the record points back at its row.
    std::weak_ptr<MyModule> m_module;
    ViewState* m_state = nullptr;
};
