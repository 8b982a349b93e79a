#pragma once
// The screens a test drives after the program opened them: while one of these
// lives it hears of each such screen through MyTestSupport and holds the
// last of each kind weakly, so a closed screen is seen to be gone.

#include "util/MyTestSupport.h"

#include <memory>

namespace testsupport {

class ShownScreens {
public:
    ShownScreens()
    {
        auto& notices = MyTestSupport::get().shown;
        notices.blogDialog = [this](const std::shared_ptr<MyBlogDialog>& d) { blogDialog = d; };
        notices.downloadActivity = [this](const std::shared_ptr<MyDownloadActivity>& s) { downloadActivity = s; };
        notices.licenseInfoDialog = [this](const std::shared_ptr<MyLicenseInfoDialog>& d) { licenseInfoDialog = d; };
    }
    ~ShownScreens() noexcept { MyTestSupport::get().shown = {}; }
    ShownScreens(const ShownScreens&) = delete;
    ShownScreens& operator=(const ShownScreens&) = delete;

    std::weak_ptr<MyBlogDialog> blogDialog;
    /// The route builds a new screen each time it opens.
    std::weak_ptr<MyDownloadActivity> downloadActivity;
    std::weak_ptr<MyLicenseInfoDialog> licenseInfoDialog;
};

} // namespace testsupport
