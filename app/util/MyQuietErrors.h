#pragma once

/// While one lives, the failures that MyUtil::msgError and msgError2 are
/// given are logged but not shown: for a probe whose caller tells the user
/// what failed, once and in its own words. User-interface thread only.
class MyQuietErrors {
public:
    MyQuietErrors();
    ~MyQuietErrors() noexcept;
    MyQuietErrors(const MyQuietErrors&) = delete;
    MyQuietErrors& operator=(const MyQuietErrors&) = delete;

    /// Whether one lives now.
    static bool active();
};
